// CKW53cmnCsv: runs a CSV import with the archive check: the imported
// program file is converted to binary form, and the import is undone when
// that fails.
//
// Callers may rely on: the archive is built from the import's own store and
// model (the active store, or the store the four-argument constructor
// names), so the check converts the very file the import wrote; 0 without
// importing when that store's definition file or MAINTE folder cannot be
// had. The store's lock is held for the length of the import. Result and
// GetErrorText as CKW53csvImport's; the bridge's own refusals (no store, no
// definition file or MAINTE folder, a path refused, the store in use) show
// no message and ask nothing: GetErrorText says why. When the check fails,
// the reason goes on with the archive's own words (GetErrorText).
#pragma once

#include <cstdint>
#include <utility>

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53crp/KW53crpExport.h"
#include "KW53txt/PgmFileDigest.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CErrDataInfo;

class KW53CRP_API CKW53cmnCsv {
public:
    CKW53cmnCsv(int fileNo = -1, int isOes = 0);
    // path: a target path of the interface; only that store's MAINTE file
    // of fileNo (or an empty path) is accepted, anything else is refused.
    CKW53cmnCsv(int fileNo, int storeNo, const char* path, int isOes);
    CKW53cmnCsv(const CKW53cmnCsv& other);
    CKW53cmnCsv& operator=(const CKW53cmnCsv& other);
    virtual ~CKW53cmnCsv();

    int ImportExecute();

    // Our additions: the error list handed to the import (not owned), why
    // the last ImportExecute gave 0 (empty for a cancel), the file imported.
    void SetErrDataInfo(CErrDataInfo* errors) { m_pErrors = errors; }
    const CString& GetErrorText() const { return m_strError; }
    int GetFileNo() const { return m_nFileNo; }
    // Our addition: the import's digests of the program file (what it read
    // before changing it, what it left there after a 1); the object holds
    // them no longer.
    TARGET_DIGESTS TakeTargetDigests() { return std::move(m_digests); }

private:
    std::int32_t m_nActiveStoreNo;
    CKW53edbModel m_ModelReader;
    STORE_EDB m_Store;
    MODEL_EDB m_Model;
    std::int32_t m_bOes;
    std::int32_t m_nFileNo;
    std::int32_t m_nStoreNo;
    char m_szPath[261];
    CErrDataInfo* m_pErrors = nullptr;
    CString m_strError;
    TARGET_DIGESTS m_digests;
    // The path given did not fit m_szPath: refused, never cut.
    bool m_bPathTooLong = false;

    void LookUpActiveStore();
    // The import's store and its record.
    plat::Status FindImportStore(int* pnStoreNo, STORE_EDB* pStore) const;
    // Done when no path was named or it is the store's MAINTE file of m_nFileNo.
    plat::Status CheckNamedPath(int nStoreNo) const;
    int Run();
};
