/*
 * Routes a command or notification to a member function by searching message maps. OnCmdMsg splits
 * the code into message and notification code, has FindMessageEntry walk from the object's own map
 * through its base maps, and calls the handler found. The map built here for CCmdTarget has no
 * base and no usable entry, so it ends the chain.
 */
#include "platform/msgmap.h"

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, static_cast<AFX_PMSG>(nullptr)}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        // The table has no length; the AfxSig_end entry stops the scan. A derived map is searched
        // before its base, so its entry wins.
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* /*pHandlerInfo*/) {
    // The high word names the message the entry was made for; plain command
    // codes leave it 0, which stands for WM_COMMAND.
    UINT nMsg = HIWORD(nCode);
    // For example, 0x004E0005 gives message 0x4E and code 5, while plain 5 gives WM_COMMAND and
    // code 5.
    UINT code = LOWORD(nCode);
    if (nMsg == 0) nMsg = WM_COMMAND;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), nMsg, code, nID);
    if (!e) return FALSE;
    auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
    LRESULT dummy = 0;
    NMHDR* pNMHDR = notify ? notify->pNMHDR : nullptr;
    // Handlers always get a result pointer to write through, even when the caller gave none;
    // pNMHDR may be null.
    LRESULT* pResult = notify && notify->pResult ? notify->pResult : &dummy;
    switch (e->nSig) {
        case AfxSigCmd_v:
            (this->*e->pfn)();
            return TRUE;
        case AfxSigCmd_RANGE:
            (this->*AfxPmsgTo<void (CCmdTarget::*)(UINT)>(e->pfn))(nID);
            return TRUE;
        case AfxSigNotify_v:
            (this->*AfxPmsgTo<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(pNMHDR, pResult);
            return TRUE;
        case AfxSigNotify_RANGE:
            (this->*AfxPmsgTo<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(e->pfn))(nID, pNMHDR, pResult);
            return TRUE;
        default:
            return FALSE;
    }
}
