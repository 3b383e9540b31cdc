// kw53 csv export, csv import and merge on the sample stores: what goes out
// comes back byte for byte, a spreadsheet's re-save imports to the same
// program file, every refusal says why and leaves the program file as it
// was, and no backup or temporary file stays behind.
#include "HostFixture.h"
#include "files/scopedenv.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

class HostCsv : public HostFixture {
protected:
    // Temporary files (SEC, SEB, the archive's) go to a folder of the
    // test's own, and so does the Documents folder.
    plat::test::TempDir m_tmp;
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", m_tmp.Path().c_str()};
    plat::test::TempDir m_docs;
    plat::test::ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_docs.Path().c_str()};

    std::string Csv(const char* name) const { return Root() + "/" + name; }
    std::string Plu() const { return Mainte() + "FILE004P.TXT"; }

    // What the temporary folder holds besides the lock files.
    std::vector<std::string> TempLeftovers() const {
        std::vector<std::string> left;
        for (const std::string& name : m_tmp.List()) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".LCK") != 0) left.push_back(name);
        }
        return left;
    }
    // The backups and temporary files of an import: none may be left.
    void ExpectNothingLeftBehind(const std::string& why) const {
        for (const auto& e : fs::recursive_directory_iterator(Root())) {
            const std::string path = e.path().string();
            EXPECT_FALSE(path.size() > 4 && path.compare(path.size() - 4, 4, ".BAK") == 0) << why << ": " << path;
        }
        EXPECT_EQ(TempLeftovers(), std::vector<std::string>{}) << why;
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

// Every exportable file of both sides goes out as its own bytes and comes
// back unchanged, with and without the archive check.
TEST_F(HostCsv, ExportThenImportLeavesEveryFileByteForByte) {
    struct Case {
        const char* fileNo;
        bool bOes;
        const char* records;
    };
    for (const Case& c : std::vector<Case>{
             {"4", false, "200 records"}, {"6", false, ""}, {"12", false, "20 records"},
             {"50", false, "30 records"}, {"4", true, ""}, {"12", true, ""}}) {
        const std::string name = std::string("FILE") + (c.fileNo[1] ? "0" : "00") + c.fileNo + "P.TXT";
        const std::string program = Mainte(c.bOes ? "OES" : "REG") + name;
        const std::string saved = Read(program);
        const std::string csv = Csv((std::string("f") + c.fileNo + (c.bOes ? "oes" : "") + ".csv").c_str());
        std::vector<std::string> side;
        if (c.bOes) side.push_back("--oes");

        std::vector<std::string> args{"csv", "export", c.fileNo, "--file", csv};
        args.insert(args.end(), side.begin(), side.end());
        ASSERT_EQ(Run(args), 0) << name << ": " << Err();
        EXPECT_TRUE(Has(Out(), ": " + name + ": exported (")) << Out();
        EXPECT_TRUE(Has(Out(), c.records)) << Out();
        EXPECT_TRUE(Has(Out(), "to " + csv + " (" + std::to_string(saved.size()) + " bytes)")) << Out();
        EXPECT_EQ(Read(csv), saved) << name;

        for (const char* check : {"", "--check"}) {
            if (*check && c.bOes) continue;  // the archive packs the register side
            std::vector<std::string> import{"csv", "import", c.fileNo, "--file", csv};
            import.insert(import.end(), side.begin(), side.end());
            if (*check) import.push_back(check);
            ASSERT_EQ(Run(import), 0) << name << " " << check << ": " << Err();
            EXPECT_TRUE(Has(Out(), "imported " + csv + " into " + name + " (all range")) << Out();
            EXPECT_TRUE(Has(Out(), "): no record changed\n")) << Out();
            EXPECT_EQ(Read(program), saved) << name << " " << check;
            EXPECT_EQ(Read(csv), saved) << "the CSV file is never written";
            ExpectNothingLeftBehind(name);
        }
    }
}

// The main job's edit: a spreadsheet drops the quotes, keeps the widths,
// and saves with CR LF or LF; only the changed record changes.
TEST_F(HostCsv, ASpreadsheetsResaveImportsToTheSameProgramFile) {
    const std::string saved = Read(Plu());
    const std::string expected = Replaced(saved, 4, "\"00000032\"", "\"00000035\"");
    for (const char* lineEnd : {"\r\n", "\n"}) {
        Write(Plu(), saved);
        const std::string csv = Csv("plu.csv");
        Write(csv, Replaced(Resaved(saved, lineEnd), 4, ",00000032,", ",00000035,"));
        ASSERT_EQ(Run({"csv", "import", "4", "--file", csv, "--check"}), 0) << Err();
        EXPECT_TRUE(Has(Out(), "store 1 register: imported " + csv +
                                   " into FILE004P.TXT (all range, checked by its binary conversion): "
                                   "1 of 200 records changed (record 1)\n"))
            << Out();
        EXPECT_EQ(Read(Plu()), expected) << (lineEnd[0] == '\r' ? "CR LF" : "LF");
        ExpectNothingLeftBehind(lineEnd);
    }
}

// Base range takes over the base fields (name and price of a PLU) and
// leaves the others as they are.
TEST_F(HostCsv, BaseRangeChangesOnlyTheBaseFields) {
    const std::string saved = Read(Plu());
    const std::string line = "000001,\"WHITE BREAD     \",\"00000032\",\"01\",\"0001\",\"01\"";
    ASSERT_TRUE(Has(saved, line));
    const std::string csv = Csv("plu.csv");
    Write(csv, Replaced(saved, 4, line, "000001,\"RYE BREAD       \",\"00000040\",\"07\",\"0001\",\"01\""));
    ASSERT_EQ(Run({"csv", "import", "4", "--file", csv, "--range", "base"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "(base range): 1 of 200 records changed (record 1)")) << Out();
    EXPECT_EQ(Read(Plu()), Replaced(saved, 4, line, "000001,\"RYE BREAD       \",\"00000040\",\"01\",\"0001\",\"01\""));
}

// Refused imports: the reason names what is wrong, the error list and its
// totals follow, and the data root is as it was.
TEST_F(HostCsv, ARefusedImportLeavesTheProgramFileAsItWas) {
    const std::string saved = Read(Plu());
    const std::string first = "000001,\"WHITE BREAD     \",\"00000032\",\"01\",\"0001\",\"01\"";
    struct Case {
        const char* name;
        std::string csv;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {"malformed", Replaced(saved, 8, "\"BUTTER", "\"BUT\"TER"), "line 8"},
             {"a quote never closed", saved + "\"open,", "line 204"},
             {"a value shortened", Replaced(saved, 7, "\"MILK 2L         \"", "\"MILK 2L\""), "line 7"},
             {"a value too wide", Replaced(saved, 5, "\"BROWN BREAD     \"", "\"BROWN BREAD      X\""), "line 5"},
             {"a field too many", Replaced(saved, 6, ",\"01\"\r\n", ",\"01\",\"99\"\r\n"), "line 6"},
             {"a record left out", Replaced(saved, 4, first + "\r\n", ""), "line 4"},
             {"an empty file", "", ""},
             {"the archive check refuses a lower-case price", Replaced(saved, 4, "00000032", "0000003a"), ""},
         }) {
        const std::string csv = Csv("bad.csv");
        Write(csv, c.csv);
        const auto before = Snapshot();
        EXPECT_EQ(Run({"csv", "import", "4", "--file", csv, "--check"}), 1) << c.name << ": " << Out();
        EXPECT_TRUE(Has(Err(), "kw53: csv import: store 1 register: " + csv + ": not imported into FILE004P.TXT: "))
            << c.name << ": " << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << c.name << ": " << Err();
        EXPECT_TRUE(Has(Err(), "; FILE004P.TXT is as it was")) << c.name << ": " << Err();
        EXPECT_EQ(Out(), "") << c.name;
        EXPECT_EQ(ChangesSince(before), "") << c.name;
        EXPECT_EQ(Read(Plu()), saved) << c.name;
        ExpectNothingLeftBehind(c.name);
    }
    // Without the check the lower-case price is taken: the check is what
    // refused it.
    Write(Csv("bad.csv"), Replaced(saved, 4, "00000032", "0000003a"));
    EXPECT_EQ(Run({"csv", "import", "4", "--file", Csv("bad.csv")}), 0) << Err();
}

TEST_F(HostCsv, AnImportOfWhatCannotBeImportedSaysWhy) {
    const std::string csv = Csv("plu.csv");
    Write(csv, Read(Plu()));
    fs::create_directory(Csv("folder.csv"));
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {{"csv", "import", "4", "--file", Csv("missing.csv")}, "missing.csv: no such file"},
             {{"csv", "import", "4", "--file", Csv("folder.csv")}, "folder.csv: is a folder"},
             {{"csv", "import", "3", "--file", csv}, "FILE003P.TXT"},
             {{"csv", "import", "--pick", "3", "--file", csv}, "file 3 is not offered for CSV import"},
             {{"csv", "import", "--file", csv}, "the file list dialog has no answer: give FILENO, or --pick"},
             {{"csv", "import", "12", "--file", csv}, "FILE012P.TXT"},
         }) {
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.args), 1) << c.reason;
        EXPECT_TRUE(Has(Err(), "kw53: csv import: store 1 register: ")) << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(ChangesSince(before), "") << c.reason;
        ExpectNothingLeftBehind(c.reason);
    }
}

// The order-entry file list offers base range only where there are base
// fields; asking for it elsewhere is refused, not turned into all range.
TEST_F(HostCsv, BaseRangeWhereTheDialogDoesNotOfferItIsRefused) {
    const std::string ini = Root() + "/MODELS/OES/DEMO-OES/DEMO-OES.ini";
    std::string text = Read(ini);
    for (const char* field : {"1201, 12, char, base", "1202, 1, data, base"}) {
        const std::size_t at = text.find(field);
        ASSERT_NE(at, std::string::npos) << field;
        text.erase(text.find(", base", at), 6);
    }
    Write(ini, text);
    const std::string program = Mainte("OES") + "FILE012P.TXT";
    const std::string csv = Csv("dept.csv");
    Write(csv, Replaced(Read(program), 4, "0001,\"", "0001,\"X"));
    const auto before = Snapshot();
    EXPECT_EQ(Run({"csv", "import", "12", "--oes", "--file", csv, "--range", "base"}), 1);
    EXPECT_TRUE(Has(Err(), "the range dialog does not offer base range for this file")) << Err();
    EXPECT_EQ(ChangesSince(before), "");
}

TEST_F(HostCsv, TheFileListIsAnsweredByPick) {
    ASSERT_EQ(Run({"csv", "export", "--pick", "12", "--file", Csv("dept")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "store 1 register: FILE012P.TXT: exported (20 records) to " + Csv("dept.CSV"))) << Out();
    EXPECT_EQ(Read(Csv("dept.CSV")), Read(Mainte() + "FILE012P.TXT"));
    ASSERT_EQ(Run({"csv", "import", "--pick", "12", "--file", Csv("dept.CSV")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "into FILE012P.TXT (all range): no record changed")) << Out();

    const auto before = Snapshot();
    EXPECT_EQ(Run({"csv", "export", "--file", Csv("x.csv")}), 1);
    EXPECT_TRUE(Has(Err(), "no answer was given for it; cancelled")) << Err();
    EXPECT_TRUE(Has(Err(), "kw53: csv export: store 1 register: no file: not exported: the file list dialog has no "
                           "answer: give FILENO, or --pick FILENO to answer it"))
        << Err();
    EXPECT_EQ(Run({"csv", "export", "--pick", "3", "--file", Csv("x.csv")}), 1);
    EXPECT_TRUE(Has(Err(), "file 3 is not offered for CSV export (kw53 csv files lists the files)")) << Err();
    EXPECT_EQ(ChangesSince(before), "");
}

// The save dialog: an existing file only after the question; without
// --file the dialog's proposal in the remembered folder, else Documents.
TEST_F(HostCsv, TheSaveDialogAsksBeforeReplacingAndProposesTheRememberedFolder) {
    const std::string csv = Csv("plu.csv");
    Write(csv, "old");
    EXPECT_EQ(Run({"--no", "csv", "export", "4", "--file", csv}), 1);
    EXPECT_TRUE(Has(Err(), "Confirm Save As: plu.csv already exists. Do you want to replace it? -> No")) << Err();
    EXPECT_TRUE(Has(Err(), "not exported: " + csv + ": the file exists, and the answer to the overwrite question is "
                           "No"))
        << Err();
    EXPECT_EQ(Read(csv), "old");
    ASSERT_EQ(Run({"--yes", "csv", "export", "4", "--file", csv}), 0) << Err();
    EXPECT_EQ(Read(csv), Read(Plu()));
    EXPECT_TRUE(Has(Out(), "  the next export starts in " + Root() + "\n")) << Out();

    // The remembered folder, and the dialog's own name for the file.
    ASSERT_EQ(Run({"csv", "export", "12"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "to " + Root() + "/FILE012P.CSV (")) << Out();
    EXPECT_EQ(Read(Root() + "/FILE012P.CSV"), Read(Mainte() + "FILE012P.TXT"));
    ASSERT_EQ(Run({"csv", "export", "12", "--oes"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "to " + m_docs.Path() + "/FILE012P.CSV (")) << Out();

    // The import proposes FILEnnnP.CSV in its own remembered folder.
    ASSERT_EQ(Run({"csv", "import", "12", "--oes"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "imported " + m_docs.Path() + "/FILE012P.CSV into FILE012P.TXT")) << Out();
    fs::remove(m_docs.Path() + "/FILE012P.CSV");
    EXPECT_EQ(Run({"csv", "import", "12", "--oes"}), 1);
    EXPECT_TRUE(Has(Err(), m_docs.Path() + "/FILE012P.CSV: no such file")) << Err();
}

// A failed write anywhere in an import: the program file is as it was or
// fully imported, kw53 says which, and nothing is left behind.
TEST_F(HostCsv, AFaultAtAnyWriteOfAnImportLosesNothing) {
    const std::string saved = Read(Plu());
    const std::string csv = Csv("plu.csv");
    Write(csv, Replaced(saved, 4, "00000032", "00000035"));
    const std::string imported = Replaced(saved, 4, "00000032", "00000035");
    for (plat::Op op : {plat::Op::OpenForWrite, plat::Op::Write, plat::Op::Flush, plat::Op::Rename, plat::Op::Copy,
                        plat::Op::Remove, plat::Op::Close}) {
        for (unsigned n = 1;; ++n) {
            Write(Plu(), saved);
            plat::FaultyFileSystem faulty;
            faulty.FailNth(op, n, ERROR_DISK_FULL);
            int status = 0;
            {
                plat::ScopedFileSystem use(&faulty);
                status = Run({"csv", "import", "4", "--file", csv, "--check"});
            }
            const std::string where = "call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op));
            if (faulty.Failures(op) == 0) {
                EXPECT_EQ(status, 0) << where << ": " << Err();
                break;
            }
            if (status == 0) {
                EXPECT_EQ(Read(Plu()), imported) << where;
            } else {
                EXPECT_EQ(status, 1) << where;
                EXPECT_EQ(Read(Plu()), saved) << where << ": " << Err();
                EXPECT_TRUE(Has(Err(), "FILE004P.TXT is as it was")) << where << ": " << Err();
            }
            EXPECT_EQ(Read(csv), imported) << where;
            ExpectNothingLeftBehind(where);
            ASSERT_LT(n, 200u) << "no end of calls";
        }
    }
}

TEST_F(HostCsv, MergeTakesAFileOverFromAStoreOfTheSameModel) {
    AddStore3();
    const std::string saved = Read(Plu());
    const std::string changed = Replaced(saved, 9, "\"0000039D\"", "\"0000039E\"");
    Write(Mainte3() + "FILE004P.TXT", changed);
    ASSERT_EQ(Run({"merge", "4", "--from-store", "3"}), 0) << Err();
    EXPECT_EQ(Out(), "store 1 register: merged FILE004P.TXT of store 3 (all range): 1 of 200 records changed "
                     "(record 6)\n");
    EXPECT_EQ(Read(Plu()), changed);
    ASSERT_EQ(Run({"merge", "4", "--from-store", "1"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "no record changed")) << Out();
    ExpectNothingLeftBehind("merge");
}

TEST_F(HostCsv, AMergeThatCannotBeDoneSaysWhyAndChangesNothing) {
    AddStore3();
    fs::remove(Mainte3() + "FILE006P.TXT");
    std::string shifted = Read(Mainte3() + "FILE012P.TXT");
    shifted = Replaced(shifted, 6, "\"GROCERY     \"", "\"GROCERY\"");
    Write(Mainte3() + "FILE012P.TXT", shifted);
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {{"merge", "4", "--from-store", "9"}, "store 9 does not exist"},
             {{"merge", "4", "--from-store", "2"},
              "store 2 register has model DEMO-REG-AR, not DEMO-REG: the store selection offers only stores of the "
              "same model"},
             {{"merge", "6", "--from-store", "3"}, "FILE006P.TXT"},
             {{"merge", "12", "--from-store", "3"}, "line 6"},
         }) {
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.args), 1) << c.reason;
        EXPECT_TRUE(Has(Err(), "kw53: merge: ")) << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(ChangesSince(before), "") << c.reason;
    }
}

TEST_F(HostCsv, AFaultAtAnyWriteOfAMergeLosesNothing) {
    AddStore3();
    const std::string saved = Read(Plu());
    const std::string changed = Replaced(saved, 9, "\"0000039D\"", "\"0000039E\"");
    Write(Mainte3() + "FILE004P.TXT", changed);
    for (plat::Op op : {plat::Op::OpenForWrite, plat::Op::Write, plat::Op::Flush, plat::Op::Rename, plat::Op::Copy,
                        plat::Op::Remove, plat::Op::Close}) {
        for (unsigned n = 1;; ++n) {
            Write(Plu(), saved);
            plat::FaultyFileSystem faulty;
            faulty.FailNth(op, n, ERROR_DISK_FULL);
            int status = 0;
            {
                plat::ScopedFileSystem use(&faulty);
                status = Run({"merge", "4", "--from-store", "3"});
            }
            const std::string where = "call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op));
            if (faulty.Failures(op) == 0) {
                EXPECT_EQ(status, 0) << where << ": " << Err();
                break;
            }
            EXPECT_EQ(Read(Plu()), status == 0 ? changed : saved) << where << ": " << Err();
            if (status != 0) EXPECT_TRUE(Has(Err(), "FILE004P.TXT is as it was")) << where << ": " << Err();
            EXPECT_EQ(Read(Mainte3() + "FILE004P.TXT"), changed) << where;
            ExpectNothingLeftBehind(where);
            ASSERT_LT(n, 200u) << "no end of calls";
        }
    }
}

TEST_F(HostCsv, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"csv", "export", "4", "--pick", "4"}, "csv export takes FILENO or --pick FILENO"},
             {{"csv", "export", "4", "5"}, "csv export takes at most one FILENO"},
             {{"csv", "export", "1000"}, "file number must be a whole number from 1 to 999"},
             {{"csv", "export", "--pick", "0"}, "--pick must be a whole number from 1 to 999"},
             {{"csv", "export", "4", "--range", "all"}, "unknown option: --range"},
             {{"csv", "import", "4", "--range", "some"}, "--range must be all or base, not \"some\""},
             {{"csv", "import", "4", "--check", "--check"}, "--check is given twice"},
             {{"csv", "import", "4", "--file"}, "--file needs a value"},
             {{"merge", "4"}, "merge needs --from-store NO"},
             {{"merge", "4", "--from-store", "x"}, "--from-store must be a whole number from 1 to 9999"},
             {{"merge", "--from-store", "3"}, "merge needs one FILENO"},
             {{"merge", "4", "--from-store", "3", "--range", "half"}, "--range must be all or base"},
         }) {
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
        EXPECT_EQ(ChangesSince(before), "") << c.message;
    }
}

}  // namespace
}  // namespace kw53test
