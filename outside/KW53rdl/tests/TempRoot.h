// A fresh data root per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "KW53rdl/CBasePath.h"
#include "files/tempdir.h"

class TempRootTest : public ::testing::Test {
protected:
    void SetUp() override { CBasePath::SetDataRoot(m_root.c_str()); }
    void TearDown() override {
        CBasePath::SetDataRoot(nullptr);
        // A test may have taken the write bit away; the folder must still go.
        std::error_code ec;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ec);
    }

    std::string Path(const std::string& strRelative) const { return (m_root / strRelative).string(); }
    void WriteFile(const std::string& strRelative, const std::string& strBytes) const {
        std::filesystem::create_directories((m_root / strRelative).parent_path());
        std::ofstream(m_root / strRelative, std::ios::binary) << strBytes;
    }

    plat::test::TempDir m_dir;
    const std::filesystem::path m_root{m_dir.Path()};
};
