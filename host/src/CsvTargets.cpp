/*
 * Connects a file target with the library's dialogs and turns a library call that gave 0 into one
 * reason for the user. The DialogNote objects are the link: an answer fills its note while the
 * dialog is up, and WhyNotDone reads it afterwards. So AnswerFileList belongs before the library
 * call and WhyNotDone after it.
 */
#include "CsvTargets.h"

#include "ArchiveSupport.h"
#include "HostText.h"
#include "KW53rdl/CBasePath.h"

namespace kw53host {
namespace {

// The file list dialog's controls.
constexpr int kListView = 16003;
constexpr int kListOk = 16001;
constexpr int kListCancel = 20006;

}  // namespace

void AnswerFileList(const ops::OpSession& session, const FileTarget& target, const char* pszMode,
                    const std::shared_ptr<DialogNote>& pNote) {
    // When nothing is registered, pNote keeps its initial values.
    if (target.nFileNo > 0 || target.nPick <= 0 || !session.m_pUser) return;
    session.m_pUser->AnswerDialog(
        kFileListDialog, PickListNumber(kListView, kListOk, kListCancel, target.nPick,
                                        "file " + std::to_string(target.nPick) + " is not offered for CSV " +
                                            pszMode + " (kw53 csv files" + (*pszMode == 'i' ? " --import" : "") +
                                            " lists the files)",
                                        pNote));
}

std::string WhyNotDone(const ops::OpSession& session, const CString& libraryWhy, const FileTarget& target,
                       const DialogNote& list, const DialogNote& file, const DialogNote& range) {
    if (!libraryWhy.IsEmpty()) return LibReason(session, libraryWhy.GetString());
    // The first refusal found wins, and a refused list or range is named before the file dialog.
    for (const DialogNote* note : {&list, &range, &file}) {
        if (!note->strRefusal.empty()) return note->strRefusal;
    }
    if (target.nFileNo < 0 && target.nPick <= 0) {
        return "the file list dialog has no answer: give FILENO, or --pick FILENO to answer it";
    }
    // The dialog returns no path that does not fit the library's buffer.
    if (file.bShown && file.strPath.size() >= static_cast<std::size_t>(KW53_PATH_BUFFER)) {
        // A path of exactly KW53_PATH_BUFFER characters is already too long, as one place is
        // needed for the terminating null.
        return file.strPath + ": the path is longer than " + std::to_string(KW53_PATH_BUFFER - 1) + " characters";
    }
    if (file.bShown) return "the file dialog was cancelled";
    return "the library gives no reason";
}

std::string MaintePath(const StoreSide& side, int fileNo) {
    return SideFolder(side, "MAINTE") + "/" + PgmFileName(fileNo);
}

}  // namespace kw53host
