// CSV export, CSV import and the merge from another store on a large file 4,
// against the anchors of the same run.
//
// Anchors: Python's csv module reading the CSV file of file 4 and writing
// every row back in the row form of a program file (first field bare, the
// others quoted, CR LF), as one "python3 -c" process; and cp of the file.
// The library calls run with their dialogs answered by the answering driver,
// as the host answers them.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CBenchChild.h"
#include "CBenchDataRoot.h"
#include "DialogAnswers.h"
#include "HostCommands.h"
#include "KW53csv/CKW53csvExport.h"
#include "KW53csv/CKW53csvImport.h"
#include "KW53txt/CKW53txtDbImport.h"
#include "KW53txt/KW53txtIds.h"
#include "platform/answering_driver.h"
#include "platform/shellpath.h"
#include "platform/uidriver.h"
#include "platform/winfile.h"
#include "PythonAnchor.h"

// Times copies, exports, imports and merges of file 4 at two record counts and reports bytes per
// second and file size. Each benchmark hands its work to one of three runners: RunAnchor starts an
// external program, RunOperation calls the library in this process, and RunFresh does the same in
// a child process to get at peak memory. The runners call PrepareFiles before the timed loop and
// pass on a measured time through SetIterationTime, which is why the registrations need
// UseManualTime. The operations read their paths from g_strCsv and g_strOut, so RunOperation or
// CsvChild has to fill these first.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRangeOk = IDC_RANGE_OK;
constexpr int kStoreList = 7102;
// Store3Plu spells this number out as STORE0003, so the two must change together; otherwise the
// merge would pick a store whose file 4 was not prepared.
constexpr int kSourceStore = 3;

void CsvSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("records")->Arg(100000)->Arg(999999)->Unit(benchmark::kMillisecond);
}

// The run's files: the CSV of file 4 (the export's copy of it), store 3
// (DEMO-REG, as store 1) with the same file 4, and an output folder.
struct CSV_FILES {
    std::string strCsv;
    std::string strOut;
    // Bytes of file 4 and so of both copies. PrepareFiles refuses 0, which lets RunFresh divide by
    // it.
    std::uint64_t nSize = 0;
};

// The command's output is captured and dropped; callers learn just whether the exit status was 0
// and supply their own error text.
bool Silent(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    return kw53host::RunHost(args, out, err) == 0;
}

std::string Store3Plu() {
    return CBenchDataRoot::Get().GetPath() + "/ECRDATA/STORE0003/REG/MAINTE/FILE004P.TXT";
}

// Runs again for each benchmark and size, since imports and merges write to file 4. File 4 is set
// to the requested size first because both copies are taken from it. On false the state is already
// marked as skipped and the caller has only to return.
bool PrepareFiles(benchmark::State& state, CSV_FILES* pFiles) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    pFiles->nSize = root.SetPluRecords(static_cast<int>(state.range(0)));
    if (pFiles->nSize == 0) {
        state.SkipWithError(root.GetErrorText().c_str());
        return false;
    }
    const std::string dir = root.GetPath() + "/csv";
    // The result is ignored because the call also fails when the folder exists, the normal case
    // after the first benchmark. A folder that is really missing shows up as a failed copy below.
    CreateDirectoryA(dir.c_str(), nullptr);
    pFiles->strCsv = dir + "/plu-" + std::to_string(state.range(0)) + ".csv";
    pFiles->strOut = dir + "/out.csv";
    const std::string data = "--data=" + root.GetPath();
    // The presence of store 3's file 4 marks the store as already made. The store has to be added
    // before its defaults can be filled in, and the || stops at the first command that fails.
    if (!PathFileExistsA(Store3Plu().c_str()) &&
        (!Silent({data, "store", "add", std::to_string(kSourceStore), "--name", "source", "--model", "DEMO-REG"}) ||
         !Silent({data, "defaults", "all", "--store", std::to_string(kSourceStore)}))) {
        state.SkipWithError("store 3 cannot be made");
        return false;
    }
    // FALSE allows overwriting, so copies left by an earlier benchmark or another size are
    // replaced.
    if (!CopyFileA(root.GetPluPath().c_str(), pFiles->strCsv.c_str(), FALSE) ||
        !CopyFileA(root.GetPluPath().c_str(), Store3Plu().c_str(), FALSE)) {
        state.SkipWithError("the CSV file or store 3's file 4 cannot be written");
        return false;
    }
    return true;
}

// Runs a program and waits: its wall time in seconds, or -1.
double RunProgram(const std::vector<std::string>& command) {
    // posix_spawnp wants writable char pointers, so the arguments are copied. argv points into
    // these strings, which must stay unchanged until the spawn.
    std::vector<std::string> all(command);
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Started after the argument list is built, so the time covers the spawn, the program's run
    // and the wait.
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A program killed by a signal or ending with a nonzero status counts as failed; WEXITSTATUS
    // has a meaning only once WIFEXITED holds.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void SetCounters(benchmark::State& state, const CSV_FILES& files) {
    // Total bytes over the run: 5 iterations of a 20,000,000 byte file give 100,000,000, while
    // file_MB below shows 20.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.nSize));
    state.counters["file_MB"] = static_cast<double>(files.nSize) / 1e6;
}

void RunAnchor(benchmark::State& state, std::vector<std::string> (*pfnCommand)(const CSV_FILES&)) {
    CSV_FILES files;
    if (!PrepareFiles(state, &files)) return;
    for (auto _ : state) {
        const double seconds = RunProgram(pfnCommand(files));
        if (seconds < 0) {
            state.SkipWithError("the anchor's program failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    SetCounters(state, files);
}

std::vector<std::string> PythonCommand(const CSV_FILES& files) {
    // After -c and its script, Python passes the two paths on as sys.argv[1] and sys.argv[2].
    return {"python3", "-c", kPythonRowForm, files.strCsv, files.strOut};
}

std::vector<std::string> CpCommand(const CSV_FILES& files) {
    return {"cp", files.strCsv, files.strOut};
}

void BM_Anchor_PythonCsvRowForm(benchmark::State& state) { RunAnchor(state, PythonCommand); }
// The work happens in another process, whose CPU time the library would not see, hence the manual
// time.
BENCHMARK(BM_Anchor_PythonCsvRowForm)->Apply(CsvSizes)->UseManualTime()->Iterations(5);

void BM_Anchor_Cp(benchmark::State& state) { RunAnchor(state, CpCommand); }
BENCHMARK(BM_Anchor_Cp)->Apply(CsvSizes)->UseManualTime()->Iterations(10);

// The answering driver as the host sets it up for each operation, quiet.
class CAnswers {
public:
    CAnswers() : m_use(&m_driver) {
        m_driver.SetOutput([](const CString&) {});
    }
    plat::AnsweringDriver& Driver() { return m_driver; }

private:
    // Declared before m_use, which takes its address: members are built in this order and
    // destroyed in reverse, so the driver outlives its user.
    plat::AnsweringDriver m_driver;
    plat::ScopedUiDriver m_use;
};

// One operation: its result text (empty on success) and wall time.
struct OP_RUN {
    std::string strError;
    double dSeconds = 0;
};

OP_RUN Timed(int (*pfnRun)(std::string*), std::string* pWhy) {
    OP_RUN run;
    const Clock::time_point t0 = Clock::now();
    // An empty strError means success to the callers, so a failure without a text is given the
    // word "failed".
    if (!pfnRun(pWhy)) run.strError = pWhy->empty() ? "failed" : *pWhy;
    run.dSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return run;
}

// The operations share the signature int(std::string*), which leaves no room for paths; they
// travel through these two globals.
std::string g_strCsv;
std::string g_strOut;

// The answers are set before ImportExecute, which meets the dialogs. The CSV is a copy of file 4,
// so repeated iterations import the same records.
int ImportOnce(std::string* pWhy) {
    CAnswers answers;
    answers.Driver().SetFileDialogPath(g_strCsv.c_str());
    answers.Driver().SetDialogAnswer(kw53host::kRangeDialog,
                                     [](CDialog&) { return plat::DialogSteps().Click(kRangeOk); });
    CKW53csvImport importer(4, 0);
    // 1 is the one result taken as success. The error text is copied out while the importer still
    // exists.
    const int result = importer.ImportExecute();
    *pWhy = importer.GetErrorText().GetString();
    return result == 1;
}

int ExportOnce(std::string* pWhy) {
    CAnswers answers;
    answers.Driver().SetFileDialogPath(g_strOut.c_str());
    CKW53csvExport exporter(4, 0);
    const int result = exporter.ExportExecute();
    *pWhy = exporter.GetErrorText().GetString();
    return result == 1;
}

// The kw53 command, with the host's store checks and its digests of the
// program file before and after.
int CommandOnce(std::string* pWhy) {
    std::ostringstream out;
    std::ostringstream err;
    // Here the file comes from the --file option, so no CAnswers is set up.
    const int status = kw53host::RunHost({"--data", CBenchDataRoot::Get().GetPath(), "csv", "import", "4", "--file",
                                          g_strCsv},
                                         out, err);
    *pWhy = err.str();
    // The error stream may hold text even when the status is 0; Timed looks at it only after a
    // failure.
    return status == 0;
}

int MergeOnce(std::string* pWhy) {
    CAnswers answers;
    // Shared with the answer given to the driver, so that a refusal noted while the dialog is
    // answered can still be read after the merge.
    auto pNote = std::make_shared<kw53host::DialogNote>();
    answers.Driver().SetDialogAnswer(kw53host::kStoreSelection,
                                     kw53host::PickListNumber(kStoreList, IDOK, IDCANCEL, kSourceStore,
                                                              "store 3 is not listed", pNote));
    answers.Driver().SetDialogAnswer(kw53host::kRangeDialog,
                                     [](CDialog&) { return plat::DialogSteps().Click(kRangeOk); });
    CKW53txtDbImport merge(4, 0);
    const int result = merge.ImportExecute();
    *pWhy = merge.GetErrorText().GetString();
    // The merge's own text comes first; the note fills in when there is none, for example when
    // store 3 was not in the list.
    if (pWhy->empty()) *pWhy = pNote->strRefusal;
    return result == 1;
}

void RunOperation(benchmark::State& state, int (*pfnRun)(std::string*)) {
    CSV_FILES files;
    if (!PrepareFiles(state, &files)) return;
    g_strCsv = files.strCsv;
    g_strOut = files.strOut;
    for (auto _ : state) {
        std::string why;
        const OP_RUN run = Timed(pfnRun, &why);
        if (!run.strError.empty()) {
            state.SkipWithError(run.strError.c_str());
            break;
        }
        state.SetIterationTime(run.dSeconds);
    }
    SetCounters(state, files);
}

void BM_CsvImport(benchmark::State& state) { RunOperation(state, ImportOnce); }
BENCHMARK(BM_CsvImport)->Apply(CsvSizes)->UseManualTime()->Iterations(5);

void BM_CsvExport(benchmark::State& state) { RunOperation(state, ExportOnce); }
BENCHMARK(BM_CsvExport)->Apply(CsvSizes)->UseManualTime()->Iterations(10);

void BM_Merge(benchmark::State& state) { RunOperation(state, MergeOnce); }
BENCHMARK(BM_Merge)->Apply(CsvSizes)->UseManualTime()->Iterations(5);

// The kw53 command around the import: the store checks, the dialogs
// answered from the options, the digests of the program file.
void BM_CsvImportCommand(benchmark::State& state) { RunOperation(state, CommandOnce); }
BENCHMARK(BM_CsvImportCommand)->Apply(CsvSizes)->UseManualTime()->Iterations(5);

// Peak memory of one operation in a fresh process: the growth of
// PeakResidentKiB over the call, against the file.
// args: data root, CSV file, output file, operation.
int CsvChild(const std::vector<std::string>& args) {
    if (args.size() != 4) return 2;
    // Comes before the operation because CommandOnce asks CBenchDataRoot::Get() for the path,
    // which has to be the parent's data root.
    CBenchDataRoot::Attach(args[0]);
    g_strCsv = args[1];
    g_strOut = args[2];
    // Any word other than the three compared here runs the merge, so a misspelt operation name
    // would measure the wrong thing without an error.
    int (*pfnRun)(std::string*) = args[3] == "import"    ? ImportOnce
                                  : args[3] == "export"  ? ExportOnce
                                  : args[3] == "command" ? CommandOnce
                                                         : MergeOnce;
    // A peak never falls, so earlier work in the same process could hide the operation's own use;
    // this is why a fresh process is needed.
    const long nPeakBefore = PeakResidentKiB();
    std::string why;
    const OP_RUN run = Timed(pfnRun, &why);
    const long nPeakAfter = PeakResidentKiB();
    if (!run.strError.empty()) {
        std::printf("error %s\n", run.strError.c_str());
        return 1;
    }
    if (nPeakBefore < 0 || nPeakAfter < 0) return 1;
    // Converts KiB to bytes: a peak going from 51200 to 153600 KiB gives 102400 * 1024 =
    // 104857600.
    CBenchChild::Print("peak_growth_bytes", static_cast<double>(nPeakAfter - nPeakBefore) * 1024);
    CBenchChild::Print("seconds", run.dSeconds);
    return 0;
}
// Built during static initialisation, before main; the name must match the one RunFresh passes to
// CBenchChild::Run.
const CBenchChild g_csvChild("csv-operation", CsvChild);

void RunFresh(benchmark::State& state, const char* pszOperation) {
    CSV_FILES files;
    // The files are prepared in the parent, which keeps that work out of the child's memory peak.
    if (!PrepareFiles(state, &files)) return;
    CBenchChild::FIGURES figures;
    for (auto _ : state) {
        std::string why;
        if (!CBenchChild::Run("csv-operation", {CBenchDataRoot::Get().GetPath(), files.strCsv, files.strOut,
                                                pszOperation},
                              &figures, &why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        // The child's own measurement, so starting the process is not counted.
        state.SetIterationTime(figures["seconds"]);
    }
    state.counters["peak_growth_MB"] = figures["peak_growth_bytes"] / 1e6;
    // Growth as a multiple of the file: 104857600 bytes against a 52428800 byte file gives 2. Both
    // memory counters use the figures left after the last iteration, not an average.
    state.counters["x_file"] = figures["peak_growth_bytes"] / static_cast<double>(files.nSize);
    SetCounters(state, files);
}

void BM_CsvImport_FreshProcess(benchmark::State& state) { RunFresh(state, "import"); }
// Each iteration starts a new child, so three iterations at two sizes make six processes.
BENCHMARK(BM_CsvImport_FreshProcess)->Apply(CsvSizes)->UseManualTime()->Iterations(3);

void BM_CsvExport_FreshProcess(benchmark::State& state) { RunFresh(state, "export"); }
BENCHMARK(BM_CsvExport_FreshProcess)->Apply(CsvSizes)->UseManualTime()->Iterations(3);

void BM_CsvImportCommand_FreshProcess(benchmark::State& state) { RunFresh(state, "command"); }
BENCHMARK(BM_CsvImportCommand_FreshProcess)->Apply(CsvSizes)->UseManualTime()->Iterations(3);

void BM_Merge_FreshProcess(benchmark::State& state) { RunFresh(state, "merge"); }
BENCHMARK(BM_Merge_FreshProcess)->Apply(CsvSizes)->UseManualTime()->Iterations(3);

}  // namespace
