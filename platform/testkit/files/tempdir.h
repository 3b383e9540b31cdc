// plat::test::TempDir: a fresh folder for one test, removed with all it
// holds when the object goes.
//
// Its helpers reach the disk directly, not through plat::FileSystem, so a
// test can check what really is on disk while a faulty file system is in
// place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::test {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& Path() const { return m_strPath; }
    // Path() + "/" + strName.
    std::string File(std::string_view strName) const;

    // Writes (replaces) a file with exactly these bytes; fails the test on error.
    void Write(std::string_view strName, std::string_view bytes) const;
    // The file's bytes; an empty text when it does not exist.
    std::string Read(std::string_view strName) const;
    bool Exists(std::string_view strName) const;
    // The names in the folder (or in a sub-folder), sorted, without "." and "..".
    std::vector<std::string> List(std::string_view strSub = {}) const;
    // The same of any folder.
    static std::vector<std::string> ListOf(const std::string& strFolder);

private:
    std::string m_strPath;
};

// The process's own temporary folder for $TMPDIR as it is set now (what
// GetTempPathA gives, without the separator; made when missing). Fails the
// test and gives an empty text when it cannot be made.
std::string ProcessTempDir();
// The user's own temporary folder below $TMPDIR (kw53-<uid>), likewise.
std::string UserTempDir();

}  // namespace plat::test
