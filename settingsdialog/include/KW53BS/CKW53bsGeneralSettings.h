// CKW53bsGeneralSettings: what a host may ask of the settings window
// besides running it: the settings with stable names, what a running
// window shows for each, a dry run of the update, and what the last run
// wrote.
//
// Everything here is our addition to the library's one entry point; the
// window itself behaves the same whether a host uses it or not. Texts
// travel in caller buffers, in the ANSI code page. The class has no
// objects: every operation is static.
#pragma once

#include "KW53BS/KW53BSExport.h"
#include "platform/wintypes.h"

// Control kinds of a setting.
enum {
    GENERALSETTING_RADIO = 1,    // a pair of radio buttons
    GENERALSETTING_NUMBER = 2,   // a number edit
    GENERALSETTING_LIST = 3,     // a drop-down list; the entry index is stored
    GENERALSETTING_NUMBER2 = 4,  // the second number edit of page 1
};

// One setting of the window. The table is static data of the library.
struct GENERALSETTING {
    const char* pszName;  // stable name, e.g. "key-sound"
    int nPage;            // tab index: 0, 1, 2
    int nFileNo;          // program file 3, 41 or 42
    int nItemNo;          // program item of that file
    int nControlId;       // the edit, the list, or the first radio button
    int nSecondId;        // the second radio button; 0 for the others
    int nLabelId;         // the static text that names it
    int nKind;            // GENERALSETTING_...
    BOOL bHidden;         // a setting the page never shows (page 1, items 8 and 10)
};


// What the running window shows for one setting. Values are the numbers
// the program item holds; a radio pair's choices are its two buttons, a
// list's its entries.
struct GENERALSETTINGVIEW {
    BOOL bOffered;   // the model defines the item and its control takes input
    BOOL bShown;     // a value was read and is shown
    BOOL bInvalid;   // the value read is one the control cannot show: it is
                     // shown without a choice (or wider than the edit) and an
                     // update that does not touch the setting leaves it as it is
    char szLabel[128];
    char szValue[128];  // what the control shows: the checked button's text,
                        // the edit's text, the selected entry; empty for none
    int nChoices;
    char aszChoices[3][64];
    DWORD adwChoiceValues[3];
    long long nLow, nHigh;  // a number's allowed range
    int nDigits;            // a number's edit takes that many digits
    BOOL bFileValue;        // the program file's value is known
    long long nFileValue;
    BOOL bDefault;          // the DEFAULT folder's value could be read
    long long nDefault;
    char szDefault[128];    // how the control would show it
};


// One setting that an update changed (or, in a dry run, would change).
struct GENERALSETTINGCHANGE {
    int nSetting;      // index into the settings table
    BOOL bOldKnown;    // the program file's value before was read
    long long nOld;
    long long nNew;
};


class KW53BS_API CKW53bsGeneralSettings {
public:
    CKW53bsGeneralSettings() = delete;

    static int GetCount();
    // Null for an index out of range.
    static const GENERALSETTING* Get(int nIndex);
    // The index of the setting of that name; -1 when there is none.
    static int Find(const char* pszName);

    // Fills *pView for setting nIndex of the settings window hGeneralTab
    // (call it from a driver step while DoModalGeneralTab runs). 0 when
    // hGeneralTab is not an open settings window with pages or nIndex is
    // out of range.
    static int GetView(HWND hGeneralTab, int nIndex, GENERALSETTINGVIEW* pView);

    // bDryRun non-zero: the next windows check and collect their changes
    // when Update is confirmed, end with 1, and write nothing. Stays until
    // changed.
    static void SetDryRun(BOOL bDryRun);
    // The changes of the last update of the last DoModalGeneralTab (none
    // until an update succeeded, or a dry run was confirmed).
    static int GetChangeCount();
    static int GetChange(int nIndex, GENERALSETTINGCHANGE* pChange);
    // Why the last run could not open its pages or its update failed
    // (which file, what the system said); the length copied into pszBuffer
    // (nSize bytes with the terminator), 0 when nothing failed.
    static int GetLastError(char* pszBuffer, int nSize);
};
