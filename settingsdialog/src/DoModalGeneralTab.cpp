// DoModalGeneralTab and what the host may ask beside it.
#include "KW53BS/DoModalGeneralTab.h"

#include <cstdio>
#include <cstring>

#include "CGeneralTab.h"
#include "GeneralTabOutcome.h"
#include "KW53BS/CKW53bsGeneralSettings.h"
#include "frame/Guarded.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"

namespace kw53bs {

// One object for the process, built on first use. The window writes to it and
// CKW53bsGeneralSettings reads from it, so it holds the latest run only.
GeneralTabOutcome& Outcome() {
    static GeneralTabOutcome s_outcome;
    return s_outcome;
}

namespace {

// Flattens the rows of the three pages into one list, page after page. anFirst holds each page's
// start, so a setting's index is its page's start plus its row. The pages' row counts together
// must fit the 19 places, and kSettingNames must run parallel to each page's rows.
struct SettingTable {
    GENERALSETTING rows[19];
    int nCount = 0;
    int anFirst[3] = {};
    SettingTable() {
        for (int nPage = 0; nPage < 3; ++nPage) {
            anFirst[nPage] = nCount;
            const PageLayout& layout = kPages[nPage];
            for (int i = 0; i < layout.nRows; ++i) {
                const SettingRow& row = layout.pRows[i];
                // The second button follows the first in every template.
                const int nSecond = row.nKind == kKindRadio ? row.nControlId + 1 : 0;
                // Item numbers count only together with the page: 8 or 10 on another page is not
                // marked hidden.
                const BOOL bHidden = nPage == 0 && (row.nItemNo == 8 || row.nItemNo == 10);
                rows[nCount++] = GENERALSETTING{kSettingNames[nPage][i], nPage, layout.nFileNo, row.nItemNo,
                                                row.nControlId, nSecond, row.nLabelId, row.nKind, bHidden};
            }
        }
    }
};

// Built on the first call and constant from then on, so pointers into it stay valid for the rest
// of the process.
const SettingTable& Table() {
    static const SettingTable s_table;
    return s_table;
}

}  // namespace

// Only the page is checked; the row must be one of that page's. If page 1 started at 10, its row 2
// would have index 12.
int SettingIndex(int nPage, int nRow) {
    return nPage >= 0 && nPage < 3 ? Table().anFirst[nPage] + nRow : -1;
}

}  // namespace kw53bs

using namespace kw53bs;

extern "C" KW53BS_API int DoModalGeneralTab(HWND hWnd) {
    // Makes this library's module state current, so that the dialog templates and the icon are
    // looked up here and not in the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The host sees only this run's results. The dry-run switch is left as it was set.
    Outcome().changes.clear();
    Outcome().strError.Empty();
    return kw53frame::Guarded(
        [&] {
            // The caller's window stays the caller's: a permanent object is its
            // own, a temporary one the platform's, so neither is deleted here.
            CWnd* pOwner = hWnd ? CWnd::FromHandle(hWnd) : nullptr;
            CGeneralTab dlg(nullptr);
            dlg.SetOwnerWindow(pOwner);
            // The window is run even so: OnInitDialog tells the user, while the host gets the
            // exact reason from here.
            if (!dlg.HasPages()) Outcome().strError = dlg.GetSetupError();
            return static_cast<int>(dlg.DoModal());
        },
        kw53frame::SayStop(Outcome().strError, "the settings window could not be run (out of memory)",
                           "the settings window could not be run (out of memory)", -1));
}

int CKW53bsGeneralSettings::GetCount() {
    return Table().nCount;
}

const GENERALSETTING* CKW53bsGeneralSettings::Get(int nIndex) {
    return nIndex >= 0 && nIndex < Table().nCount ? &Table().rows[nIndex] : nullptr;
}

// The match is exact, including case. A null or unknown name gives -1, which Get in turn answers
// with null.
int CKW53bsGeneralSettings::Find(const char* pszName) {
    for (int i = 0; pszName && i < Table().nCount; ++i) {
        if (std::strcmp(Table().rows[i].pszName, pszName) == 0) return i;
    }
    return -1;
}

int CKW53bsGeneralSettings::GetView(HWND hGeneralTab, int nIndex, GENERALSETTINGVIEW* pView) {
    // FromHandlePermanent finds only windows with a C++ object of their own, and the cast rejects
    // those of another class, so a foreign handle gives 0.
    auto* pTab = dynamic_cast<CGeneralTab*>(CWnd::FromHandlePermanent(hGeneralTab));
    const GENERALSETTING* pSetting = Get(nIndex);
    if (!pTab || !pSetting || !pView || !pTab->HasPages()) return 0;
    CGeneralPage* pPage = pTab->GetPage(pSetting->nPage);
    if (!pPage || !pPage->GetSafeHwnd()) return 0;
    // Turns the table index back into the page's own row by subtracting the page's start.
    return pPage->DescribeRow(nIndex - Table().anFirst[pSetting->nPage], pView) ? 1 : 0;
}

// Stays in force for later windows until it is set again.
void CKW53bsGeneralSettings::SetDryRun(BOOL bDryRun) {
    Outcome().bDryRun = bDryRun;
}

int CKW53bsGeneralSettings::GetChangeCount() {
    return static_cast<int>(Outcome().changes.size());
}

int CKW53bsGeneralSettings::GetChange(int nIndex, GENERALSETTINGCHANGE* pChange) {
    if (!pChange || nIndex < 0 || nIndex >= GetChangeCount()) return 0;
    const SettingChange& c = Outcome().changes[static_cast<std::size_t>(nIndex)];
    // A change carries its file number, not its page, so the page is searched by file. Without a
    // match nPage ends at 3 and SettingIndex gives -1.
    int nPage = 0;
    while (nPage < 3 && kPages[nPage].nFileNo != c.nFileNo) ++nPage;
    *pChange = GENERALSETTINGCHANGE{SettingIndex(nPage, c.nRow), c.bOldKnown, c.nOld, c.nNew};
    return 1;
}

// Returns 0 for a null buffer or a size below 1, and also when there is no error text.
int CKW53bsGeneralSettings::GetLastError(char* pszBuffer, int nSize) {
    if (!pszBuffer || nSize < 1) return 0;
    // As the Windows text calls do: cut to the buffer, the length copied.
    (void)plat::CopyCutting(pszBuffer, static_cast<std::size_t>(nSize), Outcome().strError);
    return static_cast<int>(strnlen(pszBuffer, static_cast<std::size_t>(nSize)));
}
