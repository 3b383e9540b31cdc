#include <cstring>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "PathText.h"
#include "platform/shellpath.h"
#include "platform/winfile.h"

namespace {

// A folder path longer than the family's path buffer is refused by the
// callers below, never cut: a cut path names another folder, and deleting
// that one would lose data that was never asked for.
bool FitsPathBuffer(const char* pszFolder) {
    return kw53rdl::BoundedLength(pszFolder, KW53_PATH_BUFFER) < static_cast<std::size_t>(KW53_PATH_BUFFER);
}

std::string Normalised(const char* pszFolder) {
    std::string str(pszFolder, kw53rdl::BoundedLength(pszFolder, KW53_PATH_BUFFER));
    for (char& ch : str) {
        if (ch == '\\') ch = '/';
    }
    while (str.size() > 1 && str.back() == '/') str.pop_back();
    return str;
}

// Empties and removes one folder.
bool DeleteTree(const std::string& strFolder, int nDepth) {
    if (nDepth > 64) return false;
    // A link to a folder is listed as a folder, yet deleting it as a file
    // removes only the link: what it points at lies outside this tree and
    // is never emptied. A real folder refuses DeleteFileA and is emptied.
    if (DeleteFileA(strFolder.c_str())) return true;
    bool bOk = true;
    WIN32_FIND_DATAA find;
    const std::string strPattern = strFolder + "/*";
    HANDLE hFind = FindFirstFileA(strPattern.c_str(), &find);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const char* pszName = find.cFileName;
            if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0) continue;
            const std::string strChild = strFolder + "/" + pszName;
            if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                bOk = DeleteTree(strChild, nDepth + 1) && bOk;
            } else {
                // A read-only file would refuse to go, as on Windows.
                if (find.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(strChild.c_str(), FILE_ATTRIBUTE_NORMAL);
                bOk = DeleteFileA(strChild.c_str()) && bOk;
            }
        } while (FindNextFileA(hFind, &find));
        FindClose(hFind);
    }
    return RemoveDirectoryA(strFolder.c_str()) && bOk;
}

}  // namespace

int PeltMakeDirectoryEx(const char* pszFolder) {
    if (pszFolder == nullptr || *pszFolder == '\0' || !FitsPathBuffer(pszFolder)) return 0;
    const std::string strFolder = Normalised(pszFolder);
    if (PathIsDirectoryA(strFolder.c_str())) return 1;
    // Make each missing folder from the top down.
    std::size_t nAt = strFolder[0] == '/' ? 1 : 0;
    for (;;) {
        const std::size_t nEnd = strFolder.find('/', nAt);
        const std::string strPart = strFolder.substr(0, nEnd);
        if (!strPart.empty() && !PathIsDirectoryA(strPart.c_str())) {
            // Someone else may make it at the same moment: test again. The
            // caller's reason is the creation's, not the test's.
            if (!CreateDirectoryA(strPart.c_str(), nullptr)) {
                const DWORD dwWhy = ::GetLastError();
                if (!PathIsDirectoryA(strPart.c_str())) {
                    ::SetLastError(dwWhy);
                    return 0;
                }
            }
        }
        if (nEnd == std::string::npos) break;
        nAt = nEnd + 1;
    }
    return PathIsDirectoryA(strFolder.c_str()) ? 1 : 0;
}

int PeltDeleteDirectory(const char* pszFolder) {
    if (pszFolder == nullptr || *pszFolder == '\0' || !FitsPathBuffer(pszFolder)) return 0;
    const std::string strFolder = Normalised(pszFolder);
    if (!PathFileExistsA(strFolder.c_str())) return 1;
    if (!PathIsDirectoryA(strFolder.c_str())) return 0;
    return DeleteTree(strFolder, 0) ? 1 : 0;
}
