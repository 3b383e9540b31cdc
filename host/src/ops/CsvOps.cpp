/*
 * Exports a program file to CSV or imports one from it, with the dialogs answered in advance, and
 * checks what the library reports. Both operations look up the side, hand their answers to the
 * session's user, run the library, and only then name the program file, from the number the
 * library gives back. The DialogNote objects are shared with those answers and bring back what the
 * dialogs did, for the CSV path and the failure messages. An export is checked by its sizes and,
 * if these do not agree, byte by byte; an import is judged by the digests that RunImport brings
 * back.
 */
#include "ops/CsvOps.h"

#include <memory>
#include <string_view>
#include <vector>

#include "FileReasons.h"
#include "HostStore.h"
#include "HostText.h"
#include "PgmFileCheck.h"
#include "KW53crp/CKW53cmnCsv.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvExport.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53rdl/CBasePath.h"
#include "platform/filesystem.h"

namespace kw53host::ops {
namespace {

// Puts the reason into the caller's result, so that the caller can return that result as it is.
bool FindSide(const OpSession& session, bool bOes, StoreSide* pSide, OpResult* pResult) {
    const plat::Status s = LookUpSide(session, 0, bOes, pSide);
    if (!s) pResult->Fail(s.GetWhy());
    return s.IsOk();
}

// The folder the export definition remembers for the side.
std::string RememberedExportFolder(const StoreSide& side) {
    // Zero-filled, so the folder comes back empty, meaning none remembered, when the definition
    // supplies nothing.
    char folder[KW53_PATH_BUFFER] = {};
    const int isOes = side.bOes ? 1 : 0;
    if (side.bOes) CKW53iniOesFILE_EXPORT(side.model.szModelName, side.nStoreNo, isOes).GetExportPath(folder);
    else CKW53iniFILE_EXPORT(side.model.szModelName, side.nStoreNo, isOes).GetExportPath(folder);
    return folder;
}

// Zero and negative numbers mean that no file was settled on; an ImportRun starts with -1 for this
// reason.
std::string NameOf(int nFileNo) {
    return nFileNo > 0 ? PgmFileName(nFileNo) : std::string("no file");
}

// The error list's first lines and its totals.
ErrorList TakeErrorList(const OpSession& session, CErrDataInfo& errors) {
    ErrorList list;
    // The list is read to its end even when enough lines are kept, so that nLines is the full
    // count: 25 messages leave 20 in lines and 25 in nLines.
    for (CString line = errors.GetNextErrMsg(); !line.IsEmpty(); line = errors.GetNextErrMsg()) {
        if (list.nLines++ < ErrorList::kLinesKept) list.lines.push_back(LibText(session, line.GetString()));
    }
    list.nErrors = errors.GetErrCnt();
    list.nWarnings = errors.GetWarningCnt();
    return list;
}

// The size of a regular file at path; -1 when it has none.
long long SizeOnDisk(const std::string& path) {
    plat::FileStat st;
    // Folders and special files count as having no size, just like a path that cannot be looked
    // up.
    if (plat::CurrentFileSystem().Stat(path.c_str(), &st) != ERROR_SUCCESS || st.bDirectory || st.bOther) return -1;
    return static_cast<long long>(st.nSize);
}

// The initial values describe a run that stopped before the library was called: not successful, no
// file number, nothing read or written.
struct ImportRun {
    int nResult = 0;
    int nFileNo = -1;
    CString strWhy;
    TARGET_DIGESTS digests;  // of the program file, as the import read and wrote it
};

// The import with or without the archive check, with the error list.
ImportRun RunImport(const OpSession& session, const StoreSide& side, const FileTarget& target, bool bCheck,
                    CErrDataInfo& errors) {
    ImportRun run;
    const int isOes = target.bOes ? 1 : 0;
    if (bCheck) {
        CKW53cmnCsv bridge(target.nFileNo, isOes);
        bridge.SetErrDataInfo(&errors);
        ProgressShown progress(session);
        run.nResult = bridge.ImportExecute();
        run.nFileNo = bridge.GetFileNo();
        run.strWhy = bridge.GetErrorText();
        run.digests = bridge.TakeTargetDigests();
    } else {
        // The bridge holds the store's lock itself; the plain import does
        // not, so a CRP open of the store cannot swap MAINTE under it.
        CKW53cmnStoreLock lock;
        // Take returns an empty text on success. The lock is a local declared before the importer,
        // so it is held through the import and the taking of the digests, and is released after
        // the importer is gone.
        run.strWhy = lock.Take(side.nStoreNo, SideFolder(side, "MAINTE").c_str());
        // Leaves nResult at 0 and nFileNo at -1, so ImportCsv reports a failure with this reason
        // and does not describe the state of any file.
        if (!run.strWhy.IsEmpty()) return run;
        CKW53csvImport importer(target.nFileNo, isOes);
        importer.SetErrDataInfo(&errors);
        run.nResult = importer.ImportExecute();
        run.nFileNo = importer.GetFileNo();
        run.strWhy = importer.GetErrorText();
        run.digests = importer.TakeTargetDigests();
    }
    return run;
}

}  // namespace

CsvExportResult ExportCsv(const OpSession& session, const CsvExportRequest& request) {
    CsvExportResult result;
    const FileTarget& target = request.target;
    StoreSide side;
    if (!FindSide(session, target.bOes, &side, &result)) return result;
    result.strSide = side.Name();

    auto pList = std::make_shared<DialogNote>();
    auto pFile = std::make_shared<DialogNote>();
    // The answers have to be in place before ExportExecute, since the dialogs they answer come up
    // while it runs.
    AnswerFileList(session, target, "export", pList);
    if (session.m_pUser) session.m_pUser->AnswerFileDialogAs(request.strFile, std::string(), pFile);
    CKW53csvExport exporter(target.nFileNo, target.bOes ? 1 : 0);
    // The copy's bytes are scanned on their way, so neither file is read
    // again to count and check it.
    CPgmFileScan scan;
    // The watcher refers to the local scan, which is fed while ExportExecute runs. Its count is
    // used only once the sizes below have confirmed the copy.
    exporter.SetCopyWatcher([&scan](std::string_view piece) { scan.Take(piece); });
    const int exported = exporter.ExportExecute();
    const int fileNo = exporter.GetFileNo();
    result.strName = NameOf(fileNo);
    const std::string what = side.Name() + ": " + result.strName;
    if (exported != 1) {
        result.Fail(what + ": not exported: " + WhyNotDone(session, exporter.GetErrorText(), target, *pList, *pFile));
        return result;
    }
    // The library's word is checked on disk: the CSV file is the program file.
    const std::string source = MaintePath(side, fileNo);
    const std::string& csv = pFile->strPath;
    const long long nCopied = exporter.GetCopiedBytes();
    // All three sizes must agree: 1200 bytes copied need 1200 in the CSV file and 1200 in the
    // program file. SizeOnDisk gives -1 for a missing file, so without the test for nCopied >= 0
    // three values of -1 would pass as a copy.
    if (!csv.empty() && nCopied >= 0 && SizeOnDisk(csv) == nCopied && SizeOnDisk(source) == nCopied) {
        scan.Finish();
        result.records = scan.GetRecordCount();
        result.nBytes = nCopied;
        result.strCsv = csv;
        result.strNextFolder = RememberedExportFolder(side);
        return result;
    }
    // Not a copy: both read whole once more, to say which and why.
    std::string sourceBytes;
    std::string csvBytes;
    const std::string whySource = ReadRegularFile(source, &sourceBytes).GetWhy();
    const std::string whyCsv = csv.empty() ? "no path was answered" : ReadRegularFile(csv, &csvBytes).GetWhy();
    // Reaching this point is not yet a failure: if both files can be read and hold the same bytes,
    // the export still succeeds, with its figures taken from these bytes.
    if (!whySource.empty() || !whyCsv.empty() || sourceBytes != csvBytes) {
        // One reason is given, in this order: the CSV file could not be read, the program file
        // could not be read, the bytes differ.
        result.Fail(what + ": the export reported success, but " + (csv.empty() ? "the CSV file" : csv) +
                    " is not a copy of it: " +
                    (!whyCsv.empty() ? whyCsv : !whySource.empty() ? source + ": " + whySource : "the bytes differ"));
        return result;
    }
    result.strCsv = csv;
    result.records = CountRecords(source, sourceBytes);
    result.nBytes = static_cast<long long>(csvBytes.size());
    result.strNextFolder = RememberedExportFolder(side);
    return result;
}

CsvImportResult ImportCsv(const OpSession& session, const CsvImportRequest& request) {
    CsvImportResult result;
    const FileTarget& target = request.target;
    StoreSide side;
    if (!FindSide(session, target.bOes, &side, &result)) return result;
    result.strSide = side.Name();

    const int known = target.Known();
    auto pList = std::make_shared<DialogNote>();
    auto pRange = std::make_shared<DialogNote>();
    auto pFile = std::make_shared<DialogNote>();
    AnswerFileList(session, target, "import", pList);
    if (session.m_pUser) {
        session.m_pUser->AnswerDialog(kRangeDialog, ChooseRange(request.range, pRange));
        // With a known program file its name goes along without the extension, the FILEnnnP of
        // FILEnnnP.TXT; otherwise an empty name does.
        session.m_pUser->AnswerFileDialogAs(request.strFile, known > 0 ? PgmFileName(known).substr(0, 8) : "", pFile);
    }
    CErrDataInfo errors;
    ImportRun run = RunImport(session, side, target, request.bCheck, errors);
    // Taken before the outcome is looked at, so that a failed import returns its error list too.
    result.errors = TakeErrorList(session, errors);

    const std::string& name = result.strName = NameOf(run.nFileNo);
    // The path the dialog note holds comes first, then the file the request asked for, then plain
    // words, so the messages below have something to name.
    result.strCsv = !pFile->strPath.empty() ? pFile->strPath : request.strFile.empty() ? "the CSV file"
                                                                                         : request.strFile;
    const std::string& csv = result.strCsv;
    if (run.nResult != 1) {
        std::string state;
        // Without a file number there is no path to look at, and the message ends with the reason
        // alone.
        if (run.nFileNo > 0) {
            const std::string path = MaintePath(side, run.nFileNo);
            state = "; " + DescribeStateAfterFailure(name, run.digests, DigestFile(path));
            // A size of zero or more means that the backup exists, even if it is empty.
            if (FileSize(path + ".BAK") >= 0) state += "; its backup " + name + ".BAK was left behind";
        }
        result.Fail(side.Name() + ": " + csv + ": not imported into " + name + ": " +
                    WhyNotDone(session, run.strWhy, target, *pList, *pFile, *pRange) + state);
        return result;
    }
    // What the import wrote is what the file holds; only an import that
    // says nothing of it has the file read back.
    const FileDigest after =
        run.digests.bWritten ? std::move(run.digests.after) : DigestFile(MaintePath(side, run.nFileNo));
    if (!after.bExists) {
        result.Fail(side.Name() + ": " + csv + ": the import into " + name +
                    " reported success, but the file cannot be read back");
        return result;
    }
    // When the import did not read the old content, the file is compared with itself, so no record
    // is told as changed instead of every one as new. Only the after digest may have been moved
    // from above; before is still intact here.
    result.changes = CompareRecords(run.digests.bRead ? run.digests.before : after, after);
    return result;
}

}  // namespace kw53host::ops
