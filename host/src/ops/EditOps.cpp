/*
 * Opens a CRP file into the register side's MAINTE folder for an outside application, and later
 * puts the old folder back. Both operations run the same steps: FindSide fills in the side and its
 * folders, IsActive refuses a store that is not active, the library does the work, and ListFiles
 * reports what MAINTE then holds. Each call makes its own library object, so nothing is carried in
 * memory here from the open to the close.
 */
#include "ops/EditOps.h"

#include "HostStore.h"
#include "HostText.h"
#include "KW53crp/CKW53cmnCrp.h"
#include "platform/filesystem.h"

namespace kw53host::ops {
namespace {

std::string Reason(const OpSession& session, const CKW53cmnCrp& crp) {
    const std::string text = LibText(session, crp.GetErrorText().GetString());
    return text.empty() ? "the library gives no reason" : text;
}

// The folder MAINTE is set aside as: its path with every MAINTE made
// VHTEMP, as the library names it.
std::string BackupFolder(std::string path) {
    const std::string from = "MAINTE";
    // The search goes on behind the word just written; both words have six letters, so the offset
    // stays right.
    for (std::size_t at = path.find(from); at != std::string::npos; at = path.find(from, at + from.size())) {
        path.replace(at, from.size(), "VHTEMP");
    }
    return path;
}

void ListFiles(EditResult* pResult) {
    FolderDigests files;
    if (plat::Status s = ReadProgramFileDigests(pResult->strMainte, &files); !s) {
        // Only a warning, because the open or close has already succeeded by now.
        pResult->m_warnings.push_back(s.GetWhy());
        return;
    }
    for (const auto& [name, digest] : files) pResult->files.emplace_back(name, digest.count);
}

bool FindSide(const OpSession& session, int nStoreNo, StoreSide* pSide, EditResult* pResult) {
    if (plat::Status s = LookUpSide(session, nStoreNo, false, pSide); !s) {
        pResult->Fail(s.GetWhy());
        return false;
    }
    // Filled in before the other checks, so a later failure still carries the side and its
    // folders.
    pResult->strSide = pSide->Name();
    pResult->strMainte = SideFolder(*pSide, "MAINTE");
    pResult->strBackup = BackupFolder(pResult->strMainte);
    return true;
}

bool IsActive(const StoreSide& side, EditResult* pResult) {
    // The library's open and close take no store number, so a request for another store has to be
    // stopped here.
    std::string why = WhyNotActiveStore(side.nStoreNo);
    if (!why.empty()) pResult->Refuse(why);
    return why.empty();
}

}  // namespace

EditResult OpenForEdit(const OpSession& session, int nStoreNo, const std::string& strPath) {
    EditResult result;
    StoreSide side;
    if (!FindSide(session, nStoreNo, &side, &result)) return result;
    // Tested before the library is called, so an unreadable file leaves MAINTE where it is.
    if (std::string why = WhyCrpFileUnreadable(strPath); !why.empty()) {
        result.Fail(strPath + ": " + why + "; nothing opened");
        return result;
    }
    if (!IsActive(side, &result)) return result;
    CKW53cmnCrp crp;
    int opened = 0;
    {
        ProgressShown progress(session);
        opened = crp.OpenCrpFileFromVarnholm(CString(strPath.c_str()));
    }
    if (opened != 1) {
        result.Fail(side.Name() + ": " + strPath + ": not opened: " + Reason(session, crp));
        return result;
    }
    ListFiles(&result);
    return result;
}

EditResult CloseEdit(const OpSession& session, int nStoreNo) {
    EditResult result;
    StoreSide side;
    if (!FindSide(session, nStoreNo, &side, &result) || !IsActive(side, &result)) return result;
    CKW53cmnCrp crp;
    if (crp.CloseCrpFileFromVarnholm() != 1) {
        result.Fail(side.Name() + ": MAINTE not put back: " + Reason(session, crp));
        return result;
    }
    plat::FileStat st;
    // Success needs MAINTE to be a folder and the set-aside one to be gone. The second Stat fills
    // st again, so bDirectory must be tested before it.
    if (plat::CurrentFileSystem().Stat(result.strMainte.c_str(), &st) != ERROR_SUCCESS || !st.bDirectory ||
        plat::CurrentFileSystem().Stat(result.strBackup.c_str(), &st) == ERROR_SUCCESS) {
        result.Fail(side.Name() + ": MAINTE not put back: the close reported success, but " + result.strBackup +
                    " is still there or " + result.strMainte + " is not");
        return result;
    }
    ListFiles(&result);
    return result;
}

}  // namespace kw53host::ops
