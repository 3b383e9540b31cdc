// kw53 crp, crz, edit and logo on the sample stores: what was saved comes
// back byte for byte, every refusal says why and leaves the store as it
// was, and crp info only looks.
#include <unistd.h>

#include "HostFixture.h"
#include "files/scopedenv.h"
#include "files/tempdir.h"
#include "platform/faultyfs.h"
#include "platform/scoped.h"
#include "platform/tempfolder.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace kw53test {
namespace {

// Adds to the host fixture what the archive tests share: a temporary folder of their own, the
// paths of store 2 and of archive files, a byte-for-byte picture of a folder, and helpers that
// save a store or damage one byte of a file.
class HostArchive : public HostFixture {
protected:
    // The archive's intermediate files go to the temporary folder: one of
    // the test's own, outside the data root.
    plat::test::TempDir m_tmp;
    // Declared after m_tmp because its initialiser asks m_tmp for its path. Members are built in
    // the order of declaration and destroyed in reverse, so the variable's guard ends before the
    // folder's.
    plat::test::ScopedEnv m_tmpEnv{"TMPDIR", m_tmp.Path().c_str()};

    // The data root's work folder in the user's temporary folder.
    std::string WorkDir() const {
        std::string strWork;
        // The folder is asked for through the platform's own function, so the tests need not know
        // how its name is made. The check is an EXPECT because an ASSERT returns without a value,
        // which a function returning a string cannot do.
        const plat::Status s = plat::MakeWorkTempDir("root", Root().c_str(), &strWork);
        EXPECT_TRUE(s) << s.GetWhy();
        return strWork;
    }

    std::string Mainte2() const { return Root() + "/ECRDATA/STORE0002/REG/MAINTE/"; }
    std::string Crp(const char* name) const { return Root() + "/" + name; }

    // The program files of a folder with their bytes.
    static std::map<std::string, std::string> Files(const std::string& folder) {
        // Keyed by file name, so comparing two maps does not depend on the order in which the
        // folder is read. A missing file, an extra one or a single changed byte makes them differ.
        // A folder that does not exist gives an empty map, as an empty folder does.
        std::map<std::string, std::string> files;
        if (!fs::exists(folder)) return files;
        for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = Read(e.path());
        return files;
    }

    // Saves a store as a CRP file, with store 1 the active store again
    // afterwards; fails the test when it is not saved.
    void SaveCrp(const std::string& path, const char* store = "1") {
        // A failed ASSERT returns from this helper only. The failure is recorded, but the calling
        // test goes on with its next line.
        ASSERT_EQ(Run({"store", "use", store}), 0) << Err();
        ASSERT_EQ(Run({"crp", "save", path}), 0) << Err();
        // Switching back to store 1 is a run of its own with its own output. The report of the
        // save is kept here and put back below, so that callers can check it through Out(); Err()
        // is then that of the last run.
        const std::string out = Out();
        ASSERT_EQ(Run({"store", "use", "1"}), 0) << Err();
        m_out.str(out);
    }

    // Replaces byte offset of a file.
    static void Poke(const std::string& path, std::size_t offset, char byte) {
        // The whole file is read, changed in memory and written back, so its length stays the
        // same. An offset at or past the end fails before anything is written.
        std::string bytes = Read(path);
        ASSERT_LT(offset, bytes.size());
        bytes[offset] = byte;
        Write(path, bytes);
    }
};

// The main job: a saved store comes back byte for byte after a change.
TEST_F(HostArchive, ASavedStoreOpensBackByteForByte) {
    const std::string crp = Crp("store1.crp");
    SaveCrp(crp);
    EXPECT_TRUE(Has(Out(), "store 1 register: saved " + crp + " (")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: 200 records\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE050P.TXT: 30 records\n")) << Out();
    const auto saved = Files(Mainte());

    const std::string price = Mainte() + "FILE012P.TXT";
    // The searched text is seven characters long and starts with the line break, so it matches
    // only at the start of a line. Found at 100, it has its comma at 106 and the next field starts
    // at 107; the byte changed is 108, the second of that field.
    Poke(price, Read(price).find("\r\n0001,") + 8, 'X');
    // Makes sure the change took effect. Had the byte been an X already, the comparison at the end
    // would hold even if the open did nothing.
    ASSERT_NE(Files(Mainte()), saved);
    ASSERT_EQ(Run({"crp", "open", crp}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "store 1 register: opened " + crp)) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE012P.TXT: replaced, 20 records\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: unchanged, 200 records\n")) << Out();
    EXPECT_EQ(Files(Mainte()), saved);
}

// Counts the opens for reading of one file of MAINTE.
class CMainteReads : public plat::FileSystemWrapper {
public:
    // Wraps the file system that is current when the counter is made, so it has to be made before
    // it is put in use itself. The folder is part of the compared ending, so a file of the same
    // name in another folder, such as VHTEMP, is not counted.
    explicit CMainteReads(const char* pszName)
        : plat::FileSystemWrapper(&plat::CurrentFileSystem()), m_strEnd(std::string("/MAINTE/") + pszName) {}
    DWORD Open(const char* pszPath, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition, plat::FileId* pId,
               bool* pbExisted) override {
        std::string strPath = pszPath;
        // Doubled slashes are taken out one at a time until none is left, so
        // "REG//MAINTE/FILE004P.TXT" is compared as "REG/MAINTE/FILE004P.TXT". This is done on a
        // copy; the call passed on below gets the path as it came.
        for (std::size_t i; (i = strPath.find("//")) != std::string::npos;) strPath.erase(i, 1);
        // Only an open for reading alone counts; one that also asks for write access does not. The
        // count goes up before the open is tried, so a failing open is counted too.
        if (dwAccess == GENERIC_READ && strPath.ends_with(m_strEnd)) ++m_nReads;
        return FileSystemWrapper::Open(pszPath, dwAccess, dwShare, dwDisposition, pId, pbExisted);
    }
    int m_nReads = 0;

private:
    std::string m_strEnd;
};

// The open tells what it installed, so the largest file of the store is
// read once by the host before the open and once by the check for lost
// records, and not read back after it; the report stays what it was.
TEST_F(HostArchive, AnOpenReadsTheStoresFilesNoMoreAfterItIsDone) {
    const std::string crp = Crp("store1.crp");
    SaveCrp(crp);
    const auto saved = Files(Mainte());
    const std::string price = Mainte() + "FILE012P.TXT";
    Poke(price, Read(price).find("\r\n0001,") + 8, 'X');
    // With one file changed, one missing and the rest untouched, a single open has to report
    // replaced, added and unchanged, and the limit on reads must hold while it does.
    fs::remove(Mainte() + "FILE050P.TXT");
    CMainteReads reads("FILE004P.TXT");
    {
        // The counter is in use for this one run only, but lives outside the block so that its
        // count can be read afterwards.
        plat::ScopedFileSystem use(&reads);
        ASSERT_EQ(Run({"crp", "open", crp}), 0) << Err();
    }
    EXPECT_EQ(reads.m_nReads, 2);
    EXPECT_TRUE(Has(Out(), "  FILE012P.TXT: replaced, 20 records\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: unchanged, 200 records\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE050P.TXT: added, 30 records\n")) << Out();
    EXPECT_EQ(Files(Mainte()), saved);
}

// Store 2's Arabic texts go to IBM 864 in the file and come back as they
// were in Windows-1256.
TEST_F(HostArchive, ArabicTextsSurviveTheRoundTrip) {
    const std::string crp = Crp("store2.crp");
    SaveCrp(crp, "2");
    const auto saved = Files(Mainte2());
    // Makes sure the store really holds Arabic bytes beforehand; with plain ASCII texts the round
    // trip would say nothing about the conversion between the code pages.
    ASSERT_NE(saved.at("FILE012P.TXT").find("\xE3\xCE\xC8\xE6\xD2\xC7\xCA"), std::string::npos);  // bakery
    fs::remove(Mainte2() + "FILE012P.TXT");
    // SaveCrp leaves store 1 active, and an open works on the active store. Without this line the
    // file would be offered to store 1, which has another machine type.
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    ASSERT_EQ(Run({"crp", "open", crp}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "  FILE012P.TXT: added, 20 records\n")) << Out();
    EXPECT_EQ(Files(Mainte2()), saved);
}

// The target is either a PATH on the command line or an answer to the save dialog given with
// --file. Neither of them, or both together, is a usage error with exit code 2.
TEST_F(HostArchive, SaveWithoutAPathAnswersTheDialogFromFile) {
    EXPECT_EQ(Run({"crp", "save"}), 2);
    EXPECT_TRUE(Has(Err(), "--file PATH to answer its save dialog")) << Err();
    EXPECT_EQ(Run({"crp", "save", Crp("a.crp"), "--file", Crp("b.crp")}), 2);

    // A name without a dot gets ".crp"; a given PATH is taken as it is.
    ASSERT_EQ(Run({"crp", "save", "--file", Crp("dialog")}), 0) << Err();
    // The dialog's echo shows the name as it was given, the report the name that was written:
    // "dialog" becomes "dialog.crp", while the plain PATH further down keeps its name without an
    // ending.
    EXPECT_TRUE(Has(Err(), "save file: " + Crp("dialog"))) << Err();
    EXPECT_TRUE(Has(Out(), "saved " + Crp("dialog.crp"))) << Out();
    EXPECT_FALSE(fs::exists(Crp("dialog")));
    SaveCrp(Crp("plain"));
    EXPECT_TRUE(fs::exists(Crp("plain")));
    EXPECT_FALSE(fs::exists(Crp("plain.crp")));

    // No to the overwrite question: the dialog comes again, has no answer,
    // and nothing is written.
    const std::string old = "not a crp file yet";
    Write(Crp("dialog.crp"), old);
    EXPECT_EQ(Run({"--no", "crp", "save", "--file", Crp("dialog")}), 1);
    EXPECT_TRUE(Has(Err(), "-> No")) << Err();
    EXPECT_TRUE(Has(Err(), "save file: no file was given; cancelled")) << Err();
    EXPECT_TRUE(Has(Err(), "kw53: crp save: store 1 register: " + Crp("dialog.crp") + ": not saved: ")) << Err();
    EXPECT_TRUE(Has(Err(), "(the file exists, and the answer to the overwrite question is No)")) << Err();
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(Read(Crp("dialog.crp")), old);
    ASSERT_EQ(Run({"--yes", "crp", "save", "--file", Crp("dialog.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Err(), "-> Yes")) << Err();
    // The two files were written by separate runs, one through the dialog and one through a PATH.
    // Equal bytes mean that the content depends neither on the way the name was given nor on the
    // name.
    EXPECT_EQ(Read(Crp("dialog.crp")), Read(Crp("plain")));
}

// An open that cannot be done says why and leaves MAINTE as it was.
TEST_F(HostArchive, AnOpenThatIsRefusedLeavesMainteAlone) {
    SaveCrp(Crp("store2.crp"), "2");
    SaveCrp(Crp("store1.crp"));
    std::string corrupt = Read(Crp("store1.crp"));
    // Flipping a bit always changes the byte, which assigning a fixed value might not. The length
    // and the start of the file stay as they were, so the checksum is what has to catch it.
    corrupt[corrupt.size() / 2] ^= 0x01;
    Write(Crp("corrupt.crp"), corrupt);
    Write(Crp("short.crp"), "KW53PGM");
    // Taken after the test has written its own files, so that these do not count as changes. An
    // empty text from ChangesSince then means that the refused opens left nothing behind.
    const auto before = Snapshot();
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {"missing.crp", "missing.crp: no such file; nothing opened"},
             {"store2.crp", "not opened: it holds the data of another machine type: KW-R100AR (ID 66), not "
                            "KW-R100 (ID 65) of model DEMO-REG"},
             {"corrupt.crp", "checksum does not match"},
             {"short.crp", "short.crp: not opened: "},
         }) {
        EXPECT_EQ(Run({"crp", "open", Crp(c.file)}), 1) << c.file;
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "") << c.file;
        EXPECT_EQ(ChangesSince(before), "") << c.file;
    }
    // Err() holds the last run only, so this line speaks of short.crp, the last case of the table.
    EXPECT_TRUE(Has(Err(), "MAINTE is as it was")) << Err();
}

// Looks at two kinds of archive: a whole store of a machine other than the active store's, and a
// CRZ file with a part of file 4. Info has to name the machine from the file, whichever store is
// active.
TEST_F(HostArchive, InfoTellsMachineFilesAndChecksumAndChangesNothing) {
    SaveCrp(Crp("store2.crp"), "2");
    // Both ends of the range belong to it: 5 to 14 is 14 - 5 + 1 = 10 records, the number info has
    // to show below.
    ASSERT_EQ(Run({"crz", "save", Crp("part.crz"), "--records", "5-14"}), 0) << Err();
    const auto before = Snapshot();
    ASSERT_EQ(Run({"crp", "info", Crp("store2.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "machine ID      66\n")) << Out();
    EXPECT_TRUE(Has(Out(), "machine         KW-R100AR (")) << Out();
    EXPECT_TRUE(Has(Out(), "model           DEMO-REG-AR, register\n")) << Out();
    EXPECT_TRUE(Has(Out(), "checksum        good\n")) << Out();
    // One text across three lines, so it also checks the order of the files and that nothing
    // stands between them, besides the singular in "1 record".
    EXPECT_TRUE(Has(Out(), "program files   8\n  FILE003P.TXT  1 record\n  FILE004P.TXT  200 records\n")) << Out();
    ASSERT_EQ(Run({"crp", "info", Crp("part.crz")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "machine         KW-R100 (")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT  10 records (5 to 14)\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE012P.TXT  20 records\n")) << Out();
    EXPECT_EQ(ChangesSince(before), "");
    // Only the archive's lock file stays in the data root's work folder, and
    // nothing in the process's own; nothing goes to the shared folder.
    EXPECT_EQ(m_tmp.List(), std::vector<std::string>{"kw53-" + std::to_string(geteuid())});
    EXPECT_EQ(plat::test::TempDir::ListOf(plat::test::ProcessTempDir()), std::vector<std::string>{"PROCESS.LCK"});
    EXPECT_EQ(plat::test::TempDir::ListOf(WorkDir()), std::vector<std::string>{"KW53crp.LCK"});
}

// Info restores through the archive's shared intermediate files, so it
// waits for no one and mixes with no one: another holder means a refusal.
TEST_F(HostArchive, InfoIsRefusedWhileAnotherArchiveOperationRuns) {
    SaveCrp(Crp("store1.crp"));
    const std::string lockFile = WorkDir() + "/KW53crp.LCK";
    {
        // A share mode of 0 refuses every other open of the lock file while this handle lives,
        // which makes the test itself look like a second kw53. OPEN_ALWAYS creates the file if no
        // run has left one.
        plat::ScopedHandle held(CreateFileA(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held.IsValid());
        EXPECT_EQ(Run({"crp", "info", Crp("store1.crp")}), 1);
        EXPECT_TRUE(Has(Err(), "another kw53 is packing or opening program data")) << Err();
        EXPECT_EQ(Run({"crp", "save", Crp("again.crp")}), 1);
        EXPECT_FALSE(fs::exists(Crp("again.crp")));
    }
    // The handle was closed at the end of the block, but the lock file is still there. That info
    // works again shows that an open handle is what refuses, not the mere presence of the file.
    EXPECT_EQ(Run({"crp", "info", Crp("store1.crp")}), 0) << Err();
}

TEST_F(HostArchive, InfoOfWhatIsNoGoodCrpFileFails) {
    SaveCrp(Crp("store1.crp"));
    const std::string good = Read(Crp("store1.crp"));
    std::string corrupt = good;
    // The third byte from the end is changed, so the start of the file still names its machine and
    // info gets as far as the checksum.
    corrupt[good.size() - 3] ^= 0x20;
    Write(Crp("corrupt.crp"), corrupt);
    std::string unknown = good;
    // The refusal expected for this file names machine ID 200, the value put into this byte. The
    // short file below ends just before it: its 379 bytes are numbered 0 to 378.
    unknown[379] = static_cast<char>(200);
    Write(Crp("unknown.crp"), unknown);
    Write(Crp("short.crp"), good.substr(0, 379));
    // As long as the good file, so that its length alone cannot be the reason for the refusal.
    Write(Crp("random.crp"), std::string(good.size(), '\x5a'));
    fs::create_directory(Crp("folder.crp"));
    const auto before = Snapshot();
    struct Case {
        const char* file;
        const char* reason;
    };
    // corrupt.crp has to stay the last case, because the checks after the loop read the output of
    // the last run. It is the one whose machine can still be told although its data cannot be
    // read.
    for (const Case& c : std::vector<Case>{
             {"missing.crp", "missing.crp: no such file"},
             {"folder.crp", "folder.crp: is a folder"},
             {"short.crp", "short.crp: is not a CRP file, or one cut short"},
             {"random.crp", "random.crp: is not a CRP file"},
             {"unknown.crp", "machine ID 200 is no machine of the store database"},
             {"corrupt.crp", "corrupt.crp: the converter cannot read the binary data (result 9034)"},
         }) {
        EXPECT_EQ(Run({"crp", "info", Crp(c.file)}), 1) << c.file;
        EXPECT_TRUE(Has(Err(), "kw53: crp info: ")) << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
    }
    // What could be told is told: a changed byte shows in the checksum.
    EXPECT_TRUE(Has(Out(), "checksum        does not match\n")) << Out();
    EXPECT_FALSE(Has(Out(), "program files")) << Out();
    EXPECT_EQ(ChangesSince(before), "");
}

TEST_F(HostArchive, CrzOfARangePastTheEndIsRefused) {
    EXPECT_EQ(Run({"crz", "save", Crp("none.crz"), "--records", "201-300"}), 1);
    EXPECT_TRUE(Has(Err(), "FILE004P.TXT has 200 records: records 201 to 300 would give a CRZ file without one; "
                           "nothing saved"))
        << Err();
    EXPECT_FALSE(fs::exists(Crp("none.crz")));
    // The same end as a range may have elsewhere, but this one starts at the last record. One
    // record is left, so the save goes through, where 201 to 300 had none.
    EXPECT_EQ(Run({"crz", "save", Crp("last.crz"), "--records", "200-300"}), 0) << Err();
}

TEST_F(HostArchive, CrzSavesFileFourLimitedToTheRange) {
    ASSERT_EQ(Run({"crz", "save", Crp("ten.crz"), "--records", "1-10"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "store 1 register: saved " + Crp("ten.crz"))) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: 10 records of 200\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE012P.TXT: 20 records\n")) << Out();
    ASSERT_EQ(Run({"crz", "save", Crp("end.crz"), "--records", "195-300"}), 0) << Err();
    // The end is cut back to the last record: 195 to 200 is 200 - 195 + 1 = 6 records. The report
    // names the range here because it does not start at record 1; for 1 to 10 it gives the number
    // alone.
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: 6 records (195 to 200) of 200\n")) << Out();
    ASSERT_EQ(Run({"crp", "info", Crp("ten.crz")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT  10 records\n")) << Out();

    // Each of these is refused for its form: no range, a range that runs backwards, one from 0, a
    // single number, an end that is too large, no PATH, and no verb. An end of 300 was accepted
    // above although the file has 200 records, so the limit met here is not the file's own.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"crz", "save", Crp("x.crz")},
             {"crz", "save", Crp("x.crz"), "--records", "10-1"},
             {"crz", "save", Crp("x.crz"), "--records", "0-5"},
             {"crz", "save", Crp("x.crz"), "--records", "5"},
             {"crz", "save", Crp("x.crz"), "--records", "1-1000000"},
             {"crz", "save", "--records", "1-10"},
             {"crz", Crp("x.crz"), "--records", "1-10"},
         }) {
        EXPECT_EQ(Run(args), 2) << args.back();
        EXPECT_FALSE(Err().empty());
    }
    EXPECT_FALSE(fs::exists(Crp("x.crz")));
}

TEST_F(HostArchive, TheTemporaryOpenPutsMainteBackAndRefusesCallsOutOfOrder) {
    SaveCrp(Crp("store1.crp"));
    const std::string price = Mainte() + "FILE012P.TXT";
    // Makes MAINTE differ from the archive. Otherwise the data set aside and the data opened would
    // be the same, and the comparisons below could not tell which of them lies in MAINTE.
    Poke(price, Read(price).find("\r\n0001,") + 8, 'X');
    const auto real = Files(Mainte());
    const std::string vhtemp = Root() + "/ECRDATA/STORE0001/REG/VHTEMP/";

    // A close without an open: refused, nothing changes.
    const auto before = Snapshot();
    EXPECT_EQ(Run({"edit", "close"}), 1);
    EXPECT_TRUE(Has(Err(), "kw53: edit close: store 1 register: MAINTE not put back: ")) << Err();
    EXPECT_EQ(ChangesSince(before), "");

    ASSERT_EQ(Run({"edit", "open", Crp("store1.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "store 1 register: MAINTE set aside as ")) << Out();
    // The store's real data has to be in VHTEMP complete and unchanged, since it is what the close
    // puts back.
    EXPECT_EQ(Files(vhtemp), real);
    EXPECT_NE(Files(Mainte()), real);
    // A second open would lose the data set aside: refused.
    EXPECT_EQ(Run({"edit", "open", Crp("store1.crp")}), 1);
    EXPECT_TRUE(Has(Err(), "kw53: edit open: store 1 register: " + Crp("store1.crp") + ": not opened: ")) << Err();
    // The refused second open must not touch VHTEMP: overwriting it with the opened data would
    // leave no copy of the store's own.
    EXPECT_EQ(Files(vhtemp), real);

    ASSERT_EQ(Run({"edit", "close"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "MAINTE put back")) << Out();
    EXPECT_EQ(Files(Mainte()), real);
    // The close takes the folder away as well as putting the data back.
    EXPECT_FALSE(fs::exists(vhtemp));
    EXPECT_EQ(Run({"edit", "open", Crp("missing.crp")}), 1);
    EXPECT_TRUE(Has(Err(), "missing.crp: no such file")) << Err();
    EXPECT_EQ(Run({"edit"}), 2);
    EXPECT_EQ(Run({"edit", "close", "extra"}), 2);
}

TEST_F(HostArchive, LogosGoToAFolderAndComeBack) {
    const std::string out = Root() + "/logos";
    // The folder has to exist already: the save refuses a missing one and does not create it.
    EXPECT_EQ(Run({"logo", "save", out}), 1);
    EXPECT_TRUE(Has(Err(), out + ": no such file")) << Err();
    fs::create_directory(out);
    ASSERT_EQ(Run({"logo", "save", out}), 0) << Err();
    // The names of the three logos of the sample store; the third is the thermal POP logo, which
    // the option further down leaves out.
    for (const char* f : {"FILE0001.001", "FILE0002.002", "FILE0003.003"}) {
        EXPECT_TRUE(Has(Out(), std::string("  ") + f + ": saved\n")) << Out();
        EXPECT_EQ(Read(out + "/" + f), Read(Logo() + f)) << f;
    }

    // Without the thermal POP logo: one in the folder goes after Yes, stays after No.
    EXPECT_EQ(Run({"--no", "logo", "save", out, "--no-thermal-pop"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "FILE0003.003: left out (the thermal POP logo); the one in the folder is kept")) << Out();
    EXPECT_TRUE(fs::exists(out + "/FILE0003.003"));
    EXPECT_EQ(Run({"--yes", "logo", "save", out, "--no-thermal-pop"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "FILE0003.003: left out (the thermal POP logo); the one in the folder was deleted"))
        << Out();
    EXPECT_FALSE(fs::exists(out + "/FILE0003.003"));

    // Reading: a missing thermal POP logo is a warning, any other a failure.
    Write(out + "/FILE0001.001", "BM new logo");
    // The save before this one deleted FILE0003.003 from the folder, so this read meets the
    // missing thermal POP logo. It is told in a message answered with OK, and the run still
    // succeeds.
    ASSERT_EQ(Run({"logo", "read", out}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "  FILE0001.001: read\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE0003.003: not in the folder; the thermal POP logo may be left out\n")) << Out();
    EXPECT_TRUE(Has(Err(), "-> OK")) << Err();
    EXPECT_EQ(Read(Logo() + "FILE0001.001"), "BM new logo");
    // A missing ordinary logo makes the read fail, and the snapshot that follows checks that the
    // logos still present in the folder were not taken over on their own.
    fs::remove(out + "/FILE0001.001");
    const auto before = Snapshot();
    EXPECT_EQ(Run({"logo", "read", out}), 1);
    EXPECT_TRUE(Has(Err(), "kw53: logo read: store 1 register: logos not read: ")) << Err();
    EXPECT_TRUE(Has(Err(), "FILE0001.001")) << Err();
    // Logo() ends in a slash and the message names the folder without it, so the last character is
    // cut off.
    EXPECT_TRUE(Has(Err(), "; no logo in " + Logo().substr(0, Logo().size() - 1) + " was changed")) << Err();
    EXPECT_EQ(ChangesSince(before), "");
}

// The set goes whole or not at all: a logo that cannot be replaced in the
// middle of the set leaves the ones before it as they were.
TEST_F(HostArchive, ALogoSetThatCannotBeSavedWholeChangesNoLogo) {
    const std::string out = Root() + "/logos";
    fs::create_directory(out);
    Write(out + "/FILE0001.001", "old 1");
    Write(out + "/FILE0002.002", "old 2");
    // The second logo is the one that cannot be replaced, so the first could already have been
    // written when the failure comes. Its old bytes have to be there at the end all the same.
    MakeReadOnly(out + "/FILE0002.002");
    const auto before = Files(out);
    EXPECT_EQ(Run({"logo", "save", out}), 1);
    EXPECT_TRUE(Has(Err(), "kw53: logo save: store 1 register: logos not saved: ")) << Err();
    EXPECT_TRUE(Has(Err(), "FILE0002.002")) << Err();
    EXPECT_TRUE(Has(Err(), "; no logo in " + out + " was changed")) << Err();
    EXPECT_FALSE(Has(Out(), "saved")) << Out();
    // Compares the whole folder, so a staged or half-written file left behind would fail the test
    // as well as a changed logo.
    EXPECT_EQ(Files(out), before);
}

// Progress of a large file on a terminal; nothing of it elsewhere.
TEST_F(HostArchive, LongOperationsShowProgressOnATerminalOnly) {
    // A store 1 made anew with a price look-up file of 25000 records.
    fs::remove_all(Root() + "/ECRDATA/STORE0001");
    ASSERT_EQ(Run({"init", "--sample", "--plu-records", "25000"}), 0) << Err();
    ASSERT_EQ(RunOnTerminal({"crp", "save", Crp("big.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: 25000 records\n")) << Out();
    EXPECT_TRUE(Has(Err(), "\rpack: 0 of 8 files, FILE003P.TXT")) << Err();
    // The first number counts the files already finished: while the second file is packed it is
    // still 1, and the records show how far that file has come. Each text starts with a carriage
    // return, since it overwrites the line before it.
    EXPECT_TRUE(Has(Err(), "\rpack: 1 of 8 files, FILE004P.TXT 10000 of 25000 records")) << Err();
    EXPECT_TRUE(Has(Err(), "\rpack: 8 of 8 files, FILE050P.TXT")) << Err();
    EXPECT_EQ(Err().back(), '\r') << "the line is wiped at the end";
    ASSERT_EQ(RunOnTerminal({"crp", "open", Crp("big.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Err(), "\runpack: 1 of 8 files, FILE004P.TXT 20000 of 25000 records")) << Err();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: unchanged, 25000 records\n")) << Out();

    // The same large file again without a terminal: an empty error output shows that it is the
    // terminal, not the size of the file, that decides about progress.
    ASSERT_EQ(Run({"crp", "open", Crp("big.crp")}), 0) << Err();
    EXPECT_EQ(Err(), "");
    ASSERT_EQ(Run({"crp", "info", Crp("big.crp")}), 0) << Err();
    EXPECT_EQ(Err(), "");
}

// Each case has to end with exit code 2 and a message of its own that follows the program's name.
// The paths in it need not exist, because the arguments are refused before any file matters.
TEST_F(HostArchive, UsageErrorsSayWhatIsMissing) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"crp"}, "crp needs save, open or info"},
             {{"crp", "load", "x"}, "crp needs save, open or info, not load"},
             {{"crp", "open"}, "crp open needs one PATH"},
             {{"crp", "info", "a", "b"}, "crp info needs one PATH"},
             {{"crp", "info", "a", "--store", "1"}, "unknown option: --store"},
             {{"crp", "save", "a", "b"}, "crp save takes one PATH"},
             {{"crz", "load"}, "crz needs save PATH --records FIRST-LAST"},
             {{"edit", "shut"}, "edit needs open PATH or close, not shut"},
             {{"logo", "save"}, "logo save needs one folder"},
             {{"logo", "read", "d", "--no-thermal-pop"}, "unknown option: --no-thermal-pop"},
         }) {
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), std::string("kw53: ") + c.message)) << Err();
    }
}

// The document classes work on the active store; --store may name it, and
// never makes another one active behind the back of a second kw53.
TEST_F(HostArchive, StoreOptionMayOnlyNameTheActiveStore) {
    ASSERT_EQ(Run({"crp", "save", Crp("one.crp"), "--store", "1"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "store 1 register: saved ")) << Out();
    const auto unchanged = Snapshot();
    // Store 2 exists but is not the active one, which is a usage error with exit code 2 and a hint
    // at the command that switches. A store that does not exist is a failure with exit code 1, as
    // the table below expects.
    EXPECT_EQ(Run({"crp", "save", Crp("two.crp"), "--store", "2"}), 2);
    EXPECT_TRUE(Has(Err(), "kw53 store use 2")) << Err();
    EXPECT_EQ(ChangesSince(unchanged), "");
    ASSERT_EQ(Run({"store", "list"}), 0);
    // The star marks the active store: the refused run must not have switched to store 2 on its
    // way.
    EXPECT_TRUE(Has(Out(), "*    1")) << Out();
    SaveCrp(Crp("two.crp"), "2");
    ASSERT_EQ(Run({"crp", "info", Crp("two.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "KW-R100AR")) << Out();

    const auto before = Snapshot();
    // Every archive command that takes the option is tried, and the one to open gets a file that
    // exists, so that the missing store is the only reason left to refuse.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"crp", "save", Crp("x.crp"), "--store", "9"},
             {"crp", "open", Crp("two.crp"), "--store", "9"},
             {"crz", "save", Crp("x.crz"), "--records", "1-2", "--store", "9"},
             {"logo", "save", Root(), "--store", "9"},
             {"edit", "close", "--store", "9"},
         }) {
        EXPECT_EQ(Run(args), 1) << args[0] << " " << args[1];
        EXPECT_TRUE(Has(Err(), "store 9 does not exist")) << Err();
    }
    EXPECT_EQ(ChangesSince(before), "");
}

// A CRZ file carries file 4 only in its range: opened as a store it would
// take the other records away, so the open asks, and No (also the answer
// when none is given) opens nothing.
TEST_F(HostArchive, AnOpenThatWouldLoseRecordsAsksAndNoOpensNothing) {
    ASSERT_EQ(Run({"crz", "save", Crp("z.crz"), "--records", "5-7"}), 0) << Err();
    const auto before = Snapshot();
    struct Case {
        std::vector<std::string> args;
        std::string loss;
    };
    const std::string range = "FILE004P.TXT would go from 200 records to 3 (records 5 to 7)";
    // A No from the option, no answer given at all, and the temporary open, which asks the same
    // question. In all three the message has to name the loss and the answer taken, and the store
    // has to stay as it was.
    for (const Case& c : std::vector<Case>{
             {{"--no", "crp", "open", Crp("z.crz")}, range},
             {{"crp", "open", Crp("z.crz")}, range},
             {{"edit", "open", Crp("z.crz")}, range},
         }) {
        EXPECT_EQ(Run(c.args), 1) << c.args.back();
        EXPECT_TRUE(Has(Err(), "Open CRP File: Opening " + c.args.back() + " would take records from the store: " +
                                   c.loss + " Do you want to open it all the same? -> No"))
            << Err();
        EXPECT_TRUE(Has(Err(), ": not opened: the open would lose records (" + c.loss + ")")) << Err();
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(ChangesSince(before), "") << c.args.back();
    }
    EXPECT_TRUE(Has(Err(), "kw53: edit open: ")) << Err();

    ASSERT_EQ(Run({"--yes", "crp", "open", Crp("z.crz")}), 0) << Err();
    EXPECT_TRUE(Has(Err(), "-> Yes")) << Err();
    // After Yes the store keeps only what the file carries: records 5 to 7 are 7 - 5 + 1 = 3, and
    // the other 197 are gone.
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: replaced, 3 records (5 to 7)\n")) << Out();
}

TEST_F(HostArchive, ADryRunSaysPerFileWhatTheOpenWouldDoAndWritesNothing) {
    SaveCrp(Crp("store1.crp"));
    ASSERT_EQ(Run({"crz", "save", Crp("z.crz"), "--records", "5-7"}), 0) << Err();
    SaveCrp(Crp("store2.crp"), "2");
    const std::string price = Mainte() + "FILE012P.TXT";
    Poke(price, Read(price).find("\r\n0001,") + 8, 'X');
    fs::remove(Mainte() + "FILE050P.TXT");
    // A file the saved archive does not carry, made from a copy of another program file. With the
    // changed, the missing and the untouched files it gives the dry run all four outcomes to
    // report: replaced, added, unchanged and kept.
    Write(Mainte() + "FILE099P.TXT", Read(Mainte() + "FILE042P.TXT"));
    // Taken after the store was altered, so the check at the end covers the three dry runs
    // together.
    const auto before = Snapshot();

    ASSERT_EQ(Run({"crp", "open", "--dry-run", Crp("store1.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "store 1 register: " + Crp("store1.crp") + ": an open would do this (dry run: nothing "
                                                                         "is written)\n"))
        << Out();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: unchanged, 200 records\n")) << Out();
    // A single byte was changed above, so exactly one record may be counted as different.
    EXPECT_TRUE(Has(Out(), "  FILE012P.TXT: replaced, 1 record changed\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE050P.TXT: added, 30 records\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  FILE099P.TXT: kept (the file does not carry it)\n")) << Out();
    EXPECT_FALSE(Has(Out(), "would ask")) << Out();

    ASSERT_EQ(Run({"crp", "open", "--dry-run", Crp("z.crz")}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "  FILE004P.TXT: replaced, records lost: from 200 records to 3 records (5 to 7)\n"))
        << Out();
    EXPECT_TRUE(Has(Out(), "The open would ask before records are lost")) << Out();
    // The loss is announced in the report without a question being put, so the error output stays
    // empty and the run succeeds, although a real open would stop to ask.
    EXPECT_EQ(Err(), "");

    // A file the open would refuse makes the dry run fail too, so its exit code tells a script
    // whether the open can go ahead.
    EXPECT_EQ(Run({"crp", "open", "--dry-run", Crp("store2.crp")}), 1);
    EXPECT_TRUE(Has(Err(), "would not be opened: it holds the data of another machine type: KW-R100AR")) << Err();
    EXPECT_EQ(ChangesSince(before), "");
}

TEST_F(HostArchive, RefusalsOfSaveAndOpenSayWhatIsWrong) {
    fs::create_directory(Crp("folder"));
    EXPECT_EQ(Run({"crp", "save", Crp("folder")}), 1);
    EXPECT_TRUE(Has(Err(), "kw53: crp save: store 1 register: " + Crp("folder") + ": is a folder; nothing saved"))
        << Err();
    EXPECT_EQ(Run({"crz", "save", Crp("folder"), "--records", "1-2"}), 1);
    EXPECT_TRUE(Has(Err(), Crp("folder") + ": is a folder; nothing saved")) << Err();
    // An empty path is refused as a usage error. It must not reach the dialog as an empty answer,
    // which would be told as a cancelled save with exit code 1.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"crp", "save", ""}, {"crp", "save", "--file", ""}, {"crz", "save", "", "--records", "1-2"}}) {
        EXPECT_EQ(Run(args), 2) << args.size();
        EXPECT_TRUE(Has(Err(), "needs a PATH that is not empty") || Has(Err(), "needs a value, not an empty text"))
            << Err();
        EXPECT_FALSE(Has(Err(), "cancelled")) << Err();
    }

    // What is no CRP file is told as such, not as another machine's.
    SaveCrp(Crp("store1.crp"));  // the store's lock file is there from now on
    std::string noise(5000, '\0');
    // A fixed pattern instead of random bytes, so every run of the test sees the same file: byte 0
    // is 0, byte 1 is 7919 % 251 = 138, and so on.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    // Puts a small number where the test of info above puts its unknown machine ID. The answer
    // still has to be that this is no CRP file, without a word about machine types.
    noise[379] = 7;
    Write(Crp("noise.crp"), noise);
    // Sparse, and outside the data root, which the snapshot reads whole.
    plat::test::TempDir big;
    // resize_file needs a file that exists, so an empty one is made and closed first. It then
    // grows to 3 * 2^30 = 3221225472 bytes; the ull suffix keeps that shift from overflowing an
    // int.
    std::ofstream(big.File("zeros.crp")).close();
    fs::resize_file(big.File("zeros.crp"), 3ull << 30);
    const auto before = Snapshot();
    for (const std::string& path : {Crp("noise.crp"), big.File("zeros.crp")}) {
        for (const char* verb : {"crp", "edit"}) {
            EXPECT_EQ(Run({verb, "open", path}), 1) << path;
            EXPECT_TRUE(Has(Err(), ": not opened: " + path + " is not a CRP file: it does not begin as")) << Err();
            EXPECT_FALSE(Has(Err(), "machine type")) << Err();
        }
    }
    EXPECT_EQ(ChangesSince(before), "");

    ASSERT_EQ(Run({"crz", "--help"}), 0);
    EXPECT_TRUE(Has(Out(), "--store NO\nmay only name it, another store is refused")) << Out();
    EXPECT_FALSE(Has(Out(), "makes store NO the active")) << Out();
}

// What an interrupted open left and cannot be removed is said, and no
// command that does not need it stops for it.
TEST_F(HostArchive, RemainsThatCannotBeRemovedAreToldAndStopNothing) {
    const std::string aside = Root() + "/ECRDATA/STORE0001/REG/MAINTE~O00001234";
    fs::create_directories(aside);
    Write(aside + "/FILE004P.TXT", "old");
    plat::FaultyFileSystem faulty;
    plat::ScopedFileSystem use(&faulty);
    // Removing the leftover takes two steps, deleting the file in it and then the folder, so both
    // operations are made to fail. The name limits the faults to this folder; other removals go on
    // working.
    faulty.FailAll(plat::Op::Remove, ERROR_ACCESS_DENIED, "MAINTE~O00001234");
    faulty.FailAll(plat::Op::RemoveDir, ERROR_ACCESS_DENIED, "MAINTE~O00001234");
    // The order matters: the first command writes s.crp, which the second one opens. Each has to
    // succeed and tell of the leftover again, since it is still there.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"crp", "save", Crp("s.crp")}, {"crp", "open", Crp("s.crp")}, {"logo", "save", Root()}}) {
        EXPECT_EQ(Run(args), 0) << args[0] << " " << args[1] << ": " << Err();
        EXPECT_TRUE(Has(Err(), aside + ", which an interrupted open left behind, cannot be removed and stays"))
            << Err();
    }
    // With the faults gone the next command clears the leftover away and says so, which shows that
    // the earlier runs had only put it off.
    faulty.ClearFaults();
    ASSERT_EQ(Run({"crp", "save", Crp("s.crp")}), 0) << Err();
    EXPECT_TRUE(Has(Err(), "removed " + aside + ", which an interrupted open left behind")) << Err();
    EXPECT_FALSE(fs::exists(aside));
}

}  // namespace
}  // namespace kw53test
