// CKW53txtRegOesPgmFile: where one side of a store keeps its files.
//
// The one place where a store's folders, program file names, logo file names
// and full paths are made. An object is bound to a store number and, through
// its variant, to one side: the register (CKW53txtPgmFile) or the order-entry
// terminals (CKW53txtOesPgmFile). The constructor looks the store and its
// model up once; the other operations build names from file numbers.
//
// Every char* result is a caller buffer of at least 261 bytes. "Store check":
// for a store number below 1 an operation returns 0 (or does nothing) and
// leaves its buffer untouched. A path that would not fit in 260 characters,
// or whose root cannot be found, comes back empty with result 0 (never cut
// short, never relative); a full path in a folder that could not be built is
// empty too. Nothing is created from a refused path, and nothing is written
// past a buffer.
//
// The copies of default files and logos and the compare of two program files
// are operations of this class too (CopyPgmFileDefaultToMainte,
// CopyDefaultLogoToLogo, DiffPgmFile).
#pragma once

#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53txt/KW53txtExport.h"
#include "platform/cstring.h"

class CKW53iniRegOesFILEINF;
class CKW53iniRegOesPGMFILES;

class KW53TXT_API CKW53txtRegOesPgmFile {
public:
    CKW53txtRegOesPgmFile();
    explicit CKW53txtRegOesPgmFile(int storeNo);
    CKW53txtRegOesPgmFile(const CKW53txtRegOesPgmFile&) = default;
    CKW53txtRegOesPgmFile& operator=(const CKW53txtRegOesPgmFile&) = default;
    // Not virtual: objects live on their caller's stack as their variant.
    ~CKW53txtRegOesPgmFile() = default;

    int GetMaintePath(char* path, int create);
    int GetLogoPath(char* path);
    int GetXZReportPath(char* path, int unused);
    int GetUserDataFilePath(char* path);
    void GetDefaultPath(char* path);
    int GetDefaultLogoPath(char* path);
    // Our addition for callers that only look (kw53 path): the side's folder
    // lastComponent ("MAINTE", "LOGO", "XZ"; null for the side's own folder,
    // where USERDATA.INI lives) without creating or testing anything.
    // Store check; 1, or 0 with an empty path when it does not fit.
    int GetSideFolderPath(char* path, const char* lastComponent);

    void CreatePgmFileName(int fileNo, char* buf, int withExt);
    void CreatePgmFileName(int fileNo, char* buf, int withExt, int dataExt, int withDir);
    void CreatePgmFileName(int fileNo, char* buf, const char* definitionFile, int withExt);
    int CreateMainteFullPath(int fileNo, char* path);
    int CreateDefaultFullPath(int fileNo, char* path);
    void CreateLogoBinFileName(int logoNo, char* buf, int withExt, int withDir);
    void CreateDefaultLogoFullPath(int logoNo, char* buf);
    void GetQRCodeFileName(int no, char* buf);

    // Prints no zero-padded to width digits (more when no needs them) into a
    // buffer of 261 bytes, or of bufSize bytes in the bounded form. Digits
    // that do not fit give an empty text.
    void ConvFileNoToString(int no, char* buf, int width);
    void ConvFileNoToString(int no, char* buf, int width, int bufSize);
    void ConvFieldNoToString(int no, char* buf);
    int ConvFileNoToInt(const char* s);
    int ConvFieldNoToInt(const char* s);
    // The number in the seven characters after FILE of the file name; 0
    // when there is none or it runs on past them.
    int GetFileNoFromFileName(const char* path);
    int GetMachineID();

    // Copies the model's default program files (fileNo -1: all of the
    // model's list) into the MAINTE folder; existing files only when
    // overwrite is not 0. A file without a default is skipped. 0 without a
    // store or either folder, or when a folder could not be made or a copy
    // failed (the other files are still copied).
    int CopyPgmFileDefaultToMainte(int fileNo, int overwrite);
    // The same for the default logo files into the LOGO folder.
    int CopyDefaultLogoToLogo(int logoNo, int overwrite);
    // Checks that secondPath may be read over firstPath: warns when their
    // first lines differ, and refuses (0, with a warning) a data file whose
    // first file is smaller than the second.
    int DiffPgmFile(int fileNo, char* firstPath, char* secondPath, CString caption);

protected:
    virtual void AbstractDummy() = 0;
    virtual CKW53iniRegOesFILEINF* NewCKW53iniRegOesFILEINF(const char* modelName, int storeNo) = 0;
    virtual CKW53iniRegOesFILEINF* NewCKW53iniRegOesFILEINF(const char* definitionFile) = 0;
    virtual CKW53iniRegOesPGMFILES* NewCKW53iniRegOesPGMFILES(const char* modelName, int storeNo) = 0;
    virtual void CreateRegOesModelNoDirName(char* buf) = 0;
    virtual int GetRegOesPath(char* buf) = 0;
    // Appends the DEFAULT folder name; empties path when that does not fit.
    virtual void AddDefDirName(char* path) = 0;

    bool HasStore() const { return m_nStoreNo >= 1; }
    // 1 with the whole path, or 0 with an empty one.
    int BuildStorePath(char* path, const char* lastComponent);
    int BuildModelPath(char* path, const char* lastComponent);
    int MakeStoreFolder(char* path, const char* lastComponent, bool create);

public:
    int m_nStoreNo = -1;
    STORE_EDB m_Store{};
    MODEL_EDB m_Model{};
    char m_szMaintePath[261] = {};
    char m_szDefaultPath[261] = {};
    char m_szLogoPath[261] = {};
    char m_szDefaultLogoPath[261] = {};
};
