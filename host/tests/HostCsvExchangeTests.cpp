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

        for (const char* check : {"", "--check", "--no-check"}) {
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
    EXPECT_TRUE(Has(Out(), "(base range, checked by its binary conversion): 1 of 200 records changed (record 1)"))
        << Out();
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
             {"a price shortened that is not digits alone", Replaced(saved, 7, "\"0000023F\"", "\"23F\""),
              "line 7 field 3: the value has 3 of the 8 hexadecimal digits of field number 402"},
             {"a value too wide", Replaced(saved, 5, "\"BROWN BREAD     \"", "\"BROWN BREAD      X\""), "line 5"},
             {"a field too many", Replaced(saved, 6, ",\"01\"\r\n", ",\"01\",\"99\"\r\n"), "line 6"},
             {"a record left out", Replaced(saved, 4, first + "\r\n", ""), "line 4"},
             {"an empty file", "", ""},
             {"a lower-case price", Replaced(saved, 4, "00000032", "0000003a"),
              "line 4 field 3: field number 402 holds upper-case hexadecimal digits (0-9, A-F) only"},
             {"a price of letters", Replaced(saved, 4, "00000032", "0000XYZ1"), "line 4 field 3: "},
             {"a negative price", Replaced(saved, 4, "00000032", "-0000001"), "line 4 field 3: "},
             {"a comma in a quoted name", Replaced(saved, 4, "\"WHITE BREAD     \"", "\"WHITE, BREAD    \""),
              "line 4 field 2: a program file cannot hold a comma in a value"},
             {"a record past the end",
              saved + "000201,\"EXTRA           \",\"00000001\",\"01\",\"0001\",\"01\"\r\n",
              "line 204: record 201 is past the 200 records of file 4"},
             {"another model's file", Read(Root() + "/ECRDATA/STORE0002/REG/MAINTE/FILE012P.TXT"),
              "line 1: the CSV file is of file 12 (\"n:P0012:\"); the target FILE004P.TXT is file 4"},
         }) {
        const std::string csv = Csv("bad.csv");
        Write(csv, c.csv);
        const auto before = Snapshot();
        EXPECT_EQ(Run({"csv", "import", "4", "--file", csv}), 1) << c.name << ": " << Out();
        EXPECT_TRUE(Has(Err(), "kw53: csv import: store 1 register: " + csv + ": not imported into FILE004P.TXT: "))
            << c.name << ": " << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << c.name << ": " << Err();
        EXPECT_TRUE(Has(Err(), "; FILE004P.TXT is as it was")) << c.name << ": " << Err();
        EXPECT_EQ(Out(), "") << c.name;
        EXPECT_EQ(DataChangesSince(before), "") << c.name;
        EXPECT_EQ(Read(Plu()), saved) << c.name;
        ExpectNothingLeftBehind(c.name);
    }
    // The records are checked before the merge, with or without the binary
    // check.
    for (const char* check : {"--check", "--no-check"}) {
        Write(Csv("bad.csv"), Replaced(saved, 4, "00000032", "0000XYZ1"));
        EXPECT_EQ(Run({"csv", "import", "4", "--file", Csv("bad.csv"), check}), 1) << check;
        EXPECT_TRUE(Has(Err(), "line 4 field 3: ")) << Err();
        EXPECT_EQ(Read(Plu()), saved) << check;
    }
}

// The binary check is the default: what a base range import leaves of the
// program file's own values is checked too, and --no-check skips it.
TEST_F(HostCsv, TheBinaryCheckIsTheDefaultAndNoCheckSkipsIt) {
    const std::string good = Read(Plu());
    const std::string bad = Replaced(good, 5, "\"000000E1\",\"01\"", "\"000000E1\",\"ZZ\"");
    Write(Plu(), bad);
    const std::string csv = Csv("plu.csv");
    Write(csv, Replaced(good, 4, "\"WHITE BREAD     \"", "\"RYE BREAD       \""));
    EXPECT_EQ(Run({"csv", "import", "4", "--file", csv, "--range", "base"}), 1) << Out();
    EXPECT_TRUE(Has(Err(), "the binary check of FILE004P.TXT failed: ")) << Err();
    EXPECT_TRUE(Has(Err(), "record 2, field 403")) << Err();
    EXPECT_TRUE(Has(Err(), "(record 2 is " + csv + " line 5 field 4)")) << Err();
    EXPECT_TRUE(Has(Err(), "; FILE004P.TXT is as it was")) << Err();
    EXPECT_EQ(Read(Plu()), bad);
    ASSERT_EQ(Run({"csv", "import", "4", "--file", csv, "--range", "base", "--no-check"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "(base range): 1 of 200 records changed (record 1)\n")) << Out();
    EXPECT_FALSE(Has(Out(), "checked by its binary conversion")) << Out();
}

// A CSV file of another model's store is refused naming both models, also
// when its preamble lacks the line that names the file.
TEST_F(HostCsv, AnotherModelsCsvFileIsRefusedNamingBoth) {
    std::string other = Read(Root() + "/ECRDATA/STORE0002/REG/MAINTE/FILE012P.TXT");
    other.erase(0, other.find("\r\n") + 2);
    const std::string csv = Csv("dept.csv");
    Write(csv, other);
    const auto before = Snapshot();
    EXPECT_EQ(Run({"csv", "import", "12", "--file", csv}), 1);
    EXPECT_TRUE(Has(Err(), csv + " line 1: the CSV file is of model DEMO-REG-AR; FILE012P.TXT is of model DEMO-REG"))
        << Err();
    EXPECT_EQ(DataChangesSince(before), "");
}

// A spreadsheet's re-save with leading zeros dropped, names cut to their
// letters and a row of commas at the end imports to the same program file.
TEST_F(HostCsv, ASpreadsheetsShortenedValuesAreFilledUp) {
    const std::string saved = Read(Plu());
    std::string csv;
    for (const std::string& line : std::vector<std::string>{
             "\"C\",\"n:P0004:\"", "\"H\",\"DEMO-REG\",\"V1.00\"", "\"F\",\"FILE004\",\"PLU\""}) {
        csv += line + "\r\n";
    }
    for (std::size_t at = saved.find("\r\n0") + 2; at < saved.size();) {
        const std::size_t end = saved.find("\r\n", at);
        std::string row;
        std::size_t start = at;
        for (std::size_t comma; start <= end; start = comma + 1) {
            comma = std::min(saved.find(',', start), end);
            std::string value = saved.substr(start, comma - start);
            if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
            if (value.find_first_not_of("0123456789") == std::string::npos) {
                value.erase(0, std::min(value.find_first_not_of('0'), value.size() - 1));
            }
            value.erase(value.find_last_not_of(' ') + 1);
            row += (row.empty() ? "" : ",") + value;
        }
        csv += row + "\r\n";
        at = end + 2;
    }
    csv += ",,,,,\r\n";
    ASSERT_TRUE(Has(csv, "\r\n1,WHITE BREAD,32,1,1,1\r\n")) << csv.substr(0, 200);
    Write(Csv("sheet.csv"), Replaced(csv, 4, "1,WHITE BREAD,32,", "1,WHITE BREAD,35,"));
    ASSERT_EQ(Run({"csv", "import", "4", "--file", Csv("sheet.csv")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "(all range, checked by its binary conversion): 1 of 200 records changed (record 1)\n"))
        << Out();
    EXPECT_EQ(Read(Plu()), Replaced(saved, 4, "\"00000032\"", "\"00000035\""));
    ExpectNothingLeftBehind("spreadsheet");
}

// A program file with a rest after its last record comes back from its own
// export; a data file that holds only its preamble lines is filled.
TEST_F(HostCsv, WhatAMergeTakesComesBackFromItsExport) {
    const std::string tax = Mainte() + "FILE006P.TXT";
    const std::string withRest = Read(tax) + "END\r\n\x1A";
    Write(tax, withRest);
    ASSERT_EQ(Run({"csv", "export", "6", "--file", Csv("tax.csv")}), 0) << Err();
    Write(Csv("tax.csv"), Replaced(withRest, 4, "\"VAT", "\"TAX"));
    ASSERT_EQ(Run({"csv", "import", "6", "--file", Csv("tax.csv"), "--no-check"}), 0) << Err();
    EXPECT_EQ(Read(tax), Replaced(withRest, 4, "\"VAT", "\"TAX"));

    const std::string customers = Mainte() + "FILE050P.TXT";
    const std::string full = Read(customers);
    ASSERT_EQ(Run({"csv", "export", "50", "--file", Csv("customers.csv")}), 0) << Err();
    std::string preamble = full.substr(0, full.find("\r\n0") + 2);
    Write(customers, preamble);
    ASSERT_EQ(Run({"csv", "import", "50", "--file", Csv("customers.csv")}), 0) << Err();
    EXPECT_EQ(Read(customers), full);
    ExpectNothingLeftBehind("filled");
}

// A --file name without an extension is FILE.CSV, or the name as given when
// only that file exists.
TEST_F(HostCsv, AFileNameWithoutExtensionIsOpenedAsGivenWhenOnlyThatExists) {
    fs::create_directory(Csv("bad"));
    Write(Csv("bad/empty"), Read(Plu()));
    ASSERT_EQ(Run({"csv", "import", "4", "--file", Csv("bad/empty")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "imported " + Csv("bad/empty") + " into FILE004P.TXT")) << Out();
    Write(Csv("bad/empty.CSV"), Replaced(Read(Plu()), 4, "00000032", "00000035"));
    ASSERT_EQ(Run({"csv", "import", "4", "--file", Csv("bad/empty")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "imported " + Csv("bad/empty.CSV") + " into FILE004P.TXT")) << Out();
    EXPECT_TRUE(Has(Out(), "1 of 200 records changed")) << Out();
}

// A file whose every record is refused gives one line per kind of fault:
// how many lines have it, and the first of them.
TEST_F(HostCsv, TheErrorListHasOneLinePerKindOfFault) {
    const std::string saved = Read(Plu());
    std::string csv;
    int record = 0;
    for (std::size_t at = 0; at < saved.size();) {
        const std::size_t end = saved.find("\r\n", at) + 2;
        std::string line = saved.substr(at, end - at);
        if (line[0] == '0' && ++record <= 183) {
            line.insert(line.find("\",\""), "X");  // a name of 17 characters
        } else if (line[0] == '0') {
            const std::size_t price = line.find("\",\"") + 3;
            line.replace(price, 8, "E1A");  // a price cut short that is not digits alone
        }
        csv += line;
        at = end;
    }
    Write(Csv("plu.csv"), csv);
    EXPECT_EQ(Run({"csv", "import", "4", "--file", Csv("plu.csv")}), 1);
    const std::string err = Err();
    EXPECT_TRUE(Has(err, "not imported into FILE004P.TXT: " + Csv("plu.csv") +
                             ": 200 lines cannot be taken: 183 lines: the value is longer than the 16 bytes of field "
                             "number 401; first at line 4 field 2 (and 1 more kind of fault, in the error list); "
                             "FILE004P.TXT is as it was\n"))
        << err;
    EXPECT_TRUE(Has(err, "\n  Error: 001 183 lines: the value is longer than the 16 bytes of field number 401; first "
                         "at line 4 field 2 Data: WHITE BREAD     X\n"))
        << err;
    EXPECT_TRUE(Has(err, "\n  Error: 002 17 lines: the value is shorter than the 8 hexadecimal digits of field "
                         "number 402 and not digits alone; first at line 187 field 3 Data: E1A\n"))
        << err;
    EXPECT_TRUE(Has(err, "\n  2 errors, 0 warnings\n")) << err;
    EXPECT_EQ(Read(Plu()), saved);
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
    EXPECT_TRUE(Has(Out(), "into FILE012P.TXT (all range, checked by its binary conversion): no record changed"))
        << Out();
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
