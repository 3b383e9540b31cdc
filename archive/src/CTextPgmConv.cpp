#include "KW53crp/CTextPgmConv.h"

#include <algorithm>
#include <cstring>

#include "KW53ini/Record_Information.h"
#include "platform/atomicfile.h"
#include "platform/cfile.h"
#include "platform/loadlib.h"
#include "platform/winfile.h"

namespace {

constexpr unsigned long kArabicBit = 1;
constexpr int kFormatMode = 1;
// Longest text copied back between the two work buffers: all a buffer holds.
// Copying only 512 characters would cut the last byte of a field of the
// longest width a definition allows (513).
constexpr std::size_t kCopyBack = CTextPgmConv::kWorkBufferSize - 1;

CString StripQuotes(const CString& path) {
    if (path.GetLength() == 0 || path[0] != '"') return path;
    CString stripped = path.Mid(1);
    if (stripped.GetLength() > 0 && stripped[stripped.GetLength() - 1] == '"') {
        stripped = stripped.Left(stripped.GetLength() - 1);
    }
    return stripped;
}

// A zero-terminated copy of at most kCopyBack characters of src into dst.
void CopyBack(char* dst, const char* src) {
    const std::size_t n = strnlen(src, kCopyBack);
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

CTextPgmConv::CTextPgmConv()
    : m_dwConvFlags(0),
      m_pfnConvert(nullptr),
      m_pfnFormat(nullptr),
      m_pfnSetRevSpaceFlag(nullptr),
      m_nDirection(0),
      m_hConvLib(nullptr) {}

// Releasing the library is ExitConvProc's job, as the callers expect.
CTextPgmConv::~CTextPgmConv() = default;

void CTextPgmConv::EnterConvProc(unsigned long flags, int direction) {
    m_dwConvFlags = flags;
    m_nDirection = direction;
    if (!(m_dwConvFlags & kArabicBit)) return;

    m_hConvLib = LoadLibraryA("Zirvexpc.dll");
    if (m_hConvLib) {
        m_pfnConvert = plat::GetProc<PFN_CONVERT>(
            m_hConvLib, m_nDirection == 0 ? "Zirvex_Win1256_to_Ibm864" : "Zirvex_Ibm864_to_Win1256");
        m_pfnFormat = plat::GetProc<PFN_FORMAT>(m_hConvLib, "Zirvex_Format_Ibm864");
        m_pfnSetRevSpaceFlag = plat::GetProc<PFN_SETREVSPACEFLAG>(m_hConvLib, "Zirvex_Format_SetRevSpaceFlag");
        if (m_pfnSetRevSpaceFlag) m_pfnSetRevSpaceFlag(0);
    }
    if (!m_pfnConvert || !m_pfnFormat) ExitConvProc();
}

void CTextPgmConv::StartConvProc(CString srcPath, CString dstPath) {
    m_strSrcPath = StripQuotes(srcPath);
    m_strDstPath = StripQuotes(dstPath);
}

int CTextPgmConv::ConvCommFile(Record_Information* definition) {
    if (!(m_dwConvFlags & kArabicBit) || !definition) return 0;
    char* data = nullptr;
    int size = 0;
    int result = 0;
    if (GetTxtPgmFileData(m_strSrcPath, &data, &size) && GetConvFldInfo(definition, data, size) &&
        ConvData(definition, data)) {
        result = SetTxtPgmFileData(m_strDstPath, data, size);
    }
    delete[] data;
    return result;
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
}

int CTextPgmConv::GetTxtPgmFileData(CString path, char** data, int* size) {
    if (!data || !size) return 0;
    *data = nullptr;
    *size = 0;
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) return 0;
    // The size is taken as 32 bits; a program file never comes near 2 GiB,
    // and one that claims to is refused rather than wrapped.
    if (status.m_size > 0x7FFFFFFDull) return 0;
    const int n = static_cast<int>(status.m_size);
    *data = new char[static_cast<std::size_t>(n) + 2]();
    *size = n;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    DWORD nRead = 0;
    const BOOL bRead = ReadFile(h, *data, static_cast<DWORD>(n), &nRead, nullptr);
    CloseHandle(h);
    return bRead && nRead == static_cast<DWORD>(n) ? 1 : 0;
}

int CTextPgmConv::SetTxtPgmFileData(CString path, char* data, int size) {
    if (!data || size < 0) return 0;
    return plat::AtomicWriteFile(path, data, static_cast<std::size_t>(size)) == ERROR_SUCCESS ? 1 : 0;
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

int CTextPgmConv::ConvData(Record_Information* definition, char* text) {
    if (!definition || !text || !m_pfnConvert || !m_pfnFormat) return 0;
    // The image is zero-terminated; records are only taken where they lie
    // wholly inside it, whatever the definition record still holds.
    const long long imageSize = static_cast<long long>(std::strlen(text));
    if (definition->recordLength <= 0 || definition->dataOffset < 0) return 1;
    char a[kWorkBufferSize];
    char b[kWorkBufferSize];
    for (int r = 0; r < definition->recordCount; ++r) {
        const long long start = definition->dataOffset + static_cast<long long>(r) * definition->recordLength;
        if (start + definition->recordLength > imageSize) break;
        char* record = text + start;
        for (INT_PTR i = 0; i < definition->fields.GetSize(); ++i) {
            const Field_Information& field = definition->fields[i];
            if (field.kind != 1) continue;
            const int width = field.byteWidth;
            if (width <= 0 || field.offset < 0 || field.offset + width > definition->recordLength) continue;
            if (width >= kWorkBufferSize - 2) return 0;
            std::memcpy(a, record + field.offset, static_cast<std::size_t>(width));
            a[width] = '\0';
            if (m_nDirection != 0) {
                std::memset(b, 0, sizeof b);
                if (m_pfnFormat(a, b, kFormatMode) != 0) return 0;
                CopyBack(a, b);
            }
            std::memset(b, 0, sizeof b);
            int length = 0;
            if (m_pfnConvert(a, b, &length) != 0) return 0;
            length = std::clamp(length, 0, kWorkBufferSize - 1);
            if (length > width) AdjustArabic(reinterpret_cast<unsigned char*>(b), width, &length);
            if (m_nDirection == 0) {
                std::memset(a, 0, sizeof a);
                if (m_pfnFormat(b, a, kFormatMode) != 0) return 0;
                CopyBack(b, a);
            }
            // Never more than the text holds: a zero byte must not reach
            // the record line.
            const int copy = std::min({length, width, static_cast<int>(strnlen(b, sizeof b))});
            std::memset(record + field.offset, ' ', static_cast<std::size_t>(width));
            std::memcpy(record + field.offset, b, static_cast<std::size_t>(copy));
        }
    }
    return 1;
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
