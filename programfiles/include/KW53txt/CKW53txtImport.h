// CKW53txtImport: merges one program file (the source) into another of the
// same file number (the destination), with the backup that lets its caller
// undo a failed merge.
//
// The user chooses in the range dialog whether whole records (all range) or
// only the base fields of the model's import definition (base range) are
// taken over. The destination keeps its preamble lines, size and record
// count; only record bytes change. For a data file (copyWhole 1) the source
// replaces the destination as a whole.
//
// Callers may rely on:
// - Calling order: construct; ImportCreateBkup; if it succeeded,
//   ImportExecute; on success ImportDeleteBkup; on a cancel (detail 1)
//   ImportDeleteBkup; on any other failure ImportRecoverBkup.
// - The destination is replaced in one step (atomic writer), so a failed
//   write leaves it as it was; ImportRecoverBkup renames the backup over it
//   in one step and removes the backup only after that succeeded.
// - ImportCreateBkup refuses (0) when the destination does not exist or the
//   backup path would not fit; it never leaves a half-written backup. An
//   older backup (left by an import that did not end) is replaced, and
//   that is told in one line (plat::Notify).
// - Across a crash too: ImportCreateBkup records "the destination is guarded
//   by its backup" (an intent record in the store side's folder, the parent
//   of MAINTE) before it makes the backup, and ImportDeleteBkup and
//   ImportRecoverBkup end the record once the backup is gone. A process
//   killed in between is undone by the next holder of the store's lock,
//   which puts the backup back over the destination, so an interrupted
//   import is as if never started. A record that is there already (a change
//   not finished) refuses the backup. A destination outside a store's
//   MAINTE or LOGO folder has no lock holder to recover it and gets no
//   record.
// - Before anything is written every source record is checked: the record
//   line length, CR LF at its end and no other line break, zero byte or
//   Ctrl-Z in it, the record number i+1 at record i and its double
//   quotation marks exactly where the destination's first record
//   has them (a packed source: where the base fields' widths put them),
//   each value after a comma; the first bad line fails the merge with
//   detail 2 and GetErrorText names it ("<file>: line 8: record length 24,
//   expected 28."), lines counted from 1 with the preamble lines. A
//   destination whose first record is no record line (number, then values
//   between double quotes after commas) is refused the same way. The base
//   range also checks the destination's records and that every base field
//   lies inside both record lines. A data file is copied whole only when it
//   reads as a program file whose records pass the same check (against its
//   own first record).
// - No dialog but the range dialog, no message box, no exception.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "KW53txt/CKW53txtPgmFileRW.h"
#include "KW53txt/KW53txtExport.h"
#include "KW53txt/PgmFileDigest.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CKW53txtPgmFileRW;

// One base field of the destination's record layout.
struct BASEFIELDINFO {
    std::int32_t nFieldNo;  // field number of the field definition
    std::int32_t nOffset;   // column of the value in a destination record line
    std::int32_t nLength;   // width of the value in bytes
};

class KW53TXT_API CKW53txtImport {
public:
    // Detail results of ImportExecute.
    enum {
        IMPORT_DONE = 0,
        IMPORT_CANCELLED = 1,    // range dialog cancelled; nothing changed
        IMPORT_LAYOUT = 2,       // source records do not fit the destination's layout
        IMPORT_FAILED = 3        // a file could not be read or written, no base field, a path did not fit
    };

    // A path longer than 260 characters is kept empty (every later operation
    // then fails with detail 3 and says so), never cut.
    CKW53txtImport(int fileNo, int copyWhole, int storeNo, const char* modelName, const char* srcPath,
                   const char* dstPath, int isOes);
    CKW53txtImport(const CKW53txtImport& other);
    CKW53txtImport& operator=(const CKW53txtImport& other);
    ~CKW53txtImport();

    int ImportCreateBkup();
    int ImportDeleteBkup();
    int ImportRecoverBkup();
    // Asks for the range and merges; 1 exactly when the detail result is 0.
    int ImportExecute();
    int GetDetailResult() const;

    // Our addition: the destination as the caller has just read it (its
    // ReadPgmFile gave 1), so that the merge does not read it once more.
    // Taken only when it is of the destination's path; a copy of this
    // object reads the destination itself.
    void UseDestinationRead(std::shared_ptr<CKW53txtPgmFileRW> pDestination);
    // Our addition: the digest of the destination as the caller read it
    // before the import, taken as GetTargetDigests' before so that the
    // destination is neither digested nor (for a data file) read again.
    void UseDestinationDigest(PGMFILE_DIGEST digest);
    // Our addition: what ImportExecute read of the destination before it
    // changed anything (or the digest given for it), and what it wrote
    // there; after a failure only what it read. The object holds them no
    // longer.
    TARGET_DIGESTS TakeTargetDigests() { return std::move(m_digests); }

    // Our addition: why the last operation failed, in words for the user
    // (which file, which line, what was wrong, what the system said); empty
    // after a success or a cancel.
    const CString& GetErrorText() const;

private:
    std::int32_t m_nFileNo;
    std::int32_t m_bCopyWhole;
    std::int32_t m_nStoreNo;
    std::int32_t m_nBaseFieldCount;
    std::int32_t m_nDetailResult;
    char m_szModelName[21];
    char m_szSrcPath[261];
    char m_szDstPath[261];
    BASEFIELDINFO* m_pBaseFields;
    std::int32_t m_bOes;
    CString m_strError;

    // Why the constructor kept a path or the model name empty; empty when
    // everything fitted.
    CString m_strRefused;
    std::shared_ptr<CKW53txtPgmFileRW> m_pDestinationRead;
    TARGET_DIGESTS m_digests;

    // The steps of ImportExecute, which turns a failure into the detail
    // result and GetErrorText: detail 3 unless the step was a Refuse.
    plat::Status Execute();
    // The range answered (empty for a cancel).
    plat::Status SelectRange(std::optional<int>* pRange);
    int IsRangeAllOnly();
    plat::Status ImportFile(int range, const char* src, const char* dst);
    plat::Status ReadAllRange(const char* src, const char* dst);
    plat::Status ReadBaseRange(const char* src, const char* dst);
    plat::Status CreateBaseFieldInfo(unsigned long numberWidth);

    // The source does not fit the destination's layout: detail 2.
    plat::Status Refuse(const CString& strWhy);
    // The backup's path into a 261-byte buffer; failed when the destination
    // was refused or the path would not fit.
    plat::Status GetBackupPath(char* pszBackup) const;
    // A step on the backup under the operation's guard: the backup's path,
    // then step; 1, or 0 with m_strError saying why.
    int RunBackupStep(const std::function<plat::Status(const char* pszBackup)>& step);
    // Ends the intent record of the backup (the backup is gone).
    void EndGuard() const;
    // The destination's bytes as first read, unless a digest was given.
    void NoteRead(std::string_view bytes);
    void NoteWritten(std::string_view bytes);
    // Notes what WritePgmFile of target wrote.
    plat::Status Written(const CKW53txtPgmFileRW& target);
    // Reads a file for a merge.
    plat::Status ReadForMerge(CKW53txtPgmFileRW& file);
    // The destination for a merge, read (or as the caller read it).
    plat::Status ReadDestination(const char* dst, std::shared_ptr<CKW53txtPgmFileRW>* ppTarget);
    // Every base field inside the record lines of both files at the columns
    // the merge uses; a Refuse naming the field.
    plat::Status CheckBaseColumns(const CKW53txtPgmFileRW& src, const CKW53txtPgmFileRW& dst, bool bPacked);
};
