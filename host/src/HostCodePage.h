// The system ANSI code page of one run of kw53.
//
// The libraries' texts are in the ANSI code page (GetACP()). A store's texts
// are in the code page its model's definition names ([Model] CodePage:
// 1256 for Arabic texts), so while a store is active that is the code page;
// KW53_ANSI_CODEPAGE, when it names a code page kw53 can convert, overrides
// it. A value that cannot be used, in the variable or in the definition, is
// said in a warning ("kw53: warning: ...") and passed over, never taken
// silently.
#pragma once

#include "HostContext.h"
#include "platform/wintypes.h"

namespace kw53host {

// For the length of one command: the code page of the active store's model
// (its register model, else its order-entry model) becomes the process's
// choice (plat::SetChosenAnsiCodePage); 1252 when there is no active store,
// its definition cannot be read or names none. The previous choice comes
// back when the object goes.
class ScopedStoreCodePage {
public:
    explicit ScopedStoreCodePage(const HostContext& ctx);
    ScopedStoreCodePage(const ScopedStoreCodePage&) = delete;
    ScopedStoreCodePage& operator=(const ScopedStoreCodePage&) = delete;
    ~ScopedStoreCodePage();

private:
    UINT m_nPrevious;
};

}  // namespace kw53host
