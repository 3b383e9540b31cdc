// kw53 csv import (and export) on the sample stores: what goes out comes
// back byte for byte, a spreadsheet's re-save imports to the same
// program file, every refusal says why and leaves the program file as it
// was, and no backup or temporary file stays behind.
#include "HostCsvFixture.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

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
        EXPECT_EQ(DataChangesSince(before), "") << c.name;
        EXPECT_EQ(Read(Plu()), saved) << c.name;
        ExpectNothingLeftBehind(c.name);
    }
    // Without the check the lower-case price is taken: the check is what
    // refused it.
    Write(Csv("bad.csv"), Replaced(saved, 4, "00000032", "0000003a"));
    EXPECT_EQ(Run({"csv", "import", "4", "--file", Csv("bad.csv")}), 0) << Err();
}

// A file of another layout has every record in the error list: the first
// twenty are shown, and the totals count them all.
TEST_F(HostCsv, TheErrorListShowsItsFirstLinesAndTheTotals) {
    const std::string csv = Csv("plu.csv");
    Write(csv, Read(Plu()));
    EXPECT_EQ(Run({"csv", "import", "12", "--file", csv}), 1);
    const std::string err = Err();
    EXPECT_TRUE(Has(err, "not imported into FILE012P.TXT: " + csv + " line 4: ")) << err;
    EXPECT_TRUE(Has(err, "\n  Error: 001 Record 1: line 4 ")) << err;
    EXPECT_TRUE(Has(err, "\n  Error: 020 Record 20: line 23 ")) << err;
    EXPECT_FALSE(Has(err, "Error: 021")) << err;
    EXPECT_TRUE(Has(err, "\n  ... and 180 more\n  200 errors, 0 warnings\n")) << err;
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
        EXPECT_EQ(DataChangesSince(before), "") << c.reason;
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
    Write(csv, Replaced(Read(program), 4, "0001,\"B", "0001,\"X"));
    const auto before = Snapshot();
    EXPECT_EQ(Run({"csv", "import", "12", "--oes", "--file", csv, "--range", "base"}), 1);
    EXPECT_TRUE(Has(Err(), "the range dialog does not offer base range for this file")) << Err();
    EXPECT_EQ(DataChangesSince(before), "");
    ExpectNothingLeftBehind("range dialog cancelled");
}

// Store 2's Arabic names (Windows-1256, as an Arabic installation's code
// page) go out and come back byte for byte, also through the archive check
// that converts them to IBM 864.
TEST_F(HostCsv, ArabicTextsGoOutAndComeBackByteForByte) {
    plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "1256");
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    const std::string mainte2 = Root() + "/ECRDATA/STORE0002/REG/MAINTE/";
    for (const char* fileNo : {"4", "12"}) {
        const std::string name = std::string(fileNo[1] ? "FILE0" : "FILE00") + fileNo + "P.TXT";
        const std::string saved = Read(mainte2 + name);
        ASSERT_NE(saved.find('\xC7'), std::string::npos) << name << " holds Arabic letters";
        const std::string csv = Csv("arabic.csv");
        ASSERT_EQ(Run({"csv", "export", fileNo, "--file", csv, "--yes"}), 0) << Err();
        EXPECT_EQ(Read(csv), saved) << name;
        ASSERT_EQ(Run({"csv", "import", fileNo, "--file", csv, "--check"}), 0) << Err();
        EXPECT_TRUE(Has(Out(), "no record changed")) << Out();
        EXPECT_EQ(Read(mainte2 + name), saved) << name;
        ExpectNothingLeftBehind(name);
    }
}

TEST_F(HostCsv, TheFileListOfAnImportIsAnsweredByPick) {
    ASSERT_EQ(Run({"csv", "export", "12", "--file", Csv("dept.csv")}), 0) << Err();
    ASSERT_EQ(Run({"csv", "import", "--pick", "12", "--file", Csv("dept.csv")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "into FILE012P.TXT (all range): no record changed")) << Out();
}

// Without --file the open dialog's folder (the last import's, else the
// Documents folder) and FILEnnnP.CSV.
TEST_F(HostCsv, TheOpenDialogProposesTheRememberedFolder) {
    ASSERT_EQ(Run({"csv", "export", "12", "--oes"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "to " + m_docs.Path() + "/FILE012P.CSV (")) << Out();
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
            // The archive deletes its intermediate files in its destructor,
            // where a failed delete cannot be told.
            ExpectNothingLeftBehind(where + ": " + Err(), op == plat::Op::Remove);
            ASSERT_LT(n, 200u) << "no end of calls";
        }
    }
}

TEST_F(HostCsv, ImportUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"csv", "import", "4", "--pick", "4"}, "csv import takes FILENO or --pick FILENO"},
             {{"csv", "import", "4", "--range", "some"}, "--range must be all or base, not \"some\""},
             {{"csv", "import", "4", "--check", "--check"}, "--check is given twice"},
             {{"csv", "import", "4", "--file"}, "--file needs a value"},
             {{"csv", "import", "4", "5"}, "csv import takes at most one FILENO"},
         }) {
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
        EXPECT_EQ(DataChangesSince(before), "") << c.message;
    }
}

}  // namespace
}  // namespace kw53test
