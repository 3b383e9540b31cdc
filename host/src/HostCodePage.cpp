#include "HostCodePage.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "HostStore.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53rdl/CUserNo.h"
#include "platform/codepage.h"

namespace kw53host {
namespace {

constexpr UINT kFallbackCodePage = 1252;
const char kVariable[] = "KW53_ANSI_CODEPAGE";

// The model whose texts the active store holds: its register model, else its
// order-entry model. False when there is no active store to ask about; a
// command that needs one says so itself.
bool FindActiveModel(const HostContext& ctx, MODEL_EDB* pModel, bool* pbOes, int* pnStoreNo) {
    if (!CheckStoreDatabase(ctx)) return false;
    int nStoreNo = 0;
    if (!CUserNo().GetActiveStoreNo(&nStoreNo) || nStoreNo < 1) return false;
    STORE_EDB store{};
    if (!CKW53edbStore().GetStoreFromStoreNo(nStoreNo, &store)) return false;
    *pbOes = store.nRegModelNo == 0;
    const int nModelNo = *pbOes ? store.nOesModelNo : store.nRegModelNo;
    if (nModelNo == 0) return false;
    CKW53edbModel regModels;
    CKW53edbOesModel oesModels;
    CKW53edbModelBase& models = *pbOes ? static_cast<CKW53edbModelBase&>(oesModels) : regModels;
    models.InitMemberVariable();
    *pnStoreNo = nStoreNo;
    return models.GetModelFromModelNo(nModelNo, pModel) != 0;
}

// The code page the active store's model names; 0 when there is none to
// take (no active store, no CodePage key), with a warning when the
// definition cannot be read or names one kw53 cannot convert.
UINT StoreCodePage(const HostContext& ctx) {
    MODEL_EDB model{};
    bool bOes = false;
    int nStoreNo = 0;
    if (!FindActiveModel(ctx, &model, &bOes, &nStoreNo)) return 0;
    const std::string name = model.szModelName;
    std::unique_ptr<CKW53iniRegOesBase> pFiles;
    if (bOes) pFiles = std::make_unique<CKW53iniOesPGMFILES>(model.szModelName, nStoreNo, 1);
    else pFiles = std::make_unique<CKW53iniPGMFILES>(model.szModelName, nStoreNo, 0);
    const CKW53iniRegOesBase& files = *pFiles;
    const std::string fallback = "; code page " + std::to_string(kFallbackCodePage) + " is used";
    if (!files.IsLoaded()) {
        PrintWarning(ctx, "the code page of model " + name + " (the active store's) cannot be read: " +
                              files.GetErrorText() + fallback);
        return 0;
    }
    const int nCodePage = files.GetDefinition().GetCodePage();
    if (nCodePage == 0) return 0;
    if (!IsValidCodePage(static_cast<UINT>(nCodePage))) {
        PrintWarning(ctx, "model " + name + " names code page " + std::to_string(nCodePage) + " (" +
                              files.GetDefinitionFilePath() + "), which kw53 cannot convert" + fallback);
        return 0;
    }
    return static_cast<UINT>(nCodePage);
}

}  // namespace

ScopedStoreCodePage::ScopedStoreCodePage(const HostContext& ctx) {
    const char* pszValue = std::getenv(kVariable);
    const bool bSet = pszValue != nullptr && *pszValue != '\0';
    // A usable variable decides alone: the model is not even asked.
    const bool bOverride = bSet && plat::ParseCodePage(pszValue, nullptr);
    const UINT nStore = bOverride ? 0 : StoreCodePage(ctx);
    m_nPrevious = plat::SetChosenAnsiCodePage(nStore);
    if (!bSet || bOverride) return;
    PrintWarning(ctx, std::string(kVariable) + "=" + pszValue +
                          " is not a code page kw53 can convert (a number such as 1252 or 1256); code page " +
                          std::to_string(GetACP()) + (nStore != 0 ? " of the active store's model" : "") +
                          " is used");
}

ScopedStoreCodePage::~ScopedStoreCodePage() { plat::SetChosenAnsiCodePage(m_nPrevious); }

}  // namespace kw53host
