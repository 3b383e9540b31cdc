// The last line of defence of the document operations: no exception leaves
// one. What a step could not allocate becomes a failure with its reason.
#pragma once

#include <new>

#include "platform/cstring.h"

namespace kw53crp {

template <class TBody>
int Guarded(CString& strError, TBody body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        strError = "not enough memory";
    } catch (...) {
        strError = "an unexpected error stopped the operation";
    }
    return 0;
}

}  // namespace kw53crp
