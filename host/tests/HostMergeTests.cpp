// kw53 merge on the sample stores and a second store of the same model:
// the records taken over, every refusal with its reason, and a failed
// write anywhere that loses nothing.
#include "HostCsvFixture.h"
#include "KW53crp/CKW53cmnStoreLock.h"
#include "platform/faultyfs.h"

namespace kw53test {
namespace {

TEST_F(HostCsv, MergeTakesAFileOverFromAStoreOfTheSameModel) {
    AddStore3();
    const std::string saved = Read(Plu());
    const std::string changed = Replaced(saved, 9, "\"0000039D\"", "\"0000039E\"");
    Write(Mainte3() + "FILE004P.TXT", changed);
    ASSERT_EQ(Run({"merge", "4", "--from-store", "3"}), 0) << Err();
    EXPECT_EQ(Out(), "store 1 register: merged FILE004P.TXT of store 3 (all range): 1 of 200 records changed "
                     "(record 6)\n");
    // The whole file is compared, so a merge that also touched another record or the header lines
    // would show here.
    EXPECT_EQ(Read(Plu()), changed);
    ExpectNothingLeftBehind("merge");
}

// The cases share one set of stores and run one after the other; that works because a refusal must
// change nothing the next case relies on.
TEST_F(HostCsv, AMergeThatCannotBeDoneSaysWhyAndChangesNothing) {
    AddStore3();
    // Store 3 is damaged in two places for the last two cases: file 6 is missing, file 12 has a
    // line of the wrong length.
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
             {{"merge", "4", "--from-store", "1"},
              "FILE004P.TXT: not merged from store 1: store 1 is the active store itself: a file is merged from "
              "another store"},
             {{"merge", "4", "--from-store", "2"},
              "store 2 register has model DEMO-REG-AR, not DEMO-REG: the store selection offers only stores of the "
              "same model"},
             {{"merge", "6", "--from-store", "3"}, "FILE006P.TXT"},
             {{"merge", "12", "--from-store", "3"}, "line 6"},
         }) {
        // Taken anew for each case, so a change is blamed on the command that made it.
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.args), 1) << c.reason;
        EXPECT_TRUE(Has(Err(), "kw53: merge: ")) << Err();
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "");
        EXPECT_EQ(DataChangesSince(before), "") << c.reason;
    }
}

// While another kw53 holds store 1 (a CRP open swapping MAINTE), every
// command that writes its program files outside the archive is refused and
// writes nothing.
TEST_F(HostCsv, WritersOfAStoreInUseAreRefusedAndWriteNothing) {
    AddStore3();
    // Store 3's file and the CSV below both differ from the active store's file. A merge or an
    // import that got past the lock would thus have a record to write, and the snapshot would show
    // it.
    Write(Mainte3() + "FILE004P.TXT", Replaced(Read(Plu()), 9, "\"0000039D\"", "\"0000039E\""));
    ASSERT_EQ(Run({"csv", "export", "4", "--file", Csv("plu.csv")}), 0) << Err();
    Write(Csv("plu.csv"), Replaced(Read(Csv("plu.csv")), 9, "\"0000039D\"", "\"0000039F\""));
    // The lock belongs to a local of the test body, so it is still held while the commands in the
    // loop run. Take gives an empty string when the lock was got.
    CKW53cmnStoreLock other;
    ASSERT_EQ(other.Take(1, Mainte().c_str()), "");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"merge", "4", "--from-store", "3"},
             {"csv", "import", "4", "--file", Csv("plu.csv")},
             {"csv", "import", "4", "--file", Csv("plu.csv"), "--check"},
             {"--yes", "settings", "set", "key-sound=Off"},
         }) {
        const auto before = Snapshot();
        EXPECT_EQ(Run(args), 1) << args[0];
        EXPECT_TRUE(Has(Err(), "store 1 is in use by another kw53")) << Err();
        EXPECT_EQ(DataChangesSince(before), "") << args[0];
    }
}

// For each kind of file call, the merge is run again and again with call 1 failing, then call 2,
// and so on, until a run makes too few calls for the fault to strike.
TEST_F(HostCsv, AFaultAtAnyWriteOfAMergeLosesNothing) {
    AddStore3();
    const std::string saved = Read(Plu());
    const std::string changed = Replaced(saved, 9, "\"0000039D\"", "\"0000039E\"");
    Write(Mainte3() + "FILE004P.TXT", changed);
    for (plat::Op op : {plat::Op::OpenForWrite, plat::Op::Write, plat::Op::Flush, plat::Op::Rename, plat::Op::Copy,
                        plat::Op::Remove, plat::Op::Close}) {
        for (unsigned n = 1;; ++n) {
            // An earlier round may have ended with the merge done, so the target goes back to its
            // old text; otherwise this round might find nothing to change.
            Write(Plu(), saved);
            plat::FaultyFileSystem faulty;
            faulty.FailNth(op, n, ERROR_DISK_FULL);
            int status = 0;
            {
                // The faulty file system is in force for the command alone; the reads and checks
                // after this block go to the real one.
                plat::ScopedFileSystem use(&faulty);
                status = Run({"merge", "4", "--from-store", "3"});
            }
            const std::string where = "call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op));
            // No failure was injected, so the merge made fewer than n calls of this kind: with
            // three renames, rounds 1 to 3 fail one each and round 4 ends the loop. Such a run
            // must succeed.
            if (faulty.Failures(op) == 0) {
                EXPECT_EQ(status, 0) << where << ": " << Err();
                break;
            }
            // A failed call need not fail the command. Either status is accepted, but the file
            // must match it: the full new text after 0, the full old text otherwise, and no
            // mixture.
            EXPECT_EQ(Read(Plu()), status == 0 ? changed : saved) << where << ": " << Err();
            if (status != 0) {
                EXPECT_TRUE(Has(Err(), "FILE004P.TXT is as it was")) << where << ": " << Err();
            }
            // The store merged from is a source and must keep its text whatever the outcome.
            EXPECT_EQ(Read(Mainte3() + "FILE004P.TXT"), changed) << where;
            ExpectNothingLeftBehind(where);
            // Stops a merge that keeps making more calls, which would otherwise keep this loop
            // from ending.
            ASSERT_LT(n, 200u) << "no end of calls";
        }
    }
}

}  // namespace
}  // namespace kw53test
