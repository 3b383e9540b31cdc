/*
 * Answers where a store side keeps its folders and what its program and logo files are called, by
 * asking the register library and checking what comes back. A path request looks up the side, has
 * the library fill a zeroed buffer, and passes on only a path that lies in the expected folder.
 * Names are taken as the library makes them, and an empty buffer is the sign that it made none.
 * Failures go into the result as text, with strPath left empty.
 */
#include "ops/LocationOps.h"

#include "HostStore.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"

namespace kw53host::ops {
namespace {

bool IsDefaultPlace(SidePlace place) {
    return place == SidePlace::Default || place == SidePlace::DefaultLogo;
}

const char* PlaceName(SidePlace place) {
    switch (place) {
    case SidePlace::Mainte: return "mainte";
    case SidePlace::Logo: return "logo";
    case SidePlace::Xz: return "xz";
    case SidePlace::UserData: return "userdata";
    case SidePlace::Default: return "default";
    case SidePlace::DefaultLogo: return "default-logo";
    }
    // Each enumerator has its case above, so only a value outside them gets here.
    return "";
}

// The folder (or file) of the side into path; false when the library gave
// no path or one that names another folder.
bool BuildPath(CKW53txtRegOesPgmFile& location, const StoreSide& side, SidePlace place, char* path) {
    switch (place) {
    case SidePlace::Default:
        // This call's own answer is not looked at: the folder check alone decides, so path has to
        // come in zeroed.
        location.GetDefaultPath(path);
        return IsFolderOf(side, path, "DEFAULT", true);
    case SidePlace::DefaultLogo:
        return location.GetDefaultLogoPath(path) && IsFolderOf(side, path, "LOGO", true);
    case SidePlace::UserData:
        // The folder is checked before the file name is added, because IsFolderOf judges the
        // folder alone; && stops at the first step that fails.
        return location.GetSideFolderPath(path, nullptr) && IsFolderOf(side, path, nullptr) &&
               PeltAddPath(path, "USERDATA.INI");
    default: break;
    }
    // Whatever has no case above and is neither Mainte nor Logo becomes XZ, so a new place needs a
    // case of its own.
    const char* last = place == SidePlace::Mainte ? "MAINTE" : place == SidePlace::Logo ? "LOGO" : "XZ";
    return location.GetSideFolderPath(path, last) && IsFolderOf(side, path, last);
}

}  // namespace

PathResult SidePath(const OpSession& session, const SidePathRequest& request) {
    PathResult result;
    StoreSide side;
    if (plat::Status s = LookUpSide(session, request.nStoreNo, request.bOes, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    SideLocation location(side, true);
    char path[KW53_PATH_BUFFER] = {};
    if (!BuildPath(location.Get(), side, request.place, path)) {
        result.Fail(side.Name() + ": the " + PlaceName(request.place) +
                    " path cannot be made: it would be longer than 260 characters" +
                    (IsDefaultPlace(request.place) ? " or the model name is no folder name" : ""));
        return result;
    }
    result.strPath = path;
    return result;
}

PathResult PgmFileName(const OpSession&, int nFileNo) {
    PathResult result;
    char name[KW53_PATH_BUFFER] = {};
    CKW53txtPgmFile().CreatePgmFileName(nFileNo, name, "", 1);
    if (*name) result.strPath = name;
    else result.Fail("no name for file " + std::to_string(nFileNo));
    return result;
}

PathResult LogoFileName(const OpSession& session, int nStoreNo, int nLogoNo) {
    PathResult result;
    // Logo names are made by a store's register location, like its paths.
    StoreSide side;
    if (plat::Status s = LookUpSide(session, nStoreNo, false, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    SideLocation location(side, true);
    char name[KW53_PATH_BUFFER] = {};
    // LogoSet in LogoOps.cpp passes the same 1 and 0; the two calls must stay alike for this to be
    // the name the copy looks for.
    location.Get().CreateLogoBinFileName(nLogoNo, name, 1, 0);
    if (*name) result.strPath = name;
    else result.Fail("no name for logo " + std::to_string(nLogoNo));
    return result;
}

}  // namespace kw53host::ops
