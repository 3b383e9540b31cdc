// CRP save and open of store 1 with a large file 4, against the anchor of
// reading the same program files with nothing else done.
//
// Anchor: every program file of store 1's register MAINTE folder read twice
// through plain POSIX open/read into one page-aligned 128 KiB buffer (what
// "cat" does),
// with a zlib crc32 over the bytes of the second pass: the least any pack
// and unpack of those files can cost (they are read once to pack and written
// once when restored).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CBenchChild.h"
#include "CBenchDataRoot.h"
#include "KW53crp/CKW53crpArchive.h"
#include "platform/winfile.h"

namespace {

using Clock = std::chrono::steady_clock;

struct STORE_FILES {
    std::vector<std::string> paths;
    std::uint64_t nBytes = 0;
    std::uint64_t nLargest = 0;
};

std::string MainteFolder() { return CBenchDataRoot::Get().GetPath() + "/ECRDATA/STORE0001/REG/MAINTE"; }

// The program files FILEnnnP.TXT of a folder, in name order.
STORE_FILES ListProgramFiles(const std::string& folder) {
    STORE_FILES files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 12 || name.compare(0, 4, "FILE") != 0 || name.compare(7, 5, "P.TXT") != 0) continue;
        files.paths.push_back(entry.path().string());
        const std::uint64_t n = entry.file_size(ec);
        files.nBytes += n;
        files.nLargest = std::max(files.nLargest, n);
    }
    std::sort(files.paths.begin(), files.paths.end());
    return files;
}

// The anchor's work: both passes, the crc of the second. 0 on a read error.
std::uint32_t CatTwiceCrc(const STORE_FILES& files, ALIGNED_BUFFER& buffer) {
    std::uint32_t crc = 0;
    for (int pass = 0; pass < 2; ++pass) {
        crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
        for (const std::string& path : files.paths) {
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0) return 0;
            ssize_t n = 0;
            while ((n = read(fd, buffer.p, buffer.nSize)) > 0) {
                if (pass == 1) crc = static_cast<std::uint32_t>(crc32(crc, buffer.p, static_cast<uInt>(n)));
            }
            close(fd);
            if (n < 0) return 0;
        }
    }
    return crc;
}

bool PreparePlu(benchmark::State& state) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    if (root.SetPluRecords(static_cast<int>(state.range(0))) == 0) {
        state.SkipWithError(root.GetErrorText().c_str());
        return false;
    }
    return true;
}

void SetStoreCounters(benchmark::State& state, const STORE_FILES& files) {
    state.counters["store_MB"] = static_cast<double>(files.nBytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.nBytes));
}

void BM_Anchor_CatTwiceCrc32(benchmark::State& state) {
    if (!PreparePlu(state)) return;
    const STORE_FILES files = ListProgramFiles(MainteFolder());
    ALIGNED_BUFFER buffer(128 * 1024);
    for (auto _ : state) {
        if (CatTwiceCrc(files, buffer) == 0) {
            state.SkipWithError("the store's program files cannot be read");
            break;
        }
    }
    SetStoreCounters(state, files);
}
BENCHMARK(BM_Anchor_CatTwiceCrc32)->ArgName("records")->Arg(100000)->Arg(999999)->Unit(benchmark::kMillisecond);

// The two archive calls the document classes run for a CRP save and a CRP
// open: PackCrpFile of store 1's MAINTE folder, then UnPackCrpFile of that
// CRP file into a folder of its own. Each is one archive object, as there.
struct CRP_RUN {
    CString strError;
    double dPackSeconds = 0;
    double dUnpackSeconds = 0;
};

CRP_RUN SaveAndOpenCrp() {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    const std::string def = root.GetDefinitionPath("DEMO-REG", false);
    const std::string crp = root.GetPath() + "/crp/STORE0001.crp";
    const std::string unpack = root.GetPath() + "/unpack";
    CreateDirectoryA(unpack.c_str(), nullptr);
    CRP_RUN run;
    const Clock::time_point t0 = Clock::now();
    {
        CKW53crpArchive archive(def.c_str(), MainteFolder().c_str(), 0);
        if (!archive.PackCrpFile(crp.c_str(), "KW-R100", -1)) run.strError = "pack: " + archive.GetErrorText();
    }
    const Clock::time_point t1 = Clock::now();
    if (run.strError.IsEmpty()) {
        CKW53crpArchive archive(def.c_str(), unpack.c_str(), 0);
        if (!archive.UnPackCrpFile(crp.c_str())) run.strError = "unpack: " + archive.GetErrorText();
    }
    const Clock::time_point t2 = Clock::now();
    run.dPackSeconds = std::chrono::duration<double>(t1 - t0).count();
    run.dUnpackSeconds = std::chrono::duration<double>(t2 - t1).count();
    return run;
}

void BM_CrpSaveOpen(benchmark::State& state) {
    if (!PreparePlu(state)) return;
    const STORE_FILES files = ListProgramFiles(MainteFolder());
    double dPack = 0;
    double dUnpack = 0;
    for (auto _ : state) {
        const CRP_RUN run = SaveAndOpenCrp();
        if (!run.strError.IsEmpty()) {
            state.SkipWithError(run.strError.GetString());
            break;
        }
        dPack += run.dPackSeconds;
        dUnpack += run.dUnpackSeconds;
    }
    state.counters["pack_ms"] = benchmark::Counter(dPack * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["unpack_ms"] = benchmark::Counter(dUnpack * 1e3, benchmark::Counter::kAvgIterations);
    SetStoreCounters(state, files);
}
BENCHMARK(BM_CrpSaveOpen)->ArgName("records")->Arg(100000)->Arg(999999)->Unit(benchmark::kMillisecond);

// Peak memory of one CRP save and open in a fresh process: the growth of
// its peak resident set (PeakResidentKiB) over what it held before the
// save, against the largest program file. The process's times come with it.
int CrpSaveOpenChild(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    CBenchDataRoot::Attach(args[0]);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const long nPeakBefore = PeakResidentKiB();
    const CRP_RUN run = SaveAndOpenCrp();
    const long nPeakAfter = PeakResidentKiB();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (!run.strError.IsEmpty()) {
        std::printf("error %s\n", run.strError.GetString());
        return 1;
    }
    if (nPeakBefore < 0 || nPeakAfter < 0) return 1;
    CBenchChild::Print("peak_growth_bytes", static_cast<double>(nPeakAfter - nPeakBefore) * 1024);
    CBenchChild::Print("pack_s", run.dPackSeconds);
    CBenchChild::Print("unpack_s", run.dUnpackSeconds);
    CBenchChild::Print("minor_faults", static_cast<double>(after.ru_minflt - before.ru_minflt));
    return 0;
}
const CBenchChild g_crpSaveOpenChild("crp-save-open", CrpSaveOpenChild);

void BM_CrpSaveOpen_FreshProcess(benchmark::State& state) {
    if (!PreparePlu(state)) return;
    const STORE_FILES files = ListProgramFiles(MainteFolder());
    CBenchChild::FIGURES figures;
    double dSeconds = 0;
    for (auto _ : state) {
        std::string strWhy;
        if (!CBenchChild::Run("crp-save-open", {CBenchDataRoot::Get().GetPath()}, &figures, &strWhy)) {
            state.SkipWithError(strWhy.c_str());
            break;
        }
        dSeconds = figures["pack_s"] + figures["unpack_s"];
        state.SetIterationTime(dSeconds);
    }
    state.counters["pack_ms"] = figures["pack_s"] * 1e3;
    state.counters["unpack_ms"] = figures["unpack_s"] * 1e3;
    state.counters["minor_faults"] = figures["minor_faults"];
    state.counters["peak_growth_MB"] = figures["peak_growth_bytes"] / 1e6;
    state.counters["largest_file_MB"] = static_cast<double>(files.nLargest) / 1e6;
    state.counters["x_largest"] = figures["peak_growth_bytes"] / static_cast<double>(files.nLargest);
}
BENCHMARK(BM_CrpSaveOpen_FreshProcess)
    ->ArgName("records")
    ->Arg(100000)
    ->Arg(999999)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
