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

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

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

    // Our addition: a caller that checks the copy sees its bytes on their
    // way instead of reading both files again. With a watcher set, the
    // copy reads the program file through one buffer and hands each piece
    // to pfnSeen, in order, before writing it; each ExportExecute starts
    // anew. Without one the system copies as it can.
    void SetCopyWatcher(std::function<void(std::string_view)> pfnSeen);
    // The bytes the last ExportExecute read and wrote through the watcher;
    // -1 when it made no such copy (no watcher, a cancel, a failure).
    long long GetCopiedBytes() const { return m_nCopied; }

private:
    std::int32_t m_nStoreNo;
    std::int32_t m_nFileNo;
    char m_szPath[261];
    STORE_EDB m_Store;
    MODEL_EDB m_Model;
    std::int32_t m_bOes;
    CString m_strError;
    std::function<void(std::string_view)> m_pfnSeen;
    long long m_nCopied = -1;

    void LookUpRecords();
    // The copy of the program file to pszTarget; false with the system's
    // error in GetLastError.
    bool CopyOut(const char* pszTarget);
    int Execute();
    int Fail(const CString& strWhy);
};
