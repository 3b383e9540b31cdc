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
#include "platform/winmsg.h"
#include "platform/wintypes.h"

class CCmdTarget;
typedef void (CCmdTarget::*AFX_PMSG)();

// Marks message handlers in class declarations; it has no effect.
#define afx_msg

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
    AfxSig_hv,          // HCURSOR ()                      OnQueryDragIcon
    AfxSig_vOWNER,      // void (int, LPDRAWITEMSTRUCT)    OnDrawItem
    AfxSig_vW,          // void (CWnd*)                    OnSetFocus, OnKillFocus
    AfxSig_bHELPINFO,   // BOOL (HELPINFO*)                OnHelpInfo
    AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)        ON_MESSAGE
    AfxSig_vwww,        // void (UINT, UINT, UINT)         OnKeyDown, OnKeyUp, OnChar
    AfxSig_vwii,        // void (UINT, int, int)           OnSize
    AfxSig_bD,          // BOOL (CDC*)                     OnEraseBkgnd
    AfxSig_vwp,         // void (UINT, CPoint)             OnLButtonDown, OnLButtonUp, OnLButtonDblClk
    AfxSig_wv,          // UINT ()                         OnGetDlgCode
    AfxSig_vbw,         // void (BOOL, UINT)               OnShowWindow
    AfxSig_vb,          // void (BOOL)                     OnEnable
    AfxSigNotify_RANGE, // void (UINT id, NMHDR*, LRESULT*) WM_NOTIFY over an id range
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
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class PLATFORM_API CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

    // Routes a command (nCode = notification code, pExtra null) or a
    // notification (nCode = MAKELONG(code, WM_NOTIFY), pExtra = AFX_NOTIFY*)
    // to the first matching entry of this object's message maps. A high word
    // of WM_REFLECT_BASE + WM_COMMAND or + WM_NOTIFY routes a notification
    // reflected to the control's own object. TRUE when a handler ran.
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
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                              \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<WORD>(id),                \
     static_cast<WORD>(idLast), AfxSigNotify_RANGE, KW53_MSG_PFN(void(UINT, NMHDR*, LRESULT*), memberFxn)},

// Notifications of the common controls, by control kind.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// A control's own notification, reflected from its parent to the control's
// object (a button class that handles its own clicks).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<WORD>(wNotifyCode), 0, 0, AfxSigCmd_v, KW53_MSG_PFN(void(), memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                   \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), 0, 0, AfxSigNotify_v, \
     KW53_MSG_PFN(void(NMHDR*, LRESULT*), memberFxn)},

// Window messages. Each names the handler the framework's class declares
// (CWnd::OnPaint, ...), which a derived class redeclares to handle it.
#define KW53_ON_WM(msg, sig, type, memberFxn) {msg, 0, 0, 0, sig, KW53_MSG_PFN(type, memberFxn)},
#define ON_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl, KW53_MSG_PFN(LRESULT(WPARAM, LPARAM), memberFxn)},
#define ON_WM_CREATE() KW53_ON_WM(WM_CREATE, AfxSig_is, int(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() KW53_ON_WM(WM_DESTROY, AfxSig_vv, void(), OnDestroy)
#define ON_WM_NCDESTROY() KW53_ON_WM(WM_NCDESTROY, AfxSig_vv, void(), OnNcDestroy)
#define ON_WM_CLOSE() KW53_ON_WM(WM_CLOSE, AfxSig_vv, void(), OnClose)
#define ON_WM_PAINT() KW53_ON_WM(WM_PAINT, AfxSig_vv, void(), OnPaint)
#define ON_WM_SYSCOMMAND() KW53_ON_WM(WM_SYSCOMMAND, AfxSig_vwl, void(UINT, LPARAM), OnSysCommand)
#define ON_WM_QUERYDRAGICON() KW53_ON_WM(WM_QUERYDRAGICON, AfxSig_hv, HCURSOR(), OnQueryDragIcon)
#define ON_WM_DRAWITEM() KW53_ON_WM(WM_DRAWITEM, AfxSig_vOWNER, void(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_SETFOCUS() KW53_ON_WM(WM_SETFOCUS, AfxSig_vW, void(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() KW53_ON_WM(WM_KILLFOCUS, AfxSig_vW, void(CWnd*), OnKillFocus)
#define ON_WM_HELPINFO() KW53_ON_WM(WM_HELP, AfxSig_bHELPINFO, BOOL(HELPINFO*), OnHelpInfo)
#define ON_WM_KEYDOWN() KW53_ON_WM(WM_KEYDOWN, AfxSig_vwww, void(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() KW53_ON_WM(WM_KEYUP, AfxSig_vwww, void(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() KW53_ON_WM(WM_CHAR, AfxSig_vwww, void(UINT, UINT, UINT), OnChar)
#define ON_WM_SIZE() KW53_ON_WM(WM_SIZE, AfxSig_vwii, void(UINT, int, int), OnSize)
#define ON_WM_ERASEBKGND() KW53_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL(CDC*), OnEraseBkgnd)
#define ON_WM_LBUTTONDOWN() KW53_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() KW53_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KW53_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_GETDLGCODE() KW53_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT(), OnGetDlgCode)
#define ON_WM_SHOWWINDOW() KW53_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() KW53_ON_WM(WM_ENABLE, AfxSig_vb, void(BOOL), OnEnable)
