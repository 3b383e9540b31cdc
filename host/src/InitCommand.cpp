// kw53 init: the command line of the making of the data root and, with
// --sample, of the sample models and stores (ops/InitOps.h).
#include <optional>
#include <ostream>
#include <string>

#include "HostCommands.h"
#include "HostLibraries.h"
#include "ops/InitOps.h"

namespace kw53host {
namespace {

// Works in two stages, the data root and then the samples, and prints what each stage did before
// looking at its failures, so that work done before an error is still reported. The second stage
// starts only if the first succeeded and --sample was given.
int RunInit(HostContext& ctx, CommandArgs& args) {
    const bool sample = TakeFlag(args, "--sample");
    const std::optional<int> plu = TakeNumber(args, "--plu-records", 1, 999999);
    if (plu && !sample) throw UsageError{"--plu-records needs --sample"};
    // 0 stands for an option that was not given; it cannot clash with a real count, because
    // TakeNumber is given 1 as the lower limit.
    const int pluRecords = plu.value_or(0);
    // Must follow the two calls that take the known options, and comes before anything is
    // installed, so a wrong command line leaves the disk untouched.
    ExpectNoMore(args);
    std::ostream& out = *ctx.m_pOut;
    const std::string data = SampleDataDir();

    const ops::DataRootResult root = ops::InstallDataRoot(ctx, data, sample);
    if (root.bRootKnown) out << (root.bMade ? "made" : "kept") << " data root " << root.strRoot << "\n";
    for (const ops::RefreshedFile& f : root.refreshed) {
        out << f.strWhat << ": " << f.strPath << " brought up to date (the file it replaced is kept as " << f.strOld
            << ")\n";
    }
    if (!root.Ok()) return PrintFailures(ctx, root);
    // The texts are the ones just installed.
    LoadLanguage(ctx);
    if (!sample) return kExitSuccess;

    // The number of files copied in the first stage is passed on to the second.
    const ops::SampleResult stores = ops::InstallSample(ctx, data, pluRecords, root.nCopied);
    if (stores.bModelsCounted) {
        out << "models: " << stores.nModelsAdded << " added, " << stores.nCopied << " files installed\n";
    }
    for (const ops::SampleStoreDone& s : stores.stores) {
        // The plus sign appears only with an order-entry model: store 1 ends in "DEMO-REG +
        // DEMO-OES", store 2 in "DEMO-REG-AR" alone.
        out << "store " << s.nStoreNo << " (" << s.strName << "): " << (s.bAdded ? "added" : "kept") << ", "
            << s.strRegModel << (s.strOesModel.empty() ? std::string() : " + " + s.strOesModel) << "\n";
        // stores.plu describes file 4 of store 1, so the lines below would be wrong under another
        // store.
        if (s.nStoreNo != 1) continue;
        if (stores.plu == ops::PluState::Kept) {
            out << "store 1 file 4 exists: left as it is (--plu-records applies to a new store)\n";
        } else if (stores.plu == ops::PluState::Grown) {
            out << "store 1 file 4: " << pluRecords << " records\n";
        }
    }
    // The growing of file 4 says its failure in its own words.
    if (stores.plu == ops::PluState::Failed) {
        *ctx.m_pErr << stores.strPluLines;
        // Returns before PrintFailures, so the failure is not told a second time in other words.
        return kExitFailure;
    }
    if (!stores.Ok()) return PrintFailures(ctx, stores);
    if (stores.bMadeActive) out << "active store: 1\n";
    return kExitSuccess;
}

// The help text states the same limits, 1 to 999999, as the TakeNumber call in RunInit; change
// them together.
KW53_HOST_COMMAND(HostCommand{
    "init", "[--sample] [--plu-records N]", "make the data root; --sample installs the sample models and stores 1 and 2",
    "Makes the data root with its store database, language texts and manual.\n"
    "--sample installs the models DEMO-REG, DEMO-REG-AR and DEMO-OES and the\n"
    "stores 1 (DEMO-REG with DEMO-OES) and 2 (DEMO-REG-AR), copies the default\n"
    "files and logos a store lacks, and makes store 1 active when no store is.\n"
    "--plu-records N (1 to 999999) gives a new store 1 a price look-up file 4\n"
    "of N records. A second run changes nothing that exists, except the\n"
    "language texts and the manual, which are brought up to date (the file\n"
    "replaced is kept as NAME.old).\n",
    RunInit});

}  // namespace
}  // namespace kw53host
