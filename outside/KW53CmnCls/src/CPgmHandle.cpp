#include "KW53CmnCls/CPgmHandle.h"

#include <cstdint>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "KW53ini/CKW53iniDefinition.h"
#include "PgmItemFile.h"

namespace {

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Two hexadecimal digits per byte, most significant first.
bool ParseHexBytes(const char* p, std::size_t nDigits, unsigned char* pOut) {
    for (std::size_t i = 0; i < nDigits / 2; ++i) {
        const int hi = HexDigit(p[2 * i]);
        const int lo = HexDigit(p[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        pOut[i] = static_cast<unsigned char>((hi << 4) | lo);
    }
    return true;
}

void FormatHexBytes(const unsigned char* p, std::size_t nBytes, char* pOut) {
    static const char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < nBytes; ++i) {
        pOut[2 * i] = kHex[p[i] >> 4];
        pOut[2 * i + 1] = kHex[p[i] & 0x0F];
    }
}

// A number in a character field: decimal digits with blanks around; an
// all-blank field reads as 0.
bool ParseDecimal(const char* p, std::size_t n, std::uint32_t* pOut) {
    std::size_t first = 0;
    std::size_t last = n;
    while (first < last && p[first] == ' ') ++first;
    while (last > first && p[last - 1] == ' ') --last;
    std::uint32_t value = 0;
    if (first < last) {
        const auto [pStop, ec] = std::from_chars(p + first, p + last, value);
        if (ec != std::errc() || pStop != p + last || value > 0x7FFFFFFFu) return false;
    }
    *pOut = value;
    return true;
}

// The item of the definition that the locator names, or null when the
// locator is not one that this definition gave out for this item argument.
const CKW53iniDefinition::ItemDef* CheckLocator(const CKW53iniDefinition* pDef, const tagPGMITEMFINDDATA& locator,
                                                int item, const CKW53iniDefinition::FileDef** ppFile,
                                                std::string* pError) {
    if (pDef == nullptr) {
        *pError = "no definition file is set";
        return nullptr;
    }
    if (locator.nFound == -1) {
        *pError = "item " + std::to_string(locator.nItemNo) + " is not defined for the model";
        return nullptr;
    }
    const CKW53iniDefinition::ItemDef* pItem = pDef->FindItem(locator.nFound, locator.nItemNo);
    // Both argument words hold the item number; a caller passing either one
    // gets the item it located, and a locator whose words differ was not
    // filled by GetPGMItemFindData.
    if (pItem == nullptr || item != locator.nItemNo || locator.nItemArg != locator.nItemNo ||
        locator.nSetItemArg != locator.nItemNo || pItem->nRecordNo != locator.nRecordNo ||
        pItem->nFieldNo != locator.nFieldNo || pItem->nOffset != locator.nOffset ||
        pItem->nLength != locator.nLength || pItem->nValueKind != locator.nValueKind) {
        *pError = "the locator does not name an item of this definition";
        return nullptr;
    }
    *ppFile = pDef->FindFile(locator.nFound);
    if (*ppFile == nullptr) {
        *pError = "the locator does not name an item of this definition";
        return nullptr;
    }
    return pItem;
}

bool IsStorableText(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] < 0x20 || p[i] == 0x7F || p[i] == '"' || p[i] == ',') return false;
    }
    return true;
}

}  // namespace

CPgmHandle::CPgmHandle(CWnd* owner) : m_pOwner(owner) {}
CPgmHandle::CPgmHandle(const CPgmHandle& other) = default;
CPgmHandle& CPgmHandle::operator=(const CPgmHandle& other) = default;
CPgmHandle::~CPgmHandle() = default;

// Nothing may leave an item call: running out of memory on a huge program
// file is one more way of failing.
int CPgmHandle::GetPGMItem(const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer, unsigned long* size) {
    try {
        return ReadItem(m_strPgmFilePath, locator, item, buffer, size);
    } catch (...) {
        m_strError = "the program file cannot be read into memory";
        return 0;
    }
}

int CPgmHandle::GetDefPGMItem(const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer,
                              unsigned long* size) {
    try {
        return ReadItem(m_strDefaultPgmFilePath, locator, item, buffer, size);
    } catch (...) {
        m_strError = "the program file cannot be read into memory";
        return 0;
    }
}

int CPgmHandle::SetPGMItem(const tagPGMITEMFINDDATA& locator, int item, unsigned char* value, unsigned long size) {
    try {
        return WriteItem(locator, item, value, size);
    } catch (...) {
        m_strError = "the program file cannot be read into memory";
        return 0;
    }
}

int CPgmHandle::ReadItem(const CString& folder, const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer,
                         unsigned long* size) {
    std::string error;
    const CKW53iniDefinition::FileDef* pFile = nullptr;
    const CKW53iniDefinition::ItemDef* pItem = CheckLocator(m_pDefinition.get(), locator, item, &pFile, &error);
    kw53cmn::CPgmItemFile file;
    std::size_t pos = 0;
    std::size_t length = 0;
    if (buffer == nullptr || size == nullptr) error = "no buffer given";
    if (error.empty() && pItem && file.Read(folder, pFile->nFileNo, &error) &&
        file.Locate(*pFile, *pItem, &pos, &length, &error)) {
        const char* p = file.GetImage().data() + pos;
        switch (pItem->nValueKind) {
        case PGMITEM_TEXT: {
            std::size_t n = length;
            while (n > 0 && p[n - 1] == ' ') --n;
            if (n + 1 > *size) {
                error = "the buffer is too small for the text";
                break;
            }
            std::memcpy(buffer, p, n);
            buffer[n] = '\0';
            *size = static_cast<unsigned long>(n);
            return 1;
        }
        case PGMITEM_HEX:
        case PGMITEM_DEC: {
            std::uint32_t value = 0;
            if (pItem->nValueKind == PGMITEM_HEX) {
                unsigned char bytes[4] = {};
                if (!ParseHexBytes(p, length, bytes)) {
                    error = file.GetPath() + ": item value is not hexadecimal";
                    break;
                }
                for (std::size_t i = 0; i < length / 2; ++i) value = (value << 8) | bytes[i];
            } else if (!ParseDecimal(p, length, &value)) {
                error = file.GetPath() + ": item value is not a decimal number";
                break;
            }
            if (*size < sizeof value) {
                error = "the buffer is too small for a number";
                break;
            }
            std::memcpy(buffer, &value, sizeof value);
            *size = sizeof value;
            return 1;
        }
        case PGMITEM_BYTES:
            if (*size < length / 2) {
                error = "the buffer is too small for the item's bytes";
                break;
            }
            if (!ParseHexBytes(p, length, buffer)) {
                error = file.GetPath() + ": item value is not hexadecimal";
                break;
            }
            *size = static_cast<unsigned long>(length / 2);
            return 1;
        default:
            error = "unknown value kind";
            break;
        }
    }
    m_strError = error.c_str();
    return 0;
}

int CPgmHandle::WriteItem(const tagPGMITEMFINDDATA& locator, int item, const unsigned char* value,
                          unsigned long size) {
    std::string error;
    const CKW53iniDefinition::FileDef* pFile = nullptr;
    const CKW53iniDefinition::ItemDef* pItem = CheckLocator(m_pDefinition.get(), locator, item, &pFile, &error);
    kw53cmn::CPgmItemFile file;
    std::size_t pos = 0;
    std::size_t length = 0;
    if (value == nullptr) error = "no value given";
    if (!error.empty() || pItem == nullptr || !file.Read(m_strPgmFilePath, pFile->nFileNo, &error) ||
        !file.Locate(*pFile, *pItem, &pos, &length, &error)) {
        m_strError = error.c_str();
        return 0;
    }

    std::string text(length, ' ');
    switch (pItem->nValueKind) {
    case PGMITEM_TEXT: {
        std::size_t n = 0;
        while (n < size && value[n] != '\0') ++n;
        if (n > length) {
            error = "the text is longer than the item's " + std::to_string(length) + " characters";
        } else if (!IsStorableText(value, n)) {
            error = "the text holds a character a record line cannot carry";
        } else {
            std::memcpy(text.data(), value, n);
        }
        break;
    }
    case PGMITEM_HEX:
    case PGMITEM_DEC: {
        if (size < 4) {
            error = "a number takes 4 bytes";
            break;
        }
        std::int32_t number = 0;
        std::memcpy(&number, value, sizeof number);
        if (pItem->nValueKind == PGMITEM_HEX) {
            const std::size_t nBytes = length / 2;
            const std::uint32_t bits = static_cast<std::uint32_t>(number);
            if (nBytes < 4 && (number < 0 || bits >> (8 * nBytes) != 0)) {
                error = "the number does not fit the item's " + std::to_string(nBytes) + " bytes";
                break;
            }
            unsigned char bytes[4] = {};
            for (std::size_t i = 0; i < nBytes; ++i) bytes[nBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
            FormatHexBytes(bytes, nBytes, text.data());
        } else {
            char digits[16] = {};
            const int n = std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(length), number);
            if (number < 0 || n != static_cast<int>(length)) {
                error = "the number does not fit the item's " + std::to_string(length) + " digits";
                break;
            }
            std::memcpy(text.data(), digits, length);
        }
        break;
    }
    case PGMITEM_BYTES:
        if (size != length / 2) {
            error = "the item takes exactly " + std::to_string(length / 2) + " bytes";
            break;
        }
        FormatHexBytes(value, size, text.data());
        break;
    default:
        error = "unknown value kind";
        break;
    }
    if (!error.empty()) {
        m_strError = error.c_str();
        return 0;
    }
    file.GetImage().replace(pos, length, text);
    if (!file.Write(&error)) {
        m_strError = error.c_str();
        return 0;
    }
    return 1;
}
