// The last line of defence of every exported operation: no exception leaves
// one. An operation runs its body under the guard and says, in one place,
// what it returns when something threw: the failure result, with its reason.
//
//   int CKW53csvExport::ExportExecute() {
//       return kw53frame::Guarded([&] { return Execute(); },
//                                 kw53frame::SayStop(m_strError, "not enough memory",
//                                                    "an unexpected error stopped the export"));
//   }
//
// Callers may rely on: the body's result when it returns; otherwise onStop's,
// called once with what stopped the body. A framework exception thrown by
// pointer (CException*, CFileException*) is deleted here, so a catch-all
// never leaks it. onStop only records words and gives a result: what it
// throws itself ends the process (the guard is noexcept), as no caller could
// be told.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "platform/cfile.h"
#include "platform/cstring.h"

namespace kw53frame {

// What stopped an operation that threw.
enum class EStop {
    NoMemory,    // std::bad_alloc: a step could not allocate
    Unexpected,  // anything else: a framework exception, a library's own, ...
};

template <class TBody, class TOnStop>
    requires std::is_invocable_v<TBody&> && std::is_invocable_v<TOnStop&, EStop>
auto Guarded(TBody body, TOnStop onStop) noexcept -> std::invoke_result_t<TBody&> {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return onStop(EStop::NoMemory);
    } catch (CException* pException) {
        if (pException) pException->Delete();
        return onStop(EStop::Unexpected);
    } catch (...) {
        return onStop(EStop::Unexpected);
    }
}

// The frame's own words for what stopped an operation: "not enough memory",
// "an unexpected error stopped the operation".
inline const char* StopWords(EStop stop) noexcept {
    return stop == EStop::NoMemory ? "not enough memory" : "an unexpected error stopped the operation";
}

// The common onStop: strWhy gets the words for what stopped the operation
// and the operation gives nFailed.
template <class TResult = int>
auto SayStop(CString& strWhy, const char* pszNoMemory, const char* pszUnexpected, TResult nFailed = TResult{}) {
    return [&strWhy, pszNoMemory, pszUnexpected, nFailed](EStop stop) -> TResult {
        strWhy = stop == EStop::NoMemory ? pszNoMemory : pszUnexpected;
        return nFailed;
    };
}

// The frame's own words, for an operation without words of its own: 0, and
// strWhy says "not enough memory" or "an unexpected error stopped the
// operation".
template <class TBody>
    requires std::is_invocable_r_v<int, TBody&>
int Guarded(CString& strWhy, TBody body) noexcept {
    return Guarded(std::move(body), SayStop(strWhy, StopWords(EStop::NoMemory), StopWords(EStop::Unexpected)));
}

}  // namespace kw53frame
