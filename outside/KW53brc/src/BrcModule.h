// KW53brc's own module state: its dialog templates are found while one of
// its operations runs, whatever module called it.
#pragma once

#include "platform/modulestate.h"

namespace kw53brc {

enum : unsigned {
    IDD_SELECTSTORE = 7100,
    IDC_SELECTSTORE_LABEL = 7101,
    IDC_SELECTSTORE_LIST = 7102,
};

AFX_MODULE_STATE* ModuleState();

}  // namespace kw53brc
