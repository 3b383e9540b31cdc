// Icons: standard icons and module icon resources.

#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/modulestate.h"
#include "platform/paintlog.h"
#include "platform/winapp.h"
#include "platform/winicon.h"
#include "wndimpl.h"

namespace {

// Hands out icon handles that are plain numbers, each one a key into a process-wide table holding
// the icon's module name, id, size and shared flag. The CWinApp loaders go through LoadIconA to
// LoadImageA, which resolves the name, settles the size and lets MakeIcon find or register a
// handle. No pixels are handled here: DrawIcon looks the handle up and records a paint operation
// of the stored size.
struct Icon {
    plat::IconInfo info;
};

struct IconState {
    std::unordered_map<HICON, Icon> icons;
    // Keyed by module state, id, width and height, so one icon asked for in two sizes has two
    // handles. The module is null for standard icons.
    std::map<std::tuple<const void*, UINT, int, int>, HICON> shared;
    // Raised by 2 before each use, so the first handle is 0x30002 and no number is handed out
    // twice.
    std::uintptr_t nNext = 0x30000;
};

IconState& Icons() {
    // Allocated on first use and not deleted, so the table outlives static destructors that may
    // still use icons.
    static IconState* p = new IconState;
    return *p;
}

BOOL IsStandardIcon(UINT nID) {
    return nID >= 32512 && nID <= 32517;
}

HICON MakeIcon(const void* pKey, const CString& strModule, UINT nID, int cx, int cy, BOOL bShared) {
    IconState& st = Icons();
    if (bShared) {
        auto it = st.shared.find({pKey, nID, cx, cy});
        if (it != st.shared.end()) return it->second;
    }
    st.nNext += 2;
    HICON h = reinterpret_cast<HICON>(st.nNext);
    st.icons.emplace(h, Icon{plat::IconInfo{strModule, nID, cx, cy, bShared}});
    if (bShared) st.shared.emplace(std::make_tuple(pKey, nID, cx, cy), h);
    return h;
}

// Finds what an icon name stands for: a standard icon (pState null) or a
// module's resource. FALSE when there is none.
BOOL Resolve(HINSTANCE hInst, LPCSTR name, AFX_MODULE_STATE*& pState, const plat::IconResource*& pRes, UINT& nID) {
    if (!IS_INTRESOURCE(name)) return FALSE;
    nID = LOWORD(reinterpret_cast<std::uintptr_t>(name));
    pState = nullptr;
    pRes = nullptr;
    // Without a module only the ids 32512 to 32517 resolve, and pRes stays null for them.
    if (!hInst) return IsStandardIcon(nID);
    pState = AfxModuleStateFromHandle(hInst);
    if (!pState) return FALSE;
    pRes = static_cast<const plat::IconResource*>(pState->FindResource(RT_GROUP_ICON, nID));
    return pRes != nullptr;
}

}  // namespace

namespace plat {

void RegisterIcon(AFX_MODULE_STATE* pState, UINT nID, const IconResource& icon) {
    // The resource travels as an untyped address. Resolve casts it back to IconResource, so
    // nothing of another type may be registered under RT_GROUP_ICON.
    if (pState) pState->AddResource(RT_GROUP_ICON, nID, &icon);
}

BOOL DescribeIcon(HICON hIcon, IconInfo* pInfo) {
    auto it = Icons().icons.find(hIcon);
    if (it == Icons().icons.end()) return FALSE;
    // A null pInfo turns the call into a plain test of whether the handle exists.
    if (pInfo) *pInfo = it->second.info;
    return TRUE;
}

}  // namespace plat

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    return static_cast<HICON>(::LoadImageA(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (type != IMAGE_ICON) return nullptr;
    AFX_MODULE_STATE* pState = nullptr;
    const plat::IconResource* pRes = nullptr;
    UINT nID = 0;
    if (!Resolve(hInst, name, pState, pRes, nID)) return nullptr;
    // Standard icons, and resources whose first size is not positive, count as 32 wide. With a
    // first size of 48, cx 0, cy 16 and no LR_DEFAULTSIZE, the icon becomes 48 by 16.
    int nNatural = pRes && pRes->aSizes[0] > 0 ? pRes->aSizes[0] : 32;
    if (cx == 0) cx = (fuLoad & LR_DEFAULTSIZE) ? ::GetSystemMetrics(SM_CXICON) : nNatural;
    if (cy == 0) cy = (fuLoad & LR_DEFAULTSIZE) ? ::GetSystemMetrics(SM_CYICON) : nNatural;
    CString strModule = pState ? pState->GetModuleName() : CString();
    return MakeIcon(pState, strModule, nID, cx, cy, (fuLoad & LR_SHARED) != 0);
}

BOOL DestroyIcon(HICON hIcon) {
    IconState& st = Icons();
    auto it = st.icons.find(hIcon);
    if (it == st.icons.end()) return FALSE;
    // A shared icon stays in the table because the shared map still gives out its handle; the call
    // succeeds all the same.
    if (!it->second.info.bShared) st.icons.erase(it);
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    plat::IconInfo info;
    if (!plat::DescribeIcon(hIcon, &info)) return FALSE;
    plat::PaintOp op = plat::MakePaintOp(plat::PaintKind::Icon, CRect(x, y, x + info.cx, y + info.cy));
    op.hIcon = hIcon;
    plat::detail::RecordPaint(hDC, op);
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxFindResourceHandle(nIDResource, RT_GROUP_ICON), MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    if (!IS_INTRESOURCE(lpszResourceName)) return nullptr;
    return LoadIcon(static_cast<UINT>(LOWORD(reinterpret_cast<std::uintptr_t>(lpszResourceName))));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const {
    return ::LoadIconA(nullptr, lpszIconName);
}
