// Temporary window objects of the framework class of each window class.

#include <cstring>
#include <strings.h>

#include "platform/controls.h"
#include "wndimpl.h"

namespace plat::detail {

// Maps a window class name to a new framework object of the matching control class, ignoring case,
// so "EDIT" yields a CEdit. A null or unlisted name falls through to a plain CWnd, so callers
// always get an object.
std::unique_ptr<CWnd> MakeTemporaryWindow(const char* pszClass) {
    auto is = [pszClass](const char* psz) { return pszClass && strcasecmp(pszClass, psz) == 0; };
    if (is("Button")) return std::make_unique<CButton>();
    if (is("Static")) return std::make_unique<CStatic>();
    if (is("Edit")) return std::make_unique<CEdit>();
    if (is("ComboBox")) return std::make_unique<CComboBox>();
    if (is("SysListView32")) return std::make_unique<CListCtrl>();
    if (is("SysTabControl32")) return std::make_unique<CTabCtrl>();
    return std::make_unique<CWnd>();
}

}  // namespace plat::detail
