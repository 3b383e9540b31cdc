#include "KW53crp/CTextPgmConv.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ArchiveErrors.h"
#include "KW53ini/Record_Information.h"
#include "platform/atomicfile.h"
#include "platform/blockwrite.h"
#include "platform/boundedcopy.h"
#include "platform/loadlib.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
constexpr int kFormatMode = 1;
// Longest text copied back between the two work buffers: all a buffer holds.
// Copying only 512 characters would cut the last byte of a field of the
// longest width a definition allows (513).
constexpr std::size_t kCopyBack = CTextPgmConv::kWorkBufferSize - 1;
// The library's own codes that a report spells out.
constexpr int kTooLong = 2;
constexpr int kUndefined = 3;
constexpr int kNoMapping = 4;
// A program file never comes near 2 GiB; the size is handed on as an int.
constexpr std::size_t kMaxFileSize = 0x7FFFFFFD;

CString StripQuotes(const CString& path) {
    if (path.GetLength() == 0 || path[0] != '"') return path;
    CString stripped = path.Mid(1);
    if (stripped.GetLength() > 0 && stripped[stripped.GetLength() - 1] == '"') {
        stripped = stripped.Left(stripped.GetLength() - 1);
    }
    return stripped;
}

// A zero-terminated copy of what the other work buffer holds: the
// library's texts end inside it, and one that did not is cut to it.
void CopyBack(char* dst, const char* src) { plat::CopyCutting(dst, kCopyBack + 1, src); }

// Where the first zero byte of an image lies: "record 7" for a record line
// (one that starts with its number), else "line 3", then the column.
CString ZeroBytePlace(const char* data, int size, int zero) {
    int line = 1;
    int start = 0;
    for (int i = 0; i + 1 < zero; ++i) {
        if (data[i] == '\r' && data[i + 1] == '\n') {
            ++line;
            start = i + 2;
        }
    }
    // Unsigned, so that a minus sign is no digit.
    unsigned long long nNumber = 0;
    const char* pDigits = data + start;
    const int digits =
        static_cast<int>(std::from_chars(pDigits, pDigits + std::min(size - start, 6), nNumber).ptr - pDigits);
    const long long recordNo = static_cast<long long>(nNumber);
    CString place;
    if (digits >= 4 && start + digits < size && data[start + digits] == ',') {
        place.Format("record %lld: a zero byte in column %d", recordNo, zero - start + 1);
    } else {
        place.Format("line %d: a zero byte in column %d", line, zero - start + 1);
    }
    return place;
}

bool OnlyBlanks(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ') return false;
    }
    return true;
}

}  // namespace

CTextPgmConv::CTextPgmConv()
    : m_dwConvFlags(0),
      m_pfnConvert(nullptr),
      m_pfnFormat(nullptr),
      m_pfnSetRevSpaceFlag(nullptr),
      m_nDirection(0),
      m_hConvLib(nullptr),
      m_pfnFindRefusedChar(nullptr) {}

// Releasing the library is ExitConvProc's job, as the callers expect.
CTextPgmConv::~CTextPgmConv() = default;

void CTextPgmConv::EnterConvProc(unsigned long flags, int direction) {
    m_dwConvFlags = flags;
    m_nDirection = direction;
    m_strLibraryError.Empty();
    if (!(m_dwConvFlags & kArabicBit)) return;

    m_hConvLib = LoadLibraryA("Zirvexpc.dll");
    if (m_hConvLib) {
        m_pfnConvert = plat::GetProc<PFN_CONVERT>(
            m_hConvLib, m_nDirection == 0 ? "Zirvex_Win1256_to_Ibm864" : "Zirvex_Ibm864_to_Win1256");
        m_pfnFormat = plat::GetProc<PFN_FORMAT>(m_hConvLib, "Zirvex_Format_Ibm864");
        m_pfnSetRevSpaceFlag = plat::GetProc<PFN_SETREVSPACEFLAG>(m_hConvLib, "Zirvex_Format_SetRevSpaceFlag");
        // Optional: only for naming a refused character.
        m_pfnFindRefusedChar = plat::GetProc<PFN_FINDREFUSEDCHAR>(m_hConvLib, "Zirvex_FindRefusedChar");
        if (m_pfnSetRevSpaceFlag) m_pfnSetRevSpaceFlag(0);
    }
    if (!m_pfnConvert || !m_pfnFormat) {
        const CString strWhy = m_hConvLib ? "the Arabic code-page library Zirvexpc.dll lacks an entry point"
                                          : "the Arabic code-page library Zirvexpc.dll cannot be loaded";
        ExitConvProc();
        m_strLibraryError = strWhy;
    }
}

void CTextPgmConv::StartConvProc(CString srcPath, CString dstPath) {
    m_strSrcPath = StripQuotes(srcPath);
    m_strDstPath = StripQuotes(dstPath);
}

plat::Status CTextPgmConv::CanConvert(const Record_Information* definition) {
    if (!(m_dwConvFlags & kArabicBit)) {
        return plat::Status::Failed(m_strLibraryError.IsEmpty() ? CString("the Arabic conversion is switched off") : m_strLibraryError);
    }
    if (!definition) return plat::Status::Failed(ProgramFileName() + ": no file definition");
    return {};
}

plat::Status CTextPgmConv::ConvImage(Record_Information* definition, char* data, int size) {
    if (const void* zero = std::memchr(data, 0, static_cast<std::size_t>(size))) {
        // The conversion works on zero-terminated texts: past a zero byte
        // nothing would be converted, yet the file would pass as done.
        return plat::Status::Failed(ProgramFileName() + " " +
                    ZeroBytePlace(data, size, static_cast<int>(static_cast<const char*>(zero) - data)));
    }
    if (!GetConvFldInfo(definition, data, size)) return plat::Status::Failed(ProgramFileName() + ": its records cannot be located");
    return ConvRecords(definition, data);
}

int CTextPgmConv::ConvCommFile(Record_Information* definition) {
    m_strLastError.Empty();
    plat::Status s = CanConvert(definition);
    // The image is the text read, its zero the one behind every string.
    std::string image;
    if (s) {
        if (const DWORD dwErr = plat::ReadWholeFile(m_strSrcPath, &image, kMaxFileSize); dwErr != ERROR_SUCCESS) {
            s = plat::Status::Failed(
                kw53crp::StepFailed("cannot read " + CString(PathFindFileNameA(m_strSrcPath)), dwErr));
        }
    }
    const int size = static_cast<int>(image.size());
    if (s) s = ConvImage(definition, image.data(), size);
    if (s) s = WriteTarget(image.data(), size);
    return s ? 1 : Fail(s.GetWhyText());
}

int CTextPgmConv::ConvCommImage(Record_Information* definition, char* data, int size) {
    m_strLastError.Empty();
    plat::Status s = CanConvert(definition);
    if (s && (!data || size < 0)) s = plat::Status::Failed(ProgramFileName() + ": no image to convert");
    if (s) s = ConvImage(definition, data, size);
    return s ? 1 : Fail(s.GetWhyText());
}

void CTextPgmConv::EndConvProc() {
    DeleteFileA(m_nDirection == 0 ? m_strDstPath : m_strSrcPath);
}

void CTextPgmConv::ExitConvProc() {
    if (!(m_dwConvFlags & kArabicBit)) return;
    if (m_hConvLib) FreeLibrary(m_hConvLib);
    m_dwConvFlags &= ~kArabicBit;
    m_hConvLib = nullptr;
    m_pfnConvert = nullptr;
    m_pfnFormat = nullptr;
    m_pfnFindRefusedChar = nullptr;
}

int CTextPgmConv::GetTxtPgmFileData(CString path, char** data, int* size) {
    if (!data || !size) return 0;
    *data = nullptr;
    *size = 0;
    std::string bytes;
    const DWORD dwErr = plat::ReadWholeFile(path, &bytes, kMaxFileSize);
    if (dwErr != ERROR_SUCCESS) {
        return Fail(kw53crp::StepFailed("cannot read " + CString(PathFindFileNameA(path)), dwErr));
    }
    const int n = static_cast<int>(bytes.size());
    *data = new char[static_cast<std::size_t>(n) + 2]();
    *size = n;
    if (n > 0) std::memcpy(*data, bytes.data(), bytes.size());
    return 1;
}

int CTextPgmConv::SetTxtPgmFileData(CString path, char* data, int size) {
    if (!data || size < 0) return 0;
    const plat::Status s = WriteImage(path, data, size, plat::Durability::kKept);
    return s ? 1 : Fail(s.GetWhyText());
}

plat::Status CTextPgmConv::WriteImage(const CString& path, const char* data, int size, plat::Durability durability) {
    const DWORD dwErr = plat::WriteWholeInBlocks(path, data, static_cast<std::size_t>(size), durability);
    if (dwErr == ERROR_SUCCESS) return {};
    return plat::Status::Failed(kw53crp::StepFailed("cannot write " + CString(PathFindFileNameA(path)), dwErr));
}

plat::Status CTextPgmConv::WriteTarget(char* data, int size) {
    // Packing, the target is the intermediate copy that EndConvProc removes.
    return WriteImage(m_strDstPath, data, size,
                      m_nDirection != 0 ? plat::Durability::kKept : plat::Durability::kWorkFile);
}

int CTextPgmConv::GetConvFldInfo(Record_Information* definition, char* text, int size) {
    if (!definition || !text || size < 0) return 0;
    int offset = 0;
    for (;;) {
        if (offset > size) return 0;
        if (text[offset] == '\0') return 1;
        const char* line = text + offset;
        const int rest = size - offset;
        // Record number 1 in 4, 5 or 6 digits starts the first record line.
        int width = 0;
        if (rest >= 4 && std::memcmp(line, "0001", 4) == 0) {
            width = 4;
        } else if (rest >= 5 && std::memcmp(line, "00001", 5) == 0) {
            width = 5;
        } else if (rest >= 6 && std::memcmp(line, "000001", 6) == 0) {
            width = 6;
        }
        // The line ends with CR LF; a CR on its own does not end it.
        int length = -1;
        for (const char* cr = std::strchr(line, '\r'); cr; cr = std::strchr(cr + 1, '\r')) {
            if (cr[1] == '\n') {
                length = static_cast<int>(cr - line) + 2;
                break;
            }
        }
        if (length < 0) return 1;
        if (width == 0) {
            offset += length;
            continue;
        }
        definition->dataOffset = offset;
        definition->recordLength = length;
        definition->recordNoWidth = width;
        definition->recordCount = (size - offset) / length;
        int position = width + 2;
        for (INT_PTR i = 0; i < definition->fields.GetSize(); ++i) {
            Field_Information& field = definition->fields[i];
            field.offset = position;
            field.byteWidth = field.kind == 1 ? field.width : 2 * field.width;
            position += field.byteWidth + 3;
        }
        return 1;
    }
}

// The converted bytes of every field text an image has given so far: a
// conversion depends on the text and its width alone (the direction and
// the reverse-space flag stay for the image), and a program file repeats
// its texts (blank fields, the same names in many records). Bounded, so
// that an image of distinct texts does not grow it without end.
struct CTextPgmConv::SConverted {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    static constexpr std::size_t kMaxTexts = 65536;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts;
};

int CTextPgmConv::ConvData(Record_Information* definition, char* text) {
    if (!definition || !text) return 0;
    const plat::Status s = ConvRecords(definition, text);
    return s ? 1 : Fail(s.GetWhyText());
}

plat::Status CTextPgmConv::ConvRecords(Record_Information* definition, char* text) {
    if (!definition || !text) return plat::Status::Failed("no file definition or no image to convert");
    if (!m_pfnConvert || !m_pfnFormat) return plat::Status::Failed("the Arabic code-page library is not loaded");
    // The image is zero-terminated; records are only taken where they lie
    // wholly inside it, whatever the definition record still holds.
    const long long imageSize = static_cast<long long>(std::strlen(text));
    if (definition->recordLength <= 0 || definition->dataOffset < 0) return {};
    // The two work buffers, zeroed once for the image: every text the
    // library gives back is zero-terminated, and what a field leaves in
    // them is never read by the next.
    char a[kWorkBufferSize] = {};
    char b[kWorkBufferSize] = {};
    SConverted converted;
    for (int r = 0; r < definition->recordCount; ++r) {
        const long long start = definition->dataOffset + static_cast<long long>(r) * definition->recordLength;
        // Counts left from another file name records beyond this image.
        if (start >= imageSize) break;
        char* record = text + start;
        if (start + definition->recordLength > imageSize) {
            CString strWhy;
            strWhy.Format("record %d is cut short", r + 1);
            return plat::Status::Failed(ProgramFileName() + " " + strWhy);
        }
        if (plat::Status s = ConvRecord(definition, record, a, b, &converted); !s) return s;
    }
    return {};
}

plat::Status CTextPgmConv::ConvRecord(Record_Information* definition, char* record, char* a, char* b,
                                       SConverted* pConverted) {
    for (INT_PTR i = 0; i < definition->fields.GetSize(); ++i) {
        const Field_Information& field = definition->fields[i];
        if (field.kind != 1) continue;
        const int width = field.byteWidth;
        if (width <= 0 || field.offset < 0 || field.offset + width > definition->recordLength) continue;
        char* const pField = record + field.offset;
        const std::size_t nWidth = static_cast<std::size_t>(width);
        if (pConverted) {
            const auto it = pConverted->texts.find(std::string_view(pField, nWidth));
            if (it != pConverted->texts.end()) {
                std::memcpy(pField, it->second.data(), nWidth);
                continue;
            }
        }
        std::string strText;
        if (pConverted && pConverted->texts.size() < SConverted::kMaxTexts) strText.assign(pField, nWidth);
        if (plat::Status s = ConvField(definition, record, static_cast<int>(i), a, b); !s) return s;
        if (!strText.empty()) pConverted->texts.emplace(std::move(strText), std::string(pField, nWidth));
    }
    return {};
}

plat::Status CTextPgmConv::ConvField(Record_Information* definition, char* record, int nIndex, char* a, char* b) {
    const Field_Information& field = definition->fields[nIndex];
    const int width = field.byteWidth;
    const int nField = nIndex + 1;
    if (width >= kWorkBufferSize - 2) {
        CString strWhy;
        strWhy.Format("a character field of %d bytes is too wide to convert", width);
        return plat::Status::Failed(Where(record, definition->recordNoWidth, nField) + strWhy);
    }
    std::memcpy(a, record + field.offset, static_cast<std::size_t>(width));
    a[width] = '\0';
    if (m_nDirection != 0) {
        b[0] = '\0';
        if (const int code = m_pfnFormat(a, b, kFormatMode)) {
            return plat::Status::Failed(Where(record, definition->recordNoWidth, nField) + Refusal(a, code, true));
        }
        CopyBack(a, b);
    }
    b[0] = '\0';
    int length = 0;
    if (const int code = m_pfnConvert(a, b, &length)) {
        return plat::Status::Failed(Where(record, definition->recordNoWidth, nField) + Refusal(a, code, false));
    }
    length = std::clamp(length, 0, kWorkBufferSize - 1);
    if (length > width) AdjustArabic(reinterpret_cast<unsigned char*>(b), width, &length);
    if (m_nDirection == 0) {
        a[0] = '\0';
        if (const int code = m_pfnFormat(b, a, kFormatMode)) {
            return plat::Status::Failed(Where(record, definition->recordNoWidth, nField) + Refusal(b, code, true));
        }
        CopyBack(b, a);
    }
    // Never more than the text holds: a zero byte must not reach
    // the record line.
    const int text = static_cast<int>(strnlen(b, kWorkBufferSize));
    const int copy = std::min({length, width, text});
    // Only blanks may be cut: a lam-alef ligature of a full field comes
    // back from the register as two letters, and cutting the second
    // would lose it without a word.
    if (!OnlyBlanks(b + copy, text - copy)) {
        CString strWhy;
        strWhy.Format("its text takes %d bytes once converted and the field holds %d", text, width);
        return plat::Status::Failed(Where(record, definition->recordNoWidth, nField) + strWhy);
    }
    std::memset(record + field.offset, ' ', static_cast<std::size_t>(width));
    std::memcpy(record + field.offset, b, static_cast<std::size_t>(copy));
    return {};
}

int CTextPgmConv::Fail(const CString& strWhy) {
    if (m_strLastError.IsEmpty()) m_strLastError = strWhy;
    return 0;
}

CString CTextPgmConv::ProgramFileName() const {
    const CString& path = m_nDirection == 0 ? m_strSrcPath : m_strDstPath;
    return CString(PathFindFileNameA(path));
}

CString CTextPgmConv::Where(const char* record, int nRecordNoWidth, int nField) const {
    long long recordNo = 0;
    int i = 0;
    for (; i < nRecordNoWidth && i < 6 && record[i] >= '0' && record[i] <= '9'; ++i) {
        recordNo = recordNo * 10 + (record[i] - '0');
    }
    CString where;
    if (i == 0) {
        where.Format(" field %d: ", nField);
    } else {
        where.Format(" record %lld field %d: ", recordNo, nField);
    }
    return ProgramFileName() + where;
}

CString CTextPgmConv::Refusal(const char* text, int nCode, bool bFormat) const {
    // The text is read as Windows-1256 when packing, as IBM 864 when
    // unpacking (the format step always reads IBM 864).
    const int nRead = bFormat ? 1 : m_nDirection;
    const char* pszTarget = nRead == 0 ? "IBM 864" : "Windows-1256";
    const char* pszSource = nRead == 0 ? "Windows-1256" : "IBM 864";
    int nOffset = -1;
    int nCodePoint = -1;
    char szName[128] = {};
    int nFound = 0;
    if (m_pfnFindRefusedChar) nFound = m_pfnFindRefusedChar(text, nRead, &nOffset, &nCodePoint, szName, sizeof szName);
    CString strWhy;
    if (nFound == kNoMapping && nCodePoint >= 0) {
        strWhy.Format("U+%04X%s%s cannot be written in %s", static_cast<unsigned>(nCodePoint), szName[0] ? " " : "",
                      szName, pszTarget);
    } else if (nFound == kUndefined && nOffset >= 0) {
        strWhy.Format("byte 0x%02X is no %s character", static_cast<unsigned char>(text[nOffset]), pszSource);
    } else if (nCode == kTooLong) {
        strWhy = "the text does not fit the code-page library";
    } else {
        strWhy.Format("the code-page library refused the text (code %d)", nCode);
    }
    return strWhy;
}

void CTextPgmConv::AdjustArabic(unsigned char* text, int width, int* length) {
    const int excess = *length - width;
    if (excess < 1) return;
    int spaces = 0;
    while (spaces < excess && spaces < *length && text[spaces] == ' ') ++spaces;
    if (spaces == 0) return;
    std::memmove(text, text + spaces, static_cast<std::size_t>(*length - spaces));
    *length -= spaces;
    text[*length] = '\0';
}
