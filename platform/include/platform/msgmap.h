// Command targets and message maps.
//
// A class that handles commands or window messages declares a message map:
// a static table of entries (message, notification code, control id range,
// handler signature, handler). Tables chain to the base class's table, and
// dispatch walks them from the most derived class to the root, so a derived
// class's entry wins. Handlers are named without the class:
//   BEGIN_MESSAGE_MAP(CRangeDlg, CDialog)
//     ON_BN_CLICKED(5000, OnBtnOk)
//   END_MESSAGE_MAP()
#pragma once

#include "platform/cobject.h"
#include "platform/export.h"
#include "platform/wintypes.h"

class CCmdTarget;
typedef void (CCmdTarget::*AFX_PMSG)();

// Handler signatures. The dispatcher converts the stored handler back to the
// signature named here before calling it.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSigCmd_v,        // void ()                         command / control notification
    AfxSigCmd_RANGE,    // void (UINT id)                  command over an id range
    AfxSigNotify_v,     // void (NMHDR*, LRESULT*)         WM_NOTIFY
    AfxSig_vv,          // void ()                         OnPaint, OnDestroy, OnClose
    AfxSig_is,          // int (LPCREATESTRUCT)            OnCreate
    AfxSig_vwl,         // void (UINT, LPARAM)             OnSysCommand
    AfxSig_hv,          // HICON ()                        OnQueryDragIcon
    AfxSig_vOWNER,      // void (int, LPDRAWITEMSTRUCT)    OnDrawItem
    AfxSig_vW,          // void (CWnd*)                    OnSetFocus, OnKillFocus
    AfxSig_bHELPINFO,   // BOOL (HELPINFO*)                OnHelpInfo
    AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)        ON_MESSAGE
    AfxSig_vwww,        // void (UINT, UINT, UINT)         OnKeyDown, OnChar
    AfxSig_vwii,        // void (UINT, int, int)           OnSize
    AfxSig_user = 100,  // first value free for later signatures
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message; WM_COMMAND or WM_NOTIFY for commands
    UINT nCode;     // control notification code (or 0)
    UINT nID;       // control id, or first of a range
    UINT nLastID;   // last control id of the range
    UINT nSig;      // AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The data of a WM_NOTIFY routed through OnCmdMsg.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define WM_NULL 0x0000
#define WM_COMMAND 0x0111
#define WM_NOTIFY 0x004E

#define CN_COMMAND 0
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

class PLATFORM_API CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

    // Routes a command (nCode = notification code, pExtra null) or a
    // notification (nCode = MAKELONG(code, WM_NOTIFY), pExtra = AFX_NOTIFY*)
    // to the first matching entry of this object's message maps. TRUE when a
    // handler ran.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // Walks the maps from most derived to root; null when nothing matches.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                               \
        using ThisClass [[maybe_unused]] = theClass;                                \
        using TheBaseClass = baseClass;                                             \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                  \
    {0, 0, 0, 0, AfxSig_end, static_cast<AFX_PMSG>(nullptr)}};             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, \
                                          &_messageEntries[0]};             \
    return &messageMap;                                                    \
    }

// Handlers of every signature are stored as AFX_PMSG and turned back into
// their own signature before the call. Pointers to member functions of one
// class all have the same representation, so the bytes are moved as they are.
template <class F>
AFX_PMSG AfxPmsgFrom(F pfn) {
    static_assert(sizeof(F) == sizeof(AFX_PMSG), "member function pointers share one representation");
    AFX_PMSG r;
    __builtin_memcpy(&r, &pfn, sizeof r);
    return r;
}
template <class F>
F AfxPmsgTo(AFX_PMSG pfn) {
    static_assert(sizeof(F) == sizeof(AFX_PMSG), "member function pointers share one representation");
    F r;
    __builtin_memcpy(&r, &pfn, sizeof r);
    return r;
}

// Converts a handler of ThisClass with signature sig to the stored form; the
// inner casts check the handler's signature at compile time.
template <class C, class Sig>
using AfxMemberFn = Sig C::*;
#define KW53_MSG_PFN(sig, memberFxn)                                   \
    AfxPmsgFrom(static_cast<AfxMemberFn<CCmdTarget, sig>>(            \
        static_cast<AfxMemberFn<ThisClass, sig>>(&ThisClass::memberFxn)))

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(id), AfxSigCmd_v, KW53_MSG_PFN(void(), memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                            \
    {WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(idLast), AfxSigCmd_RANGE, \
     KW53_MSG_PFN(void(UINT), memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                            \
    {WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id), static_cast<WORD>(id), AfxSigCmd_v, \
     KW53_MSG_PFN(void(), memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                           \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<WORD>(id), static_cast<WORD>(id), \
     AfxSigNotify_v, KW53_MSG_PFN(void(NMHDR*, LRESULT*), memberFxn)},
