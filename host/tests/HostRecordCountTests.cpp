// The records of a program file counted from one streamed read of it must
// be what the program file reader and the layout check say of the whole
// bytes, whatever the file is, and wherever its blocks happen to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveSupport.h"
#include "files/tempdir.h"

namespace kw53test {
namespace {

using namespace kw53host;

const char kHead[] = "\"H\",\"x\"\r\n\"F\",\"FILE004\"\r\n";

// n records of the same length, numbered from first in digits wide.
std::string Records(int first, int n, int digits = 6, const char* body = ",\"ITEM\",100") {
    std::string text;
    for (int i = first; i < first + n; ++i) {
        std::string number = std::to_string(i);
        text += std::string(digits - number.size(), '0') + number + body + "\r\n";
    }
    return text;
}

void ExpectSameCount(const std::string& what, const RecordCount& expected, const RecordCount& got) {
    EXPECT_EQ(got.nRecords, expected.nRecords) << what;
    EXPECT_EQ(got.nFirst, expected.nFirst) << what;
    EXPECT_EQ(got.strWhy, expected.strWhy) << what;
}

TEST(HostRecordCount, StreamedCountIsTheReadersAndTheCheckers) {
    const std::string big = kHead + Records(1, 30000);
    std::string longLine = kHead + Records(1, 3);
    longLine.insert(longLine.size() - 2, std::string(1100, 'x'));
    std::string zeroLate = big;
    zeroLate[big.size() - 200] = '\0';
    std::string openEnd = kHead + Records(1, 3);
    openEnd.resize(openEnd.size() - 2);
    std::string lfLate = big;
    lfLate.erase(lfLate.size() - 40, 1);  // one CR gone near the end, past the first block
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", kHead + Records(1, 3)},
        {"many records, across blocks", big},
        {"four-digit numbers", kHead + Records(1, 12, 4)},
        {"five-digit numbers", kHead + Records(1, 12, 5)},
        {"records from 5 (a range)", kHead + Records(5, 3)},
        {"last line without CR LF", openEnd},
        {"an END line after the records", kHead + Records(1, 3) + "END\r\n"},
        {"a rest as long as a record", kHead + Records(1, 3) + "xxxxxxxxxxxxxxxxx\r\n"},
        {"empty", ""},
        {"a zero byte", kHead + std::string("0000\0" "01\r\n", 8)},
        {"a zero byte far in", zeroLate},
        {"lines in LF only", "\"H\"\n000001,1\n"},
        {"one LF-only line late", lfLate},
        {"no record line", "\"H\"\r\n\"F\"\r\n"},
        {"no line end at all", "000001,1"},
        {"ends inside the first record", std::string(kHead) + "000001,1"},
        {"a line too long", longLine},
        {"no preamble", Records(1, 4)},
        {"digits that are no first record", kHead + std::string("12x\r\n") + Records(1, 2)},
        {"a bare CR inside a line", kHead + std::string("000001,\ra\r\n000002,\rb\r\n")},
    };
    plat::test::TempDir dir;
    for (const auto& [what, bytes] : cases) {
        dir.Write("FILE004P.TXT", bytes);
        const RecordCount expected = CountRecords(dir.File("FILE004P.TXT"), bytes);
        ExpectSameCount(what + " (whole)", expected, DigestOf(bytes).count);
        FolderDigests read;
        const plat::Status status = ReadProgramFileDigests(dir.Path(), &read);
        ASSERT_TRUE(status) << status.GetWhy();
        ASSERT_EQ(read.count("FILE004P.TXT"), 1u) << what;
        ExpectSameCount(what + " (streamed)", expected, read["FILE004P.TXT"].count);
        EXPECT_TRUE(read["FILE004P.TXT"].SameBytes(DigestOf(bytes))) << what;
    }
}

TEST(HostRecordCount, DigestTellsEveryChangedByte) {
    const std::string bytes = kHead + Records(1, 20000);
    const PgmFileDigest digest = DigestOf(bytes);
    for (std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 33, bytes.size() - 1}) {
        std::string changed = bytes;
        changed[at] ^= 1;
        EXPECT_FALSE(DigestOf(changed).SameBytes(digest)) << at;
    }
    EXPECT_FALSE(DigestOf(bytes + "\r\n").SameBytes(digest));
    EXPECT_TRUE(DigestOf(std::string(bytes)).SameBytes(digest));
}

}  // namespace
}  // namespace kw53test
