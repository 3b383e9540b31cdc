// Code pages: the ANSI setting, real characters, Windows buffer rules.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/scopedenv.h"
#include "platform/codepage.h"
#include "platform/winerror.h"

namespace {

struct CharCase {
    UINT nCodePage;
    std::string bytes;
    std::u16string text;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing row instead of
// the raw bytes of the struct.
void PrintTo(const CharCase& c, std::ostream* os) { *os << "code page " << c.nCodePage; }

class CodePageChars : public ::testing::TestWithParam<CharCase> {};

TEST_P(CodePageChars, RoundTripBothWays) {
    const CharCase& c = GetParam();
    EXPECT_EQ(plat::ToUtf16(c.nCodePage, c.bytes), c.text);
    // Starts as true so that the check below proves the call cleared it.
    bool bUsedDefault = true;
    EXPECT_EQ(plat::FromUtf16(c.nCodePage, c.text, '?', &bUsedDefault), c.bytes);
    EXPECT_FALSE(bUsedDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodePageChars,
    ::testing::Values(CharCase{1256, "\xC7\xE1\xDA\xD1\xC8\xED\xC9", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
                      CharCase{1256, "abc \x80", u"abc \u20AC"},  // Latin letters and the euro stay
                      CharCase{1252, "\x80 caf\xE9 \x9F", u"\u20AC caf\u00E9 \u0178"},
                      CharCase{864, "\xC7", u"\uFE8D"},        // isolated ALEF
                      CharCase{437, "\x81\xE1", u"\u00FC\u00DF"},
                      CharCase{CP_UTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"}),
    [](const auto& info) { return "Cp" + std::to_string(info.param.nCodePage) + "_" + std::to_string(info.index); });

TEST(AnsiCodePage, IsASettingWithWindows1252AsDefault) {
    {
        plat::test::ScopedEnv unset("KW53_ANSI_CODEPAGE", nullptr);
        EXPECT_EQ(GetACP(), 1252u);
        EXPECT_EQ(plat::AnsiToUtf16("\x80"), u"\u20AC");
    }
    {
        plat::test::ScopedEnv arabic("KW53_ANSI_CODEPAGE", "1256");
        EXPECT_EQ(GetACP(), 1256u);
        EXPECT_EQ(plat::AnsiToUtf16("\xC7"), u"\u0627");
        EXPECT_EQ(plat::Utf16ToAnsi(u"\u0627"), "\xC7");
    }
    // Text, zero and numbers that name no convertible code page all fall back to 1252.
    for (const char* pszBad : {"garbage", "0", "99999", "12345"}) {
        plat::test::ScopedEnv bad("KW53_ANSI_CODEPAGE", pszBad);
        EXPECT_EQ(GetACP(), 1252u) << pszBad;
    }
}

// The process's choice (the host's store) stands where the variable names
// no code page we can convert; the variable, when it does, wins.
TEST(AnsiCodePage, TheChosenCodePageStandsInForAMissingOrBadVariable) {
    // The choice is state of the whole process, so the old value is kept and put back at the end
    // for the tests that follow.
    const UINT nBefore = plat::SetChosenAnsiCodePage(1256);
    struct Case {
        const char* pszEnv;
        UINT nExpected;
    };
    // A sign or a leading blank spoils the variable although the digits after it name a known code
    // page; just the plain "1252" beats the choice of 1256.
    for (const Case& c : std::vector<Case>{{nullptr, 1256}, {"", 1256}, {"abc", 1256}, {"99999", 1256},
                                           {"12345", 1256}, {"-1252", 1256}, {" 1252", 1256}, {"1252", 1252}}) {
        plat::test::ScopedEnv env("KW53_ANSI_CODEPAGE", c.pszEnv);
        EXPECT_EQ(GetACP(), c.nExpected) << (c.pszEnv ? c.pszEnv : "(unset)");
        UINT n = 0;
        // ParseCodePage must accept the one row where the variable wins and refuse the rest, a
        // null pointer included.
        EXPECT_EQ(plat::ParseCodePage(c.pszEnv, &n), c.nExpected == 1252) << (c.pszEnv ? c.pszEnv : "(unset)");
    }
    {
        plat::test::ScopedEnv unset("KW53_ANSI_CODEPAGE", nullptr);
        EXPECT_EQ(plat::AnsiToUtf16("\xC7"), u"\u0627");
        // The setter returns the choice it replaces, here 1256, also when the new one is refused.
        // The refused number clears the choice to 0 rather than leaving 1256 in force.
        EXPECT_EQ(plat::SetChosenAnsiCodePage(12345), 1256u);
        EXPECT_EQ(plat::GetChosenAnsiCodePage(), 0u) << "a code page we cannot convert is no choice";
        EXPECT_EQ(GetACP(), 1252u);
    }
    plat::SetChosenAnsiCodePage(nBefore);
}

// GetACP keeps its answer between calls; every way the environment can
// change under it (the variable set, replaced, removed, other variables
// added or removed around it, the array grown) is seen at the next call.
TEST(AnsiCodePage, FollowsTheVariableThroughEveryChangeOfTheEnvironment) {
    // 0 means no choice, so an unset variable gives 1252 until 1256 is chosen further down.
    const UINT nBefore = plat::SetChosenAnsiCodePage(0);
    plat::test::ScopedEnv start("KW53_ANSI_CODEPAGE", nullptr);
    plat::test::ScopedEnv other("KW53_TEST_OTHER", "x");
    // The first call sets the answer GetACP may keep. From here the environment changes through
    // plain setenv and unsetenv, which tell GetACP nothing.
    EXPECT_EQ(GetACP(), 1252u);
    ::unsetenv("KW53_TEST_OTHER");  // an entry before the end goes: the end moves down
    ::setenv("KW53_ANSI_CODEPAGE", "1256", 1);
    // One entry went and one came since the last call, so the number of entries is the same;
    // counting them would not reveal the change.
    EXPECT_EQ(GetACP(), 1256u);
    ::setenv("KW53_ANSI_CODEPAGE", "864", 1);
    EXPECT_EQ(GetACP(), 864u);
    ::setenv("KW53_TEST_OTHER", "y", 1);  // added after it: it stands
    EXPECT_EQ(GetACP(), 864u);
    // So many new entries can make the C library move the environ array, which would leave a kept
    // pointer into the old one stale.
    for (int i = 0; i < 64; ++i) ::setenv(("KW53_TEST_GROW" + std::to_string(i)).c_str(), "z", 1);
    EXPECT_EQ(GetACP(), 864u);
    ::unsetenv("KW53_ANSI_CODEPAGE");
    EXPECT_EQ(GetACP(), 1252u);
    // The environment is unchanged here, so a kept answer must also give way when just the choice
    // changes.
    plat::SetChosenAnsiCodePage(1256);
    EXPECT_EQ(GetACP(), 1256u);
    ::setenv("KW53_ANSI_CODEPAGE", "1252", 1);
    EXPECT_EQ(GetACP(), 1252u);
    for (int i = 0; i < 64; ++i) ::unsetenv(("KW53_TEST_GROW" + std::to_string(i)).c_str());
    EXPECT_EQ(GetACP(), 1252u);
    ::unsetenv("KW53_ANSI_CODEPAGE");
    // With the variable gone again, the choice of 1256 made above stands.
    EXPECT_EQ(GetACP(), 1256u);
    plat::SetChosenAnsiCodePage(nBefore);
}

TEST(AnsiCodePage, UnmappableCharactersGetTheDefault) {
    bool bUsed = false;
    // Code page 1252 has no ALEF, so the given '#' takes its place and the flag is set.
    EXPECT_EQ(plat::FromUtf16(1252, u"a\u0627b", '#', &bUsed), "a#b");
    EXPECT_TRUE(bUsed);
    EXPECT_EQ(plat::FromUtf16(1252, std::u16string(1, u'\xD800')), "?");  // a lone surrogate
    // UTF-8 can encode the replacement character U+FFFD, so its bytes EF BF BD are used and not
    // '?'.
    EXPECT_EQ(plat::FromUtf16(CP_UTF8, std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    // The literal is split because a 'b' straight after \xFF would be read as a further hex digit.
    EXPECT_EQ(plat::ToUtf16(CP_UTF8, "a\xFF" "b"), u"a\uFFFD" u"b");
    EXPECT_TRUE(plat::ToUtf16(12345, "abc").empty());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(MultiByteToWideChar, SizesBuffersAndErrors) {
    const char* psz = "\xC7\xE1";
    EXPECT_EQ(MultiByteToWideChar(1256, 0, psz, -1, nullptr, 0), 3);  // with the zero
    // An explicit length counts just those bytes and adds no zero: 2, not 3.
    EXPECT_EQ(MultiByteToWideChar(1256, 0, psz, 2, nullptr, 0), 2);
    WCHAR wsz[3] = {1, 1, 1};
    EXPECT_EQ(MultiByteToWideChar(1256, 0, psz, -1, wsz, 3), 3);
    EXPECT_EQ(wsz[0], static_cast<WCHAR>(0x0627));
    EXPECT_EQ(wsz[1], static_cast<WCHAR>(0x0644));
    EXPECT_EQ(wsz[2], 0);
    // Two elements hold both letters but not the zero, which a length of -1 makes part of the
    // input.
    EXPECT_EQ(MultiByteToWideChar(1256, 0, psz, -1, wsz, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A source length of 0 is an error, not an empty text.
    EXPECT_EQ(MultiByteToWideChar(1256, 0, psz, 0, wsz, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(12345, 0, psz, -1, wsz, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // \xC3 opens a two-byte sequence that is cut short; the flag turns that into an error instead
    // of a replacement character.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3", 2, wsz, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    WCHAR wszEmoji[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wszEmoji, 2), 1);  // one 4-byte WCHAR
    EXPECT_EQ(wszEmoji[0], static_cast<WCHAR>(0x1F600));
}

TEST(WideCharToMultiByte, SizesDefaultsAndErrors) {
    const WCHAR wsz[] = {0x20AC, 0x0627, 0};
    EXPECT_EQ(WideCharToMultiByte(1252, 0, wsz, -1, nullptr, 0, nullptr, nullptr), 3);
    char sz[3];
    BOOL bUsed = FALSE;
    // The euro is \x80 in 1252, ALEF has no byte there and becomes '*', and the zero is the third
    // byte.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, wsz, -1, sz, 3, "*", &bUsed), 3);
    EXPECT_EQ(std::string(sz, 3), std::string("\x80*\0", 3));
    EXPECT_TRUE(bUsed);
    // Two characters need two bytes and just one is offered.
    EXPECT_EQ(WideCharToMultiByte(1256, 0, wsz, 2, sz, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The flag pointer alone is enough for the refusal. The text would need five bytes where three
    // are offered, yet the error is the bad parameter, so that check comes first.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wsz, 2, sz, 3, nullptr, &bUsed), 0);  // no defaults in UTF-8
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    char szUtf8[8];
    const WCHAR wszEmoji[] = {0x1F600};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wszEmoji, 1, szUtf8, sizeof szUtf8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(szUtf8, 4), "\xF0\x9F\x98\x80");
}

}  // namespace
