// Field conversion on the pack path of the Arabic store: every character
// field of the files DEMO-REG-AR converts (3, 4 and 12, their default
// files) through Zirvexpc as CTextPgmConv calls it, against converting the
// same bytes with glibc's iconv(3) and with ICU's converters opened once
// (what the uconv tool does).
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <string>
#include <vector>

#include "CBenchDataRoot.h"
#include "KW53crp/CTextPgmConv.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/Record_Information.h"
#include "Zirvexpc/Zirvexpc.h"
#include "platform/loadlib.h"
#include "platform/wholefile.h"

namespace {

constexpr int kConvertedFiles[] = {3, 4, 12};

// One converted file: its image and definition as CTextPgmConv sees them.
struct CONVERTED_FILE {
    std::string image;
    Record_Information* pDefinition = nullptr;
};

// The files and their character fields' texts (Windows-1256), made once.
struct ARABIC_FIELDS {
    std::vector<CONVERTED_FILE> files;
    std::vector<std::string> texts;
    std::string strError;

    ARABIC_FIELDS() {
        CBenchDataRoot& root = CBenchDataRoot::Get();
        if (!root.IsReady()) {
            strError = root.GetErrorText();
            return;
        }
        const std::string def = root.GetDefinitionPath("DEMO-REG-AR", false);
        CKW53iniOesFILEINF reader(def.c_str(), 1);
        CTextPgmConv locate;
        for (const int fileNo : kConvertedFiles) {
            char name[64];
            std::snprintf(name, sizeof name, "/MODELS/REG/DEMO-REG-AR/DEFAULT/FILE%03dP.TXT", fileNo);
            CONVERTED_FILE file;
            file.pDefinition = new Record_Information();
            if (plat::ReadWholeFile((root.GetPath() + name).c_str(), &file.image) != ERROR_SUCCESS ||
                !reader.GetFileDef(fileNo, file.pDefinition) ||
                !locate.GetConvFldInfo(file.pDefinition, file.image.data(), static_cast<int>(file.image.size()))) {
                strError = std::string("cannot read the default file ") + name;
                return;
            }
            const Record_Information& rec = *file.pDefinition;
            for (int r = 0; r < rec.recordCount; ++r) {
                const char* pRecord = file.image.data() + rec.dataOffset + static_cast<std::size_t>(r) * rec.recordLength;
                for (INT_PTR i = 0; i < rec.fields.GetSize(); ++i) {
                    if (rec.fields[i].kind == 1) texts.emplace_back(pRecord + rec.fields[i].offset, rec.fields[i].byteWidth);
                }
            }
            files.push_back(std::move(file));
        }
    }
    ARABIC_FIELDS(const ARABIC_FIELDS&) = delete;
    ARABIC_FIELDS& operator=(const ARABIC_FIELDS&) = delete;
    ~ARABIC_FIELDS() {
        for (CONVERTED_FILE& file : files) delete file.pDefinition;
    }
};

const ARABIC_FIELDS& Fields(benchmark::State& state) {
    static const ARABIC_FIELDS s_fields;
    if (!s_fields.strError.empty()) state.SkipWithError(s_fields.strError.c_str());
    return s_fields;
}

void SetFieldCounters(benchmark::State& state, const ARABIC_FIELDS& fields) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fields.texts.size()));
    std::size_t nBytes = 0;
    for (const std::string& text : fields.texts) nBytes += text.size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.counters["fields"] = static_cast<double>(fields.texts.size());
}

// The library's entry points, loaded as the archive loads them.
struct ZIRVEX {
    HMODULE hLib = LoadLibraryA("Zirvexpc.dll");
    ZIRVEX_PFN_CONVERT pfnToIbm864 = plat::GetProc<ZIRVEX_PFN_CONVERT>(hLib, "Zirvex_Win1256_to_Ibm864");
    ZIRVEX_PFN_CONVERT pfnToWin1256 = plat::GetProc<ZIRVEX_PFN_CONVERT>(hLib, "Zirvex_Ibm864_to_Win1256");
    ZIRVEX_PFN_FORMAT pfnFormat = plat::GetProc<ZIRVEX_PFN_FORMAT>(hLib, "Zirvex_Format_Ibm864");
    bool IsReady() const { return pfnToIbm864 && pfnToWin1256 && pfnFormat; }
};

const ZIRVEX& Zirvex(benchmark::State& state) {
    static const ZIRVEX s_zirvex;
    if (!s_zirvex.IsReady()) state.SkipWithError("Zirvexpc.dll cannot be loaded");
    return s_zirvex;
}

// The Windows-1256 to IBM 864 conversion alone, field by field.
void BM_Zirvex_ConvertOnly(benchmark::State& state) {
    const ARABIC_FIELDS& fields = Fields(state);
    const ZIRVEX& zirvex = Zirvex(state);
    if (!zirvex.IsReady()) return;
    char out[ZIRVEX_OUT_SIZE];
    for (auto _ : state) {
        for (const std::string& text : fields.texts) {
            int nLength = 0;
            if (zirvex.pfnToIbm864(text.c_str(), out, &nLength) != ZIRVEX_OK) state.SkipWithError("refused");
            benchmark::DoNotOptimize(out);
        }
    }
    SetFieldCounters(state, fields);
}
BENCHMARK(BM_Zirvex_ConvertOnly)->Unit(benchmark::kMicrosecond);

// What packing does to a field: convert, then format.
void BM_Zirvex_ConvertAndFormat(benchmark::State& state) {
    const ARABIC_FIELDS& fields = Fields(state);
    const ZIRVEX& zirvex = Zirvex(state);
    if (!zirvex.IsReady()) return;
    char a[ZIRVEX_OUT_SIZE];
    char b[ZIRVEX_OUT_SIZE];
    for (auto _ : state) {
        for (const std::string& text : fields.texts) {
            int nLength = 0;
            if (zirvex.pfnToIbm864(text.c_str(), b, &nLength) != ZIRVEX_OK ||
                zirvex.pfnFormat(b, a, ZIRVEX_FORMAT_REGISTER) != ZIRVEX_OK) {
                state.SkipWithError("refused");
            }
            benchmark::DoNotOptimize(a);
        }
    }
    SetFieldCounters(state, fields);
}
BENCHMARK(BM_Zirvex_ConvertAndFormat)->Unit(benchmark::kMicrosecond);

// What unpacking does to a packed field: format, then convert back.
void BM_Zirvex_FormatAndConvertBack(benchmark::State& state) {
    const ARABIC_FIELDS& fields = Fields(state);
    const ZIRVEX& zirvex = Zirvex(state);
    if (!zirvex.IsReady()) return;
    std::vector<std::string> packed;
    char a[ZIRVEX_OUT_SIZE];
    char b[ZIRVEX_OUT_SIZE];
    for (const std::string& text : fields.texts) {
        int nLength = 0;
        zirvex.pfnToIbm864(text.c_str(), b, &nLength);
        zirvex.pfnFormat(b, a, ZIRVEX_FORMAT_REGISTER);
        packed.emplace_back(a);
    }
    for (auto _ : state) {
        for (const std::string& text : packed) {
            int nLength = 0;
            if (zirvex.pfnFormat(text.c_str(), a, ZIRVEX_FORMAT_REGISTER) != ZIRVEX_OK ||
                zirvex.pfnToWin1256(a, b, &nLength) != ZIRVEX_OK) {
                state.SkipWithError("refused");
            }
            benchmark::DoNotOptimize(b);
        }
    }
    SetFieldCounters(state, fields);
}
BENCHMARK(BM_Zirvex_FormatAndConvertBack)->Unit(benchmark::kMicrosecond);

// The whole of it as the pack runs it: CTextPgmConv::ConvData over the
// three files' images (copies, as each pack converts a fresh one).
void BM_CTextPgmConv_ConvData_Pack(benchmark::State& state) {
    const ARABIC_FIELDS& fields = Fields(state);
    if (!fields.strError.empty()) return;
    CTextPgmConv conv;
    conv.EnterConvProc(1, 0);
    if (!conv.m_pfnConvert) {
        state.SkipWithError("Zirvexpc.dll cannot be loaded");
        return;
    }
    std::vector<std::string> images;
    for (auto _ : state) {
        state.PauseTiming();
        images.clear();
        for (const CONVERTED_FILE& file : fields.files) images.push_back(file.image);
        state.ResumeTiming();
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (!conv.ConvData(fields.files[i].pDefinition, images[i].data())) {
                state.SkipWithError(conv.GetErrorText().GetString());
                break;
            }
        }
    }
    conv.ExitConvProc();
    SetFieldCounters(state, fields);
}
BENCHMARK(BM_CTextPgmConv_ConvData_Pack)->Unit(benchmark::kMicrosecond);

// glibc's iconv, opened once, one call per field as the library is called:
// CP1256 to CP1252 (characters CP1252 lacks are passed over, as iconv -c
// does, so every byte is converted), and CP1256 to IBM864, the conversion
// Zirvexpc makes.
void RunIconv(benchmark::State& state, const char* pszTo) {
    const ARABIC_FIELDS& fields = Fields(state);
    iconv_t cd = iconv_open(pszTo, "CP1256");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv cannot open the code pages");
        return;
    }
    char out[ZIRVEX_OUT_SIZE];
    for (auto _ : state) {
        for (const std::string& text : fields.texts) {
            char* pIn = const_cast<char*>(text.data());
            std::size_t nIn = text.size();
            char* pOut = out;
            std::size_t nOut = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            benchmark::DoNotOptimize(iconv(cd, &pIn, &nIn, &pOut, &nOut));
            benchmark::DoNotOptimize(out);
        }
    }
    iconv_close(cd);
    SetFieldCounters(state, fields);
}

void BM_Iconv_CP1256_to_CP1252(benchmark::State& state) { RunIconv(state, "CP1252//IGNORE"); }
BENCHMARK(BM_Iconv_CP1256_to_CP1252)->Unit(benchmark::kMicrosecond);

void BM_Iconv_CP1256_to_IBM864(benchmark::State& state) { RunIconv(state, "IBM864//IGNORE"); }
BENCHMARK(BM_Iconv_CP1256_to_IBM864)->Unit(benchmark::kMicrosecond);

// ICU's windows-1256 and ibm-864 converters opened once, field by field
// through UTF-16, as the uconv tool converts.
void BM_Icu_Win1256_to_Ibm864(benchmark::State& state) {
    const ARABIC_FIELDS& fields = Fields(state);
    UErrorCode err = U_ZERO_ERROR;
    UConverter* pFrom = ucnv_open("windows-1256", &err);
    UConverter* pTo = ucnv_open("ibm-864", &err);
    if (U_FAILURE(err)) {
        state.SkipWithError("ICU cannot open the code pages");
        return;
    }
    UChar units[ZIRVEX_OUT_SIZE];
    char out[ZIRVEX_OUT_SIZE];
    for (auto _ : state) {
        for (const std::string& text : fields.texts) {
            err = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(pFrom, units, ZIRVEX_OUT_SIZE, text.data(), static_cast<int32_t>(text.size()), &err);
            benchmark::DoNotOptimize(ucnv_fromUChars(pTo, out, sizeof out, units, n, &err));
            benchmark::DoNotOptimize(out);
        }
    }
    ucnv_close(pFrom);
    ucnv_close(pTo);
    SetFieldCounters(state, fields);
}
BENCHMARK(BM_Icu_Win1256_to_Ibm864)->Unit(benchmark::kMicrosecond);

}  // namespace
