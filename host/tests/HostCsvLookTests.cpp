// kw53 csv dump and kw53 csv files: the parser's records as JSON, held
// against RFC 4180 (and against Python's csv module where the machine has
// it), and the lists the file list dialog shows.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "HostFixture.h"

namespace kw53test {
namespace {

using HostCsvLook = HostFixture;

// Python's csv module on the same file, rows as the dump prints them. The
// encoding follows the byte order mark as the parser's does; without one,
// UTF-8 when the file decodes as UTF-8, else the ANSI code page.
const char kPythonDump[] = R"(import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
enc = 'utf-8-sig' if raw.startswith(b'\xef\xbb\xbf') else 'utf-16' if raw[:2] in (b'\xff\xfe', b'\xfe\xff') else 'cp1252'
if enc == 'cp1252':
    try:
        raw.decode('utf-8')
        enc = 'utf-8'
    except UnicodeDecodeError:
        pass
with open(sys.argv[1], newline='', encoding=enc, errors='replace') as f:
    for row in csv.reader(f, strict=True):
        print(json.dumps(row, ensure_ascii=False, separators=(',', ':')))
)";

// Asks the shell instead of starting the interpreter: status 0 means python3 is on the PATH. With
// false, the tests below skip the comparison with Python and do not fail.
bool HavePython() {
    return std::system("command -v python3 >/dev/null 2>&1") == 0;
}

// Python's output for file and whether it read the file without an error.
std::string PythonDump(const std::string& script, const std::string& file, bool* pOk) {
    // PYTHONIOENCODING makes Python print UTF-8 whatever the locale is, since the expected records
    // are UTF-8 bytes. The paths stand in single quotes, so they may hold blanks but no single
    // quote.
    const std::string command = "PYTHONIOENCODING=utf-8 python3 '" + script + "' '" + file + "' 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // Without a pipe there is no exit status to judge by: the caller gets false and an empty text.
    if (!pipe) {
        *pOk = false;
        return out;
    }
    // The pipe is read to its end before pclose, so the script can finish its output and its
    // status tells how the reading went. An exception, such as csv.Error in strict mode, ends
    // Python with a nonzero status and makes *pOk false; rows printed before it are still
    // returned.
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *pOk = ::pclose(pipe) == 0;
    return out;
}

struct DumpCase {
    const char* name;
    std::string bytes;
    std::string records;  // what kw53 csv dump prints
    bool bPythonAgrees;   // Python's csv module gives the same
    const char* encoding = "the ANSI code page 1252 (no byte order mark)";
};

const char kUtf8Bom[] = "UTF-8 (by its byte order mark)";
const char kUtf8NoBom[] = "UTF-8 (no byte order mark)";
const char kUtf16Le[] = "UTF-16 LE (by its byte order mark)";

TEST_F(HostCsvLook, DumpFollowsRfc4180) {
    const std::vector<DumpCase> cases{
        {"quoted commas", "a,\"b,c\",d\r\n", "[\"a\",\"b,c\",\"d\"]\n", true},
        {"doubled quotes", "\"he said \"\"hi\"\"\",x\r\n", "[\"he said \\\"hi\\\"\",\"x\"]\n", true},
        {"CR LF inside quotes", "\"one\r\ntwo\",z\r\nnext,1\r\n", "[\"one\\r\\ntwo\",\"z\"]\n[\"next\",\"1\"]\n", true},
        {"LF inside quotes", "\"one\ntwo\",z\n", "[\"one\\ntwo\",\"z\"]\n", true},
        {"empty fields", ",,\r\n\"\",x,\"\"\r\n", "[\"\",\"\",\"\"]\n[\"\",\"x\",\"\"]\n", true},
        {"CR LF, LF and no final line end", "a,b\nc,d\r\ne,f", "[\"a\",\"b\"]\n[\"c\",\"d\"]\n[\"e\",\"f\"]\n", true},
        {"a quote inside an unquoted field is text", "a\"b,c\r\n", "[\"a\\\"b\",\"c\"]\n", true},
        {"escapes of JSON", "\"t\tb\\s\x01\",x\r\n", "[\"t\\tb\\\\s\\u0001\",\"x\"]\n", true},
        {"spaces are kept", "000001,\"WHITE BREAD     \", 32 \r\n", "[\"000001\",\"WHITE BREAD     \",\" 32 \"]\n", true},
        {"UTF-8 byte order mark", "\xEF\xBB\xBFname,caf\xC3\xA9\r\n", "[\"name\",\"caf\xC3\xA9\"]\n", true, kUtf8Bom},
        {"UTF-16 LE byte order mark", std::string("\xFF\xFE" "a\0,\0\xE9\0\r\0\n\0", 12), "[\"a\",\"\xC3\xA9\"]\n", true, kUtf16Le},
        {"a character outside the BMP", "\xEF\xBB\xBF\xF0\x9F\x98\x80,x\r\n", "[\"\xF0\x9F\x98\x80\",\"x\"]\n", true, kUtf8Bom},
        {"an unpaired surrogate", std::string("\xFF\xFE\x00\xD8,\0x\0", 8), "[\"\xEF\xBF\xBD\",\"x\"]\n", true, kUtf16Le},
        {"ANSI code page without a mark", "caf\xE9\r\n", "[\"caf\xC3\xA9\"]\n", true},
        {"an empty file has no records", "", "", true},
        // What a spreadsheet on Linux saves: UTF-8 without a byte order mark.
        {"UTF-8 without a byte order mark", "CAF\xC3\x89,\xD8\xA8\r\n", "[\"CAF\xC3\x89\",\"\xD8\xA8\"]\n", true,
         kUtf8NoBom},
        {"not UTF-8 after a UTF-8 character", "CAF\xC3\x89,\xC9\r\n", "[\"CAF\xC3\x83\xE2\x80\xB0\",\"\xC3\x89\"]\n", true},
        // A CR alone ends a line, as the Mac's "CSV (Macintosh)" writes it.
        {"CR line ends", "a,b\rc,\"d\"\r", "[\"a\",\"b\"]\n[\"c\",\"d\"]\n", true},
        {"CR inside quotes is data", "\"one\rtwo\",z\rnext\r", "[\"one\\rtwo\",\"z\"]\n[\"next\"]\n", true},
        {"CR, LF and CR LF mixed", "a\rb\nc\r\nd", "[\"a\"]\n[\"b\"]\n[\"c\"]\n[\"d\"]\n", true},
        {"CR in an unquoted field ends it", "ab\rcd,e\r\n", "[\"ab\"]\n[\"cd\",\"e\"]\n", true},
        // RFC 4180 leaves an empty line open: the parser takes it for a
        // record of one empty field, Python's csv module for no field.
        {"an empty line", "a\r\n\r\nb\r\n", "[\"a\"]\n[\"\"]\n[\"b\"]\n", false},
    };
    const bool python = HavePython();
    const std::string script = Root() + "/dump.py";
    Write(script, kPythonDump);
    const std::string file = Root() + "/case.csv";
    for (const DumpCase& c : cases) {
        Write(file, c.bytes);
        ASSERT_EQ(Run({"csv", "dump", file}), 0) << c.name << ": " << Err();
        EXPECT_EQ(Out(), c.records) << c.name;
        EXPECT_EQ(Err(), file + " was read as " + c.encoding + ".\n") << c.name;
        if (!python || !c.bPythonAgrees) continue;
        bool ok = false;
        EXPECT_EQ(PythonDump(script, file, &ok), Out()) << c.name << " against Python's csv module";
        EXPECT_TRUE(ok) << c.name;
    }
    if (!python) GTEST_LOG_(INFO) << "no python3: compared with the fixed expectations only";
}

// Python's csv module on many files: a block per file, "=== ok" and its
// rows or "=== error". An empty line is a record of one empty field, as
// the parser reads it (Python gives no field).
const char kPythonDumpMany[] = R"(import csv, json, sys
for name in sys.argv[1:]:
    raw = open(name, 'rb').read()
    enc = 'utf-8-sig' if raw.startswith(b'\xef\xbb\xbf') else 'cp1252'
    if enc == 'cp1252':
        try:
            raw.decode('utf-8')
            enc = 'utf-8'
        except UnicodeDecodeError:
            pass
    try:
        with open(name, newline='', encoding=enc) as f:
            rows = [row if row else [''] for row in csv.reader(f, strict=True)]
        print('=== ok')
        for row in rows:
            print(json.dumps(row, ensure_ascii=False, separators=(',', ':')))
    except csv.Error:
        print('=== error')
)";

std::string Escaped(const std::string& bytes) {
    std::string out;
    for (const char ch : bytes) {
        if (ch == '\r') out += "\\r";
        else if (ch == '\n') out += "\\n";
        else if (static_cast<unsigned char>(ch) >= 0x80) out += "\\x" + std::to_string(static_cast<unsigned char>(ch));
        else out += ch;
    }
    return out;
}

// Random files of quotes, commas, the three line ends (CR alone among them)
// and characters beyond ASCII in UTF-8 and in the code page: the parser and
// Python's strict reader agree on every one, records and refusals alike.
TEST_F(HostCsvLook, DumpAgreesWithPythonOnRandomFiles) {
    if (!HavePython()) GTEST_SKIP() << "no python3";
    const std::vector<std::string> pieces{"a", "b", " ", ",", ",", "\"", "\"", "\r", "\n", "\r\n", "\xC3\xA9", "\xE9"};
    std::mt19937 random(53);
    std::vector<std::string> files, contents;
    for (int i = 0; i < 200; ++i) {
        std::string bytes;
        const int nPieces = static_cast<int>(random() % 16);
        for (int k = 0; k < nPieces; ++k) bytes += pieces[random() % pieces.size()];
        files.push_back(Root() + "/random" + std::to_string(i) + ".csv");
        contents.push_back(bytes);
        Write(files.back(), bytes);
    }
    const std::string script = Root() + "/dumpmany.py";
    Write(script, kPythonDumpMany);
    std::string command = "PYTHONIOENCODING=utf-8 python3 '" + script + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string python;
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) python.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0);
    std::vector<std::string> blocks;
    for (std::size_t at = python.find("=== "); at != std::string::npos;) {
        const std::size_t next = python.find("=== ", at + 4);
        blocks.push_back(python.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(blocks.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int status = Run({"csv", "dump", files[i]});
        const std::string ours = status == 0 ? "=== ok\n" + Out() : "=== error\n";
        EXPECT_EQ(ours, blocks[i]) << "file \"" << Escaped(contents[i]) << "\": " << Err();
    }
}

// A malformed record names its line and column; the records before it are
// printed, and Python's strict reader refuses the file too.
TEST_F(HostCsvLook, DumpOfAMalformedFileFailsWithLineAndColumn) {
    struct Case {
        std::string bytes;
        const char* printed;
        const char* reason;
    };
    const bool python = HavePython();
    const std::string script = Root() + "/dump.py";
    Write(script, kPythonDump);
    const std::string file = Root() + "/bad.csv";
    for (const Case& c : std::vector<Case>{
             {"a,\"b\r\n", "", "bad.csv: line 1, column 3: quote never closed"},
             {"\"a\"b,c\r\n", "", "bad.csv: line 1, column 4: text after a closing quote"},
             {"x\r\n\"y\r\nz\"\r\n1,\"2\"3\r\n", "[\"x\"]\n[\"y\\r\\nz\"]\n",
              "bad.csv: line 4, column 6: text after a closing quote"},
             {"ok\r\n\"open,\r\nstill open\r\n", "[\"ok\"]\n", "bad.csv: line 2, column 1: quote never closed"},
         }) {
        Write(file, c.bytes);
        EXPECT_EQ(Run({"csv", "dump", file}), 1) << c.reason;
        EXPECT_EQ(Out(), c.printed) << c.reason;
        EXPECT_TRUE(Has(Err(), "kw53: csv dump: " + Root() + "/" + c.reason)) << Err();
        if (!python) continue;
        bool ok = true;
        // The returned text is dropped, because Python may print good rows before it meets the bad
        // one; the status decides.
        PythonDump(script, file, &ok);
        EXPECT_FALSE(ok) << c.reason << ": Python's csv module reads it";
    }
    Write(file, std::string("a,b\r\nc\0d\r\n", 10));
    EXPECT_EQ(Run({"csv", "dump", file}), 1);
    EXPECT_TRUE(Has(Err(), "line 2, column 2: zero character in the text")) << Err();
}

TEST_F(HostCsvLook, DumpOfWhatIsNoFileSaysWhy) {
    // The folder has the extension of a CSV file, so the name cannot give away what it is.
    fs::create_directory(Root() + "/folder.csv");
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{
             {Root() + "/missing.csv", "missing.csv: no such file"},
             {Root() + "/folder.csv", "folder.csv: is a folder"},
         }) {
        EXPECT_EQ(Run({"csv", "dump", c.path}), 1) << c.reason;
        EXPECT_TRUE(Has(Err(), c.reason)) << Err();
        EXPECT_EQ(Out(), "");
    }
}

// An exported program file reads back as its lines: the preamble lines and
// the records, every value at its width.
TEST_F(HostCsvLook, DumpOfAProgramFileGivesItsLinesAsRecords) {
    ASSERT_EQ(Run({"csv", "dump", Mainte() + "FILE004P.TXT"}), 0) << Err();
    const std::string out = Out();
    // rfind with start 0 can match at position 0 only, so this tests the beginning of the dump and
    // does not search the rest.
    EXPECT_EQ(out.rfind("[\"C\",\"n:P0004:\"]\n[\"H\",\"DEMO-REG\",\"V1.00\"]\n[\"F\",\"FILE004\",\"PLU\"]\n"
                        "[\"000001\",\"WHITE BREAD     \",\"00000032\",\"01\",\"0001\",\"01\"]\n",
                        0),
              0u)
        << out.substr(0, 300);
    // A line break inside a field would be printed as an escape, so the LFs count the records: the
    // three preamble lines and 200 more.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 203);
}

TEST_F(HostCsvLook, FilesListsWhatTheFileListDialogOffers) {
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    // File 92 is offered for export but not for import, which makes 5 files into 4. The whole text
    // is compared, so the order and the width of the number column count too.
    for (const Case& c : std::vector<Case>{
             {{"csv", "files"},
              "store 1 register (DEMO-REG): 5 files offered for CSV export\n"
              "    4  PLU\n    6  Tax rates\n   12  Department\n   50  Customer file\n"
              "   92  Data integration format\n"},
             {{"csv", "files", "--import"},
              "store 1 register (DEMO-REG): 4 files offered for CSV import\n"
              "    4  PLU\n    6  Tax rates\n   12  Department\n   50  Customer file\n"},
             {{"csv", "files", "--oes"},
              "store 1 order entry (DEMO-OES): 3 files offered for CSV export\n"
              "    4  PLU\n   12  Department\n   92  Data integration format\n"},
         }) {
        ASSERT_EQ(Run(c.args), 0) << Err();
        EXPECT_EQ(Out(), c.out);
    }
}

TEST_F(HostCsvLook, FilesOfAModelWhoseDefinitionIsMissingFails) {
    fs::remove(Root() + "/MODELS/REG/DEMO-REG/DEMO-REG.ini");
    EXPECT_EQ(Run({"csv", "files"}), 1);
    EXPECT_TRUE(Has(Err(), "kw53: csv files: store 1 register: the definition of model DEMO-REG cannot be read: "))
        << Err();
    EXPECT_EQ(Out(), "");
    // The choice of store 2 outlasts its command: the next Run names no store and is answered for
    // store 2.
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    EXPECT_EQ(Run({"csv", "files", "--oes"}), 1);
    EXPECT_TRUE(Has(Err(), "store 2 has no order-entry side")) << Err();
}

TEST_F(HostCsvLook, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"csv"}, "csv needs export, import, files or dump"},
             {{"csv", "--oes"}, "csv needs export, import, files or dump"},
             {{"csv", "bogus"}, "csv needs export, import, files or dump, not bogus"},
             {{"csv", "dump"}, "csv dump needs one FILE"},
             {{"csv", "dump", "a", "b"}, "csv dump needs one FILE"},
             {{"csv", "dump", "--oes", "a"}, "unknown option: --oes"},
             {{"csv", "files", "4"}, "unexpected argument: 4"},
             {{"csv", "files", "--import", "--import"}, "--import is given twice"},
         }) {
        // Status 2 stands for a command line that is wrong in itself; the failures in the tests
        // above, where the command was understood, give 1.
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
        EXPECT_EQ(Out(), "");
    }
}

}  // namespace
}  // namespace kw53test
