// A data root made by kw53 init --sample for each test, and kw53 run on it
// in the test's process.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostCommands.h"
#include "files/tempdir.h"

namespace kw53test {

namespace fs = std::filesystem;

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"init", "--sample"}), 0) << m_err.str();
    }

    // kw53 --data ROOT args...
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", m_root.Path()});
        return RunBare(args);
    }
    int RunBare(const std::vector<std::string>& args, bool bErrIsTerminal = false) {
        m_out.str("");
        m_err.str("");
        return kw53host::RunHost(args, m_out, m_err, bErrIsTerminal);
    }
    // As Run, with standard error taken for a terminal.
    int RunOnTerminal(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", m_root.Path()});
        return RunBare(args, true);
    }
    std::string Out() const { return m_out.str(); }
    std::string Err() const { return m_err.str(); }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

    std::string Root() const { return m_root.Path(); }
    // A side's MAINTE folder (with a slash) of store 1.
    std::string Mainte(const char* side = "REG") const {
        return Root() + "/ECRDATA/STORE0001/" + side + "/MAINTE/";
    }
    std::string Default(const char* model = "REG/DEMO-REG") const { return Root() + "/MODELS/" + model + "/DEFAULT/"; }
    std::string Logo() const { return Root() + "/ECRDATA/STORE0001/REG/LOGO/"; }

    // Every file below the data root with its bytes, to show that a command
    // changed nothing.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(Root())) {
            files[e.path().string()] = e.is_regular_file() ? Read(e.path().string()) : std::string("<folder>");
        }
        return files;
    }

    // The paths that differ from a snapshot, one a line; empty when none.
    std::string ChangesSince(const std::map<std::string, std::string>& before) const {
        const std::map<std::string, std::string> now = Snapshot();
        std::string changes;
        for (const auto& [path, bytes] : now) {
            auto it = before.find(path);
            if (it == before.end()) changes += "new " + path + "\n";
            else if (it->second != bytes) changes += "changed " + path + "\n";
        }
        for (const auto& entry : before) {
            if (!now.count(entry.first)) changes += "gone " + entry.first + "\n";
        }
        return changes;
    }

    plat::test::TempDir m_root;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace kw53test
