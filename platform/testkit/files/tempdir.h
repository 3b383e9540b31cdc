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

private:
    std::string m_strPath;
};

}  // namespace plat::test
