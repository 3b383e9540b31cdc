// kw53 csv export on the sample stores: the CSV file is the program file,
// the file list and the save dialog are answered from the options as the
// user would answer them, and a refusal says why and writes nothing.
#include "HostCsvFixture.h"

namespace kw53test {
namespace {

// Runs the same export for both sides of store 1, with the file named by FILENO or by --pick, and
// compares the result with the program file's bytes, so a change to a quote or line end would
// fail.
TEST_F(HostCsv, AnExportIsTheProgramFileByteForByte) {
    struct Case {
        std::vector<std::string> args;
        const char* name;
        const char* side;
        // The start of the expected line on standard output. It stops at "exported (" where the
        // record count is not pinned.
        const char* out;
    };
    for (const Case& c : std::vector<Case>{
             {{"4"}, "FILE004P.TXT", "REG", "store 1 register: FILE004P.TXT: exported (200 records) to "},
             {{"6"}, "FILE006P.TXT", "REG", "store 1 register: FILE006P.TXT: exported ("},
             {{"12"}, "FILE012P.TXT", "REG", "store 1 register: FILE012P.TXT: exported (20 records) to "},
             {{"50"}, "FILE050P.TXT", "REG", "store 1 register: FILE050P.TXT: exported (30 records) to "},
             {{"4", "--oes"}, "FILE004P.TXT", "OES", "store 1 order entry: FILE004P.TXT: exported ("},
             {{"--pick", "12"}, "FILE012P.TXT", "REG", "store 1 register: FILE012P.TXT: exported (20 records) to "},
             {{"--pick", "12", "--oes"}, "FILE012P.TXT", "OES", "store 1 order entry: FILE012P.TXT: exported ("},
         }) {
        const std::string csv = Csv("out.csv");
        // All cases share out.csv, so the copy from the previous case has to go or the export
        // would meet an existing file and the overwrite question. On the first pass there is
        // nothing to remove, which fs::remove accepts.
        fs::remove(csv);
        std::vector<std::string> args{"csv", "export", "--file", csv};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(Run(args), 0) << c.out << ": " << Err();
        const std::string program = Read(Mainte(c.side) + c.name);
        EXPECT_TRUE(Has(Out(), c.out)) << Out();
        // The byte count comes from the program file itself, so the message is held against the
        // source and not against the copy.
        EXPECT_TRUE(Has(Out(), "to " + csv + " (" + std::to_string(program.size()) + " bytes)\n")) << Out();
        EXPECT_EQ(Read(csv), program) << c.out;
        EXPECT_TRUE(Has(Err(), "save file: " + csv + "\n")) << Err();
    }
}

TEST_F(HostCsv, AFileListWithoutItsAnswerOrWithoutTheFileIsRefused) {
    // One snapshot serves the three runs below, so the comparison at the end covers them together.
    const auto before = Snapshot();
    EXPECT_EQ(Run({"csv", "export", "--file", Csv("x.csv")}), 1);
    EXPECT_TRUE(Has(Err(), "no answer was given for it; cancelled")) << Err();
    EXPECT_TRUE(Has(Err(), "kw53: csv export: store 1 register: no file: not exported: the file list dialog has no "
                           "answer: give FILENO, or --pick FILENO to answer it"))
        << Err();
    // The register side offers 4, 6, 12, 50 and 92, so 3 is refused although --pick answers the
    // dialog.
    EXPECT_EQ(Run({"csv", "export", "--pick", "3", "--file", Csv("x.csv")}), 1);
    EXPECT_TRUE(Has(Err(), "file 3 is not offered for CSV export (kw53 csv files lists the files)")) << Err();
    // File 6 is on the register's list but not on the order-entry list, so this refusal depends on
    // --oes.
    EXPECT_EQ(Run({"csv", "export", "--pick", "6", "--oes", "--file", Csv("x.csv")}), 1);
    EXPECT_TRUE(Has(Err(), "file 6 is not offered for CSV export")) << Err();
    // Out() holds the text of the latest run, so this checks the --pick 6 run alone.
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(ChangesSince(before), "");
}

// The save dialog: an existing file only after the question; without
// --file the dialog's proposal in the remembered folder, else Documents.
TEST_F(HostCsv, TheSaveDialogAsksBeforeReplacingAndProposesTheRememberedFolder) {
    // The runs build on one another: No keeps the old file, Yes replaces it and remembers its
    // folder, and the exports without --file then rely on that folder.
    const std::string csv = Csv("plu.csv");
    Write(csv, "old");
    EXPECT_EQ(Run({"--no", "csv", "export", "4", "--file", csv}), 1);
    EXPECT_TRUE(Has(Err(), "Confirm Save As: plu.csv already exists. Do you want to replace it? -> No")) << Err();
    EXPECT_TRUE(Has(Err(), "not exported: " + csv + ": the file exists, and the answer to the overwrite question is "
                           "No"))
        << Err();
    EXPECT_EQ(Read(csv), "old");
    // An ASSERT, because the later steps need the folder this export remembers.
    ASSERT_EQ(Run({"--yes", "csv", "export", "4", "--file", csv}), 0) << Err();
    EXPECT_EQ(Read(csv), Read(Plu()));
    EXPECT_TRUE(Has(Out(), "  the next export starts in " + Root() + "\n")) << Out();

    // The remembered folder, and the dialog's own name for the file; the
    // order-entry side remembers its own.
    ASSERT_EQ(Run({"csv", "export", "12"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "to " + Root() + "/FILE012P.CSV (")) << Out();
    EXPECT_EQ(Read(Root() + "/FILE012P.CSV"), Read(Mainte() + "FILE012P.TXT"));
    // No order-entry export has run yet, so that side has no remembered folder and falls back to
    // Documents, which the fixture points at m_docs.
    ASSERT_EQ(Run({"csv", "export", "12", "--oes"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "to " + m_docs.Path() + "/FILE012P.CSV (")) << Out();
    EXPECT_EQ(Read(m_docs.Path() + "/FILE012P.CSV"), Read(Mainte("OES") + "FILE012P.TXT"));
}

// A copy that cannot be made is a failure with the reason, and the folder
// is not remembered.
TEST_F(HostCsv, AnExportThatCannotBeWrittenSaysWhy) {
    fs::create_directory(Csv("folder.csv"));
    // A path of 283 characters in a folder that exists.
    const std::string deep = Csv("deep");
    // The 1 is the slash after deep and the 6 is "/x.csv". With a deep of 40 characters, 236 d's
    // give 40 + 1 + 236 + 6 = 283. Linux file systems commonly allow 255 bytes in a name, so deep
    // needs at least 21 characters.
    const std::string folder = deep + "/" + std::string(283 - deep.size() - 1 - 6, 'd');
    // The folder must exist, or the long path could be refused for a missing folder instead of its
    // length.
    fs::create_directories(folder);
    const std::string longPath = folder + "/x.csv";
    ASSERT_EQ(longPath.size(), 283u);
    // File 6 stays on the register's list but now has no program file to copy.
    fs::remove(Mainte() + "FILE006P.TXT");
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The first two cases fail with the program file's name in the reason, the other three on the
    // target path.
    for (const Case& c : std::vector<Case>{
             {{"csv", "export", "6", "--file", Csv("x.csv")}, "FILE006P.TXT"},
             {{"csv", "export", "92", "--file", Csv("x.csv")}, "FILE092P.TXT"},
             {{"csv", "export", "4", "--file", Csv("no/such/x.csv")}, "there is no folder "},
             {{"csv", "export", "4", "--file", Csv("folder.csv")}, "folder.csv"},
             {{"csv", "export", "4", "--file", longPath}, "x.csv: the path is longer than 260 characters"},
         }) {
        // Taken after the setup above, so the folders made and the file removed there do not count
        // as changes.
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.args), 1) << c.reason;
        EXPECT_TRUE(Has(Err(), "kw53: csv export: store 1 register: ")) << Err();
        EXPECT_TRUE(Has(Err(), ": not exported: ")) << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "");
        // The comparison is unfiltered, unlike DataChangesSince, so a changed USERDATA.INI, where
        // the folder is remembered, would show here as well as a partly written CSV.
        EXPECT_EQ(ChangesSince(before), "") << c.reason;
    }
}

TEST_F(HostCsv, ExportAndMergeUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // 1000 and 0 lie just outside the range 1 to 999. --range belongs to merge, so export reports
    // it as unknown. The test does not call AddStore3, so the merge cases show that arguments are
    // checked before store 3 matters.
    for (const Case& c : std::vector<Case>{
             {{"csv", "export", "4", "--pick", "4"}, "csv export takes FILENO or --pick FILENO"},
             {{"csv", "export", "4", "5"}, "csv export takes at most one FILENO"},
             {{"csv", "export", "1000"}, "file number must be a whole number from 1 to 999"},
             {{"csv", "export", "--pick", "0"}, "--pick must be a whole number from 1 to 999"},
             {{"csv", "export", "4", "--range", "all"}, "unknown option: --range"},
             {{"csv", "export", "4", "--file", "a", "--file", "b"}, "--file is given twice"},
             {{"merge", "4"}, "merge needs --from-store NO"},
             {{"merge", "4", "--from-store", "x"}, "--from-store must be a whole number from 1 to 9999"},
             {{"merge", "--from-store", "3"}, "merge needs one FILENO"},
             {{"merge", "4", "5", "--from-store", "3"}, "merge needs one FILENO"},
             {{"merge", "4", "--from-store", "3", "--range", "half"}, "--range must be all or base"},
         }) {
        const auto before = Snapshot();
        // Status 2 marks a wrong command line, while the refused exports in the tests above return
        // 1.
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
        EXPECT_EQ(ChangesSince(before), "") << c.message;
    }
}

}  // namespace
}  // namespace kw53test
