/*
 * Gives a test its own folder on the real disk. The constructor makes it and keeps the path, the
 * other members build their paths on that one, and the destructor deletes the tree. Trouble in
 * making a folder or writing a file is reported as a test failure without stopping the test, so
 * the stored path can be empty afterwards.
 */
#include "files/tempdir.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/tempfolder.h"

namespace plat::test {
namespace {

int RemoveOne(const char* pszPath, const struct stat*, int, struct FTW*) {
    ::remove(pszPath);
    // Any other value would stop nftw, leaving the rest of the tree behind after one entry that
    // cannot be removed.
    return 0;
}

}  // namespace

TempDir::TempDir() {
    const char* pszBase = std::getenv("TMPDIR");
    std::string strTemplate = std::string(pszBase && *pszBase ? pszBase : "/tmp") + "/kw53test.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer with a terminating zero.
    std::vector<char> buf(strTemplate.begin(), strTemplate.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        ADD_FAILURE() << "cannot make a temporary folder from " << strTemplate;
        return;
    }
    m_strPath = buf.data();
}

TempDir::~TempDir() {
    // FTW_DEPTH visits the contents before their folder, since remove deletes only empty folders.
    // FTW_PHYS does not follow symbolic links, so what they point to survives.
    if (!m_strPath.empty()) nftw(m_strPath.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::File(std::string_view strName) const { return m_strPath + "/" + std::string(strName); }

void TempDir::Write(std::string_view strName, std::string_view bytes) const {
    // Folders on the way are made as needed.
    std::string strPath = File(strName);
    // Starts behind the base folder: "a/b/c.txt" makes "a", then "a/b". The result of mkdir is
    // ignored because the folder may exist already.
    for (std::size_t n = m_strPath.size() + 1; (n = strPath.find('/', n)) != std::string::npos; ++n) {
        mkdir(strPath.substr(0, n).c_str(), 0777);
    }
    std::ofstream out(File(strName), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << File(strName);
}

std::string TempDir::Read(std::string_view strName) const {
    std::ifstream in(File(strName), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempDir::Exists(std::string_view strName) const {
    struct stat st;
    // lstat looks at a link itself, so a dangling symbolic link counts as existing.
    return lstat(File(strName).c_str(), &st) == 0;
}

std::vector<std::string> TempDir::List(std::string_view strSub) const {
    return ListOf(strSub.empty() ? m_strPath : File(strSub));
}

std::vector<std::string> TempDir::ListOf(const std::string& strDir) {
    std::vector<std::string> names;
    if (DIR* pDir = opendir(strDir.c_str())) {
        while (struct dirent* pEnt = readdir(pDir)) {
            std::string strName = pEnt->d_name;
            if (strName != "." && strName != "..") names.push_back(strName);
        }
        closedir(pDir);
    }
    // readdir promises no order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ProcessTempDir() {
    std::string strPath;
    if (const Status s = MakeProcessTempDir(&strPath); !s) {
        ADD_FAILURE() << "no temporary folder of the process: " << s.GetWhy();
    }
    return strPath;
}

std::string UserTempDir() {
    std::string strPath;
    if (const Status s = MakeUserTempDir(&strPath); !s) {
        ADD_FAILURE() << "no temporary folder of the user: " << s.GetWhy();
    }
    return strPath;
}

}  // namespace plat::test
