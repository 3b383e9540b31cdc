// kw53 commands on a store's files: they report success only for what they
// did, say per file what happened and why a file failed, and the commands
// that only look change nothing.
#include <sys/stat.h>

#include "HostFixture.h"
#include "platform/faultyfs.h"
#include "platform/filesystem.h"
#include "platform/wintime.h"

namespace kw53test {
namespace {

// Runs commands through the fixture and checks three things together: the exit status, what went
// to each output stream, and the files on disk. Run empties both streams first, so Out and Err
// tell of the latest command only. A Snapshot taken before and ChangesSince after show what a
// command left behind, folders and lock files included. Disk failures come from a read-only file
// or from a FaultyFileSystem, which is in force only while its ScopedFileSystem lives.
const SYSTEMTIME kNow{2016, 7, 2, 5, 13, 45, 9, 0};

using HostFiles = HostFixture;

TEST_F(HostFiles, AStoreOrSideThatDoesNotExistFailsAndNothingIsCreated) {
    // A file that exists, so the diff case can fail on its store and not on its arguments.
    const std::string file = Mainte() + "FILE004P.TXT";
    const auto before = Snapshot();
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {{"stamp", "--store", "9"}, "stamp: store 9 does not exist"},
             {{"stamp", "--store", "2", "--oes"}, "stamp: store 2 has no order-entry side"},
             {{"defaults", "4", "--store", "3"}, "defaults: store 3 does not exist"},
             {{"defaults", "all", "--oes", "--store", "2"}, "store 2 has no order-entry side"},
             {{"logo-defaults", "2", "--store", "3"}, "store 3 does not exist"},
             {{"path", "default", "--store", "3"}, "path: store 3 does not exist"},
             {{"path", "mainte", "--store", "5"}, "store 5 does not exist"},
             {{"path", "xz", "--oes", "--store", "2"}, "store 2 has no order-entry side"},
             {{"diff", "4", file, file, "--store", "3"}, "diff: store 3 does not exist"},
         }) {
        // Each case needs at least two arguments, because the failure message prints args[1].
        EXPECT_EQ(Run(c.args), 1) << c.args[0] << " " << c.args[1];
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "") << c.args[0];
    }
    EXPECT_EQ(ChangesSince(before), "");
}

TEST_F(HostFiles, DefaultsTellPerFileWhatWasDone) {
    // The file exists and --overwrite is not given, so it is kept, and keeping it counts as
    // success.
    EXPECT_EQ(Run({"defaults", "4"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "FILE004P.TXT: left as it is")) << Out();

    for (const char* n : {"5", "999"}) {
        EXPECT_EQ(Run({"defaults", n}), 1) << n;
        EXPECT_TRUE(Has(Err(), std::string("no default of that number: model DEMO-REG has no program file ") + n))
            << Err();
        EXPECT_FALSE(Has(Out(), "copied")) << Out();
    }

    // With neither a default nor a store file, asking for 6 by number fails, while "all" only
    // reports the gap and still succeeds.
    fs::remove(Default() + "FILE006P.TXT");
    fs::remove(Mainte() + "FILE006P.TXT");
    EXPECT_EQ(Run({"defaults", "6"}), 1);
    EXPECT_TRUE(Has(Err(), "FILE006P.TXT: no default of that number")) << Err();
    EXPECT_EQ(Run({"defaults", "all"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "FILE006P.TXT: no default file; nothing copied")) << Out();

    // A missing target is copied without --overwrite. Only logo 2 is removed, so one logo-defaults
    // run shows both outcomes: 2 is copied and 3 is left.
    fs::remove(Mainte() + "FILE012P.TXT");
    fs::remove(Logo() + "FILE0002.002");
    EXPECT_EQ(Run({"defaults", "12"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "FILE012P.TXT: copied")) << Out();
    EXPECT_EQ(Read(Mainte() + "FILE012P.TXT"), Read(Default() + "FILE012P.TXT"));
    EXPECT_EQ(Run({"logo-defaults", "all"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "FILE0002.002: copied")) << Out();
    EXPECT_TRUE(Has(Out(), "FILE0003.003: left as it is")) << Out();
    EXPECT_EQ(Run({"logo-defaults", "4"}), 1);
    EXPECT_TRUE(Has(Err(), "model DEMO-REG has no logo 4")) << Err();
}

// A copy that could not replace the file is no copy, also when the file
// already held the default's bytes.
TEST_F(HostFiles, ACopyOverAReadOnlyFileIsAFailure) {
    const std::string file = Mainte() + "FILE004P.TXT";
    // On POSIX a rename over a read-only file is governed by the folder's permissions, so a copy
    // that replaces by rename would not fail by itself; the file's own mode has to count.
    MakeReadOnly(file);
    EXPECT_EQ(Run({"defaults", "4", "--overwrite"}), 1);
    EXPECT_TRUE(Has(Err(), "defaults: store 1 register: FILE004P.TXT: not copied: permission denied")) << Err();
    // Matches "not copied" too: the failure belongs on standard error, and standard output may not
    // mention a copy at all.
    EXPECT_FALSE(Has(Out(), "copied")) << Out();
}

TEST_F(HostFiles, DefaultsIntoAFolderThatCannotBeWrittenChangeNothing) {
    fs::remove(Mainte() + "FILE012P.TXT");
    fs::remove(Logo() + "FILE0002.002");
    // Together with the two removals this covers both kinds of write: FILE003P.TXT would be
    // replaced, FILE012P.TXT and logo 2 would be created.
    Write(Mainte() + "FILE003P.TXT", "changed");
    const auto before = Snapshot();
    plat::FaultyFileSystem faulty;
    // The folders of the files; the store's lock beside them still opens.
    faulty.FailAll(plat::Op::OpenForWrite, ERROR_ACCESS_DENIED, "/MAINTE/");
    faulty.FailAll(plat::Op::OpenForWrite, ERROR_ACCESS_DENIED, "/LOGO/");
    plat::ScopedFileSystem use(&faulty);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"defaults", "all", "--overwrite"}, {"defaults", "12"}, {"logo-defaults", "2"},
             {"logo-defaults", "all", "--overwrite"}, {"defaults", "all", "--oes", "--overwrite"}}) {
        EXPECT_EQ(Run(args), 1) << args[0] << " " << args[1];
        EXPECT_TRUE(Has(Err(), "not copied: permission denied")) << Err();
        EXPECT_FALSE(Has(Out(), ": copied")) << Out();
    }
    // Run again because the loop's last command was for the order-entry side, and Err no longer
    // holds the register's messages.
    EXPECT_EQ(Run({"defaults", "all", "--overwrite"}), 1);
    EXPECT_TRUE(Has(Err(), "FILE003P.TXT: not copied: permission denied")) << Err();
    EXPECT_TRUE(Has(Err(), "FILE012P.TXT: not copied: permission denied")) << Err();
    // The store's lock files are made by the first command that locks.
    EXPECT_EQ(ChangesSince(before), "new " + Root() + "/ECRDATA/STORE0001/OES/KW53.LCK\nnew " + Root() +
                                        "/ECRDATA/STORE0001/REG/KW53.LCK\n");
}

TEST_F(HostFiles, StampChecksEverySideFirstAndReadsEachBack) {
    // The third field of SYSTEMTIME is the day of the week, so 2016, 7, 2, 5 is Tuesday 5 July and
    // the stamp reads 2016-07-05 13:45:09.
    plat::ScopedFixedTime clock(kNow);
    const std::string oes = Mainte("OES") + "FILE036P.TXT";
    const std::string reg = Mainte("REG") + "FILE036P.TXT";
    const std::string oesBefore = Read(oes);
    // Only the register's file is blocked. The order-entry file could be written, so it stays
    // unchanged only if both sides are checked before either is stamped.
    MakeReadOnly(reg);
    EXPECT_EQ(Run({"stamp"}), 1);
    EXPECT_TRUE(Has(Err(), "stamp: store 1 register: FILE036P.TXT: permission denied")) << Err();
    EXPECT_EQ(Read(oes), oesBefore) << "one side stamped alone";
    ::chmod(reg.c_str(), 0644);

    // A write that fails after the checks: each side says what became of
    // it, whether the library leaves the other side stamped or not.
    const std::string regBefore = Read(reg);
    {
        plat::FaultyFileSystem faulty;
        // Renames fail only for paths in the register's MAINTE folder, so the order-entry side can
        // still succeed. The block ends the fault before the later stamps, which must work.
        faulty.FailAll(plat::Op::Rename, ERROR_DISK_FULL, "/REG/MAINTE/");
        plat::ScopedFileSystem use(&faulty);
        EXPECT_EQ(Run({"stamp"}), 1);
    }
    EXPECT_EQ(Read(reg), regBefore);
    EXPECT_TRUE(Has(Err(), "store 1 register: FILE036P.TXT: not stamped: ")) << Err();
    EXPECT_FALSE(Has(Out(), "store 1 register")) << Out();
    // The file's bytes decide which message is due: a changed file must be reported as stamped, an
    // unchanged one as not stamped.
    if (Read(oes) != oesBefore) {
        EXPECT_TRUE(Has(Out(), "store 1 order entry: FILE036P.TXT stamped 2016-07-05 13:45:09")) << Out();
    } else {
        EXPECT_TRUE(Has(Err(), "store 1 order entry: FILE036P.TXT: not stamped: ")) << Err();
    }

    EXPECT_EQ(Run({"stamp", "--store", "2"}), 0) << Err();
    // Compared whole: store 2 has no order-entry side, so one line is all there may be. The --reg
    // run below must likewise leave the other side out.
    EXPECT_EQ(Out(), "store 2 register: FILE036P.TXT stamped 2016-07-05 13:45:09\n");
    EXPECT_EQ(Run({"stamp", "--reg"}), 0) << Err();
    EXPECT_EQ(Out(), "store 1 register: FILE036P.TXT stamped 2016-07-05 13:45:09\n");
}

TEST_F(HostFiles, CommandsThatOnlyLookChangeNothingAndPathsThatDoNotFitAreRefused) {
    // Removed before the snapshot: path logo must still print the folder's path, and must not
    // create the folder.
    fs::remove_all(Root() + "/ECRDATA/STORE0001/REG/LOGO");
    const auto before = Snapshot();
    const std::string store = Root() + "/ECRDATA/STORE0001/";
    struct Case {
        std::vector<std::string> args;
        std::string path;
    };
    for (const Case& c : std::vector<Case>{
             {{"mainte"}, store + "REG/MAINTE"},
             {{"logo"}, store + "REG/LOGO"},
             {{"xz"}, store + "REG/XZ"},
             {{"userdata", "--oes"}, store + "OES/USERDATA.INI"},
             {{"default"}, Root() + "/MODELS/REG/DEMO-REG/DEFAULT"},
             {{"default", "--oes"}, Root() + "/MODELS/OES/DEMO-OES/DEFAULT"},
             {{"default-logo", "--store", "2"}, Root() + "/MODELS/REG/DEMO-REG-AR/LOGO"},
         }) {
        std::vector<std::string> args{"path"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), 0) << c.path << Err();
        EXPECT_EQ(Out(), c.path + "\n");
    }
    const std::string file = Mainte() + "FILE004P.TXT";
    // These must not even leave a lock file, since the snapshot would list it as new.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"diff", "4", file, file}, {"pgm", "info", file}, {"store", "list"}, {"model", "list"},
             {"name", "4"}, {"logo-name", "2"}}) {
        EXPECT_EQ(Run(args), 0) << args[0] << Err();
    }
    EXPECT_EQ(ChangesSince(before), "");
    // Status 2 here, unlike the 1 that a missing store or side gives.
    EXPECT_EQ(Run({"path", "logo", "--oes"}), 2);

    // A data root whose database path fits, but whose store folders do not.
    const std::string longRoot = Root() + "/" + std::string(244 - Root().size(), 'd');
    // The root is 245 characters long whatever the length of Root(), provided that is below 244.
    // Adding /kw53.db gives 253, which fits in 260; adding /ECRDATA/STORE0001/REG/MAINTE gives
    // 274, which does not.
    fs::create_directories(longRoot);
    // The only entry in the new root, so the count of 1 at the end shows that no command added
    // anything.
    fs::copy_file(Root() + "/kw53.db", longRoot + "/kw53.db");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"path", "mainte"}, {"path", "userdata"}, {"path", "default"}, {"defaults", "all"},
             {"logo-defaults", "all"}, {"stamp"}}) {
        std::vector<std::string> line{"--data", longRoot};
        line.insert(line.end(), args.begin(), args.end());
        // RunBare, because Run would put the fixture's own --data in front.
        EXPECT_EQ(RunBare(line), 1) << args[0] << Out();
        EXPECT_TRUE(Has(Err(), "would be longer than 260 characters")) << Err();
        EXPECT_EQ(Out(), "");
    }
    // Nothing was made where a cut path would point.
    EXPECT_EQ(std::distance(fs::directory_iterator(longRoot), fs::directory_iterator()), 1);
}

TEST_F(HostFiles, PgmInfoAndDiffSayWhatIsWrongWithAFile) {
    const std::string store = Mainte() + "FILE004P.TXT";
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {"empty", "", "the file is empty"},
             {"one-byte", "x", "no CR LF"},
             {"lf", "\"C\",\"n:P0004:\"\n0001,\"a\"\n", "lines end in LF only"},
             {"header-only", "\"C\",\"n:P0004:\"\r\n", "no record line"},
             {"cut", "\"C\",\"n:P0004:\"\r\n0001,\"a\"", "ends inside the first record"},
             {"mixed", "\"C\"\r\n0001,\"a\"\r\n0002,\"b\"\n", "line 3 ends in LF only"},
             {"zero", std::string("\"C\"\r\n0001,\"a") + '\0' + "\"\r\n", "a zero byte at byte 13 (line 2)"},
             {"long", "\"C\"\r\n0001,\"" + std::string(1100, 'a') + "\"\r\n", "line 2 is longer than 1023 bytes"},
         }) {
        const std::string path = Root() + "/" + c.name + ".txt";
        Write(path, c.bytes);
        EXPECT_EQ(Run({"pgm", "info", path}), 1) << c.name;
        EXPECT_TRUE(Has(Err(), "pgm info: " + path + ": not a program file: " + c.reason)) << Err();
        // The store's file is sound, so the reason must name the second file. It is the same
        // reason that pgm info gives.
        EXPECT_EQ(Run({"diff", "4", store, path}), 1) << c.name;
        EXPECT_TRUE(Has(Err(), path + ": ")) << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "") << c.name;
    }

    // Opening a FIFO for reading normally blocks until a writer comes, so a command that opened it
    // without checking its type could hang the test.
    const std::string fifo = Root() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = Root() + "/locked.txt";
    // Holds a good program file's bytes, so only the refused open can make it fail.
    Write(locked, Read(store));
    plat::FaultyFileSystem faulty;
    faulty.FailAll(plat::Op::Open, ERROR_ACCESS_DENIED, "locked.txt");
    plat::ScopedFileSystem use(&faulty);
    for (const auto& [path, reason] : std::vector<std::pair<std::string, std::string>>{
             {Root() + "/missing.txt", "no such file"},
             {Root() + "/ECRDATA", "is a folder"},
             {fifo, "not a regular file"},
             {locked, "permission denied"}}) {
        EXPECT_EQ(Run({"pgm", "info", path}), 1) << path;
        // Compared whole, so a second message or another reason after the first would fail the
        // test.
        EXPECT_EQ(Err(), "kw53: pgm info: " + path + ": " + reason + "\n");
    }
}

TEST_F(HostFiles, DiffSaysTheDirectionOnceAndNoRefuses) {
    const std::string store = Mainte() + "FILE036P.TXT";
    const std::string other = Root() + "/other.txt";
    std::string bytes = Read(store);
    // Replaces the first line up to its CR LF and keeps the records, so the two files differ in
    // that line alone.
    bytes.replace(0, bytes.find("\r\n"), "\"C\",\"n:P0012:\"");
    Write(other, bytes);

    EXPECT_EQ(Run({"diff", "36", store, store}), 0) << Err();
    EXPECT_EQ(Out(), store + " may be read over " + store + "\n");
    // The second file is the one read over the first, so the message names other before store.
    EXPECT_EQ(Run({"diff", "36", store, other}), 0) << Err();
    EXPECT_EQ(Out(), other + " may be read over " + store + " (their first lines differ)\n");
    // The same pair as above: --no turns the difference from a remark with status 0 into a refusal
    // with status 1.
    EXPECT_EQ(Run({"--no", "diff", "36", store, other}), 1);
    EXPECT_TRUE(Has(Err(), "diff: " + other + " may not be read over " + store + ": their first lines differ"))
        << Err();

    // File 50 is a data file: a larger file may not be read over it.
    EXPECT_EQ(Run({"diff", "50", Mainte() + "FILE050P.TXT", Mainte() + "FILE004P.TXT"}), 1);
    EXPECT_TRUE(Has(Err(), "file 50 is a data file")) << Err();
    EXPECT_EQ(Run({"diff", "7", store, store}), 1);
    EXPECT_TRUE(Has(Err(), "model DEMO-REG has no program file 7")) << Err();
}

}  // namespace
}  // namespace kw53test
