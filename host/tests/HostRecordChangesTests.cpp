// What kw53 says an import or a merge changed, from the digests it keeps of
// the program file before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ArchiveSupport.h"
#include "PgmFileCheck.h"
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

namespace {

// Program files of every layout the checks tell apart, scanned a few bytes
// at a time: the scan must say what the whole-file checks say of them.
std::vector<std::string> PgmLayouts() {
    std::string records;
    for (int i = 1; i <= 12; ++i) records += (i < 10 ? "00000" : "0000") + std::to_string(i) + ",\"A\",1\r\n";
    std::string many;
    for (int i = 1; i <= 400; ++i) many += std::string(6 - std::to_string(i).size(), '0') + std::to_string(i) + ",1\r\n";
    return {
        many,
        many + "000401,1\n000402,1\r\n",
        many + "000401," + std::string(1100, 'x') + "\r\n",
        many + std::string("0004\0" "01,1\r\n", 11),
        many + "END\r\n",
        "7,X\r\n" + many,
        "\"H\"\r\n" + many.substr(0, 3000) + "\"T\"\n" + many.substr(3000),
        "",
        records,
        "\"C\",\"n:P0004:\"\r\n\"H\"\r\n" + records,
        "\"H\"\r\n00001,1\r\n00002,2\r\n",
        "0001,1\r\n0002,2\r\nEND\r\n",
        "0001,1\r\n0002,2\r\n000",
        records + "XXXXXXXXX\r\n",
        records + "000013,\"A\",1",
        "000001,1\r\n000002,2\n000003,3\r\n",
        "000001,1\n000002,2\n",
        "000001,1\r\n00\0002,2\r\n" + std::string(1, '\0'),
        std::string("000001,1\r\n000002,2\r\n\0", 21),
        "\"H\"\r\n\"H2\"\r\n",
        "\"H\"",
        "0001,1",
        "000005,1\r\n000006,2\r\n",
        "\"P\"\r\n7\n8\r\n9\r\n",
        "000001," + std::string(1100, 'x') + "\r\n",
        records + "000013," + std::string(1100, 'x') + "\r\n",
        "\r\n\r\n000001,1\r\n",
        "000001,1\r",
        "12345678901,1\r\n",
    };
}

TEST(HostPgmFileScan, SaysWhatTheWholeFileChecksSay) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kw53-scan-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int nCase = 0;
    for (const std::string& bytes : PgmLayouts()) {
        const std::string path = (folder / ("F" + std::to_string(nCase++))).string();
        std::ofstream(path, std::ios::binary) << bytes;
        const kw53host::RecordCount whole = kw53host::CountRecords(path, bytes);
        for (std::size_t nChunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64},
                                   std::size_t{1000}, bytes.size() + 1}) {
            kw53host::CPgmFileScan scan;
            for (std::size_t pos = 0; pos < bytes.size(); pos += nChunk) scan.Take(std::string_view(bytes).substr(pos, nChunk));
            scan.Finish();
            const kw53host::RecordCount count = scan.GetRecordCount();
            SCOPED_TRACE("case " + std::to_string(nCase - 1) + ", chunks of " + std::to_string(nChunk));
            EXPECT_EQ(scan.GetFault(), kw53host::DiagnosePgmBytes(bytes));
            EXPECT_EQ(count.strWhy, whole.strWhy);
            EXPECT_EQ(count.nRecords, whole.nRecords);
            EXPECT_EQ(count.nFirst, whole.nFirst);
            EXPECT_EQ(kw53host::DescribeRecords(count), kw53host::DescribeRecords(whole));
        }
        // The digests kept of a file read in chunks are those of its bytes.
        const kw53host::FileDigest read = kw53host::DigestFile(path);
        const kw53host::FileDigest held = DigestBytes(bytes);
        EXPECT_TRUE(kw53host::SameFile(read, held) && read.records == held.records && read.numbers == held.numbers);
    }
    std::filesystem::remove_all(folder);
}

TEST(HostPgmFileScan, DigestsTellFilesApartByEveryByte) {
    const std::string base = File(3);
    for (std::size_t i = 0; i < base.size(); ++i) {
        std::string changed = base;
        changed[i] = changed[i] == 'X' ? 'Y' : 'X';
        EXPECT_FALSE(kw53host::SameFile(DigestBytes(base), DigestBytes(changed))) << "byte " << i;
    }
    EXPECT_FALSE(kw53host::SameFile(DigestBytes("A\r\nB"), DigestBytes("A\r\n\r\nB")));
    EXPECT_FALSE(kw53host::SameFile(DigestBytes("AB\r\n"), DigestBytes("A\r\nB")));
}

}  // namespace
