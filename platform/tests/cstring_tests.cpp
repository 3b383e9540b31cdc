/*
 * Pins down how CString and CStringArray behave at their edges: printf-style formatting, searches
 * and slices past either end, in-place edits, tokenizing and direct buffer access. Formatting of a
 * single int runs from a table, one test per row. The other tests build their own objects and
 * often chain edits, so an expectation there depends on the state the lines before it left.
 */
#include <gtest/gtest.h>

#include "platform/cobject.h"
#include "platform/cstring.h"

namespace {

struct FormatCase {
    // Must hold one conversion that takes an int, as value is the sole argument passed.
    const char* format;
    int value;
    const char* expected;
};

class CStringFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CStringFormat, BehavesLikePrintf) {
    CString s;
    s.Format(GetParam().format, GetParam().value);
    EXPECT_STREQ(s, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CStringFormat,
                         ::testing::Values(FormatCase{"%03d", 7, "007"}, FormatCase{"%03d", 1200, "1200"},
                                           FormatCase{"FILE%03dP", 36, "FILE036P"},
                                           FormatCase{"FILE%04d", 1, "FILE0001"}, FormatCase{"%-5d|", 42, "42   |"},
                                           FormatCase{"%X", 0xBEEF, "BEEF"}, FormatCase{"%+d", 5, "+5"},
                                           FormatCase{"%5d", -42, "  -42"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CString, FormatHandlesLongTextsAndAppends) {
    CString s;
    std::string big(5000, 'x');
    s.Format("%s-%d", big.c_str(), 9);
    // 5000 letters, the dash and one digit: long results are not cut.
    EXPECT_EQ(s.GetLength(), 5002);
    s.AppendFormat("%c%s", '/', "end");
    EXPECT_EQ(s.Right(5), CString("9/end"));
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, FindMidAndBoundsAreSafe) {
    CString s("FILE036P.TXT");
    EXPECT_EQ(s.Find('.'), 8);
    EXPECT_EQ(s.Find("036"), 4);
    EXPECT_EQ(s.Find('Z'), -1);
    EXPECT_EQ(s.Find('F', 99), -1);
    EXPECT_EQ(s.ReverseFind('T'), 11);
    EXPECT_EQ(s.Mid(4, 3), CString("036"));
    EXPECT_EQ(s.Mid(50), CString(""));
    // A negative start counts as 0 and the count stays whole, so four characters come back, not
    // one.
    EXPECT_EQ(s.Mid(-3, 4), CString("FILE"));
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Right(3), CString("TXT"));
    EXPECT_EQ(s.GetAt(100), '\0');
}

TEST(CString, EditingOperations) {
    CString s("  a,b,,c  ");
    s.Trim();
    EXPECT_EQ(s, CString("a,b,,c"));
    EXPECT_EQ(s.Replace(",", ";;"), 3);
    EXPECT_EQ(s, CString("a;;b;;;;c"));
    EXPECT_EQ(s.Remove(';'), 6);
    EXPECT_EQ(s, CString("abc"));
    s.Insert(1, "XY");
    // Insert made "aXYbc"; Delete without a count takes one character, the 'a'.
    s.Delete(0);
    EXPECT_EQ(s, CString("XYbc"));
    EXPECT_EQ(s.MakeLower(), CString("xybc"));
    EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
}

TEST(CString, ConcatenationOfEveryKind) {
    const CString strFolder("MAINTE");
    EXPECT_EQ(strFolder + CString("/A"), CString("MAINTE/A"));
    EXPECT_EQ(strFolder + "/B", CString("MAINTE/B"));
    EXPECT_EQ("C/" + strFolder, CString("C/MAINTE"));
    EXPECT_EQ(strFolder + '/', CString("MAINTE/"));
    EXPECT_EQ(strFolder, CString("MAINTE")) << "an operand changed";
}

TEST(CString, TokenizeWalksAllTokens) {
    CString s(",1,,22,333");
    int pos = 0;
    std::vector<std::string> got;
    // pos turns -1 when no token is left, not when the last one is returned, so "333" is still
    // collected. Leading and doubled commas give no empty tokens.
    for (CString t = s.Tokenize(",", pos); pos != -1; t = s.Tokenize(",", pos)) got.push_back(t.str());
    EXPECT_EQ(got, (std::vector<std::string>{"1", "22", "333"}));
}

TEST(CString, GetBufferRoundTrip) {
    CString s("abc");
    char* p = s.GetBuffer(10);
    // GetBuffer(10) leaves room for ten characters and the zero, hence 11.
    std::snprintf(p, 11, "%s", "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString("0123456789"));
    p = s.GetBuffer(0);
    p[3] = '\0';
    // Without an argument the new length is taken from the first zero, here at index 3.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(CArray, GrowsAndChecksIndexes) {
    CStringArray a;
    a.Add("x");
    a.SetAtGrow(3, "y");
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_TRUE(a[1].IsEmpty());
    a.InsertAt(0, "first");
    // The array is now first, x, empty, empty, y; removing two from index 1 leaves first, empty,
    // y.
    a.RemoveAt(1, 2);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0], CString("first"));
    EXPECT_THROW(a.GetAt(3), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(2, 5), std::out_of_range);
}

}  // namespace
