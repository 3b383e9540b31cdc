// Where a store's folders are and what files are named. None of these
// creates anything.
#pragma once

#include <string>

#include "ops/Operation.h"

namespace kw53host::ops {

// The folders and files of a side whose path can be asked for.
enum class SidePlace { Mainte, Logo, Xz, UserData, Default, DefaultLogo };

struct SidePathRequest {
    int nStoreNo = 0;  // 0: the active store
    bool bOes = false;
    SidePlace place = SidePlace::Mainte;  // Logo and DefaultLogo only on the register side
};
struct PathResult : OpResult {
    std::string strPath;  // empty on failure
};
PathResult SidePath(const OpSession& session, const SidePathRequest& request);

// The name of program file nFileNo (1 to 999), FILEnnnP.TXT.
PathResult PgmFileName(const OpSession& session, int nFileNo);

// The name of logo nLogoNo (1 to 999) as the store's register location
// makes it.
PathResult LogoFileName(const OpSession& session, int nStoreNo, int nLogoNo);

}  // namespace kw53host::ops
