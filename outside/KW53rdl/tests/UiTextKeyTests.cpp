// Every text key the code of the libraries uses has an English text, in the
// section the code looks it up in. The keys are found in the sources
// themselves, so a key added to the code without its text fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KW53rdl/LangText.h"

namespace fs = std::filesystem;

namespace {

// Where each part of the code looks its keys up. A library looks in its own
// section and then in "CmnCls" (LoadUiText); the frame is compiled into all
// four, so its keys must be found from each of their sections; the outside
// libraries (the store selection of KW53brc, ...) look up "CmnCls" alone.
struct SourceArea {
    const char* pszFolder;
    std::vector<const char*> sections;  // each must find the key, falling back to "CmnCls"
};
const SourceArea kAreas[] = {
    {"programfiles", {"KW53txt"}},
    {"csvexchange", {"KW53csv"}},
    {"archive", {"KW53crp"}},
    {"settingsdialog", {"KW53BS"}},
    {"frame", {"KW53txt", "KW53csv", "KW53crp", "KW53BS"}},
    {"outside", {"CmnCls"}},
};

// A key is a whole string literal: CRDS_ for messages and strings, CRDC_ for
// control captions, CRDD_ for dialog captions, and the two button keys of
// the dialog templates.
const std::regex kKeyLiteral("\"(CRD[SCD]_[A-Z0-9_]+|CRDOK|CRDCANCEL)\"");

struct KeyUse {
    std::string strKey;
    std::string strWhere;  // file:line of its first use
};

// The keys used by the sources below folder, tests left out (they use keys
// that no file has on purpose).
std::vector<KeyUse> KeysUsedBelow(const fs::path& folder) {
    std::map<std::string, std::string> first;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path().filename() == "tests") {
            it.disable_recursion_pending();
            continue;
        }
        const std::string strExt = it->path().extension().string();
        if (!it->is_regular_file() || (strExt != ".cpp" && strExt != ".h")) continue;
        std::ifstream in(it->path());
        std::string strLine;
        for (int nLine = 1; std::getline(in, strLine); ++nLine) {
            for (std::sregex_iterator m(strLine.begin(), strLine.end(), kKeyLiteral), end; m != end; ++m) {
                const std::string strWhere =
                    fs::relative(it->path(), KW53_SOURCE_DIR).string() + ":" + std::to_string(nLine);
                first.emplace((*m)[1].str(), strWhere);
            }
        }
    }
    std::vector<KeyUse> uses;
    for (const auto& [key, where] : first) uses.push_back({key, where});
    return uses;
}

TEST(UiTextKeys, EveryKeyInTheSourcesHasAnEnglishText) {
    CLangTextTable table;
    const std::string strFile = std::string(KW53_SOURCE_DIR) + "/data/lang/en.xml";
    ASSERT_TRUE(table.LoadLanguage(strFile.c_str())) << table.GetErrorText().GetString();

    std::set<std::string> found;
    for (const SourceArea& area : kAreas) {
        const fs::path folder = fs::path(KW53_SOURCE_DIR) / area.pszFolder;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        for (const KeyUse& use : KeysUsedBelow(folder)) {
            found.insert(use.strKey);
            for (const char* pszSection : area.sections) {
                CString str = table.GetText(pszSection, use.strKey.c_str());
                if (str.IsEmpty()) str = table.GetText("CmnCls", use.strKey.c_str());
                const std::string strSections =
                    std::string(pszSection) + (std::string(pszSection) == "CmnCls" ? "" : " or CmnCls");
                EXPECT_FALSE(str.IsEmpty()) << use.strKey << " (" << use.strWhere << ") has no English text under "
                                            << strSections;
            }
        }
    }
    // The scan itself must see the code: the store selection's keys are
    // there whatever else the libraries hold.
    EXPECT_EQ(found.count("CRDD_SELECTSTORE"), 1u);
    EXPECT_EQ(found.count("CRDS_SELECTSTORE_NONE"), 1u);
}

}  // namespace
