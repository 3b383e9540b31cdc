// What the last settings window did, for the host (CKW53bsGeneralSettings.h), and
// the dry-run switch. Process-wide, like the window's modal run itself.
#pragma once

#include <vector>

#include "CGeneralPage.h"
#include "platform/cstring.h"

namespace kw53bs {

struct GeneralTabOutcome {
    BOOL bDryRun = FALSE;
    std::vector<SettingChange> changes;
    CString strError;
};

GeneralTabOutcome& Outcome();

// The index of a page's row in the host's settings table.
int SettingIndex(int nPage, int nRow);

}  // namespace kw53bs
