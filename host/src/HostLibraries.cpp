#include "HostLibraries.h"

#include <cstdlib>
#include <ostream>

#include "HostCommands.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/CUserNo.h"
#include "KW53rdl/LangText.h"

namespace kw53host {

void PrepareLibraries(HostContext& ctx) {
    CBasePath::SetDataRoot(ctx.m_strDataRoot.c_str());
    // Without language files (a data root before init) texts stay empty and
    // the keys themselves are shown.
    CLangTextTable::Current().SetLanguage(ctx.m_strLang.c_str());
}

std::string SampleDataDir() {
    if (const char* p = std::getenv("KW53_SAMPLE_DATA"); p && *p) return p;
    return KW53_SAMPLE_DIR;
}

int StoreFromOptions(std::vector<std::string>& args) {
    std::string store;
    if (TakeOption(args, "--store", store)) return ParseInt(store, "--store");
    int storeNo = 0;
    if (!CUserNo().GetActiveStoreNo(&storeNo) || storeNo < 1) {
        throw UsageError{"no active store: run kw53 init --sample, or kw53 store use NO, or give --store NO"};
    }
    return storeNo;
}

}  // namespace kw53host
