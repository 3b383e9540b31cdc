// The converter against the sample models: exact round trips, the machine
// ID byte, and a code of its own for each fault of the pack text, the
// binary data and the request, with nothing left behind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "ConverterRoot.h"
#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "KW53C_Cnvw_tl/Cnvw_tl.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "platform/faultyfs.h"

namespace cnvtest {
namespace {

// Splits at CR LF and leaves the pair out. The last line must end in CR LF too, because the next
// start is counted from the pair found. A lone LF stays inside its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Undoes Lines by ending each line with CR LF; an empty list gives an empty text, which the
// empty-file case relies on.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Gives a changed binary a matching checksum, so a later check must catch it.
void FixCrc(std::string& bytes) {
    // The checksum covers the whole binary with its own field counted as zero, so the old value
    // must be cleared before summing.
    std::memset(&bytes[offsetof(CNVBINHEADER, dwCrc32)], 0, 4);
    const auto crc = static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    // Copied bytewise, as the place inside the string need not be aligned for a 32-bit value.
    std::memcpy(&bytes[offsetof(CNVBINHEADER, dwCrc32)], &crc, 4);
}

// Tells where the file table ends and the header lines begin, so a test can aim at them. The bytes
// must hold at least a whole header.
std::uint32_t DataOffset(const std::string& bytes) {
    CNVBINHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header.dwDataOffset;
}

class ConverterTest : public ConverterRoot {
protected:
    // Packs the model's defaults into PgmFile.bin; the bytes of the binary.
    std::string MakeBinary(const SampleModel& model, const std::string& strName = "PgmFile.bin") {
        // Goes through the file call, so PgmFile.txt and a log stay behind; a test that checks for
        // a missing log has to remove this one first.
        Write("PgmFile.txt", PackOfModel(model));
        EXPECT_EQ(TextToData(DefFile(model), Path("PgmFile.txt"), Path(strName)), CNV_OK) << Read("ECR.LOG");
        return Read(strName);
    }
};

// --- Round trips ---------------------------------------------------------

class RoundTripTest : public ConverterTest, public ::testing::WithParamInterface<const SampleModel*> {};

// Runs once for each sample model: text to binary, a look at fixed places of the binary, then back
// to text and a comparison with the text it began with.
TEST_P(RoundTripTest, DefaultFilesComeBackByteForByteWithTheMachineIdAt379) {
    const SampleModel& model = *GetParam();
    const std::string pack = PackOfModel(model);
    Write("PgmFile.txt", pack);
    ASSERT_EQ(TextToData(DefFile(model), Path("PgmFile.txt"), Path("PgmFile.bin")), CNV_OK) << Read("ECR.LOG");
    const std::string bin = Read("PgmFile.bin");
    // Stops here on a short binary, because the checks below read at fixed offsets up to 379. The
    // file table begins at 384.
    ASSERT_GT(bin.size(), 384u);
    EXPECT_EQ(bin.compare(0, 8, std::string(kCnvBinMagic, 8)), 0);
    EXPECT_EQ(static_cast<unsigned char>(bin[379]), model.byMachineId);
    // Both names are read up to their terminating zero, so this also checks that the 21 bytes from
    // 256 to 277 hold the first name and its end.
    EXPECT_STREQ(bin.c_str() + 256, model.pszIndentName) << "the machine block names the machine";
    EXPECT_STREQ(bin.c_str() + 277, model.pszName);
    // A data byte takes two digits in the text but one byte here, and the quotes, commas and
    // record numbers are not repeated for each record.
    EXPECT_LT(bin.size(), pack.size()) << "data fields are stored as bytes, not digits";

    ASSERT_EQ(DataToText(DefFile(model), Path("PgmFile.bin"), Path("Back.txt")), CNV_OK) << Read("ECR.LOG");
    EXPECT_EQ(Read("Back.txt"), pack);
    EXPECT_NE(Read("ECR.LOG").find("Cnv_DataToText: result 0"), std::string::npos);
    // The delete is given no path; it has to find the log of the last call by itself.
    EXPECT_EQ(Cnv_DeleteLogFile(), 0);
    EXPECT_FALSE(Exists("ECR.LOG"));
}

INSTANTIATE_TEST_SUITE_P(SampleModels, RoundTripTest, ::testing::Values(&kDemoReg, &kDemoRegAr, &kDemoOes),
                         [](const auto& info) {
                             std::string name = info.param->pszName;
                             // Test names may hold only letters, digits and underscores, so
                             // DEMO-REG becomes DEMO_REG.
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

// Packs the archive makes besides the whole list: one file, a record range
// (CRZ), lower-case files sharing one "h" line, a file without records.
TEST_F(ConverterTest, PackShapesOfTheArchiveComeBackByteForByte) {
    // The shapes below are cut from this full pack or from a single default file, so they hold
    // real lines and differ from the whole list only in what is left out.
    const std::vector<std::string> whole = Lines(PackOfModel(kDemoRegAr));
    struct Shape {
        const char* pszName;
        std::function<std::vector<std::string>()> make;
    };
    const Shape shapes[] = {
        {"file 12 alone",
         [&] {
             std::vector<std::string> lines = Lines(DefaultFile(kDemoRegAr, 12));
             // The file's own first line gives way to a pack header that carries the number of the
             // single file, here 12.
             lines[0] = "\"C\",\"n:P0012:\"";
             return lines;
         }},
        {"records 3 to 5 of file 4",
         [&] {
             std::vector<std::string> lines;
             for (std::size_t i = 0; i < whole.size(); ++i) {
                 // A six-digit record number shows by the comma at index 6; the size is tested
                 // first so that the index stays inside the line.
                 const bool bPlu = whole[i].rfind("000", 0) == 0 && whole[i].size() > 6 && whole[i][6] == ',';
                 // Digits of equal width compare as text just as they do as numbers: 000002 and
                 // 000006 fall out, 000003 to 000005 stay, and so do lines that are no such
                 // record. File 4 then starts at record 3, so the first number must survive the
                 // trip through the binary.
                 if (!bPlu || (whole[i].compare(0, 6, "000003") >= 0 && whole[i].compare(0, 6, "000005") <= 0))
                     lines.push_back(whole[i]);
             }
             return lines;
         }},
        {"files after the first share its h line",
         [&] {
             std::vector<std::string> lines;
             bool bFirst = true;
             for (const std::string& line : whole) {
                 // Only the first h line is kept. The later files must be marked as sharing it, or
                 // the text written back would gain a header line for each of them.
                 if (line.rfind("\"h\",", 0) == 0 && !bFirst) continue;
                 if (line.rfind("\"h\",", 0) == 0) bFirst = false;
                 lines.push_back(line);
             }
             return lines;
         }},
        {"file 3 without records",
         [&] {
             std::vector<std::string> lines = Lines(DefaultFile(kDemoRegAr, 3));
             lines[0] = "\"C\",\"n:P0003:\"";
             // Leaves the pack header, the header line and the file line, so the file has a record
             // count of zero.
             lines.resize(3);
             return lines;
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.pszName);
        // Each shape writes over the files of the one before. ASSERT ends the whole test at a
        // failed conversion, as the comparison would otherwise read a text left by an earlier
        // shape.
        const std::string pack = Join(shape.make());
        Write("PgmFile.txt", pack);
        ASSERT_EQ(TextToData(DefFile(kDemoRegAr), Path("PgmFile.txt"), Path("PgmFile.bin")), CNV_OK)
            << Read("ECR.LOG");
        ASSERT_EQ(DataToText(DefFile(kDemoRegAr), Path("PgmFile.bin"), Path("Back.txt")), CNV_OK) << Read("ECR.LOG");
        EXPECT_EQ(Read("Back.txt"), pack);
    }
}

// --- Malformed pack text -------------------------------------------------

TEST_F(ConverterTest, EachMalformedPackTextHasItsCodeAndLineAndWritesNoBinary) {
    // Lines of the DEMO-REG pack (1-based): 1 pack header, 2-3 header and
    // file line of file 3, 4 its one record, 5-6 those of file 4, 7... its records.
    const std::vector<std::string> good = Lines(PackOfModel(kDemoReg));
    // The changes below reach up to index 8, so a shorter pack must stop the test before they run.
    ASSERT_GT(good.size(), 10u);
    struct Case {
        const char* pszName;
        // Changes the lines, or sets the second string, which is put behind the last CR LF as it
        // is. Join could not make bytes without a line end.
        std::function<void(std::vector<std::string>&, std::string&)> mutate;
        int nCode;
        int nLine;  // where the log places the first problem
    };
    const Case cases[] = {
        {"empty file", [](auto& l, auto&) { l.clear(); }, CNV_ERR_PACK_HEADER, 1},
        {"pack header without its zeros", [](auto& l, auto&) { l[0] = "\"C\",\"n:P92:\""; }, CNV_ERR_PACK_HEADER, 1},
        {"pack header with extra zeros", [](auto& l, auto&) { l[0] = "\"C\",\"n:P00092:\""; }, CNV_ERR_PACK_HEADER, 1},
        {"line ended by LF alone", [](auto& l, auto&) { l[3] += "\n" + l[4]; l.erase(l.begin() + 4); },
         CNV_ERR_PACK_LINE_END, 4},
        {"header line longer than a program file line", [](auto& l, auto&) { l[1] += std::string(1100, 'x'); },
         CNV_ERR_PACK_LINE_END, 2},
        {"trailing bytes without CR LF", [](auto&, auto& tail) { tail = "END"; }, CNV_ERR_PACK_LINE_END, -1},
        {"file the model does not have", [](auto& l, auto&) { l[2] = "\"F\",\"FILE099\",\"X\""; },
         CNV_ERR_PACK_FILE_UNKNOWN, 3},
        {"four-digit base name", [](auto& l, auto&) { l[2] = "\"F\",\"FILE0030\",\"X\""; }, CNV_ERR_PACK_FILE_LINE, 3},
        {"header line without file line", [](auto& l, auto&) { l.erase(l.begin() + 2); }, CNV_ERR_PACK_FILE_LINE, 3},
        {"pack ends after a header line", [](auto& l, auto&) { l.resize(2); }, CNV_ERR_PACK_FILE_LINE, 2},
        {"file packed twice", [](auto& l, auto&) { l.insert(l.end(), {l[1], l[2], l[3]}); },
         CNV_ERR_PACK_FILE_UNKNOWN, static_cast<int>(good.size()) + 2},
        {"record before any header line", [](auto& l, auto&) { l.insert(l.begin() + 1, l[3]); },
         CNV_ERR_PACK_ORPHAN, 2},
        {"f line in the upper-case layout", [](auto& l, auto&) { l[5] = "\"f\"," + l[5].substr(4); l.erase(l.begin() + 4); },
         CNV_ERR_PACK_ORPHAN, 5},
        {"records out of order", [](auto& l, auto&) { std::swap(l[6], l[7]); }, CNV_ERR_PACK_RECORD_NO, 8},
        {"record number zero", [](auto& l, auto&) { l[3].replace(0, 4, "0000"); }, CNV_ERR_PACK_RECORD_NO, 4},
        {"record number of another width", [](auto& l, auto&) { l[7] = l[7].substr(1); }, CNV_ERR_PACK_RECORD_NO, 8},
        {"record line one byte short", [](auto& l, auto&) { l[3].pop_back(); }, CNV_ERR_PACK_RECORD, 4},
        {"comma out of place", [](auto& l, auto&) { l[3][11] = ';'; }, CNV_ERR_PACK_RECORD, 4},
        {"CR inside a character field", [](auto& l, auto&) { l[3][l[3].size() - 2] = '\r'; }, CNV_ERR_PACK_RECORD, 4},
        {"lower-case hexadecimal digit", [](auto& l, auto&) { l[3][13] = 'a'; }, CNV_ERR_PACK_HEX, 4},
        {"no hexadecimal digit", [](auto& l, auto&) { l[3][13] = 'G'; }, CNV_ERR_PACK_HEX, 4},
        {"garbage line among the records", [](auto& l, auto&) { l.insert(l.begin() + 8, "garbage"); },
         CNV_ERR_PACK_RECORD, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case starts from a fresh copy, so one change cannot hide behind another.
        std::vector<std::string> lines = good;
        std::string tail;
        c.mutate(lines, tail);
        Write("PgmFile.txt", Join(lines) + tail);
        EXPECT_EQ(TextToData(DefFile(kDemoReg), Path("PgmFile.txt"), Path("PgmFile.bin")), c.nCode);
        // No case may succeed, so the binary must be missing after each one, not only after the
        // last.
        EXPECT_FALSE(Exists("PgmFile.bin"));
        const std::string log = Read("ECR.LOG");
        // A line of -1 means that the case checks the code alone.
        if (c.nLine > 0) {
            EXPECT_NE(log.find("PgmFile.txt(" + std::to_string(c.nLine) + "):"), std::string::npos) << log;
        }
    }
}

TEST_F(ConverterTest, EveryFaultyLineOfOnePackIsLogged) {
    std::vector<std::string> lines = Lines(PackOfModel(kDemoReg));
    // The number takes indexes 0 to 5, the comma and quote 6 and 7, so index 8 is the first byte
    // of the text field.
    lines[6][8] = '\x01';  // file 4, record 1: its text field, which takes any byte
    lines[7][30] = 'g';   // record 2: its price, a data field
    lines[9].pop_back();  // record 4 one byte short
    Write("PgmFile.txt", Join(lines));
    EXPECT_EQ(TextToData(DefFile(kDemoReg), Path("PgmFile.txt"), Path("PgmFile.bin")), CNV_ERR_PACK_HEX);
    const std::string log = Read("ECR.LOG");
    EXPECT_EQ(log.find("PgmFile.txt(7)"), std::string::npos) << "a character field takes any byte";
    EXPECT_NE(log.find("PgmFile.txt(8)"), std::string::npos) << log;
    EXPECT_NE(log.find("PgmFile.txt(10)"), std::string::npos) << log;
}

// --- Corrupted binaries --------------------------------------------------

TEST_F(ConverterTest, EachCorruptionOfTheBinaryHasItsCodeAndWritesNoPackText) {
    // One valid binary serves as the source for every case; each damages its own copy.
    const std::string good = MakeBinary(kDemoReg);
    const std::size_t nData = DataOffset(good);
    struct Case {
        const char* pszName;
        std::function<void(std::string&)> mutate;
        int nCode;
        bool bHeader = false;  // the quick look at the header alone sees it too
    };
    // XOR with a value other than zero changes the byte whatever it held, where a fixed value
    // might happen to equal it. The offset is captured by value, because the inner function
    // outlives the call that made it.
    auto flip = [](std::size_t at) { return [at](std::string& b) { b[at] = static_cast<char>(b[at] ^ 0x5A); }; };
    auto cut = [](std::size_t n) { return [n](std::string& b) { b.resize(n); }; };
    // Cases that leave the checksum wrong and still expect a size, magic or version code show that
    // these are checked before it. Plain flips elsewhere must end at the checksum. Those that call
    // FixCrc get past it and show that the machine ID, the file table and the field contents are
    // checked on their own. Offset 384 is the first byte of the file table, and 384 + 18 lies in
    // its first entry.
    const Case cases[] = {
        {"byte of the header's reserved words", flip(100), CNV_ERR_BIN_CHECKSUM},
        {"byte of the machine's name", flip(258), CNV_ERR_BIN_CHECKSUM},
        {"the machine ID byte", flip(379), CNV_ERR_BIN_CHECKSUM},
        {"byte of the file table", flip(390), CNV_ERR_BIN_CHECKSUM},
        {"byte of a header line", flip(nData + 4), CNV_ERR_BIN_CHECKSUM},
        {"byte of a record", flip(good.size() / 2), CNV_ERR_BIN_CHECKSUM},
        {"last byte", flip(good.size() - 1), CNV_ERR_BIN_CHECKSUM},
        {"empty file", cut(0), CNV_ERR_BIN_TRUNCATED, true},
        {"cut inside the magic", cut(5), CNV_ERR_BIN_TRUNCATED, true},
        {"cut before the file table", cut(383), CNV_ERR_BIN_TRUNCATED, true},
        {"cut inside the records", cut(good.size() - 1), CNV_ERR_BIN_TRUNCATED, true},
        {"a byte appended", [](std::string& b) { b += '\0'; }, CNV_ERR_BIN_SIZE, true},
        {"another magic", [](std::string& b) { b[0] = 'X'; }, CNV_ERR_BIN_MAGIC, true},
        {"pack text instead", [](std::string& b) { b = "\"C\",\"n:P0092:\"\r\n" + std::string(400, ' '); },
         CNV_ERR_BIN_MAGIC, true},
        {"another format version", [](std::string& b) { b[8] = 2; }, CNV_ERR_BIN_VERSION, true},
        // With a matching checksum, the checks behind it must still see these.
        {"machine ID of another model", [](std::string& b) { b[379] = 66; FixCrc(b); }, CNV_ERR_OTHER_MACHINE},
        {"record size of the file table", [](std::string& b) { b[384 + 18] ^= 1; FixCrc(b); }, CNV_ERR_BIN_LAYOUT},
        {"file number of the file table", [](std::string& b) { b[384] = 99; FixCrc(b); }, CNV_ERR_BIN_LAYOUT},
        {"file count one more", [](std::string& b) { b[24] += 1; FixCrc(b); }, CNV_ERR_BIN_LAYOUT, true},
        {"line break in a character field", [](std::string& b) { b[b.size() - 30] = '\n'; FixCrc(b); },
         CNV_ERR_BIN_LAYOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string bytes = good;
        c.mutate(bytes);
        Write("Bad.bin", bytes);
        EXPECT_EQ(DataToText(DefFile(kDemoReg), Path("Bad.bin"), Path("Back.txt")), c.nCode) << Read("ECR.LOG");
        // Back.txt is written by no case, so its absence shows that a bad binary gives no text at
        // all, not even a part.
        EXPECT_FALSE(Exists("Back.txt"));
        // Where only a whole read can see the fault, the quick look must answer CNV_OK; otherwise
        // both calls must agree on the code.
        EXPECT_EQ(Cnv_CheckDataHeader(Path("Bad.bin").c_str()), c.bHeader ? c.nCode : CNV_OK);
    }
}

// The quick look reads the header and the size only: a good file passes,
// and so do faults that only the whole read can see; a file of gigabytes
// is told at once, and so is one that cannot be opened.
TEST_F(ConverterTest, TheQuickLookAtTheHeaderNeedsNoDefinitionAndReadsNoMore) {
    const std::string good = MakeBinary(kDemoReg);
    // Removes the log that MakeBinary left, so that the check at the end shows the quick look
    // writes none.
    std::filesystem::remove(Path("ECR.LOG"));
    Write("Good.bin", good);
    EXPECT_EQ(Cnv_CheckDataHeader(Path("Good.bin").c_str()), CNV_OK);
    EXPECT_EQ(Cnv_CheckDataHeader(Path("Missing.bin").c_str()), CNV_ERR_BIN_MISSING);
    // An empty path and a null one are faults of the request and get another code than a path with
    // no file behind it.
    EXPECT_EQ(Cnv_CheckDataHeader(""), CNV_ERR_REQUEST);
    EXPECT_EQ(Cnv_CheckDataHeader(nullptr), CNV_ERR_REQUEST);
    // Sparse files: no disk is filled.
    Write("Zeros.bin", "");
    // 3 GiB is more than a signed 32-bit size can hold. The zeros must be told by the missing
    // magic, whatever the size.
    std::filesystem::resize_file(Path("Zeros.bin"), 3ull << 30);
    EXPECT_EQ(Cnv_CheckDataHeader(Path("Zeros.bin").c_str()), CNV_ERR_BIN_MAGIC);
    Write("Huge.bin", good.substr(0, 384));
    // The header is a good one, but the file is one byte above 256 MiB, 268435457 in all. The
    // limit must be tested before the size is compared with the header, or the code would be
    // CNV_ERR_BIN_SIZE.
    std::filesystem::resize_file(Path("Huge.bin"), (256ull << 20) + 1);
    EXPECT_EQ(Cnv_CheckDataHeader(Path("Huge.bin").c_str()), CNV_ERR_BIN_MISSING) << "larger than any call reads";
    EXPECT_FALSE(Exists("ECR.LOG"));
    // Removed at once rather than left for the end of the test, as their nominal sizes are large.
    std::filesystem::remove(Path("Zeros.bin"));
    std::filesystem::remove(Path("Huge.bin"));
}

// Both binaries are whole and carry a matching checksum, so only the comparison with the
// definition's machine can turn them down.
TEST_F(ConverterTest, BinaryOfAnotherModelIsAnotherMachine) {
    MakeBinary(kDemoRegAr, "Ar.bin");
    MakeBinary(kDemoOes, "Oes.bin");
    for (const char* pszBin : {"Ar.bin", "Oes.bin"}) {
        SCOPED_TRACE(pszBin);
        EXPECT_EQ(DataToText(DefFile(kDemoReg), Path(pszBin), Path("Back.txt")), CNV_ERR_OTHER_MACHINE);
        EXPECT_FALSE(Exists("Back.txt"));
        EXPECT_NE(Read("ECR.LOG").find("machine ID 65"), std::string::npos) << Read("ECR.LOG");
    }
}

// --- Requests, files and the log -----------------------------------------

TEST_F(ConverterTest, FaultsOfTheRequestAndItsFilesHaveTheirCodes) {
    Write("PgmFile.txt", PackOfModel(kDemoReg));
    // Provides the PgmFile.bin that the cases from binary to text need, so their only fault is the
    // one named.
    MakeBinary(kDemoReg);
    Write("Bad.ini", "[Model]\nName = X\n[Nonsense]\n");
    std::string unknown = Read("MODELS/REG/DEMO-REG/DEMO-REG.ini");
    // Only the name is changed, 15 characters, so the definition still loads and fails just when
    // its machine is looked up. If the text were not found, replace would throw and the test would
    // fail here.
    unknown.replace(unknown.find("Name = DEMO-REG"), 15, "Name = NO-SUCH");
    Write("Unknown.ini", unknown);
    const std::string def = DefFile(kDemoReg);
    struct Case {
        const char* pszName;
        std::function<int()> call;
        int nCode;
        // For a missing folder this is the folder itself: the converter must not create it on the
        // way to its output.
        const char* pszNotWritten;
    };
    // Each case has one fault and is otherwise in order, so the code can come from that fault
    // alone. The output name differs from PgmFile.bin, which exists already.
    const Case cases[] = {
        {"missing definition", [&] { return TextToData(Path("None.ini"), Path("PgmFile.txt"), Path("Out.bin")); },
         CNV_ERR_DEF_MISSING, "Out.bin"},
        {"faulty definition", [&] { return TextToData(Path("Bad.ini"), Path("PgmFile.txt"), Path("Out.bin")); },
         CNV_ERR_DEF_BAD, "Out.bin"},
        {"model without machine", [&] { return TextToData(Path("Unknown.ini"), Path("PgmFile.txt"), Path("Out.bin")); },
         CNV_ERR_MACHINE_UNKNOWN, "Out.bin"},
        {"missing pack text", [&] { return TextToData(def, Path("None.txt"), Path("Out.bin")); },
         CNV_ERR_PACK_MISSING, "Out.bin"},
        {"binary into a missing folder", [&] { return TextToData(def, Path("PgmFile.txt"), Path("no/Out.bin")); },
         CNV_ERR_OUTPUT, "no"},
        {"no binary path", [&] { return TextToData(def, Path("PgmFile.txt"), ""); }, CNV_ERR_REQUEST, "Out.bin"},
        {"missing binary", [&] { return DataToText(def, Path("None.bin"), Path("Out.txt")); }, CNV_ERR_BIN_MISSING,
         "Out.txt"},
        {"pack text into a missing folder", [&] { return DataToText(def, Path("PgmFile.bin"), Path("no/Out.txt")); },
         CNV_ERR_OUTPUT, "no"},
        {"definition path of 260 characters",
         [&] {
             CNVDATATOTEXT request{};
             // Fills the field to its last byte and leaves no terminating zero. The record is
             // built by hand because PutField would cut the path at 259 bytes and end it.
             std::memset(request.szDefFile, 'a', sizeof request.szDefFile);
             std::strcpy(request.szBinFile, Path("PgmFile.bin").c_str());
             std::strcpy(request.szPackFile, Path("Out.txt").c_str());
             return Cnv_DataToText(request, 0);
         },
         CNV_ERR_PATH_TOO_LONG, "Out.txt"},
        {"binary path of 260 characters",
         [&] {
             CNVTEXTTODATA request{};
             std::strcpy(request.szDefFile, def.c_str());
             std::strcpy(request.szPackFile, Path("PgmFile.txt").c_str());
             // The same for the other call, this time with the output path; the definition and
             // pack paths are good, so the overlong field must be what is reported.
             std::memset(request.szBinFile, 'b', sizeof request.szBinFile);
             return Cnv_TextToData(request);
         },
         CNV_ERR_PATH_TOO_LONG, "Out.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.call(), c.nCode);
        EXPECT_FALSE(Exists(c.pszNotWritten));
    }
}

TEST_F(ConverterTest, FailedWriteLeavesNoBinaryAndAnOldOneWhole) {
    Write("PgmFile.txt", PackOfModel(kDemoReg));
    // A folder for the outputs alone lets the failure below be limited to them, while the
    // definition, the pack text and the log stay outside it.
    std::filesystem::create_directory(Path("out"));
    Write("out/Old.bin", "old");
    plat::FaultyFileSystem fs;
    // Put in place after the files are prepared, so the setup uses the normal file system. fs is
    // declared first and so outlives the scope that uses it.
    plat::ScopedFileSystem use(&fs);
    fs.FailAll(plat::Op::Write, ERROR_DISK_FULL, "/out/");
    EXPECT_EQ(TextToData(DefFile(kDemoReg), Path("PgmFile.txt"), Path("out/PgmFile.bin")), CNV_ERR_OUTPUT);
    // The target exists already, so writing straight into it would show below as lost or changed
    // content.
    EXPECT_EQ(TextToData(DefFile(kDemoReg), Path("PgmFile.txt"), Path("out/Old.bin")), CNV_ERR_OUTPUT);
    // The list also shows a temporary file left behind, which a check for PgmFile.bin alone would
    // miss.
    EXPECT_EQ(m_root.List("out"), std::vector<std::string>{"Old.bin"});
    EXPECT_EQ(Read("out/Old.bin"), "old");
}

TEST_F(ConverterTest, FailedWriteLeavesNoPackTextAndAnOldOneWhole) {
    MakeBinary(kDemoReg);
    std::filesystem::create_directory(Path("out"));
    Write("out/Old.txt", "old");
    plat::FaultyFileSystem fs;
    plat::ScopedFileSystem use(&fs);
    // Fails the move into place instead of the writing, so the new text may already be complete
    // under another name when the error comes. It has to be removed again, and the old text must
    // not have been touched before.
    fs.FailAll(plat::Op::Rename, ERROR_ACCESS_DENIED, "/out/");
    EXPECT_EQ(DataToText(DefFile(kDemoReg), Path("PgmFile.bin"), Path("out/PgmFile.txt")), CNV_ERR_OUTPUT);
    EXPECT_EQ(DataToText(DefFile(kDemoReg), Path("PgmFile.bin"), Path("out/Old.txt")), CNV_ERR_OUTPUT);
    // One name in the list means that neither the new text nor a temporary file stayed in either
    // call.
    EXPECT_EQ(m_root.List("out"), std::vector<std::string>{"Old.txt"});
    EXPECT_EQ(Read("out/Old.txt"), "old");
}

TEST_F(ConverterTest, LogGoesToTheAutoPgmFolderOfTheDefinitionAndTheDeleteRemovesIt) {
    std::filesystem::create_directory(Path("work"));
    {
        // The inner block ends cf before the converter opens the same definition file.
        CKW53iniOesCF cf(DefFile(kDemoReg).c_str(), 1);
        ASSERT_EQ(cf.SetPath_FOLDER_AUTOPGM(Path("work").c_str()), 1);
    }
    Write("PgmFile.txt", PackOfModel(kDemoReg));
    ASSERT_EQ(TextToData(DefFile(kDemoReg), Path("PgmFile.txt"), Path("PgmFile.bin")), CNV_OK);
    // With a working folder set, the log must move there and not appear in the root as well.
    EXPECT_FALSE(Exists("ECR.LOG"));
    EXPECT_NE(Read("work/ECR.LOG").find("Cnv_TextToData: result 0"), std::string::npos);
    // Again no path is given, so the delete must follow the log to the folder used by the last
    // call.
    EXPECT_EQ(Cnv_DeleteLogFile(), 0);
    EXPECT_FALSE(Exists("work/ECR.LOG"));
    // A failure logs there too, and its log stays until the next delete.
    Write("PgmFile.txt", "junk\r\n");
    // The pack header is wrong in the first line, which the log below has to name.
    EXPECT_EQ(TextToData(DefFile(kDemoReg), Path("PgmFile.txt"), Path("PgmFile.bin")), CNV_ERR_PACK_HEADER);
    EXPECT_NE(Read("work/ECR.LOG").find("PgmFile.txt(1)"), std::string::npos);
}

// The archive's in-memory chain: binary data in and out of memory, and a
// log only for a problem, beside the binary file named, not in the
// definition's working folder.
TEST_F(ConverterTest, InMemoryCallsLogOnlyProblemsBesideTheBinaryAndTakeBinaryData) {
    std::filesystem::create_directory(Path("work"));
    {
        CKW53iniOesCF cf(DefFile(kDemoReg).c_str(), 1);
        // A working folder is set on purpose: with CNV_LOG_BESIDE_BINARY it must stay empty, and
        // the checks of its list would show a log that went there.
        ASSERT_EQ(cf.SetPath_FOLDER_AUTOPGM(Path("work").c_str()), 1);
    }
    const std::string pack = PackOfModel(kDemoReg);
    CNVTEXTTODATA toData{};
    // The three flags belong together here, and the way back takes them over unchanged.
    toData.nFlags = CNV_WORK_OUTPUT | CNV_LOG_BESIDE_BINARY | CNV_LOG_PROBLEMS_ONLY;
    std::strcpy(toData.szDefFile, DefFile(kDemoReg).c_str());
    std::strcpy(toData.szPackFile, Path("PgmFile.txt").c_str());
    std::strcpy(toData.szBinFile, Path("PgmFile.bin").c_str());
    // A copy, because the call gets a pointer it may write through and pack is needed for the
    // comparison later.
    std::string text = pack;
    std::string binary;
    ASSERT_EQ(Cnv_TextToDataInMemory(toData, &text, &binary), CNV_OK);
    char szLog[300] = {};
    EXPECT_EQ(Cnv_GetLogFilePath(szLog, sizeof szLog), 0);
    EXPECT_EQ(m_root.List("work"), std::vector<std::string>{});
    EXPECT_FALSE(Exists("ECR.LOG"));

    CNVDATATOTEXT toText{};
    toText.nFlags = toData.nFlags;
    toText.nMode = 5;
    std::strcpy(toText.szDefFile, DefFile(kDemoReg).c_str());
    std::strcpy(toText.szBinFile, Path("PgmFile.bin").c_str());
    // The text path lies in the work folder and the binary path in the root, so a log placed
    // beside the wrong file would be noticed.
    std::strcpy(toText.szPackFile, Path("work/PgmFile.txt").c_str());
    std::string back;
    ASSERT_EQ(Cnv_BinaryToTextInMemory(toText, &binary, &back), CNV_OK);
    EXPECT_EQ(back, pack);
    // The call empties the binary it is given, so the caller must make a new one before the next
    // conversion.
    EXPECT_TRUE(binary.empty());
    // The paths in the request serve for messages and the place of the log; neither call may write
    // a file there.
    EXPECT_FALSE(Exists("PgmFile.bin"));
    EXPECT_FALSE(Exists("PgmFile.txt"));

    std::string junk = "junk\r\n";
    EXPECT_EQ(Cnv_TextToDataInMemory(toData, &junk, &binary), CNV_ERR_PACK_HEADER);
    EXPECT_NE(Read("ECR.LOG").find("PgmFile.txt(1)"), std::string::npos);
    EXPECT_EQ(m_root.List("work"), std::vector<std::string>{});
    // Removed so that the next failure has to write a log of its own.
    std::filesystem::remove(Path("ECR.LOG"));
    // Four bytes are fewer than the magic alone, so the data counts as cut off rather than as
    // foreign.
    std::string cut = "HEAD";
    EXPECT_EQ(Cnv_BinaryToTextInMemory(toText, &cut, &back), CNV_ERR_BIN_TRUNCATED);
    EXPECT_TRUE(Exists("ECR.LOG"));
    // A call that succeeds leaves no log at its place, not even an old one.
    binary = MakeBinary(kDemoReg);
    std::filesystem::remove(Path("work/ECR.LOG"));  // the file call's own
    // The log of the failed call above is still in the root at this point, so the check that
    // follows shows that success removes it.
    ASSERT_EQ(Cnv_BinaryToTextInMemory(toText, &binary, &back), CNV_OK);
    EXPECT_FALSE(Exists("ECR.LOG"));
    EXPECT_EQ(m_root.List("work"), std::vector<std::string>{});
}

}  // namespace
}  // namespace cnvtest
