// CKW53cmnCrp: the document operations of the active store's register
// programming data: save it as a CRP file, open a CRP file into the store,
// the temporary open for the outside application Varnholm, and the logo set
// of the store (ReadLogoFile, SaveLogoFile).
//
// Callers may rely on:
// - Results are 1 for success and 0 for failure; no exception leaves an
//   operation. After a 0, GetErrorText says why in words for the user.
// - Every operation works on one checked store: the active store (a number
//   of at least 1) whose store record, register model, definition file and
//   MAINTE folder were all found; otherwise it does nothing and returns 0.
// - One archive operation per store at a time: save, open and the temporary
//   open and close hold the store's lock file for their length; another
//   process or object that holds it makes them return 0 ("store N is in use
//   by another kw53"). Since the archive's intermediate files have fixed
//   names, they also hold the temporary folder's lock, so an operation on
//   another store in the meantime is refused as well ("another kw53 is
//   packing or opening program data").
// - An open is all or nothing: the MAINTE folder holds its old files or the
//   complete set of the CRP file (with the files it does not carry kept),
//   never a mix. A file whose header is not that of a CRP file is refused
//   at once; a CRP file of another machine type is refused before MAINTE
//   is touched, and IsUnmatchMachineType answers 1 after it (after
//   OpenCrpFile; the temporary open leaves the flag as it was).
// - An open that would take records from a program file of the store (a
//   CRZ file of a range, a CRP file with fewer records) asks first, with No
//   as the default answer; after No it returns 0 and MAINTE is as it was.
// - Leftovers that an operation cannot remove (an old MAINTE folder, the
//   check file, an intermediate copy) are told in one line each through
//   the user-interface driver's notices, and stop no later operation.
// - Between OpenCrpFileFromVarnholm and CloseCrpFileFromVarnholm the real
//   data lie in the VHTEMP folder beside MAINTE; a second open or a close
//   without that backup is refused and loses nothing. The temporary open
//   gives MAINTE the CRP file's files alone; the close brings back the
//   folder as it was (an empty one for a store that had none).
// - A path that does not fit the 260 characters of a path buffer is
//   refused, never cut.
#pragma once

#include <string>
#include <vector>

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53crp/CRPMODELDATA.h"
#include "KW53crp/KW53crpExport.h"
#include "KW53crp/PgmFileDigest.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CKW53cmnCrpTestAccess;
class CMainteSwap;
class CStoreLock;
struct Machine_Information;

class KW53CRP_API CKW53cmnCrp {
public:
    static constexpr int kPathSize = 261;

    CKW53cmnCrp();
    CKW53cmnCrp(const CKW53cmnCrp& other);
    CKW53cmnCrp& operator=(const CKW53cmnCrp& other);
    ~CKW53cmnCrp();

    // Saves the store's program files (the archive list) as a CRP file.
    // An empty path asks with the save dialog (".crp" added to a name
    // without a dot, an existing file only after the overwrite question);
    // a given path is used as it is.
    int SaveCrpFile(CString path);
    // Opens the CRP file path into the store's MAINTE folder; the second
    // argument has no effect.
    int OpenCrpFile(CString path, int* pReserved);
    // Sets the MAINTE folder aside as VHTEMP and opens path into a new
    // MAINTE folder; CloseCrpFileFromVarnholm puts the old one back.
    int OpenCrpFileFromVarnholm(CString path);
    int CloseCrpFileFromVarnholm();
    // Register machine by rm code into out, filled as the archive fills its
    // model data; the lookup's result, out untouched when it is 0.
    int GetCrpModelDataFromRmCode(const char* rmCode, CRPMODELDATA* out);
    // 1 when the last open failed because the CRP file belongs to another
    // machine type than the store's model.
    int IsUnmatchMachineType();

    // The store's logo set from sourceFolder into its LOGO folder, and from
    // the LOGO folder into targetFolder (the thermal POP logo only when
    // withThermalPop is not 0).
    int ReadLogoFile(CString sourceFolder);
    int SaveLogoFile(CString targetFolder, int withThermalPop);

    // Our addition to the interface: why the last operation failed, for the
    // host to print (e.g. "store 1 is in use by another kw53 (...)"). Empty
    // after a success; copied with the object.
    CString GetErrorText() const;

    // Also ours: the program files the last OpenCrpFile put into MAINTE from
    // the CRP file, each as the one read of it during the open saw it (the
    // files of MAINTE it kept are not among them). False, and pFiles
    // emptied, unless that open succeeded and every such file was read
    // whole; the host then reads MAINTE itself.
    struct InstalledPgmFile {
        std::string strName;
        kw53crp::PgmFileDigest digest;
    };
    BOOL GetInstalledFiles(std::vector<InstalledPgmFile>* pFiles) const;

private:
    friend class CKW53cmnCrpTestAccess;

    // Unpacks m_szCrpFilePath into the store's MAINTE folder through a
    // staging folder and checks that the result packs again; the first
    // argument has no effect. Runs under the store's lock.
    int CrpFileToEcrDatas(int reserved, const char* indentName);

    // Common set-up of every operation, each step checked: m_nStoreNo from
    // the active store (at least 1, and the active user's store must be the
    // same), m_Store and m_Model from the database.
    plat::Status LoadActiveStore();
    // The machine information of the store's register model.
    plat::Status LoadMachine(Machine_Information* pMachine);
    // The model's definition file (which must exist; not looked for when
    // pszDefFilePath is null) and the store's MAINTE folder into buffers of
    // kPathSize bytes; MAINTE is not created.
    plat::Status LoadStorePaths(char* pszDefFilePath, char* pszMaintePath);
    plat::Status LoadDefinitionPath(char* pszDefFilePath);
    // Takes the store's lock (in the folder that holds pszMaintePath) and
    // finishes an interrupted swap of its MAINTE folder.
    plat::Status LockStore(CStoreLock& lock, const char* pszMaintePath);
    // What both opens do first: name the CRP file, load the store, its
    // machine and its paths, and take the store's lock.
    plat::Status PrepareOpen(const CString& path, Machine_Information* pMachine, char* pszDefFilePath,
                             char* pszMaintePath, CStoreLock& lock);
    // m_szCrpFilePath = path, refused (and emptied) when it does not fit.
    plat::Status SetCrpFilePath(const CString& path);
    // Refuses a CRP file whose machine ID is not the model's machine's, and
    // sets m_bUnmatchMachineType then.
    plat::Status CheckMachineId(const Machine_Information& machine);
    // Refuses m_szCrpFilePath at once when its header and size are not
    // those of a CRP file, before any judgement of its machine type.
    plat::Status CheckIsCrpFile();
    // Where a program file of pszMainte would lose records to the one of
    // the same name in pszStaging (a record number it has that the staged
    // file lacks, as a CRZ file's range does), asks the user (Yes and No,
    // No the default); done to go on, failed with the reason after No.
    plat::Status AskWhereRecordsAreLost(const char* pszMainte, const char* pszStaging);
    // OpenCrpFileFromVarnholm without its care of the mismatch flag.
    int OpenForVarnholm(const CString& path);
    // Unpacks m_szCrpFilePath into the staging folder of swap.
    plat::Status StageCrpFile(CMainteSwap& swap, const char* pszDefFilePath);
    // The open's steps from the staging on, under the store's lock.
    plat::Status StageAndSwap(const char* pszDefFilePath, const char* pszMaintePath);

    // Starts the error report of a public operation; forgets what the last
    // open installed.
    void ClearError();
    // Forgets what the records-lost check read of the staging.
    void ForgetInstalled();
    // Notes why the operation fails, unless it was told already, and gives
    // 0: where a public operation turns a failed step into its result.
    int Fail(const CString& strWhy);

    int m_nStoreNo;
    char m_szCrpFilePath[kPathSize];
    CKW53edbModel m_ModelDb;
    STORE_EDB m_Store;
    MODEL_EDB m_Model;
    int m_bUnmatchMachineType;
    CString m_strLastError;
    std::vector<InstalledPgmFile> m_installed;  // of the staging, by the records-lost check
    bool m_bInstalledKnown = false;             // m_installed is all the open put in
};
