// FILEnnnP.TXT, the name every program file has in a MAINTE or DEFAULT
// folder: what the archive restores, what the swap must carry and what the
// host counts. Header-only, so each library and the host test a name the
// same way without an export of its own.
#pragma once

#include <string_view>

namespace kw53txt {

// bAnyCase: a name a user or another system wrote ("file004p.txt") counts
// too, as Windows folders do not tell the cases apart.
inline bool IsPgmFileName(std::string_view sv, bool bAnyCase = false) {
    auto same = [bAnyCase](char ch, char want) {
        return ch == want || (bAnyCase && want >= 'A' && want <= 'Z' && ch == want - 'A' + 'a');
    };
    constexpr std::string_view kShape = "FILE###P.TXT";
    if (sv.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == '#' ? (sv[i] < '0' || sv[i] > '9') : !same(sv[i], kShape[i])) return false;
    }
    return true;
}

}  // namespace kw53txt
