// A fresh data root per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "KW53rdl/CBasePath.h"

class TempRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string strTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/kw53rdl-XXXXXX";
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_root = strTemplate;
        CBasePath::SetDataRoot(m_root.c_str());
    }
    void TearDown() override {
        CBasePath::SetDataRoot(nullptr);
        std::error_code ec;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_root, ec);
    }

    std::string Path(const std::string& strRelative) const { return (m_root / strRelative).string(); }
    void WriteFile(const std::string& strRelative, const std::string& strBytes) const {
        std::filesystem::create_directories((m_root / strRelative).parent_path());
        std::ofstream(m_root / strRelative, std::ios::binary) << strBytes;
    }

    std::filesystem::path m_root;
};
