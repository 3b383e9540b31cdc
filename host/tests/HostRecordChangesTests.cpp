// What kw53 says an import or a merge changed, from the digests it keeps of
// the program file before.
#include <gtest/gtest.h>

#include "RecordChanges.h"

namespace {

using kw53host::DigestBytes;
using kw53host::FileDigest;

// Builds a small program file: two leading lines, then numbered records of which the first
// nChanged hold NEW and the others OLD. File(3, 1) gives NEW, OLD, OLD.
std::string File(int nRecords, int nChanged = 0, const char* pszHeader = "\"H\",\"DEMO\"") {
    std::string bytes = std::string("\"C\",\"n:P0004:\"\r\n") + pszHeader + "\r\n";
    for (int i = 1; i <= nRecords; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%06d,\"%s\"\r\n", i, i <= nChanged ? "NEW" : "OLD");
        bytes += line;
    }
    return bytes;
}

TEST(HostRecordChanges, TellWhichRecordsChangedAndWhetherTheFileIsAsItWas) {
    struct Case {
        std::string before;
        std::string after;
        const char* state;
    };
    // The total is that of the file afterwards, while added and lost records both count as
    // changed. Going from 5 records to 3 therefore gives 2 of 3, naming records 4 and 5, which are
    // gone. At most ten numbers are listed, and a difference outside the records gets its own
    // wording.
    for (const Case& c : std::vector<Case>{
             {File(3), File(3), "F is as it was"},
             {File(3), File(3, 1), "F was changed: 1 of 3 records changed (record 1)"},
             {File(12), File(12, 12),
              "F was changed: 12 of 12 records changed (records 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more)"},
             {File(3), File(5), "F was changed: 2 of 5 records changed (records 4, 5); 3 records before"},
             {File(5), File(3), "F was changed: 2 of 3 records changed (records 4, 5); 5 records before"},
             {File(3), File(3, 0, "\"H\",\"OTHER\""), "F was changed: its records are the same, other lines differ"},
         }) {
        EXPECT_EQ(kw53host::DescribeStateAfterFailure("F", DigestBytes(c.before), DigestBytes(c.after)), c.state);
    }
    // A default-constructed digest stands for a file that does not exist, so the order of the two
    // arguments tells a lost file from one that was never there.
    EXPECT_EQ(kw53host::DescribeStateAfterFailure("F", DigestBytes(File(3)), FileDigest()), "F is gone");
    EXPECT_EQ(kw53host::DescribeStateAfterFailure("F", FileDigest(), FileDigest()), "F still does not exist");
    EXPECT_EQ(kw53host::DescribeChanges(kw53host::CompareRecords(DigestBytes(File(3)), DigestBytes(File(3)))),
              "no record changed");
}

}  // namespace
