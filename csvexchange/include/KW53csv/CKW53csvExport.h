// CKW53csvExport: saves one program file of the active store as a CSV file
// the user names (a byte-for-byte copy of the MAINTE file: the CSV form is
// the program file's own layout).
//
// Callers may rely on: 1 only when the file was copied to the chosen path
// (then the folder is remembered for the next export of this store and
// model); 0 on a cancel (GetErrorText empty) or a failure (GetErrorText
// names the file and what the system said; the remembered folder is left
// as it was). The copy replaces the target in one step. The process's
// current directory is the same afterwards. After a 1, GetErrorText is
// empty unless the folder could not be remembered (it then says why).
#pragma once

#include <cstdint>

#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53csv/KW53csvExport.h"
#include "platform/cstring.h"

class KW53CSV_API CKW53csvExport {
public:
    // fileNo -1: the user picks the file in the file list dialog.
    CKW53csvExport(int fileNo = -1, int isOes = 0);
    // path: the copy source used when there is no active store. A path
    // longer than 260 characters is kept empty, never cut.
    CKW53csvExport(int fileNo, const char* path, int isOes);

    int ExportExecute();

    // Our addition: why the last ExportExecute gave 0; empty for a cancel.
    const CString& GetErrorText() const;
    // The file number exported (the one picked when the list was shown).
    int GetFileNo() const { return m_nFileNo; }

private:
    std::int32_t m_nStoreNo;
    std::int32_t m_nFileNo;
    char m_szPath[261];
    STORE_EDB m_Store;
    MODEL_EDB m_Model;
    std::int32_t m_bOes;
    CString m_strError;

    void LookUpRecords();
    int Execute();
    int Fail(const CString& strWhy);
};
