// kw53_cmdbench: the kw53 commands as a user runs them, each a fresh
// process of the real binary, interleaved round by round with the anchors
// they are measured against, on data roots whose store 1 file 4 has
// 10 000, 100 000 and 999 999 records.
//
//   kw53_cmdbench [--rounds SMALL,MEDIUM,LARGE] [--sizes N,N,...] [--keep] [--work DIR]
//
// Anchors, each a fresh process too:
//   anchor B   the durable physical work of a save and an open: read the
//              store's program files, write one file of their size and flush
//              it, read it back, write the files again and flush each
//              (this program again, --anchor-b);
//   cp + flush cp of the CSV file of file 4, then the copy flushed to disk;
//   Python     python3's csv module reading that CSV file and writing every
//              row back in the row form of a program file.
//
// Per command: wall time (spawn to reap), CPU time and peak resident set
// from wait4's rusage, bytes read and written from /proc/<pid>/io (read
// while the process is a zombie, before it is reaped). The driver itself
// stays small: a child's ru_maxrss starts at the peak of the process it was
// spawned from, so every large buffer lives in a child; the floor that
// leaves is measured with /bin/true and printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PythonAnchor.h"

#ifndef KW53_BINARY
#error "KW53_BINARY names the kw53 binary to run"
#endif

// POSIX leaves it to the program to declare this. Spawn passes it on, so a child sees the TMPDIR
// that main sets with setenv.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The size of one read or write in AnchorB. It has to stay a multiple of 4096, because
// ALIGNED_BLOCK hands it to aligned_alloc with that alignment: 131072 is 32 pages.
constexpr std::size_t kBlock = 128 * 1024;

// ---------------------------------------------------------------- children

struct ALIGNED_BLOCK {
    ALIGNED_BLOCK() : p(static_cast<char*>(std::aligned_alloc(4096, kBlock))) {}
    ALIGNED_BLOCK(const ALIGNED_BLOCK&) = delete;
    ALIGNED_BLOCK& operator=(const ALIGNED_BLOCK&) = delete;
    ~ALIGNED_BLOCK() { std::free(p); }
    char* p;
};

// write may take fewer bytes than it is given, so the loop moves on by what was taken and asks
// again for the rest. An error or a zero count ends it with false; n = 0 succeeds without a call.
bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t done = write(fd, p, n);
        if (done <= 0) return false;
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

// The regular files of a folder, sorted, with their sizes.
std::vector<std::pair<std::string, std::uint64_t>> ListFiles(const std::string& dir) {
    // A folder that cannot be opened gives an empty list, the same as an empty folder; callers
    // that need files must test for that. stat follows links, and "." and ".." drop out because
    // they are not regular files.
    std::vector<std::pair<std::string, std::uint64_t>> files;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return files;
    while (const dirent* e = readdir(d)) {
        struct stat st {};
        const std::string path = dir + "/" + e->d_name;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.emplace_back(e->d_name, st.st_size);
    }
    closedir(d);
    // readdir gives names in no fixed order; sorting the pairs by name makes every run read and
    // write the files in the same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// Anchor B: the store's files read and written into one file, flushed; that
// file read back and the files written again, each flushed.
int AnchorB(const std::string& src, const std::string& work) {
    // Runs in a child process started with --anchor-b. Each failure returns 2, which becomes the
    // exit status and so a RUN whose bOk is false.
    ALIGNED_BLOCK block;
    const auto files = ListFiles(src);
    const std::string one = work + "/anchor.bin";
    int out = open(one.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An empty source folder counts as a failure too: an anchor that copied nothing would give a
    // meaningless time to divide by.
    if (out < 0 || files.empty()) return 2;
    for (const auto& f : files) {
        const int in = open((src + "/" + f.first).c_str(), O_RDONLY);
        if (in < 0) return 2;
        ssize_t n = 0;
        while ((n = read(in, block.p, kBlock)) > 0) {
            if (!WriteAll(out, block.p, static_cast<std::size_t>(n))) return 2;
        }
        close(in);
        // read ends the loop with 0 at the end of the file and with a negative value on an error;
        // only the second is a failure.
        if (n < 0) return 2;
    }
    // fsync is part of what is measured: without it the time would cover little more than copying
    // into the page cache.
    if (fsync(out) != 0 || close(out) != 0) return 2;
    const int in = open(one.c_str(), O_RDONLY);
    if (in < 0) return 2;
    for (const auto& f : files) {
        const int fd = open((work + "/" + f.first).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return 2;
        // anchor.bin holds the files end to end with nothing between them, so the listed sizes
        // alone tell where each one stops. A file of 300000 bytes is read as 131072, 131072 and
        // 37856, and the next file starts right after it. If anchor.bin runs out early, read gives
        // 0 and the anchor fails.
        std::uint64_t left = f.second;
        while (left > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock));
            const ssize_t n = read(in, block.p, want);
            if (n <= 0 || !WriteAll(fd, block.p, static_cast<std::size_t>(n))) return 2;
            left -= static_cast<std::uint64_t>(n);
        }
        if (fsync(fd) != 0 || close(fd) != 0) return 2;
    }
    close(in);
    return 0;
}

// Gives a program file nRecords record lines: its own in turn under new
// six-digit record numbers after its three opening lines, as kw53 init's
// --plu-records makes store 1's (used for store 2, which init leaves alone).
int GrowProgramFile(const std::string& path, int nRecords) {
    // Runs in a child process started with --grow, so the whole text held here does not raise the
    // driver's own peak, which later children would inherit.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line + "\n");
    // Three opening lines and at least one record to repeat are needed; with fewer, nModel would
    // be 0 and the remainder below would divide by zero.
    if (lines.size() < 4) return 2;
    std::string text;
    for (int i = 0; i < 3; ++i) text += lines[static_cast<std::size_t>(i)];
    const std::size_t nModel = lines.size() - 3;
    // With 5 model records, i = 7 takes lines[3 + 7 % 5], the third record, and numbers it 000008.
    // The number overwrites the first six characters, so the record keeps its length as long as
    // nRecords is at most 999999; 1000000 would print seven digits and lengthen the line.
    for (int i = 0; i < nRecords; ++i) {
        std::string record = lines[3 + static_cast<std::size_t>(i) % nModel];
        char number[16];
        std::snprintf(number, sizeof number, "%06d", i + 1);
        record.replace(0, 6, number);
        text += record;
    }
    // The new text goes to a file beside the old one and is flushed before rename puts it in
    // place, so a failure on the way leaves the program file as it was.
    const std::string tmp = path + ".grow";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !WriteAll(fd, text.data(), text.size()) || fsync(fd) != 0 || close(fd) != 0) return 2;
    return rename(tmp.c_str(), path.c_str()) == 0 ? 0 : 2;
}

// ---------------------------------------------------------------- driver

struct IO_COUNT {
    // Counters from /proc/<pid>/io. rchar and wchar count the bytes passed through read and write
    // calls, whether or not a disk was touched; write_bytes counts those bound for storage, and
    // cancelled those whose pages were dropped before they got there.
    double rchar = 0, wchar = 0, syscr = 0, syscw = 0, read_bytes = 0, write_bytes = 0, cancelled = 0;
};

// The result of one child process. bOk starts false, so a Spawn that returns early already reports
// a failure. Times are in seconds, and a MB is 1e6 bytes here as in SizeMB, so peaks and file
// sizes can be divided by each other.
struct RUN {
    bool bOk = false;
    double dWall = 0;
    double dCpu = 0;
    double dUser = 0;
    double dSys = 0;
    double dPeakMB = 0;
    IO_COUNT io;
};

// Must be called after the process has ended and before it is reaped: earlier the counts are not
// final, later the file is gone. When it cannot be read, all the counts stay 0. The keys are
// compared with their colon because >> splits at white space only.
IO_COUNT ReadIo(pid_t pid) {
    IO_COUNT io;
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    double value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") io.rchar = value;
        if (key == "wchar:") io.wchar = value;
        if (key == "syscr:") io.syscr = value;
        if (key == "syscw:") io.syscw = value;
        if (key == "read_bytes:") io.read_bytes = value;
        if (key == "write_bytes:") io.write_bytes = value;
        if (key == "cancelled_write_bytes:") io.cancelled = value;
    }
    return io;
}

double Seconds(const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6; }

// Set by main before the first Spawn. Each Spawn truncates the file, so it holds the output of the
// last command only.
std::string g_strLog;

// Runs a program to its end, standard output and error into the log.
RUN Spawn(const std::vector<std::string>& command) {
    RUN run;
    // posix_spawnp wants pointers to non-const characters, so the arguments are copied. argv
    // points into these strings, so the vector must not change until the child has been started.
    std::vector<std::string> all(command);
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they were added: descriptor 1 is opened first, then 2 becomes a
    // duplicate of it. Sharing one open file, the two streams share its offset and do not
    // overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 1, g_strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    // The p form searches PATH, which lets callers pass plain names such as cp and rm. The error
    // comes back as the return value, not in errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    siginfo_t info {};
    // WNOWAIT waits for the end but leaves the process a zombie, which keeps its /proc entry for
    // ReadIo. The clock is read straight after, so neither ReadIo nor the reaping counts in the
    // wall time.
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    run.dWall = std::chrono::duration<double>(Clock::now() - t0).count();
    run.io = ReadIo(pid);
    int status = 0;
    rusage usage {};
    // This reaps the child and brings its resource usage; from here on the pid may be given to
    // another process.
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    // A child ended by a signal has no exit status and counts as failed.
    run.bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.dUser = Seconds(usage.ru_utime);
    run.dSys = Seconds(usage.ru_stime);
    run.dCpu = run.dUser + run.dSys;
    // Linux gives ru_maxrss in KiB: 10240 becomes 10.49 MB.
    run.dPeakMB = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
    if (!run.bOk) {
        std::ifstream log(g_strLog);
        std::stringstream text;
        text << log.rdbuf();
        std::fprintf(stderr, "failed:");
        for (const std::string& arg : command) std::fprintf(stderr, " %s", arg.c_str());
        std::fprintf(stderr, "\n%s\n", text.str().c_str());
    }
    return run;
}

// fsync works on the file and not on the writes of one descriptor, so a read-only descriptor
// opened afterwards still flushes what cp wrote.
bool Flush(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// The result is ignored on purpose: in the first round there is nothing to remove yet.
void Remove(const std::string& path) { unlink(path.c_str()); }

void RemoveFilesIn(const std::string& dir) {
    for (const auto& f : ListFiles(dir)) Remove(dir + "/" + f.first);
}

bool RemoveTree(const std::string& path) { return Spawn({"rm", "-rf", path}).bOk; }

// Both are set by main before the first round: this program's own path, for the --anchor-b and
// --grow children, and the Python interpreter to run.
std::string g_strSelf;
std::string g_strPython;

// One size: its data root, files and the runs of every measurement.
struct SIZE_RUN {
    int nRecords = 0;
    std::string strRoot, strWork;
    double dFile4MB = 0, dStore1MB = 0, dStore2MB = 0;
    // Keyed by measurement name, with one RUN added per round. Entry i of one name therefore
    // belongs to the same round as entry i of another, which WallSum relies on.
    std::map<std::string, std::vector<RUN>> runs;
};

std::string Mainte(const SIZE_RUN& s, int nStore) {
    char store[16];
    std::snprintf(store, sizeof store, "STORE%04d", nStore);
    return s.strRoot + "/ECRDATA/" + store + "/REG/MAINTE";
}

double SizeMB(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1e6 : 0;
}

double FolderMB(const std::string& dir) {
    double total = 0;
    for (const auto& f : ListFiles(dir)) total += static_cast<double>(f.second) / 1e6;
    return total;
}

// The data root goes before the command's own words, so each call works on the root of this size:
// {"store", "list"} becomes KW53_BINARY --data <root> store list.
std::vector<std::string> Kw53(const SIZE_RUN& s, std::vector<std::string> args) {
    std::vector<std::string> command = {KW53_BINARY, "--data", s.strRoot};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// Builds everything a round needs, untimed. Store 1 gets its records from init; store 3 gets
// default files and then a copy of store 1's file 4, as the source for merge; store 2's file 4 is
// grown to the same count; last comes the CSV file that cp, Python and import read. The && chain
// stops at the first failure, since later steps use what earlier ones made.
bool Prepare(SIZE_RUN& s) {
    const std::string n = std::to_string(s.nRecords);
    mkdir(s.strWork.c_str(), 0755);
    mkdir((s.strWork + "/anchor1").c_str(), 0755);
    mkdir((s.strWork + "/anchor2").c_str(), 0755);
    const bool ok = Spawn(Kw53(s, {"init", "--sample", "--plu-records", n})).bOk &&
                    Spawn(Kw53(s, {"store", "add", "3", "--name", "source", "--model", "DEMO-REG"})).bOk &&
                    Spawn(Kw53(s, {"defaults", "all", "--store", "3"})).bOk &&
                    Spawn({"cp", Mainte(s, 1) + "/FILE004P.TXT", Mainte(s, 3) + "/FILE004P.TXT"}).bOk &&
                    Spawn({g_strSelf, "--grow", Mainte(s, 2) + "/FILE004P.TXT", n}).bOk &&
                    Spawn(Kw53(s, {"csv", "export", "4", "--file", s.strWork + "/plu.csv"})).bOk;
    s.dFile4MB = SizeMB(Mainte(s, 1) + "/FILE004P.TXT");
    s.dStore1MB = FolderMB(Mainte(s, 1));
    s.dStore2MB = FolderMB(Mainte(s, 2));
    return ok;
}

// A failed run is stored as well; the caller learns of it from the return value.
bool Record(SIZE_RUN& s, const std::string& name, const RUN& run) {
    s.runs[name].push_back(run);
    return run.bOk;
}

// cp, then its copy flushed: one measurement of both.
RUN CpFlush(const std::string& from, const std::string& to) {
    // Only dWall is replaced by the time of both steps. The CPU time, peak and I/O counts remain
    // those of the cp process, because the flush runs in the driver.
    const Clock::time_point t0 = Clock::now();
    RUN run = Spawn({"cp", from, to});
    run.bOk = run.bOk && Flush(to);
    run.dWall = std::chrono::duration<double>(Clock::now() - t0).count();
    return run;
}

// nStore only picks the anchor's source folder and the names of files and measurements. The two
// kw53 commands are not told a store, so the caller must have selected it with "store use"
// beforehand.
bool SaveOpen(SIZE_RUN& s, int nStore) {
    const std::string tag = std::to_string(nStore);
    const std::string crp = s.strWork + "/store" + tag + ".crp";
    const std::string anchor = s.strWork + "/anchor" + tag;
    bool ok = true;
    // Old output is removed outside the timed part, so that every round creates its files anew and
    // none pays for truncating the previous round's.
    RemoveFilesIn(anchor);
    Remove(s.strWork + "/anchor.bin");
    // Record stands left of && ok here and below, so the measurement runs and is stored even after
    // an earlier one failed; the other way round it would be skipped.
    ok = Record(s, "anchorB" + tag, Spawn({g_strSelf, "--anchor-b", Mainte(s, nStore), anchor})) && ok;
    Remove(crp);
    ok = Record(s, "save" + tag, Spawn(Kw53(s, {"crp", "save", crp}))) && ok;
    ok = Record(s, "open" + tag, Spawn(Kw53(s, {"--yes", "crp", "open", crp}))) && ok;
    return ok;
}

// One pass over every measurement. Commands and anchors alternate within the round, so a slow
// spell of the machine tends to touch both sides of a ratio instead of one.
bool Round(SIZE_RUN& s) {
    const std::string csv = s.strWork + "/plu.csv";
    const std::string out = s.strWork + "/out.csv";
    bool ok = Record(s, "baseline", Spawn(Kw53(s, {"store", "list"})));
    ok = SaveOpen(s, 1) && ok;
    Remove(out);
    ok = Record(s, "cp", Spawn({"cp", csv, out})) && ok;
    Remove(out);
    ok = Record(s, "cpflush", CpFlush(csv, out)) && ok;
    Remove(out);
    ok = Record(s, "export", Spawn(Kw53(s, {"csv", "export", "4", "--file", out}))) && ok;
    ok = Record(s, "python", Spawn({g_strPython, "-c", kPythonRowForm, csv, out})) && ok;
    ok = Record(s, "import", Spawn(Kw53(s, {"csv", "import", "4", "--file", csv}))) && ok;
    ok = Record(s, "merge", Spawn(Kw53(s, {"merge", "4", "--from-store", "3"}))) && ok;
    // SaveOpen runs only if the switch worked; otherwise store 1 would be measured under store 2's
    // names.
    ok = Spawn(Kw53(s, {"store", "use", "2"})).bOk && SaveOpen(s, 2) && ok;
    // Switches back whatever happened above, because the next round's first save and open are
    // meant for store 1.
    ok = Spawn(Kw53(s, {"store", "use", "1"})).bOk && ok;
    return ok;
}

// Takes a copy, since it sorts. {3, 1, 2} gives 2; {4, 1, 3, 2} gives the mean of the middle two,
// 2.5; no values give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// field picks the number to take from each RUN, so one function serves times, peaks and I/O
// counts. A name without runs gives 0.
template <typename F>
double MedianOf(const SIZE_RUN& s, const std::string& name, F field) {
    std::vector<double> values;
    const auto it = s.runs.find(name);
    if (it == s.runs.end()) return 0;
    for (const RUN& run : it->second) values.push_back(field(run));
    return Median(values);
}

double Wall(const SIZE_RUN& s, const std::string& name) {
    return MedianOf(s, name, [](const RUN& r) { return r.dWall; });
}

// The sum's median, round by round (save and open of the same round).
double WallSum(const SIZE_RUN& s, const std::string& a, const std::string& b) {
    // Adding within each round before taking the median is not the same as adding two medians:
    // saves of 1, 2, 9 and opens of 9, 1, 2 sum to 10, 3, 11 with median 10, while the medians add
    // up to 4. Both names must have runs, as at throws for an unknown one.
    std::vector<double> v;
    const auto& ra = s.runs.at(a);
    const auto& rb = s.runs.at(b);
    for (std::size_t i = 0; i < ra.size() && i < rb.size(); ++i) v.push_back(ra[i].dWall + rb[i].dWall);
    return Median(v);
}

double Peak(const SIZE_RUN& s, const std::string& name) {
    return MedianOf(s, name, [](const RUN& r) { return r.dPeakMB; });
}

// Short times keep a decimal: 0.0123 gives "12.3 ms", 0.25 gives "250 ms".
std::string Ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, seconds < 0.1 ? "%.1f ms" : "%.0f ms", seconds * 1e3);
    return text;
}

// An anchor that is 0 prints as 0.00 instead of dividing by zero.
std::string Ratio(double a, double b) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", b > 0 ? a / b : 0.0);
    return text;
}

const char* Verdict(bool met) { return met ? "met" : "**missed**"; }

// Prints a Markdown table. Verdicts compare the unrounded times, so a row can show a ratio at its
// limit and still be missed: 901 ms against an anchor of 300 ms prints 3.00, but 901 is above 900.
void PrintTimes(const std::vector<SIZE_RUN>& sizes) {
    std::printf("\n| what | N | command | anchor | ratio | goal | |\n|---|---:|---:|---:|---:|---|---|\n");
    for (const SIZE_RUN& s : sizes) {
        std::printf("| a kw53 start (`store list`) | %d | %s | | | | |\n", s.nRecords, Ms(Wall(s, "baseline")).c_str());
        // The median of the sums, so it need not equal the save and open medians shown in the
        // row's label.
        const double so1 = WallSum(s, "save1", "open1");
        const double so2 = WallSum(s, "save2", "open2");
        const double b1 = Wall(s, "anchorB1");
        std::printf("| `crp save` + `crp open`, store 1 (save %s, open %s) | %d | %s | anchor B %s | %s | ≤ 3 | %s |\n",
                    Ms(Wall(s, "save1")).c_str(), Ms(Wall(s, "open1")).c_str(), s.nRecords, Ms(so1).c_str(),
                    Ms(b1).c_str(), Ratio(so1, b1).c_str(), Verdict(so1 <= 3 * b1));
        const double cf = Wall(s, "cpflush");
        const double ex = Wall(s, "export");
        std::printf("| `csv export 4` (cp alone %s: %s × cp) | %d | %s | cp + flush %s | %s | ≤ 1.5 | %s |\n",
                    Ms(Wall(s, "cp")).c_str(), Ratio(ex, Wall(s, "cp")).c_str(), s.nRecords, Ms(ex).c_str(),
                    Ms(cf).c_str(), Ratio(ex, cf).c_str(), Verdict(ex <= 1.5 * cf));
        const double py = Wall(s, "python");
        for (const char* name : {"import", "merge"}) {
            const double t = Wall(s, name);
            std::printf("| `%s` | %d | %s | Python csv %s | %s | < 1 | %s |\n",
                        std::strcmp(name, "import") == 0 ? "csv import 4" : "merge 4 --from-store 3", s.nRecords,
                        Ms(t).c_str(), Ms(py).c_str(), Ratio(t, py).c_str(), Verdict(t < py));
        }
        // Store 2 is judged against store 1's save and open, not against its own anchor, which
        // appears in the label only.
        std::printf("| store 2 `crp save` + `crp open` (anchor B of store 2 %s) | %d | %s | store 1 %s | %s | ≤ 1.5 | %s |\n",
                    Ms(Wall(s, "anchorB2")).c_str(), s.nRecords, Ms(so2).c_str(), Ms(so1).c_str(),
                    Ratio(so2, so1).c_str(), Verdict(so2 <= 1.5 * so1));
    }
}

// Commands are the outer loop, so the rows of one command at growing N stand together.
void PrintMemory(const std::vector<SIZE_RUN>& sizes) {
    std::printf("\n| command | N | file 4 | peak | × file 4 | above a kw53 start | × file 4 | goal < 3 × |\n"
                "|---|---:|---:|---:|---:|---:|---:|---|\n");
    const std::vector<std::pair<const char*, const char*>> commands = {
        {"baseline", "`store list` (a kw53 start)"}, {"save1", "`crp save`, store 1"}, {"open1", "`crp open`, store 1"},
        {"export", "`csv export`"},        {"import", "`csv import`"},            {"merge", "`merge`"},
        {"save2", "`crp save`, store 2"},  {"open2", "`crp open`, store 2"},     {"python", "Python csv (anchor)"}};
    for (const auto& c : commands) {
        for (const SIZE_RUN& s : sizes) {
            const double peak = Peak(s, c.first);
            const bool bCommand = std::strcmp(c.first, "baseline") != 0 && std::strcmp(c.first, "python") != 0;
            // What the command needs beyond a bare kw53 start. The verdict uses the whole peak
            // instead: with a file 4 of 2 MB, a start of 8 MB and a peak of 10 MB, the extra is 2
            // MB or 1.00 ×, yet the goal is missed because 10 is not below 6.
            const double above = peak - Peak(s, "baseline");
            std::printf("| %s | %d | %.2f MB | %.1f MB | %s | %.1f MB | %s | %s |\n", c.second, s.nRecords,
                        s.dFile4MB, peak, Ratio(peak, s.dFile4MB).c_str(), above, Ratio(above, s.dFile4MB).c_str(),
                        bCommand ? Verdict(peak < 3 * s.dFile4MB) : "");
        }
    }
}

void PrintWhere(const std::vector<SIZE_RUN>& sizes) {
    std::printf("\n| command | N | user | sys | read | written | to storage | reads | writes |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    const std::vector<std::string> names = {"baseline", "anchorB1", "save1", "open1", "cpflush", "export", "python",
                                            "import",   "merge", "anchorB2", "save2",  "open2"};
    for (const std::string& name : names) {
        for (const SIZE_RUN& s : sizes) {
            // Takes a pointer to the IO_COUNT member, so one lambda gives the median of any
            // counter for this name and size.
            auto io = [&](double IO_COUNT::*p) { return MedianOf(s, name, [p](const RUN& r) { return r.io.*p; }); };
            // The bytes of file 4 are the unit of the byte columns: 12 MB read with a file 4 of 4
            // MB prints as 3.0 ×. The last two columns are plain numbers of calls.
            const double f = s.dFile4MB * 1e6;
            std::printf("| %s | %d | %s | %s | %.1f × | %.1f × | %.1f × | %.0f | %.0f |\n", name.c_str(), s.nRecords,
                        Ms(MedianOf(s, name, [](const RUN& r) { return r.dUser; })).c_str(),
                        Ms(MedianOf(s, name, [](const RUN& r) { return r.dSys; })).c_str(), io(&IO_COUNT::rchar) / f,
                        io(&IO_COUNT::wchar) / f, (io(&IO_COUNT::write_bytes) - io(&IO_COUNT::cancelled)) / f, io(&IO_COUNT::syscr),
                        io(&IO_COUNT::syscw));
        }
    }
}

// "10,20" gives {10, 20}. atoi turns an item that is no number into 0, and an empty text gives an
// empty list.
std::vector<int> ParseList(const char* text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::atoi(item.c_str()));
    return values;
}

// Asks python3 for the path of its own interpreter, so that the anchor starts that directly even
// where python3 on PATH is a wrapper. Falls back to the plain name when no answer comes.
std::string RealPython() {
    FILE* p = popen("python3 -c 'import sys; print(sys.executable)' 2>/dev/null", "r");
    if (p == nullptr) return "python3";
    char path[4096] = {};
    const bool read = std::fgets(path, sizeof path, p) != nullptr;
    pclose(p);
    std::string s = read ? path : "python3";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s.empty() ? "python3" : s;
}

}  // namespace

int main(int argc, char** argv) {
    // The child modes come before anything else: they must not parse options, make a work folder
    // or print, and their result is the exit status that Spawn checks.
    if (argc == 4 && std::strcmp(argv[1], "--anchor-b") == 0) return AnchorB(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--grow") == 0) return GrowProgramFile(argv[2], std::atoi(argv[3]));
    std::vector<int> sizes = {10000, 100000, 999999};
    // Matched to the sizes by position: fewer rounds for the larger, slower ones.
    std::vector<int> rounds = {11, 9, 7};
    bool bKeep = false;
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kw53-cmdbench-" +
                       std::to_string(getpid());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = ParseList(argv[++i]);
        else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) sizes = ParseList(argv[++i]);
        else if (std::strcmp(argv[i], "--work") == 0 && i + 1 < argc) work = argv[++i];
        else if (std::strcmp(argv[i], "--keep") == 0) bKeep = true;
        else {
            std::fprintf(stderr, "usage: kw53_cmdbench [--rounds A,B,C] [--sizes N,N,N] [--work DIR] [--keep]\n");
            return 1;
        }
    }
    char self[4096] = {};
    // readlink adds no terminating zero; the cleared buffer, with one byte held back, supplies it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    g_strSelf = self;
    g_strPython = RealPython();
    // mkdir fails if the folder exists, so the run starts only in a folder it made itself. That
    // matters because the whole folder is removed at the end.
    if (mkdir(work.c_str(), 0700) != 0) {
        std::fprintf(stderr, "cannot make %s\n", work.c_str());
        return 1;
    }
    // kw53 keeps its work files in a folder of each data root's own below
    // the temporary folder: inside the run's folder, they go with it.
    const std::string temp = work + "/tmp";
    if (mkdir(temp.c_str(), 0700) != 0 || setenv("TMPDIR", temp.c_str(), 1) != 0) {
        std::fprintf(stderr, "cannot make %s\n", temp.c_str());
        return 1;
    }
    g_strLog = work + "/last.log";
    std::printf("kw53 %s\npython %s\nwork %s\n", KW53_BINARY, g_strPython.c_str(), work.c_str());
    // The peak of a program that does next to nothing shows how much of every peak below comes
    // from the driver it was spawned from.
    std::printf("driver floor: /bin/true peak %.1f MB\n", Spawn({"/bin/true"}).dPeakMB);

    std::vector<SIZE_RUN> runs(sizes.size());
    bool ok = true;
    for (std::size_t i = 0; i < sizes.size() && ok; ++i) {
        SIZE_RUN& s = runs[i];
        s.nRecords = sizes[i];
        s.strRoot = work + "/root" + std::to_string(s.nRecords);
        s.strWork = work + "/files" + std::to_string(s.nRecords);
        ok = Prepare(s);
        std::printf("N %d: file 4 %.2f MB, store 1 MAINTE %.2f MB, store 2 MAINTE %.2f MB\n", s.nRecords, s.dFile4MB,
                    s.dStore1MB, s.dStore2MB);
        // The last count serves all further sizes: with 11, 9, 7 a fourth size gets 7 rounds. An
        // empty list means 3.
        const int n = rounds.empty() ? 3 : rounds[std::min(i, rounds.size() - 1)];
        for (int r = 0; r < n && ok; ++r) {
            ok = Round(s);
            if (!ok) break;
            std::printf("  round %d: save+open %s (anchor B %s), export %s (cp+flush %s), import %s, merge %s "
                        "(python %s), store 2 save+open %s\n",
                        r + 1, Ms(s.runs["save1"].back().dWall + s.runs["open1"].back().dWall).c_str(),
                        Ms(s.runs["anchorB1"].back().dWall).c_str(), Ms(s.runs["export"].back().dWall).c_str(),
                        Ms(s.runs["cpflush"].back().dWall).c_str(), Ms(s.runs["import"].back().dWall).c_str(),
                        Ms(s.runs["merge"].back().dWall).c_str(), Ms(s.runs["python"].back().dWall).c_str(),
                        Ms(s.runs.count("open2") ? s.runs["save2"].back().dWall + s.runs["open2"].back().dWall : 0)
                            .c_str());
            // Lets progress show at once when the output goes to a file or a pipe, where it would
            // otherwise be held in the buffer.
            std::fflush(stdout);
        }
        // Dropped as soon as its rounds are done, so that the large data roots do not pile up on
        // the disk; the tables need only the figures kept in runs.
        if (ok && !bKeep) RemoveTree(s.strRoot);
    }
    if (!ok) {
        std::fprintf(stderr, "a command failed; files kept in %s\n", work.c_str());
        return 1;
    }
    // Reached only when every size finished, so the tables never mix complete and broken-off
    // sizes.
    PrintTimes(runs);
    PrintMemory(runs);
    PrintWhere(runs);
    if (!bKeep) RemoveTree(work);
    return 0;
}
