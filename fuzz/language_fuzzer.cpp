// Language texts: any bytes as a language file, loaded directly and as a
// language of a data root over its English file. What the libraries do with
// it: look texts up by section and key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/LangText.h"

namespace {

const char kEnglish[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<texts language=\"en\"><section name=\"CmnCls\">"
    "<text key=\"CRDS_LABEL_OK\">OK</text><text key=\"ONLY_EN\">english</text>"
    "</section></texts>\n";

// Keys the seeds use, and some that no file has.
const char* const kLookups[][2] = {
    {"CmnCls", "CRDS_LABEL_OK"}, {"CmnCls", "ONLY_EN"}, {"KW53txt", "CRDS_PGMFILE"},
    {"s", "k"},                  {"", ""},              {"CmnCls", ""},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const CFuzzScratch& scratch = CFuzzScratch::Get();
    static const bool bRoot = [&scratch] {
        scratch.WriteFile("root/LANG/en.xml", kEnglish);
        CBasePath::SetDataRoot((scratch.GetRoot() / "root").string().c_str());
        return true;
    }();
    (void)bRoot;
    const std::string strPath = scratch.WriteFile("root/LANG/fz.xml", pData, nSize);

    CLangTextTable& table = CLangTextTable::Current();
    const bool bLoaded = table.LoadLanguage(strPath.c_str());
    // A file that could not be used says why; the built-in English texts
    // are there whatever the file holds.
    KW53_FUZZ_CHECK(bLoaded || !table.GetErrorText().IsEmpty());
    for (const auto& lookup : kLookups) LoadXmlResString(lookup[0], lookup[1]);
    KW53_FUZZ_CHECK(!LoadXmlResString("CmnCls", "CRDS_LABEL_OK").IsEmpty());

    // As the user's language: its own texts over the English ones, and the
    // English ones whatever the file holds.
    const bool bLanguage = table.SetLanguage("fz");
    KW53_FUZZ_CHECK(bLanguage == bLoaded);
    KW53_FUZZ_CHECK(!LoadXmlResString("CmnCls", "ONLY_EN").IsEmpty());
    KW53_FUZZ_CHECK(!LoadXmlResString("CmnCls", "CRDS_LABEL_OK").IsEmpty());
    for (const auto& lookup : kLookups) LoadXmlResString(lookup[0], lookup[1]);
    return 0;
}
