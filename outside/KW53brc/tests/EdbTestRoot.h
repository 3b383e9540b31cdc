// A fresh data root per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/CBasePath.h"
#include "files/tempdir.h"

class EdbTestRoot : public ::testing::Test {
protected:
    // The data root is static and shared by the whole process, so TearDown has to reset it. A
    // derived SetUp must call this one before it touches the database.
    void SetUp() override { CBasePath::SetDataRoot(m_root.c_str()); }
    void TearDown() override { CBasePath::SetDataRoot(nullptr); }

    static Machine_Information Machine(int nModelNo, const char* pszIndent, const char* pszRm, unsigned char byId,
                                       DWORD dwConv = 0) {
        Machine_Information mi;
        mi.modelNo = nModelNo;
        mi.indentName = pszIndent;
        mi.rmCode = pszRm;
        mi.convFlags = dwConv;
        mi.mcnName = pszIndent;
        mi.mcnCode = "M";
        // Derived from the number to differ per model: 101 gives 1010.
        mi.mcnValue = nModelNo * 10;
        mi.idCode = byId;
        return mi;
    }

    // Two register models and one order-entry model.
    void AddSampleModels(CKW53edbSetup& setup) {
        // Model 201 below repeats rm code RM100 and id code 0x41 of model 101. That works because
        // it belongs to family 0, and such clashes count within one family.
        ASSERT_EQ(setup.AddModel(1, "DEMO-REG", Machine(101, "KW-REG100", "RM100", 0x41), 0, 0), EDB_ADDED)
            << setup.GetErrorText().GetString();
        ASSERT_EQ(setup.AddModel(1, "DEMO-REG-AR", Machine(102, "KW-REG100AR", "RM100A", 0x42, 1), 1, 1), EDB_ADDED)
            << setup.GetErrorText().GetString();
        ASSERT_EQ(setup.AddModel(0, "DEMO-OES", Machine(201, "KW-OES10", "RM100", 0x41), 0, 0), EDB_ADDED)
            << setup.GetErrorText().GetString();
    }

    plat::test::TempDir m_dir;
    // Initialised from m_dir, so it has to be declared after it.
    const std::filesystem::path m_root{m_dir.Path()};
};
