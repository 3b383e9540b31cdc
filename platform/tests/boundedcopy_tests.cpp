/*
 * Checks two ways of copying text into a fixed char buffer: one leaves an empty string when the
 * text and its zero do not fit, the other keeps the part that fits. A table runs each source
 * through both on six-byte buffers filled with 'x' first, so a byte the copy failed to write shows
 * up. Further tests pass raw pointers with an explicit size and check how a failed status keeps
 * its reason.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/boundedcopy.h"
#include "platform/status.h"

namespace {

struct CopyCase {
    const char* pszName;
    std::string strFrom;
    // Result of both copies: true when the text and its zero fit in six bytes and no zero lies
    // inside it.
    bool bRefusingFits;
    const char* pszRefused;  // the buffer after CopyRefusing
    const char* pszCut;      // the buffer after CopyCutting
};

TEST(BoundedCopy, RefusingLeavesNothingAndCuttingKeepsWhatFits) {
    const CopyCase cases[] = {
        {"fits", "abc", true, "abc", "abc"},
        {"one short of the zero", "abcde", true, "abcde", "abcde"},
        {"exactly the buffer", "abcdef", false, "", "abcde"},
        {"longer", "abcdefghij", false, "", "abcde"},
        {"empty", "", true, "", ""},
        {"zero inside", std::string("ab\0cd", 5), false, "", "ab"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        char szRefused[6];
        std::memset(szRefused, 'x', sizeof szRefused);
        EXPECT_EQ(plat::CopyRefusing(szRefused, c.strFrom), c.bRefusingFits);
        EXPECT_STREQ(szRefused, c.pszRefused);
        char szCut[6];
        std::memset(szCut, 'x', sizeof szCut);
        EXPECT_EQ(plat::CopyCutting(szCut, c.strFrom), c.bRefusingFits);
        EXPECT_STREQ(szCut, c.pszCut);
        // Cutting must also zero the rest: after "abc" bytes 3 to 5 are checked, after "abcde"
        // just byte 5.
        for (std::size_t i = std::strlen(szCut); i < sizeof szCut; ++i) EXPECT_EQ(szCut[i], '\0') << "byte " << i;
    }
}

TEST(BoundedCopy, PointerSourcesAreReadNoFurtherThanTheBuffer) {
    const char aNoZero[4] = {'w', 'x', 'y', 'z'};  // a fixed field filled to its end
    char szTo[3];
    EXPECT_FALSE(plat::CopyRefusing(szTo, sizeof szTo, aNoZero));
    EXPECT_STREQ(szTo, "");
    EXPECT_FALSE(plat::CopyCutting(szTo, sizeof szTo, aNoZero));
    EXPECT_STREQ(szTo, "wx");
    // A null source counts as empty text, so this succeeds.
    EXPECT_TRUE(plat::CopyRefusing(szTo, sizeof szTo, static_cast<const char*>(nullptr)));
    EXPECT_STREQ(szTo, "");
    // With size 0 not even the zero fits.
    EXPECT_FALSE(plat::CopyRefusing(nullptr, 0, "a"));
}

TEST(Status, AFailureAlwaysSaysWhyAndKeepsItsContext) {
    EXPECT_TRUE(plat::Status().IsOk());
    plat::Status s = plat::Status::Failed(CString("is read-only"));
    s.Prefix("cannot replace F.TXT: ");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.GetWhy(), "cannot replace F.TXT: is read-only");
    // An empty reason is replaced by some text.
    EXPECT_FALSE(plat::Status::Failed("").GetWhy().empty());
    plat::Status ok;
    ok.Prefix("ignored: ");
    EXPECT_TRUE(ok.GetWhy().empty());
}

}  // namespace
