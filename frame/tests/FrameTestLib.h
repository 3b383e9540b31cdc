// Exports of the two frame test libraries. FRAMETEST_FN(name) gives each
// library's functions its own prefix (FrameA_..., FrameB_...).
#pragma once

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/modulestate.h"

#define FRAMETEST_API KW53_SYMBOL_EXPORT
#define FRAMETEST_DIALOG_ID 100

#define FRAMETEST_CAT2(a, b) a##_##b
// The extra level lets FRAMETEST_PREFIX expand before ## pastes it. With the prefix FrameA,
// FRAMETEST_FN(AppName) gives FrameA_AppName; pasted directly it would give
// FRAMETEST_PREFIX_AppName.
#define FRAMETEST_CAT(a, b) FRAMETEST_CAT2(a, b)
#define FRAMETEST_FN(name) FRAMETEST_CAT(FRAMETEST_PREFIX, name)

// The prefix argument must bring its own trailing underscore, because the pasting here adds none.
#define FRAMETEST_DECLARE(prefix)                                   \
    FRAMETEST_API CString prefix##LoadUiText(const char* key);      \
    FRAMETEST_API const char* prefix##FindDialogUnderOwnState();    \
    FRAMETEST_API const char* prefix##FindDialogUnderCallerState(); \
    FRAMETEST_API AFX_MODULE_STATE* prefix##ModuleState();          \
    FRAMETEST_API const char* prefix##AppName();                    \
    FRAMETEST_API INT_PTR prefix##OpenDialog(bool bSwitch);

FRAMETEST_DECLARE(FrameA_)
FRAMETEST_DECLARE(FrameB_)
