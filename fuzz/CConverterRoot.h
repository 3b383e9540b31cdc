// CConverterRoot: the data root the converter harnesses share.
//
// The converter checks every record against a model's definition file and
// asks the store database for the model's machine, so the harnesses run on
// a data root with the sample machine file installed and the sample
// order-entry model's definition beside it, built by the test kit
// (kw53test/TinyRoot.h). Made once per process.
#pragma once

#include <cstring>
#include <string>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "kw53test/TinyRoot.h"

class CConverterRoot {
public:
    static const CConverterRoot& Get() {
        static const CConverterRoot root;
        return root;
    }

    const std::string& GetDefinition() const { return m_strDefinition; }

    // Converts a pack text file into a binary file; the converter's result.
    int TextToData(const std::string& strPack, const std::string& strBin) const {
        CNVTEXTTODATA request;
        std::memset(&request, 0, sizeof request);
        Copy(request.szDefFile, m_strDefinition);
        Copy(request.szPackFile, strPack);
        Copy(request.szBinFile, strBin);
        return Cnv_TextToData(request);
    }

    // Converts a binary file back into a pack text file; the converter's result.
    int DataToText(const std::string& strBin, const std::string& strPack) const {
        CNVDATATOTEXT request;
        std::memset(&request, 0, sizeof request);
        request.nMode = 5;
        Copy(request.szDefFile, m_strDefinition);
        Copy(request.szBinFile, strBin);
        Copy(request.szPackFile, strPack);
        return Cnv_DataToText(request, 0);
    }

    // A result the converter documents.
    static bool IsKnownResult(int nResult) {
        return nResult == CNV_OK || (nResult >= CNV_ERR_REQUEST && nResult <= CNV_ERR_INTERNAL) ||
               nResult == CNV_ERR_OTHER_MACHINE;
    }

private:
    CConverterRoot() {
        kw53test::TinyRootPlan plan;
        plan.samples = {&kw53test::kDemoOes};
        KW53_FUZZ_CHECK(kw53test::MakeTinyRoot((CFuzzScratch::Get().GetRoot() / "root").string(), plan).empty());
        m_strDefinition = kw53test::DefinitionFile(kw53test::kDemoOes);
    }

    static void Copy(char (&field)[260], const std::string& strPath) {
        KW53_FUZZ_CHECK(strPath.size() < sizeof field);
        std::memcpy(field, strPath.c_str(), strPath.size() + 1);
    }

    std::string m_strDefinition;
};
