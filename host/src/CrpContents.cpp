#include "CrpContents.h"

#include <unistd.h>

#include <cstdlib>

#include "FileReasons.h"
#include "HostText.h"
#include "ops/Operation.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53crp/CKW53crpWorkLock.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/CMdlInfo.h"
#include "KW53rdl/PeltPath.h"
#include "platform/filesystem.h"
#include "platform/wholefile.h"

namespace kw53host {
namespace {

constexpr int kRegisterFamily = 1;
constexpr int kOesFamily = 0;

// The converter's results for binary data that it turned down before its
// checksum was compared, and for a checksum that does not match; every
// other failure comes after the checksum was found good.
bool IsBeforeChecksum(int result) {
    return result == 9030 || result == 9031 || result == 9032 || result == 9033 || result == 9035;
}
constexpr int kChecksumMismatch = 9034;

// A folder of our own in the temporary folder, made new for one call and
// removed with all it holds when the object goes.
class PrivateFolder {
public:
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    PrivateFolder() {
        std::string temp;
        plat::FileSystem& fs = plat::CurrentFileSystem();
        if (DWORD e = fs.GetSpecialDir(plat::SpecialDir::Temp, &temp)) {
            m_strWhy = "the temporary folder cannot be told: " + plat::DescribeError(e);
            return;
        }
        const std::string base = temp + "/kw53-crp-" + std::to_string(::getpid()) + "-";
        for (int n = 0; n < 1000; ++n) {
            const std::string path = base + std::to_string(n);
            const DWORD e = fs.MakeDir(path.c_str());
            if (e == ERROR_SUCCESS) {
                m_strPath = path;
                return;
            }
            if (e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS) {
                m_strWhy = "cannot make a folder in " + temp + ": " + plat::DescribeError(e);
                return;
            }
        }
        m_strWhy = "cannot make a folder of its own in " + temp + ": every name is taken";
    }
    ~PrivateFolder() {
        if (!m_strPath.empty()) PeltDeleteDirectory(m_strPath.c_str());
    }
    const std::string& Path() const { return m_strPath; }
    const std::string& Why() const { return m_strWhy; }

private:
    std::string m_strPath;
    std::string m_strWhy;
};

// The machine of the ID byte and its model, registers first; failed when the
// store database knows neither.
plat::Status FindMachine(const ops::OpSession& session, CrpContents* pContents) {
    CMdlInfo info;
    if (info.GetMcnInfoForIDCode(kRegisterFamily, pContents->byMachineId, &pContents->machine)) {
        pContents->bOes = false;
    } else if (!info.HasDatabaseError() &&
               info.GetMcnInfoForIDCode(kOesFamily, pContents->byMachineId, &pContents->machine)) {
        pContents->bOes = true;
    } else {
        return plat::Status::Failed(info.HasDatabaseError()
                                        ? LibText(session, info.GetErrorText().GetString())
                                        : "machine ID " + std::to_string(pContents->byMachineId) +
                                              " is no machine of the store database: not a CRP file of a known model");
    }
    pContents->bMachineKnown = true;
    CKW53edbModel regModels;
    CKW53edbOesModel oesModels;
    CKW53edbModelBase& models = pContents->bOes ? static_cast<CKW53edbModelBase&>(oesModels) : regModels;
    models.InitMemberVariable();
    if (!models.GetModelFromModelNo(pContents->machine.modelNo, &pContents->model)) {
        return plat::Status::Failed("machine " + std::string(pContents->machine.indentName.GetString()) +
                                    " has model number " + std::to_string(pContents->machine.modelNo) +
                                    ", which is not in the store database");
    }
    return {};
}

// Restores the file into folder with an archive object on the model's
// definition file, and notes the checksum verdict of the converter.
plat::Status Restore(const ops::OpSession& session, const std::string& path, const std::string& folder,
                     CrpContents* pContents) {
    char defFile[KW53_PATH_BUFFER] = {};
    if (CKW53iniReg(pContents->model.szModelName, 0, pContents->bOes ? 1 : 0).GetDbIniFilePath(defFile) != 1) {
        return plat::Status::Failed(std::string("model ") + pContents->model.szModelName +
                                    " has no definition file path");
    }
    // The archive's intermediate files are shared with every other archive
    // operation: a save running meanwhile must not get this file's data.
    CKW53crpWorkLock lock;
    if (const CString busy = lock.Take(); !busy.IsEmpty()) return plat::Status::Failed(LibText(session, busy.GetString()));
    CKW53crpArchive archive(defFile, folder.c_str(), 0);
    int result = 0;
    {
        ops::ProgressShown progress(session);
        result = archive.UnPackCrpFile(path.c_str());
    }
    if (result == 1) {
        pContents->checksum = CrpContents::Checksum::Good;
        return {};
    }
    const std::string report = LibText(session, archive.GetErrorText().GetString());
    const int converter = archive.GetLastConverterResult();
    pContents->checksum = converter == kChecksumMismatch ? CrpContents::Checksum::Bad
                          : converter <= 0 || IsBeforeChecksum(converter) ? CrpContents::Checksum::NotChecked
                                                                          : CrpContents::Checksum::Good;
    return plat::Status::Failed(report.empty() ? "the archive cannot restore its program files" : report);
}

}  // namespace

plat::Status ReadCrpContents(const ops::OpSession& session, const std::string& path, CrpContents* pContents,
                             FolderFiles* pRestored) {
    // Opened, not read: a file of gigabytes is refused by the archive's
    // own look at its header, not read whole first.
    if (std::string why = WhyCrpFileUnreadable(path); !why.empty()) return plat::Status::Failed(why);
    if (const CString why = CKW53crpArchive::CheckCrpFileHeader(path.c_str()); !why.IsEmpty()) {
        // The failure line names the path already.
        std::string text = why.GetString();
        if (text.starts_with(path + " ")) text.erase(0, path.size() + 1);
        return plat::Status::Failed(text);
    }
    CKW53crpArchive probe;
    if (!probe.GetNextMacID(path.c_str(), &pContents->byMachineId)) {
        return plat::Status::Failed("too short to be a CRP file: it ends before its machine ID (byte 380)");
    }
    if (plat::Status s = FindMachine(session, pContents); !s) return s;

    PrivateFolder folder;
    if (folder.Path().empty()) return plat::Status::Failed(folder.Why());
    if (plat::Status s = Restore(session, path, folder.Path(), pContents); !s) return s;
    FolderFiles files;
    if (plat::Status s = ReadProgramFiles(folder.Path(), &files); !s) return s;
    for (const auto& [name, bytes] : files) {
        pContents->files.emplace_back(name, CountRecords(folder.Path() + "/" + name, bytes));
    }
    if (pRestored) pRestored->swap(files);
    pContents->bRestored = true;
    return {};
}

const char* DescribeChecksum(CrpContents::Checksum checksum) {
    switch (checksum) {
        case CrpContents::Checksum::Good:
            return "good";
        case CrpContents::Checksum::Bad:
            return "does not match";
        default:
            return "not checked";
    }
}

}  // namespace kw53host
