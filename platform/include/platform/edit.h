// CEdit: single-line edit controls ("Edit" windows).
//
// Typing (WM_CHAR) replaces the selection; Backspace deletes the selection
// or the character before the caret. ES_NUMBER refuses all typed characters
// but digits, the text limit refuses typing beyond it (EN_MAXTEXT), and
// ES_READONLY refuses all typing. Every change of the text, typed or set,
// sends the parent EN_CHANGE; gaining and losing the focus send EN_SETFOCUS
// and EN_KILLFOCUS. The dialog manager selects the whole text when it moves
// the focus into the edit, so that typing replaces it.
#pragma once

#include "platform/export.h"
#include "platform/window.h"

class PLATFORM_API CEdit : public CWnd {
public:
    CEdit() = default;
    ~CEdit() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // 0 means the largest limit (0x7FFFFFFE).
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;
    // Start and end of the selection; an end of -1 is the end of the text.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
};
