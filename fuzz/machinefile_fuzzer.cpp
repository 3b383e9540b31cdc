// Machine file: any bytes as the machine file that "kw53 init" installs
// into a fresh store database. What follows in the system: the models are
// listed and their machine information looked up by every key.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CEdbConnection.h"
#include "KW53rdl/CMdlInfo.h"
#include "kw53test/TinyRoot.h"

// Checks that each model the import claims to have added can be found again. The count from
// AddModelsFromFile must match the model list, and each listed model is then read back by its
// number and through its machine information, whose own keys must lead to the same number. The
// scratch folder and its database outlast a call, so the tables are emptied before each import,
// while the root is built once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const CFuzzScratch& scratch = CFuzzScratch::Get();
    static const bool bRoot = [&scratch] {
        return kw53test::MakeTinyRoot((scratch.GetRoot() / "root").string(), kw53test::TinyRootPlan()).empty();
    }();
    KW53_FUZZ_CHECK(bRoot);
    {
        // Each input starts from an empty database.
        CEdbConnection db;
        KW53_FUZZ_CHECK(db.Open(CEdbConnection::ReadWrite) && db.Exec("DELETE FROM store; DELETE FROM model;"));
    }
    const std::string strPath = scratch.WriteFile("machines.xml", pData, nSize);

    CKW53edbSetup setup;
    // Starts below zero so that the check after the call fails unless AddModelsFromFile sets a
    // count, even when it refuses the file.
    int nAdded = -1;
    const int nResult = setup.AddModelsFromFile(strPath.c_str(), &nAdded);
    KW53_FUZZ_CHECK(nResult == 1 ? setup.GetErrorText().IsEmpty() : !setup.GetErrorText().IsEmpty());
    KW53_FUZZ_CHECK(nAdded >= 0);

    std::vector<MODEL_EDB> models;
    KW53_FUZZ_CHECK(setup.ListModels(-1, &models) == 1);
    // The tables were empty at the start, so a refused file that reports 0 must have left no model
    // behind.
    KW53_FUZZ_CHECK(static_cast<int>(models.size()) == nAdded);
    for (const MODEL_EDB& model : models) {
        // The search stops at the array's end, so a name without its zero is caught before strcmp
        // would run past it.
        KW53_FUZZ_CHECK(std::memchr(model.szModelName, '\0', sizeof model.szModelName) != nullptr);
        KW53_FUZZ_CHECK(std::memchr(model.szIndentName, '\0', sizeof model.szIndentName) != nullptr);
        CKW53edbModel reg;
        CKW53edbOesModel oes;
        CKW53edbModelBase& reader = model.nFamily == 1 ? static_cast<CKW53edbModelBase&>(reg) : oes;
        reader.InitMemberVariable();
        MODEL_EDB again;
        KW53_FUZZ_CHECK(reader.GetModelFromModelNo(model.nModelNo, &again) == 1);
        KW53_FUZZ_CHECK(std::strcmp(again.szModelName, model.szModelName) == 0);

        CMdlInfo info;
        Machine_Information byNo;
        KW53_FUZZ_CHECK(info.GetMcnInfoForModelNo(model.nFamily, model.nModelNo, &byNo) == 1);
        Machine_Information other;
        // The keys come from byNo, so two models of one family sharing a key would fail here: one
        // would get the other's number.
        KW53_FUZZ_CHECK(info.GetMcnInfoForIndentName(model.nFamily, byNo.indentName, &other) == 1 &&
                        other.modelNo == model.nModelNo);
        KW53_FUZZ_CHECK(info.GetMcnInfoForIDCode(model.nFamily, byNo.idCode, &other) == 1 &&
                        other.modelNo == model.nModelNo);
        KW53_FUZZ_CHECK(info.GetMcnInfoForRmCode(model.nFamily, byNo.rmCode, &other) == 1 &&
                        other.modelNo == model.nModelNo);
        info.GetFileCommConv();
        info.GetConvertArabic();
        info.GetArabicRTLReading();
    }
    return 0;
}
