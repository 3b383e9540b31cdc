// CImportRoot: the data root the import harnesses share, built by the test
// kit (kw53test/TinyRoot.h).
//
// A tiny register model (TINY-REG) and order-entry model (TINY-OES), store 1
// on both and active, and six program files an import goes into, each with
// a fixed content: three preamble lines and a few records whose values all
// differ. Per side a file with base fields, one without and a data file;
// the record numbers have 4, 5 or 6 digits. The temporary folder ($TMPDIR)
// is a folder of its own below the scratch folder, so a harness sees every
// file an import leaves there. Made once per process.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53rdl/LangText.h"
#include "kw53test/TinyRoot.h"
#include "platform/tempfolder.h"
#include "platform/winapp.h"

// One program file an import goes into.
struct CImportTarget {
    bool bOes;
    int nFileNo;
    bool bDataFile;
    int nNumberWidth;
    std::vector<int> widths;  // characters of each value in a record line
    std::vector<bool> base;   // which fields are base fields
    int nRecords;
    const char* pszModel = nullptr;
    std::string strProgram;   // its fixed content
    std::string strPath;      // its MAINTE file
    std::size_t nPreamble = 0;  // bytes of its preamble lines

    bool HasBase() const { return std::find(base.begin(), base.end(), true) != base.end(); }
    // Whether a click on the base range makes the import a merge of the
    // base fields: never for a data file, and the order-entry side offers
    // the base range only for a file with base fields (the click on the
    // disabled button is lost).
    bool MergesBase(bool bBaseRange) const { return bBaseRange && !bDataFile && (HasBase() || !bOes); }
};

class CImportRoot {
public:
    // Targets 0..5: register file 4 (base fields), 6 (none), 50 (data file);
    // order-entry file 12 (a base field), 4 (none), 60 (data file).
    static constexpr int kTargets = 6;

    static const CImportRoot& Get() {
        static const CImportRoot root;
        return root;
    }

    // The target a mode byte picks: bit 1 the data file, bit 2 the
    // order-entry side, bit 3 (when not the data file) the file without
    // base fields.
    const CImportTarget& Pick(unsigned char byMode) const {
        const int nSide = (byMode & 4) ? 3 : 0;
        const int nKind = (byMode & 2) ? 2 : (byMode & 8) ? 1 : 0;
        return m_targets[static_cast<std::size_t>(nSide + nKind)];
    }
    const CImportTarget& GetTarget(int n) const { return m_targets.at(static_cast<std::size_t>(n)); }
    const std::string& GetTempFolder() const { return m_strTemp; }
    // What is left in the process's own temporary folder below it (where
    // the import's temporary files go), its lock aside.
    static std::vector<std::string> TempLeftovers() {
        std::string strProcess;
        KW53_FUZZ_CHECK(plat::MakeProcessTempDir(&strProcess).IsOk());
        std::vector<std::string> names = List(strProcess);
        names.erase(std::remove(names.begin(), names.end(), "PROCESS.LCK"), names.end());
        return names;
    }

    // Puts every target's fixed content back.
    void ResetTargets() const {
        for (const CImportTarget& t : m_targets) {
            const std::string strPath = CFuzzScratch::Get().WriteFile(Relative(t.strPath), t.strProgram);
            KW53_FUZZ_CHECK(strPath == t.strPath);
        }
    }

    // The names in a folder, sorted; what an import must leave behind.
    static std::vector<std::string> List(const std::string& strFolder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(strFolder, ec), end; !ec && it != end; it.increment(ec)) {
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The program files of one MAINTE folder, by name.
    std::vector<std::string> MainteNames(bool bOes) const {
        std::vector<std::string> names;
        for (const CImportTarget& t : m_targets) {
            if (t.bOes == bOes) names.push_back(std::filesystem::path(t.strPath).filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The number of records when strFile is the target's preamble followed
    // by nothing but sound record lines of its layout (record i numbered i
    // in the target's width, each value between double quotes at its width
    // holding no double quote, line break, zero byte or Ctrl-Z, CR LF at
    // the end); -1 otherwise.
    static long SoundRecords(const CImportTarget& t, const std::string& strFile) {
        if (strFile.compare(0, t.nPreamble, t.strProgram, 0, t.nPreamble) != 0) return -1;
        std::size_t nAt = t.nPreamble;
        long nRecord = 0;
        while (nAt < strFile.size()) {
            char szNumber[16];
            std::snprintf(szNumber, sizeof szNumber, "%0*ld", t.nNumberWidth, ++nRecord);
            if (strFile.compare(nAt, static_cast<std::size_t>(t.nNumberWidth), szNumber) != 0) return -1;
            nAt += static_cast<std::size_t>(t.nNumberWidth);
            for (const int nWidth : t.widths) {
                if (strFile.compare(nAt, 2, ",\"") != 0) return -1;
                nAt += 2;
                const std::size_t nEnd = nAt + static_cast<std::size_t>(nWidth);
                if (nEnd >= strFile.size() || strFile[nEnd] != '"') return -1;
                for (; nAt < nEnd; ++nAt) {
                    const char c = strFile[nAt];
                    if (c == '"' || c == '\r' || c == '\n' || c == '\0' || c == 0x1A) return -1;
                }
                ++nAt;
            }
            if (strFile.compare(nAt, 2, "\r\n") != 0) return -1;
            nAt += 2;
        }
        return nRecord;
    }

    CImportRoot(const CImportRoot&) = delete;
    CImportRoot& operator=(const CImportRoot&) = delete;

private:
    CImportRoot() {
        const CFuzzScratch& scratch = CFuzzScratch::Get();
        m_strTemp = (scratch.GetRoot() / "tmp").string();
        std::filesystem::create_directories(m_strTemp);
        KW53_FUZZ_CHECK(::setenv("TMPDIR", m_strTemp.c_str(), 1) == 0);
        m_targets = {
            Target(false, 4, false, 4, {{6, true}, {4, false}, {3, true}}, 5),
            Target(false, 6, false, 4, {{4, false}, {2, false}}, 3),
            Target(false, 50, true, 4, {{4, false}, {4, false}}, 3),
            Target(true, 12, false, 6, {{4, true}, {2, false}, {2, false}}, 4),
            Target(true, 4, false, 5, {{6, false}, {4, false}}, 3),
            Target(true, 60, true, 4, {{8, false}}, 2),
        };
        kw53test::TinyRootPlan plan;
        plan.models = {kw53test::TinyReg(Definition(false)), kw53test::TinyOes(Definition(true))};
        plan.stores = {{1, "Both sides", 11, 21}};
        plan.nActiveStore = 1;
        KW53_FUZZ_CHECK(kw53test::MakeTinyRoot((scratch.GetRoot() / "root").string(), plan).empty());
        CLangTextTable::Current().SetLanguage("en");
        ResetTargets();
    }

    CImportTarget Target(bool bOes, int nFileNo, bool bDataFile, int nNumberWidth,
                         const std::vector<std::pair<int, bool>>& fields, int nRecords) const {
        CImportTarget t;
        t.bOes = bOes;
        t.nFileNo = nFileNo;
        t.bDataFile = bDataFile;
        t.nNumberWidth = nNumberWidth;
        for (const auto& field : fields) {
            t.widths.push_back(field.first);
            t.base.push_back(field.second);
        }
        t.nRecords = nRecords;
        t.pszModel = bOes ? "TINY-OES" : "TINY-REG";
        t.strProgram = kw53test::TinyPreamble(nFileNo);
        t.nPreamble = t.strProgram.size();
        // Every value differs from every other: a field's number, the
        // record's, then a letter run (or hex digits in a data field).
        for (int n = 1; n <= nRecords; ++n) {
            char szText[16];
            std::snprintf(szText, sizeof szText, "%0*d", nNumberWidth, n);
            t.strProgram += szText;
            for (std::size_t k = 0; k < t.widths.size(); ++k) {
                const bool bData = k % 2 == 1;
                std::string strValue = std::to_string(k + 1) + std::to_string(n);
                while (strValue.size() < static_cast<std::size_t>(t.widths[k])) {
                    strValue += bData ? "F" : std::string(1, static_cast<char>('a' + strValue.size()));
                }
                t.strProgram += ",\"" + strValue.substr(0, static_cast<std::size_t>(t.widths[k])) + "\"";
            }
            t.strProgram += "\r\n";
        }
        const std::string strMainte = std::string("root/ECRDATA/STORE0001/") + (bOes ? "OES" : "REG") + "/MAINTE/";
        t.strPath = (CFuzzScratch::Get().GetRoot() / (strMainte + kw53test::PgmFileName(nFileNo))).string();
        return t;
    }

    // The definition of one side's model: every target of it in the
    // program file and import lists; odd fields are data fields (two
    // characters a byte), the others text.
    std::string Definition(bool bOes) const {
        std::string strList;
        std::string strFiles;
        for (const CImportTarget& t : m_targets) {
            if (t.bOes != bOes) continue;
            strList += (strList.empty() ? "" : ", ") + std::to_string(t.nFileNo);
            char szText[128];
            std::snprintf(szText, sizeof szText, "\n[FILE%03d]\nTitle = File %d\n", t.nFileNo, t.nFileNo);
            strFiles += szText;
            if (t.bDataFile) strFiles += "DataFile = 1\n";
            for (std::size_t k = 0; k < t.widths.size(); ++k) {
                const bool bData = k % 2 == 1;
                std::snprintf(szText, sizeof szText, "Field%zu = %zu, %d, %s%s\n", k + 1,
                              static_cast<std::size_t>(t.nFileNo) * 100 + k + 1,
                              bData ? t.widths[k] / 2 : t.widths[k], bData ? "data" : "char",
                              t.base[k] ? ", base" : "");
                strFiles += szText;
            }
        }
        return std::string("[Model]\nName = ") + (bOes ? "TINY-OES" : "TINY-REG") + "\n\n[ProgramFiles]\nList = " +
               strList + "\n\n[Import]\nList = " + strList + "\n" + strFiles;
    }

    static std::string Relative(const std::string& strPath) {
        return std::filesystem::path(strPath).lexically_relative(CFuzzScratch::Get().GetRoot()).string();
    }

    CWinApp m_app{"kw53fuzz"};
    std::string m_strTemp;
    std::vector<CImportTarget> m_targets;
};
