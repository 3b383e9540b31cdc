// CKW53crpArchive: the work object that moves the program files of one
// folder (normally a store's MAINTE folder) into an archive and back.
//
// Every archive operation is a chain of conversions whose intermediate
// files have fixed names in the data root's work folder
// (CBasePath::MakeWorkPath, in the user's temporary folder): "PgmFile.txt"
// (the pack text) and "PgmFile.bin" (the binary form). The public pack and
// unpack operations hand the pack text from step to step in memory, and
// the pack keeps its binary data there until they are the CRP file: a
// step's output that the next one reads at once needs no file. The names
// still stand in the converter's log and messages. The object remembers
// the files it made and deletes them when it goes, so callers never clean
// up after it. The converter reads the model's definition file itself and
// logs only a failed call, beside the binary file named; the definition is
// only read. Because the names are fixed, two archive operations on one data root must not run at
// the same time. These intermediate files, and the converted copies of the
// Arabic conversion, are work files (plat::Durability::kWorkFile): written
// whole, never flushed to disk, as they go again before the operation ends.
//
// Every file the chain writes for the user (program files, CRP files, the
// targets of AppendFile and DivFileFromTop) is replaced in one step: after
// any failure it holds its old bytes or its complete new ones.
//
// Pack text: a header line "C","n:P0nnn:" (the file number when one file is
// packed, 92 otherwise), then for each packed program file its lines from
// the second on: header line ("H", or "h", in the lower-case layout), file
// line (characters 6 to 12 are the base name FILEnnn) and record lines.
// Restoring accepts only file lines whose base name is exactly FILE and
// three digits, so a restored file always lands in m_szPgmFolder under the
// name it was packed from.
//
// Results are 1 for success and 0 for failure; no exception leaves an
// operation. After a failure GetErrorText says why, in words for the user. The steps of the chain are private, for the public pack and
// unpack entry points that run them (with the binary steps). Tests reach
// them through CKW53crpArchiveTestAccess, a friend that only the test
// programs define (archive/tests/ArchiveTestAccess.h).
#pragma once

#include <string>

#include "KW53crp/CRPMODELDATA.h"
#include "KW53crp/KW53crpExport.h"
#include "KW53csv/CKW53csvArchiveBase.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CKW53crpArchiveTestAccess;
class CPackTextLines;
struct CRestoredPgmFile;
struct _TextPgmFile_Convert_Information;
struct Machine_Information;

class KW53CRP_API CKW53crpArchive : public CKW53csvArchiveBase {
public:
    static constexpr int kPathSize = 261;

    // Works on the program files of pgmFolder with the model's definition
    // file defFilePath. kind is kept and copied; it changes nothing.
    CKW53crpArchive(const char* defFilePath, const char* pgmFolder, int kind);
    // An empty object (every path empty) that must be assigned before use.
    CKW53crpArchive();
    // Copies every member; two copies delete the same intermediate files.
    CKW53crpArchive(const CKW53crpArchive& other);
    CKW53crpArchive& operator=(const CKW53crpArchive& other);
    // Deletes the binary and pack text files the object names; failures are
    // ignored.
    ~CKW53crpArchive() override;

    // Packs the program files of m_szPgmFolder (file fileNo, or the archive
    // list for a negative fileNo) into the binary file binFile, replacing a
    // file there; text is not used. The binary file stays after the object,
    // as a work file of the caller's operation: written whole but not
    // flushed to disk (its callers check with it and delete it).
    // 0 when the pack text or the conversion fails, or when binFile does not
    // fit a converter request (259 characters at most).
    int PackBinFile(const char* binFile, const char* text, int fileNo) override;
    // Restores every program file of the binary file binFile into
    // m_szPgmFolder, whatever fileNo is. 0 on failure; after binary data of
    // another machine type IsUnmatchMachineType answers 1.
    int UnPackBinFile(const char* binFile, int fileNo);
    // 1 when the last binary-to-pack-text conversion failed because the data
    // belong to another machine type than the definition's model, else 0.
    int IsUnmatchMachineType();
    // Runs the converter runner ZLINKW.DLL for request in the store data root
    // (the temporary folder when there is none) and comes back to the
    // current folder. 1 on success, with the runner's ECR.LOG removed; 0 with
    // a message when the runner is missing, already running, or fails (its
    // log is kept then); 0 without one when it has no entry point.
    int CallConverterDLL(const char* request);
    // Kept for the callers of the unpack; always 1, changes nothing.
    int ConvertFILE004InitValue();
    // CRP file: a byte copy of the binary data of the program files
    // (file fileNo, or the archive list for a negative fileNo). The folder of
    // crpFile is made when missing; the copy replaces an old file there in
    // one step, so a failed pack leaves the old file whole and never a
    // partial one. indentName is looked up and has no effect.
    int PackCrpFile(const char* crpFile, const char* indentName, int fileNo);
    // Restores every program file of the CRP file into m_szPgmFolder. 0 on
    // failure; data of another machine type set IsUnmatchMachineType and
    // leave the program folder alone.
    int UnPackCrpFile(const char* crpFile);
    // CRZ file: as PackCrpFile with the archive list, file 4 limited to
    // records firstRecord..lastRecord.
    int PackCrzFile(const char* crzFile, const char* indentName, int firstRecord, int lastRecord);
    // Our addition for an open's check: packs the program files as
    // PackBinFile does (file fileNo, or the archive list for a negative
    // fileNo), in memory only. 1 when they pack into binary data; nothing
    // is written but the converter's log of a failure.
    int CheckPack(int fileNo);

    // Appends sourceFile to the existing targetFile. 0 when the target is
    // missing, the source cannot be opened or a write fails. The longer file
    // replaces the target in one step: after a failure it is as it was.
    int AppendFile(const char* targetFile, const char* sourceFile);
    // Creates or replaces targetFile with the first length bytes of
    // sourceFile (all of it when it is shorter), in one step: after a
    // failure an old target is as it was.
    int DivFileFromTop(const char* sourceFile, unsigned int length, const char* targetFile);
    // Files carry no division records, so this is always 0 and makes nothing.
    int DivFileFromNext(const char* sourceFile, unsigned int offset, const char* targetFile);
    // Our addition: the quick look an open makes first, at the file's header
    // and size only. Empty when crpFile may be a CRP or CRZ file, else why it
    // is none, naming the path ("x.crp is not a CRP file: ...").
    static CString CheckCrpFileHeader(const char* crpFile);
    // The machine ID byte at offset 379 of the binary data. 1 with the byte;
    // 0 with *machineId 0 when the file is missing or too short.
    int GetNextMacID(const char* file, unsigned char* machineId);
    // Division records are never written; these keep their fixed answers.
    int AppendDivIDRec(const char* file, unsigned char idCode);
    unsigned long AnalyzeDivIDRecOffset(const char* file, unsigned char idCode);
    unsigned long GetDivIDRecOffset(const char* file);

    // Order-entry machine by ID byte or model number into out; the lookup's
    // result, out untouched when it is 0.
    int GetOesModelFromIDCode(unsigned char idCode, CRPMODELDATA* out);
    int GetOesModelFromModelNo(int modelNo, CRPMODELDATA* out);

    // Our addition to the interface: why the last pack, unpack, copy or
    // runner call of this object failed, for the host to print. It names the
    // file (a program file by its name, other files by their path), the
    // record and field where there is one, the step, and what the system or
    // the converter said, e.g. "FILE012P.TXT record 7 field 2: U+0625 ARABIC
    // LETTER ALEF WITH HAMZA BELOW cannot be written in IBM 864". Empty after
    // a success; copied with the object.
    CString GetErrorText() const;
    // The result of the last converter call of the current operation: 0 on
    // success, else the converter's code (KW53C_Cnvw_tl/CnvResult.h, e.g.
    // CNV_ERR_BIN_CHECKSUM); -1 when the operation made no converter call.
    int GetLastConverterResult() const { return m_nLastConverterResult; }

    // The object's model data (zero unless a lookup filled it).
    CRPMODELDATA* GetCrpModelData();
    // Keeps the pointer (not a copy); it is copied with the object.
    void SetMdlCode(const char* pszMdlCode);

private:
    friend class CKW53crpArchiveTestAccess;

    // The binary data (held in memory, or the intermediate binary file) to
    // m_szCrpFilePath (folder made, then written over an old file in one
    // step); the arguments have no effect.
    plat::Status ConvertBinaryFileToCrpFile(const char* code, int fileNo);
    // m_szCrpFilePath to the intermediate binary file, byte for byte.
    plat::Status ConvertCrpFileToBinaryFile();
    // No division record types exist: always 0.
    unsigned char GetIDCodeType(const char* file);
    // Register (family 1) or order-entry (family 0) machine by
    // identification name into out; out untouched on failure.
    int GetCrpModelDataFromIndentName(const char* indentName, CRPMODELDATA* out);
    int GetOes92ModelDataFromIndentName(const char* indentName, CRPMODELDATA* out);
    // Zero-fills out, then copies the members it carries (texts cut).
    void CnvMcnInfoToModelDt(Machine_Information* in, CRPMODELDATA* out);

    // Makes the pack text (in memory, or the pack text file) from the
    // program files of m_szPgmFolder.
    // rangeMode not 1: fileNo > 0 packs that file, fileNo < 0 the archive
    // list. rangeMode 1 and fileNo >= 0: the archive list, with file fileNo
    // limited to records firstRecord..lastRecord.
    plat::Status ConvertPgmFileToPackTextFile(int fileNo, int firstRecord, int lastRecord, int rangeMode);
    // Pack text file to binary: into binFile, or the intermediate binary
    // file when null. Any file at that path is deleted first. With the pack
    // text in memory and no binFile, the binary data stay in memory.
    plat::Status ConvertPackTextFileToBinaryFile(const char* binFile);
    // The same with the binary data going to binFile (or the intermediate
    // binary file), into m_strBinary, or nowhere (a check).
    enum class EBinaryOut { kFile, kMemory, kNone };
    plat::Status ConvertPackTextToBinary(const char* binFile, EBinaryOut out);
    // Binary file m_szBinFilePath to the pack text (in memory, or the
    // intermediate pack text file); sets m_bUnmatchMachineType.
    plat::Status ConvertBinaryFileToPackTextFile();
    // The pack text file and the binary file in the data root's work folder,
    // into buffers of kPathSize bytes; empty when the folder cannot be made.
    void CreateTextPackFilePath(char* path);
    void CreateBinaryFilePath(char* path);

    // Restores the program files of the pack text file into m_szPgmFolder,
    // replacing files of the same names, each in one step: after a failure
    // every program file holds its old bytes or its complete new ones, and
    // no intermediate copy is left.
    plat::Status ConvertPackTextFileToPgmFile();
    // One line of the upper-case layout.
    plat::Status ConvertPackTextFileToPgmFile_OldType(CPackTextLines& pack, CRestoredPgmFile& output, CString& line,
                                                      _TextPgmFile_Convert_Information* info);
    // One line of the lower-case layout.
    plat::Status ConvertPackTextFileToPgmFile_NewType(CPackTextLines& pack, CRestoredPgmFile& output, CString& line,
                                                      CString& headerLine, int& newFileFlag,
                                                      _TextPgmFile_Convert_Information* info);
    // Writes the complete file of output in one step (through its converted
    // intermediate copy, which goes again, when it takes conversion) and
    // empties output. Done also when no file was begun.
    plat::Status FinishRestoredFile(CRestoredPgmFile& output, _TextPgmFile_Convert_Information* info);

    char m_szCrpFilePath[kPathSize];
    char m_szDefFilePath[kPathSize];
    char m_szBinFilePath[kPathSize];
    char m_szPackFilePath[kPathSize];
    char m_szPgmFolder[kPathSize];
    CRPMODELDATA m_CrpModelData;
    int m_nKind;
    const char* m_pszMdlCode;
    int m_bUnmatchMachineType;
    CString m_strLastError;
    int m_nLastConverterResult = -1;
    // Set by the public operations: the pack text goes from step to step in
    // m_strPackText, and a pack's binary data stay in m_strBinary.
    bool m_bInMemory = false;
    std::string m_strPackText;
    std::string m_strBinary;
    // m_strBinary holds the CRP file's bytes for the unpack's converter call.
    bool m_bBinaryHeld = false;
    // For the length of one public operation: the steps called on their
    // own work on the files, and what the chain held goes with it.
    class CInMemory {
    public:
        explicit CInMemory(CKW53crpArchive& archive) : m_archive(archive) { m_archive.m_bInMemory = true; }
        CInMemory(const CInMemory&) = delete;
        CInMemory& operator=(const CInMemory&) = delete;
        ~CInMemory() {
            m_archive.m_bInMemory = false;
            m_archive.m_bBinaryHeld = false;
            std::string().swap(m_archive.m_strPackText);
            std::string().swap(m_archive.m_strBinary);
        }

    private:
        CKW53crpArchive& m_archive;
    };

    // Starts the error report of a public operation.
    void ClearError() {
        m_strLastError.Empty();
        m_nLastConverterResult = -1;
    }
    // Why the object took an empty path for one it was given (one too long
    // for its buffer); empty when it took both.
    CString m_strPathRefused;
    // Failed when the object refused a path it was made with: no step may
    // work on an empty one in its place.
    plat::Status PathsTaken() const;
    // Notes why the operation fails, unless a step below it already said
    // (the innermost reason is the most precise), and gives 0.
    int Fail(const CString& strWhy);

    // 1 while CallConverterDLL has the runner loaded, for the whole process:
    // it stops a nested or repeated call, it is no lock.
    static int& ConverterBusy();
};
