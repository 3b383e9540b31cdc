// FindFirstFileA: Windows name matching, order and errors.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/tempdir.h"
#include "platform/winfile.h"

namespace {

// The names a search finds, in the order it finds them; "!" + the error
// when it finds none.
std::vector<std::string> Search(const std::string& strSpec) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(strSpec.c_str(), &data);
    // The error becomes part of the result, so one comparison covers both outcomes: "!2" is
    // ERROR_FILE_NOT_FOUND, a folder without a match.
    if (h == INVALID_HANDLE_VALUE) return {"!" + std::to_string(GetLastError())};
    std::vector<std::string> names;
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    // Tells the normal end of a search from a failure halfway. It is read before FindClose, which
    // could replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

struct FindCase {
    const char* pszPattern;
    std::vector<std::string> expected;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.pszPattern; }

class FindPattern : public ::testing::TestWithParam<FindCase> {
protected:
    // The names mix upper and lower case to show that matching and order ignore it. Writing
    // sub/inner.txt also creates the folder "sub"; inner.txt itself must stay out of the "*.txt"
    // results, as a search doesn't descend.
    void SetUp() override {
        for (const char* psz : {"a.txt", "B.TXT", "abc.txt", "c.csv", "noext", "x.txt.bak"}) m_dir.Write(psz, "12345");
        m_dir.Write("sub/inner.txt", "");
    }
    plat::test::TempDir m_dir;
};

TEST_P(FindPattern, MatchesLikeWindowsWithEitherSeparator) {
    EXPECT_EQ(Search(m_dir.Path() + "/" + GetParam().pszPattern), GetParam().expected);
    EXPECT_EQ(Search(m_dir.Path() + "\\" + GetParam().pszPattern), GetParam().expected);
}

// "*.*" also finds names without a dot, such as "noext", while "*." finds only names without an
// extension. "*.txt" leaves out x.txt.bak because the pattern must match up to the end of the
// name.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FindPattern,
    ::testing::Values(FindCase{"*.txt", {"a.txt", "abc.txt", "B.TXT"}}, FindCase{"?.txt", {"a.txt", "B.TXT"}},
                      FindCase{"*.CSV", {"c.csv"}}, FindCase{"A*", {"a.txt", "abc.txt"}},
                      FindCase{"*.*", {".", "..", "a.txt", "abc.txt", "B.TXT", "c.csv", "noext", "sub", "x.txt.bak"}},
                      FindCase{"noext.*", {"noext"}}, FindCase{"*.", {".", "..", "noext", "sub"}},
                      FindCase{"*txt*", {"a.txt", "abc.txt", "B.TXT", "x.txt.bak"}}, FindCase{"abc.txt", {"abc.txt"}},
                      FindCase{"ABC.TXT", {"abc.txt"}}, FindCase{"zzz*", {"!2"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Find, ReportsAttributesSizesAndErrors) {
    plat::test::TempDir dir;
    // 70000 is more than 16 bits can hold, so a size cut to 65535 or less would show.
    dir.Write("data.bin", std::string(70000, 'x'));
    dir.Write("sub/x", "");
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((dir.Path() + "/d*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "data.bin");
    EXPECT_EQ(data.nFileSizeLow, 70000u);
    // Masked, since other attribute bits may be set as well.
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(h);
    h = FindFirstFileA((dir.Path() + "/s*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(h);

    EXPECT_EQ(Search(dir.File("none/*")), std::vector<std::string>{"!3"});  // ERROR_PATH_NOT_FOUND
    // h was closed above, so closing it again must be refused.
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
