// The data root of HostFixture, with the temporary folder and the
// Documents folder of the test's own, and what the CSV tests build their
// files with.
#pragma once

#include <algorithm>

#include "HostFixture.h"
#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/tempfolder.h"

namespace kw53test {

class HostCsv : public HostFixture {
protected:
    // Temporary files (SEC, SEB, the archive's) go to a folder of the
    // test's own, and so does the Documents folder.
    plat::test::TempDir m_tmp;
    plat::test::TempDir m_docs;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", m_tmp.Path().c_str()};
    plat::test::ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_docs.Path().c_str()};

    std::string Csv(const char* name) const { return Root() + "/" + name; }
    std::string Plu() const { return Mainte() + "FILE004P.TXT"; }

    static bool EndsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    // What the temporary folder holds besides the lock files, and besides
    // the converter's log of a failed conversion when the failure line
    // names it.
    // bArchiveFiles: the archive's own intermediate files (fixed names,
    // replaced by its next run) may stay, where their removal was made to
    // fail.
    std::vector<std::string> TempLeftovers(bool bArchiveFiles = false) const {
        std::vector<std::string> left;
        std::string strWork;
        const plat::Status s = plat::MakeWorkTempDir("root", Root().c_str(), &strWork);
        EXPECT_TRUE(s) << s.GetWhy();
        const std::string strProcess = plat::test::ProcessTempDir();
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& strDir : {strProcess, strWork}) {
            for (const std::string& name : plat::test::TempDir::ListOf(strDir)) files.emplace_back(strDir, name);
        }
        for (const auto& [strDir, name] : files) {
            if (EndsWith(name, ".LCK") || (name == "ECR.LOG" && Has(Err(), "(log: " + strDir + "/" + name + ")"))) {
                continue;
            }
            if (bArchiveFiles && (name == "PgmFile.txt" || name == "PgmFile.bin" || name == "PgmFile.ini" ||
                                  name == "ECR.LOG")) {
                continue;
            }
            left.push_back(name);
        }
        return left;
    }

    // The changes of the data root that matter to an import: the store's
    // lock file and the folder the open dialog remembers (kept as soon as
    // the user confirmed the dialog) are no change of the store's data.
    std::string DataChangesSince(const std::map<std::string, std::string>& before) const {
        std::string changes;
        std::istringstream lines(ChangesSince(before));
        for (std::string line; std::getline(lines, line);) {
            if (EndsWith(line, "/KW53.LCK") || EndsWith(line, "/USERDATA.INI")) continue;
            changes += line + "\n";
        }
        return changes;
    }
    // The backups and temporary files of an import: none may be left.
    void ExpectNothingLeftBehind(const std::string& why, bool bArchiveFiles = false) const {
        for (const auto& e : fs::recursive_directory_iterator(Root())) {
            const std::string path = e.path().string();
            EXPECT_FALSE(EndsWith(path, ".BAK")) << why << ": " << path;
        }
        EXPECT_EQ(TempLeftovers(bArchiveFiles), std::vector<std::string>{}) << why;
    }

    // A CSV file as a spreadsheet saves it: no quotes where none are
    // needed, lineEnd after every line.
    static std::string Resaved(const std::string& programFile, const std::string& lineEnd) {
        std::string out;
        std::size_t pos = 0;
        while (pos < programFile.size()) {
            std::size_t end = programFile.find("\r\n", pos);
            if (end == std::string::npos) end = programFile.size();
            std::string line = programFile.substr(pos, end - pos);
            line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
            out += line + lineEnd;
            pos = end + 2;
        }
        return out;
    }

    // Replaces the first `from` at or after line `line` (from 1).
    static std::string Replaced(std::string bytes, int line, const std::string& from, const std::string& to) {
        std::size_t pos = 0;
        for (int i = 1; i < line; ++i) pos = bytes.find('\n', pos) + 1;
        const std::size_t at = bytes.find(from, pos);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
        return bytes;
    }

    // Store 3: a second store of model DEMO-REG with the default files.
    void AddStore3() {
        ASSERT_EQ(Run({"store", "add", "3", "--name", "Second shop", "--model", "DEMO-REG"}), 0) << Err();
        ASSERT_EQ(Run({"defaults", "all", "--store", "3"}), 0) << Err();
    }
    std::string Mainte3() const { return Root() + "/ECRDATA/STORE0003/REG/MAINTE/"; }
};

}  // namespace kw53test
