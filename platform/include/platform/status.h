// How a step of the system's own code went: done, or why not.
//
// Below the exported interfaces (whose integer results and error texts are
// fixed) every step that can fail returns a Status rather than a bool with a
// "why" out-parameter, a text that is empty on success or an int beside a
// Fail() member. The why is a whole sentence part in the user's words ("the
// MAINTE folder's path is too long ..."); what the system said stays in it
// (DescribeError), so the layer that shows it needs nothing else.
//
//   plat::Status Stage(const std::string& strPath) {
//       if (!Fits(strPath)) return plat::Status::Failed(strPath + " does not fit");
//       return {};
//   }
//   if (plat::Status s = Stage(path); !s) return Fail(s.GetWhy());
//
// Callers may rely on: a default Status is success; a failed one always has
// a why (an empty one is given words of its own), so a failure never shows as
// an empty message.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/cstring.h"

namespace plat {

class [[nodiscard]] Status {
public:
    Status() = default;  // done

    static Status Failed(std::string strWhy) {
        Status s;
        s.m_bFailed = true;
        s.m_strWhy = strWhy.empty() ? std::string("failed for a reason that was not told") : std::move(strWhy);
        return s;
    }
    static Status Failed(const char* pszWhy) { return Failed(std::string(pszWhy ? pszWhy : "")); }
    static Status Failed(const CString& strWhy) { return Failed(strWhy.str()); }

    bool IsOk() const noexcept { return !m_bFailed; }
    explicit operator bool() const noexcept { return !m_bFailed; }

    // Why it failed; empty when it did not.
    const std::string& GetWhy() const noexcept { return m_strWhy; }
    CString GetWhyText() const { return CString(m_strWhy); }

    // The same failure told in a wider context: "cannot save X: " + why.
    // A success stays a success.
    Status& Prefix(std::string_view svContext) {
        if (m_bFailed) m_strWhy.insert(0, svContext);
        return *this;
    }

private:
    bool m_bFailed = false;
    std::string m_strWhy;
};

}  // namespace plat
