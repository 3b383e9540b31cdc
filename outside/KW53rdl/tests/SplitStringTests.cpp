/*
 * Runs a table of texts and separators through the splitter and compares the count, the first and
 * last values, and reads just outside the range.
 */
#include <gtest/gtest.h>

#include "KW53rdl/CSplitStringData.h"

namespace {

TEST(SplitStringData, CountsAndValues) {
    struct SplitCase {
        const char* pszText;
        const char* pszSep;
        int nCount;
        const char* pszFirst;
        const char* pszLast;
    } const cases[] = {
        {"0001,\"AB \",\"0A\"\r\n", ",", 3, "0001", "\"0A\"\r\n"},
        {"a,,b", ",", 3, "a", "b"},
        {"a,", ",", 2, "a", ""},
        {",", ",", 2, "", ""},
        {"abc", ",", 1, "abc", "abc"},
        {"", ",", 0, "", ""},
        {nullptr, ",", 0, "", ""},
        {"abc", "", 1, "abc", "abc"},
        {"a::b::c", "::", 3, "a", "c"},
        {"a:::b", "::", 2, "a", ":b"},
    };
    // Separators are taken from the left, so "a:::b" with "::" gives "a" and ":b".
    for (const SplitCase& c : cases) {
        const CSplitStringData split(c.pszText, c.pszSep);
        const char* pszLabel = c.pszText ? c.pszText : "(null)";
        EXPECT_EQ(split.GetValueCount(), c.nCount) << pszLabel;
        EXPECT_STREQ(split.GetValue(0), c.pszFirst) << pszLabel;
        // For an empty or null text the count is 0, so this reads index -1 and expects an empty
        // string.
        EXPECT_STREQ(split.GetValue(split.GetValueCount() - 1), c.pszLast) << pszLabel;
        EXPECT_STREQ(split.GetValue(c.nCount), "") << pszLabel;
        EXPECT_STREQ(split.GetValue(-1), "") << pszLabel;
    }
}

}  // namespace
