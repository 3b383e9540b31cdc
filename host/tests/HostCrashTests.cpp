// The commands that change a store, each ended as kill -9 or a power cut
// would end it: in a child process that stops dead at the n-th write,
// rename or remove, for every n. The next command on the store must find
// every file of the store either all as it was or all as the command makes
// it, nothing else left in the store or the temporary folder, and must say
// in a line what it finished or undid whenever there was something to do.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "HostCsvFixture.h"
#include "platform/faultyfs.h"
#include "platform/wintime.h"

namespace kw53test {
namespace {

// Relative path below the store folders -> bytes ("<folder>" for a folder).
typedef std::map<std::string, std::string> Tree;

struct CrashCase {
    const char* name;
    // Brings the store to the state before the command (runs in the test).
    std::function<void(class HostCrash&)> setup;
    std::function<std::vector<std::string>(class HostCrash&)> command;
};

class HostCrash : public HostCsv, public ::testing::WithParamInterface<CrashCase> {
public:
    using HostCsv::AddStore3;
    using HostCsv::Mainte3;
    using HostCsv::Replaced;
    using HostFixture::Mainte;
    using HostFixture::Logo;
    using HostFixture::Read;
    using HostFixture::Root;
    using HostFixture::Run;
    using HostFixture::Write;
    std::string Outside(const char* name) const { return m_docs.File(name); }
    std::string Err() const { return HostFixture::Err(); }

    // Runs kw53 with args in a child process, with the clock fixed so that
    // two runs write the same bytes. With op given, the child ends at the
    // n-th call of it. Returns the child's exit code and its standard error.
    struct Child {
        bool bCrashed = false;
        int nStatus = -1;
        std::string strErr;
    };
    Child RunChild(const std::vector<std::string>& args, const plat::Op* pOp = nullptr, unsigned n = 0) {
        const std::string errFile = m_docs.File("child.err");
        std::filesystem::remove(errFile);
        std::vector<std::string> full = {"--data", Root()};
        full.insert(full.end(), args.begin(), args.end());
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(60);
            int nStatus = 0;
            std::ostringstream out;
            std::ostringstream err;
            {
                plat::ScopedFixedTime fixed(SYSTEMTIME{2026, 12, 0, 24, 10, 30, 5, 0});
                plat::FaultyFileSystem faulty;
                if (pOp) faulty.CrashAtNth(*pOp, n);
                plat::ScopedFileSystem use(&faulty);
                nStatus = kw53host::RunHost(full, out, err, false);
            }
            std::ofstream(errFile, std::ios::binary) << err.str();
            _exit(nStatus);
        }
        Child child;
        int nWait = 0;
        if (pid < 0 || waitpid(pid, &nWait, 0) != pid || !WIFEXITED(nWait)) {
            ADD_FAILURE() << "the child of " << Joined(args) << " did not end by itself";
            return child;
        }
        child.nStatus = WEXITSTATUS(nWait);
        child.bCrashed = child.nStatus == plat::FaultyFileSystem::kCrashExitCode;
        child.strErr = Read(errFile);
        return child;
    }

    // The store folders, less the lock files (held, never data) and the
    // remembered folders of the file dialogs (kept on their own, as soon as
    // the user confirmed a dialog).
    Tree StoreTree() const {
        Tree tree;
        const fs::path base = fs::path(Root()) / "ECRDATA";
        for (const auto& e : fs::recursive_directory_iterator(base)) {
            const std::string rel = fs::relative(e.path(), base).string();
            const std::string name = e.path().filename().string();
            if (name == "KW53.LCK" || name == "USERDATA.INI") continue;
            tree[rel] = e.is_directory() ? std::string("<folder>") : Read(e.path().string());
        }
        return tree;
    }

    // What the temporary folder holds that may be a leftover: every file
    // but locks and the archive's fixed-name work files, which its next run
    // replaces.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(m_tmp.Path())) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            if (EndsWith(name, ".LCK") || name == "PgmFile.txt" || name == "PgmFile.bin" || name == "PgmFile.ini" ||
                name == "CheckTemp.092" || name == "ECR.LOG") {
                continue;
            }
            files.push_back(e.path().string());
        }
        return files;
    }

    std::string Saved() const { return m_docs.File("saved-root"); }
    void SaveRoot() {
        fs::remove_all(Saved());
        fs::copy(Root(), Saved(), fs::copy_options::recursive);
    }
    void RestoreRoot() {
        for (const auto& e : fs::directory_iterator(Root())) fs::remove_all(e.path());
        fs::copy(Saved(), Root(), fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(m_tmp.Path())) fs::remove_all(e.path());
    }

    static std::string Joined(const std::vector<std::string>& args) {
        std::string s = "kw53";
        for (const std::string& a : args) s += " " + a;
        return s;
    }
    static std::string Differences(const Tree& a, const Tree& b) {
        std::string d;
        for (const auto& [path, bytes] : a) {
            auto it = b.find(path);
            if (it == b.end()) d += " extra " + path;
            else if (it->second != bytes) d += " changed " + path;
        }
        for (const auto& [path, bytes] : b) {
            if (!a.count(path)) d += " missing " + path;
        }
        return d;
    }
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

TEST_P(HostCrash, EveryCrashLeavesTheStoreAllOldOrAllNew) {
    const CrashCase& c = GetParam();
    c.setup(*this);
    const std::vector<std::string> args = c.command(*this);
    // The command that follows a crash takes the store's lock, so it first
    // finishes or undoes what the crash left; it changes nothing itself.
    const std::vector<std::string> next = {"--yes", "crp", "save", Outside("next.crp")};
    SaveRoot();
    const Tree before = StoreTree();

    const Child clean = RunChild(args);
    ASSERT_EQ(clean.nStatus, 0) << Joined(args) << ": " << clean.strErr;
    const Tree after = StoreTree();
    ASSERT_NE(before, after) << Joined(args) << " changes nothing to crash in";

    for (plat::Op op : {plat::Op::Write, plat::Op::Rename, plat::Op::Remove}) {
        for (unsigned n = 1;; ++n) {
            ASSERT_LT(n, 3000u) << "no end of calls";
            RestoreRoot();
            const Child crashed = RunChild(args, &op, n);
            const std::string where =
                Joined(args) + ", ended at call " + std::to_string(n) + " of op " + std::to_string(static_cast<int>(op));
            if (!crashed.bCrashed) {
                EXPECT_EQ(crashed.nStatus, 0) << where << ": " << crashed.strErr;
                break;
            }
            const Tree left = StoreTree();
            const Child check = RunChild(next);
            EXPECT_EQ(check.nStatus, 0) << where << ", then " << Joined(next) << ": " << check.strErr;
            const Tree now = StoreTree();
            EXPECT_TRUE(now == before || now == after)
                << where << ": neither old nor new; against the old:" << Differences(now, before)
                << "; against the new:" << Differences(now, after) << "\n"
                << check.strErr;
            if (left != before && left != after) {
                EXPECT_NE(check.strErr, "") << where << ": what the crash left was mended without a word";
            }
            EXPECT_EQ(TempFiles(), std::vector<std::string>{}) << where;
        }
    }
}

void SaveAndChangeAPrice(HostCrash& t) {
    ASSERT_EQ(t.Run({"crp", "save", t.Outside("s1.crp")}), 0) << t.Err();
    t.Write(t.Mainte() + "FILE004P.TXT",
            t.Replaced(t.Read(t.Mainte() + "FILE004P.TXT"), 4, "00000032", "00000035"));
}

const CrashCase kCases[] = {
    {"CrpOpen", SaveAndChangeAPrice,
     [](HostCrash& t) { return std::vector<std::string>{"--yes", "crp", "open", t.Outside("s1.crp")}; }},
    // Store 2's Arabic texts pass through converted copies on the way.
    {"CrpOpenArabic",
     [](HostCrash& t) {
         ASSERT_EQ(t.Run({"store", "use", "2"}), 0) << t.Err();
         ASSERT_EQ(t.Run({"crp", "save", t.Outside("s2.crp")}), 0) << t.Err();
         const std::string plu = t.Root() + "/ECRDATA/STORE0002/REG/MAINTE/FILE004P.TXT";
         t.Write(plu, t.Replaced(t.Read(plu), 4, "00000032", "00000035"));
     },
     [](HostCrash& t) { return std::vector<std::string>{"--yes", "crp", "open", t.Outside("s2.crp")}; }},
    {"EditOpen", SaveAndChangeAPrice,
     [](HostCrash& t) { return std::vector<std::string>{"--yes", "edit", "open", t.Outside("s1.crp")}; }},
    {"EditClose",
     [](HostCrash& t) {
         SaveAndChangeAPrice(t);
         ASSERT_EQ(t.Run({"--yes", "edit", "open", t.Outside("s1.crp")}), 0) << t.Err();
     },
     [](HostCrash&) { return std::vector<std::string>{"edit", "close"}; }},
    {"CsvImport",
     [](HostCrash& t) {
         ASSERT_EQ(t.Run({"csv", "export", "4", "--file", t.Outside("plu.csv")}), 0) << t.Err();
         t.Write(t.Outside("plu.csv"), t.Replaced(t.Read(t.Outside("plu.csv")), 4, "00000032", "00000035"));
     },
     [](HostCrash& t) { return std::vector<std::string>{"csv", "import", "4", "--file", t.Outside("plu.csv")}; }},
    {"Merge",
     [](HostCrash& t) {
         t.AddStore3();
         t.Write(t.Mainte3() + "FILE004P.TXT",
                 t.Replaced(t.Read(t.Mainte() + "FILE004P.TXT"), 9, "\"0000039D\"", "\"0000039E\""));
     },
     [](HostCrash&) { return std::vector<std::string>{"merge", "4", "--from-store", "3"}; }},
    {"SettingsSet", [](HostCrash&) {},
     [](HostCrash&) {
         return std::vector<std::string>{"settings", "set", "key-sound=Off", "machine-no=77", "backlight=12",
                                         "reset-value=5"};
     }},
    {"LogoRead",
     [](HostCrash& t) {
         fs::create_directory(t.Outside("logos"));
         ASSERT_EQ(t.Run({"logo", "save", t.Outside("logos")}), 0) << t.Err();
         for (const auto& e : fs::directory_iterator(t.Outside("logos"))) {
             t.Write(e.path().string(), t.Read(e.path().string()) + "changed");
         }
     },
     [](HostCrash& t) { return std::vector<std::string>{"logo", "read", t.Outside("logos")}; }},
    {"Defaults",
     [](HostCrash& t) {
         const struct {
             const char* name;
             const char* from;
             const char* to;
         } changes[] = {{"FILE003P.TXT", "DEMO STORE  ", "OTHER STORE "},
                        {"FILE012P.TXT", "BAKERY      ", "BREAD       "},
                        {"FILE036P.TXT", "REGISTER MENU   ", "TILL MENU       "}};
         for (const auto& c : changes) {
             t.Write(t.Mainte() + c.name, t.Replaced(t.Read(t.Mainte() + c.name), 4, c.from, c.to));
         }
     },
     [](HostCrash&) { return std::vector<std::string>{"defaults", "all", "--overwrite"}; }},
    {"Stamp", [](HostCrash&) {}, [](HostCrash&) { return std::vector<std::string>{"stamp"}; }},
};

INSTANTIATE_TEST_SUITE_P(Commands, HostCrash, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kw53test
