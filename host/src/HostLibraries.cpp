/*
 * Points the libraries at the data root, checks the chosen language against what is installed
 * there and loads its texts. The root must be set first, because both the check and the loading
 * look for the language folder through CBasePath. LoadLanguage can also be called on its own,
 * after a command has installed the files it needs.
 */
#include "HostLibraries.h"

#include <algorithm>
#include <cstdlib>

#include "HostText.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/LangText.h"
#include "platform/filesystem.h"
#include "platform/shellpath.h"

namespace kw53host {
namespace {

void CheckLanguage(const std::string& code) {
    const std::vector<std::string> installed = InstalledLanguages();
    if (std::find(installed.begin(), installed.end(), code) != installed.end()) return;
    std::string list;
    for (const std::string& lang : installed) list += (list.empty() ? "" : ", ") + lang;
    throw UsageError{"unknown language \"" + code + "\" (installed: " + list + ")"};
}

}  // namespace

std::vector<std::string> InstalledLanguages() {
    std::vector<std::string> languages{"en"};
    char folder[KW53_PATH_BUFFER] = {};
    std::vector<plat::DirEntry> entries;
    // If the folder has no usable path or cannot be listed, "en" alone remains, so the default
    // language passes CheckLanguage even in a data root that does not exist yet.
    if (CBasePath::GetLangPath(folder) != 1 ||
        plat::CurrentFileSystem().ListDir(folder, &entries) != ERROR_SUCCESS) {
        return languages;
    }
    const std::string ext = ".xml";
    for (const plat::DirEntry& e : entries) {
        const std::string& name = e.strName;
        // "de.xml" gives "de". The size test comes first: it rejects a bare ".xml", which would
        // give an empty code, and keeps the subtraction from wrapping on shorter names.
        if (e.bDirectory || name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) {
            continue;
        }
        const std::string code = name.substr(0, name.size() - ext.size());
        // "en" is in the list from the start, so an en.xml must not add it twice.
        if (code != "en") languages.push_back(code);
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

void PrepareLibraries(HostContext& ctx, bool bLoadLanguage) {
    CBasePath::SetDataRoot(ctx.m_strDataRoot.c_str());
    CheckLanguage(ctx.m_strLang);
    if (bLoadLanguage) LoadLanguage(ctx);
}

void LoadLanguage(HostContext& ctx) {
    CLangTextTable::Current().SetLanguage(ctx.m_strLang.c_str());
    const CString error = CLangTextTable::Current().GetErrorText();
    // A data root that init has not made yet has no language files at all:
    // the built-in English texts are what it is meant to show.
    char folder[KW53_PATH_BUFFER] = {};
    plat::FileStat st;
    const bool bInstalled = CBasePath::GetLangPath(folder) == 1 &&
                            plat::CurrentFileSystem().Stat(folder, &st) == ERROR_SUCCESS && st.bDirectory;
    if (error.IsEmpty() || !bInstalled) return;
    std::string strWarning = LibText(ctx, error.GetString());
    // A file this kw53 ships is most likely an older installation's copy.
    const std::string shipped = SampleDataDir() + "/lang/" + ctx.m_strLang + ".xml";
    // The advice is added only when the sample data has a file for this language, since init could
    // not renew one it does not have.
    if (PathFileExistsA(shipped.c_str())) strWarning += " Run kw53 init to bring it up to date.";
    PrintWarning(ctx, strWarning);
}

std::string SampleDataDir() {
    if (const char* p = std::getenv("KW53_SAMPLE_DATA"); p && *p) return p;
    return KW53_SAMPLE_DIR;
}

}  // namespace kw53host
