/*
 * Checks step by step that a store's side can be used, then provides its location object.
 * LookUpSide begins with CheckStoreDatabase, then settles the store number, reads the store and
 * model records into StoreSide, and finally tests the folder paths. Each step relies on the ones
 * before it, and the first failure ends the chain with a message for the user. SideLocation takes
 * a StoreSide and holds either a register or an order-entry object behind their common base.
 */
#include "HostStore.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "HostText.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CEdbConnection.h"
#include "KW53rdl/CUserNo.h"
#include "platform/filesystem.h"
#include "platform/wholefile.h"

namespace kw53host {
namespace {

// An SQLite file begins with this text and keeps its user version (our
// schema version; 0 in a database nobody laid a schema in) at offset 60.
const char kSqliteMagic[] = "SQLite format 3";
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kUserVersionOffset = 60;

// The first bytes of a file; ERROR_SUCCESS or why they cannot be read.
DWORD ReadHead(const char* path, std::string* pHead) {
    plat::FileSystem& fs = plat::CurrentFileSystem();
    plat::FileId id = plat::kNoFile;
    if (DWORD e = fs.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, &id, nullptr)) {
        return e;
    }
    pHead->assign(kHeaderSize, '\0');
    std::size_t have = 0;
    DWORD e = ERROR_SUCCESS;
    // A read may deliver fewer bytes than asked for, so it is repeated until the header is full,
    // the file ends or an error comes. A short file is no error here: it leaves a short head,
    // which HasStoreSchema turns down.
    while (have < kHeaderSize) {
        std::size_t got = 0;
        e = fs.Read(id, pHead->data() + have, kHeaderSize - have, &got);
        if (e || got == 0) break;
        have += got;
    }
    fs.Close(id);
    pHead->resize(have);
    return e;
}

bool HasStoreSchema(const std::string& head) {
    // The size is tested first so that the bytes at offsets 60 to 63 exist. sizeof counts the
    // terminating zero, so 16 bytes are compared, as the SQLite header has that zero too.
    if (head.size() < kHeaderSize || std::memcmp(head.data(), kSqliteMagic, sizeof kSqliteMagic) != 0) return false;
    const auto* v = reinterpret_cast<const unsigned char*>(head.data() + kUserVersionOffset);
    // Only zero or not zero matters, so the four bytes are combined without regard to their order:
    // 0, 0, 0, 5 gives 5, which is a schema.
    return (v[0] | v[1] | v[2] | v[3]) != 0;
}

// True only when the database lists its stores and nStoreNo is not one.
bool StoreIsMissing(int nStoreNo) {
    std::vector<STORE_EDB> stores;
    // A list that cannot be read proves nothing about the store, so the caller then shows the
    // library's own error instead.
    if (!CKW53edbSetup().ListStores(&stores)) return false;
    for (const STORE_EDB& s : stores) {
        if (s.nStoreNo == nStoreNo) return false;
    }
    return true;
}

// The folders a location object of the side computes when it is made.
bool FoldersFit(const StoreSide& side) {
    // Made quietly because this runs before the side is accepted: the paths are computed from the
    // records already in side, and no folder is created on the way.
    SideLocation quiet(side, true);
    CKW53txtRegOesPgmFile& location = quiet.Get();
    char mainte[KW53_PATH_BUFFER] = {};
    char defaults[KW53_PATH_BUFFER] = {};
    location.GetSideFolderPath(mainte, "MAINTE");
    location.GetDefaultPath(defaults);
    if (!IsFolderOf(side, mainte, "MAINTE") || !IsFolderOf(side, defaults, "DEFAULT", true)) return false;
    // The logo folders are checked for a register side only.
    if (side.bOes) return true;
    char logo[KW53_PATH_BUFFER] = {};
    char defaultLogo[KW53_PATH_BUFFER] = {};
    location.GetSideFolderPath(logo, "LOGO");
    location.GetDefaultLogoPath(defaultLogo);
    return IsFolderOf(side, logo, "LOGO") && IsFolderOf(side, defaultLogo, "LOGO", true);
}

}  // namespace

bool IsFolderOf(const StoreSide& side, const char* path, const char* lastComponent, bool bModel) {
    std::string tail;
    if (bModel) {
        tail = side.model.szModelName;
    } else {
        char store[KW53_PATH_BUFFER] = {};
        char sideName[KW53_PATH_BUFFER] = {};
        CBasePath::CreateStoreNoDirName(side.nStoreNo, store);
        if (side.bOes) CBasePath::CreateOesModelNoDirName(sideName);
        else CBasePath::CreateModelNoDirName(sideName);
        tail = std::string(store) + "/" + sideName;
    }
    if (lastComponent) tail += std::string("/") + lastComponent;
    // The leading slash makes the first component match whole: for model DEMO-REG and "LOGO",
    // "/x/DEMO-REG/LOGO" fits, but "/x/MY-DEMO-REG/LOGO" and a path cut to "/x/DEMO-REG" do not. A
    // null or empty path never fits.
    return path && *path && std::string_view(path).ends_with("/" + tail);
}

std::string StoreSide::Name() const {
    return "store " + std::to_string(nStoreNo) + (bOes ? " order entry" : " register");
}

plat::Status CheckStoreDatabase(const ops::OpSession& session) {
    char path[KW53_PATH_BUFFER] = {};
    if (CBasePath::GetDatabaseFilePath(path) != 1) {
        return plat::Status::Failed("the data root is too long for its store database path");
    }
    const std::string where(path);
    const std::string notOurs = where + " is not a store database: move it away and run kw53 init";
    plat::FileStat st;
    const DWORD e = plat::CurrentFileSystem().Stat(path, &st);
    // A missing file is told apart from other errors because init is the remedy for it; the rest
    // get the system's description.
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
        return plat::Status::Failed("no store database " + where + ": run kw53 init");
    }
    if (e) return plat::Status::Failed(where + ": " + plat::DescribeError(e));
    if (st.bDirectory || st.bOther) return plat::Status::Failed(notOurs);
    std::string head;
    // The header is examined before a connection is opened, so a foreign file or a database
    // without a schema gets the advice in notOurs and not a database error.
    if (DWORD r = ReadHead(path, &head)) return plat::Status::Failed(where + ": " + plat::DescribeError(r));
    if (!HasStoreSchema(head)) return plat::Status::Failed(notOurs);
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        return plat::Status::Failed(LibText(session, db.GetErrorText().GetString()));
    }
    return {};
}

plat::Status LookUpSide(const ops::OpSession& session, int nStoreNo, bool bOes, StoreSide* pSide) {
    if (plat::Status s = CheckStoreDatabase(session); !s) return s;
    // Only 0 asks for the active store; another number skips that lookup. GetActiveStoreNo
    // overwrites the parameter, so everything below, messages included, uses the resolved number.
    if (nStoreNo == 0 && (!CUserNo().GetActiveStoreNo(&nStoreNo) || nStoreNo < 1)) {
        return plat::Status::Failed("no active store: run kw53 store use NO, or give --store NO");
    }
    // Filled in early because Name() needs both values for the messages below. After a failure
    // *pSide may therefore be partly filled and must not be used.
    pSide->nStoreNo = nStoreNo;
    pSide->bOes = bOes;
    CKW53edbStore reader;
    if (!reader.GetStoreFromStoreNo(nStoreNo, &pSide->store)) {
        return plat::Status::Failed(StoreIsMissing(nStoreNo) ? "store " + std::to_string(nStoreNo) +
                                                                   " does not exist (kw53 store list shows them)"
                                                             : LibText(session, reader.GetErrorText().GetString()));
    }
    const int modelNo = bOes ? pSide->store.nOesModelNo : pSide->store.nRegModelNo;
    // Model number 0 in the store record means that the store lacks this side.
    if (modelNo == 0) {
        return plat::Status::Failed("store " + std::to_string(nStoreNo) + " has no " +
                                    (bOes ? "order-entry" : "register") + " side");
    }
    CKW53edbModel regModels;
    CKW53edbOesModel oesModels;
    // The cast gives both branches the common base type, so one lookup serves either kind of
    // model.
    CKW53edbModelBase& models = bOes ? static_cast<CKW53edbModelBase&>(oesModels) : regModels;
    models.InitMemberVariable();
    if (!models.GetModelFromModelNo(modelNo, &pSide->model)) {
        return plat::Status::Failed(pSide->Name() + ": model " + std::to_string(modelNo) +
                                    " is not in the store database");
    }
    // Comes last because the paths depend on the store and model records read above.
    if (!FoldersFit(*pSide)) {
        return plat::Status::Failed(pSide->Name() +
                                    ": its folders cannot be made: they would be longer than 260 characters" +
                                    " (or the model name " + pSide->model.szModelName + " is no folder name)");
    }
    return {};
}

// Exactly one of m_reg and m_oes is filled on either path, and Get relies on that when it falls
// back to m_reg without a test.
SideLocation::SideLocation(const StoreSide& side, bool bQuiet) {
    if (!bQuiet) {
        if (side.bOes) m_oes.emplace(side.nStoreNo);
        else m_reg.emplace(side.nStoreNo);
        return;
    }
    // The default constructors take no store number, so the three members are assigned afterwards.
    // All three are needed before a path is asked for.
    if (side.bOes) m_oes.emplace();
    else m_reg.emplace();
    CKW53txtRegOesPgmFile* location = &Get();
    location->m_nStoreNo = side.nStoreNo;
    location->m_Store = side.store;
    location->m_Model = side.model;
}

CKW53txtRegOesPgmFile& SideLocation::Get() {
    if (m_oes) return *m_oes;
    return *m_reg;
}

}  // namespace kw53host
