// Run-time loading by Windows library names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "files/tempdir.h"
#include "platform/loadlib.h"
#include "platform/winerror.h"

namespace {

// Loads a small shared library of the build by its Windows name and checks handles, function
// lookup, module paths and errors. Several tests first load PlatLoadMe.dll and ask
// GetModuleFileNameA where it lies, then build further names or redirects from that path. Loading
// a library that is already loaded gives the same handle, which is how they recognise it, and each
// such load needs its own FreeLibrary.
std::string FolderOf(const std::string& strPath) { return strPath.substr(0, strPath.rfind('/')); }

TEST(LoadLibrary, FindsTheBuildsLibraryBesideThePlatform) {
    // From another current folder, so that nothing depends on it.
    char szSaved[PATH_MAX];
    ASSERT_TRUE(getcwd(szSaved, sizeof szSaved));
    plat::test::TempDir dir;
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    HMODULE h = LoadLibraryA("PlatLoadMe.dll");
    // Goes back before h is checked; a failed load would otherwise leave the later tests in a
    // folder that is about to be deleted.
    ASSERT_EQ(chdir(szSaved), 0);
    ASSERT_NE(h, nullptr);

    auto pfn = plat::GetProc<int (*)()>(h, "PlatLoadMeAnswer");
    ASSERT_NE(pfn, nullptr);
    EXPECT_EQ(pfn(), 42);
    EXPECT_EQ(GetProcAddress(h, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    char szLib[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(h, szLib, sizeof szLib), 0u);
    // Only the part from the last slash is compared, as the folder depends on where the build
    // lies.
    EXPECT_EQ(std::string(szLib).substr(std::string(szLib).rfind('/')), "/libPlatLoadMe.so");
    // This lookup adds no reference, so the single FreeLibrary below is enough.
    EXPECT_EQ(GetModuleHandleA("PlatLoadMe.dll"), h);
    EXPECT_TRUE(FreeLibrary(h));
}

TEST(LoadLibrary, PathsAndWindowsPathsFindTheSameLibrary) {
    HMODULE h = LoadLibraryA("PlatLoadMe.dll");
    ASSERT_NE(h, nullptr);
    char szLib[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(h, szLib, sizeof szLib), 0u);
    const std::string strDir = FolderOf(szLib);
    // The third path names a Windows folder, so the loader has to fall back on the file name
    // alone.
    for (std::string strName : {strDir + "/PlatLoadMe.dll", strDir + "/libPlatLoadMe.so",
                                std::string("C:\\Program Files\\KW53\\PlatLoadMe.dll")}) {
        HMODULE hAgain = LoadLibraryA(strName.c_str());
        EXPECT_EQ(hAgain, h) << strName;
        if (hAgain) FreeLibrary(hAgain);
    }
    FreeLibrary(h);
}

TEST(LoadLibrary, TestsRedirectALibraryOrMakeItMissing) {
    HMODULE h = LoadLibraryA("PlatLoadMe.dll");
    ASSERT_NE(h, nullptr);
    char szLib[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(h, szLib, sizeof szLib), 0u);
    {
        plat::ScopedLibraryRedirect redirect("Other.dll", szLib);
        // The redirect is registered for the bare file name and must apply whatever folder the
        // caller puts before it.
        HMODULE hOther = LoadLibraryA("C:\\x\\Other.dll");
        EXPECT_EQ(hOther, h) << "loaded from the redirected path";
        if (hOther) FreeLibrary(hOther);
        // A null path makes the library missing, even though h still keeps it loaded.
        plat::ScopedLibraryRedirect missing("PlatLoadMe.dll", nullptr);
        EXPECT_EQ(LoadLibraryA("PlatLoadMe.dll"), nullptr);
    }
    HMODULE hAgain = LoadLibraryA("PlatLoadMe.dll");
    EXPECT_EQ(hAgain, h) << "the redirect ends with its scope";
    EXPECT_EQ(LoadLibraryA("Other.dll"), nullptr);
    if (hAgain) FreeLibrary(hAgain);
    FreeLibrary(h);
}

TEST(LoadLibrary, MissingLibraryIsModNotFound) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleA("NoSuchLibrary.dll"), nullptr);
}

// A .dll ending is dropped in either case, then "lib" and ".so" are added; a name that already has
// that form stays as it is.
TEST(LoadLibrary, WindowsNamesMapToSharedLibraryNames) {
    const char* const apszCases[][2] = {{"ZLINKW.dll", "libZLINKW.so"},
                                        {"Zirvexpc.DLL", "libZirvexpc.so"},
                                        {"KW53txt", "libKW53txt.so"},
                                        {"libKW53csv.so", "libKW53csv.so"}};
    for (const auto& c : apszCases) {
        char sz[MAX_PATH];
        plat::SharedLibraryFileName(c[0], sz, sizeof sz);
        EXPECT_STREQ(sz, c[1]);
    }
    // Room for 4 characters and the zero: "libLong.so" is cut to "libL".
    char szSmall[5];
    plat::SharedLibraryFileName("Long.dll", szSmall, sizeof szSmall);
    EXPECT_STREQ(szSmall, "libL");
}

TEST(ModuleFileName, ProgramPathAndTruncation) {
    char szExe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, szExe, sizeof szExe);
    ASSERT_GT(n, 0u);
    char szReal[PATH_MAX];
    ASSERT_GT(readlink("/proc/self/exe", szReal, sizeof szReal), 0);
    // Ties the test to the program's name in the build; renaming the target breaks it.
    EXPECT_EQ(std::string(szExe, n), FolderOf(szExe) + "/platform_files_tests");
    char szSmall[8];
    // On truncation the result is the buffer size, 8, and not the 7 characters stored before the
    // zero.
    EXPECT_EQ(GetModuleFileNameA(nullptr, szSmall, sizeof szSmall), 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::strlen(szSmall), 7u);
    EXPECT_EQ(std::string(szSmall), std::string(szExe, 7));
}

}  // namespace
