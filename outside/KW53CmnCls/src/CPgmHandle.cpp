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
    // An odd last digit would be ignored. On a bad digit the bytes before it have already been
    // stored in pOut.
    for (std::size_t i = 0; i < nDigits / 2; ++i) {
        const int hi = HexDigit(p[2 * i]);
        const int lo = HexDigit(p[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        pOut[i] = static_cast<unsigned char>((hi << 4) | lo);
    }
    return true;
}

void FormatHexBytes(const unsigned char* p, std::size_t nBytes, char* pOut) {
    // Writes two characters per byte and no terminating zero, so it can fill part of a larger
    // text: 0x2F becomes "2F".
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

// The item of the definition that the locator names, with its file; refused
// when the locator is not one that this definition gave out for this item
// argument.
plat::Status CheckLocator(const CKW53iniDefinition* pDef, const tagPGMITEMFINDDATA& locator, int item,
                          const CKW53iniDefinition::FileDef** ppFile, const CKW53iniDefinition::ItemDef** ppItem) {
    if (pDef == nullptr) return plat::Status::Failed("no definition file is set");
    if (locator.nFound == -1) {
        return plat::Status::Failed("item " + std::to_string(locator.nItemNo) + " is not defined for the model");
    }
    const CKW53iniDefinition::ItemDef* pItem = pDef->FindItem(locator.nFound, locator.nItemNo);
    // Both argument words hold the item number; a caller passing either one
    // gets the item it located, and a locator whose words differ was not
    // filled by GetPGMItemFindData.
    if (pItem == nullptr || item != locator.nItemNo || locator.nItemArg != locator.nItemNo ||
        locator.nSetItemArg != locator.nItemNo || pItem->nRecordNo != locator.nRecordNo ||
        pItem->nFieldNo != locator.nFieldNo || pItem->nOffset != locator.nOffset ||
        pItem->nLength != locator.nLength || pItem->nValueKind != locator.nValueKind) {
        return plat::Status::Failed("the locator does not name an item of this definition");
    }
    *ppFile = pDef->FindFile(locator.nFound);
    if (*ppFile == nullptr) return plat::Status::Failed("the locator does not name an item of this definition");
    *ppItem = pItem;
    return {};
}

// Where the item's value lies in the program file of folder, read into *pFile.
struct ItemPlace {
    const CKW53iniDefinition::ItemDef* pItem = nullptr;
    std::size_t nPos = 0;
    std::size_t nLength = 0;
};

plat::Status FindItemValue(const CKW53iniDefinition* pDef, const char* pszFolder, const tagPGMITEMFINDDATA& locator,
                           int item, kw53cmn::CPgmItemFile* pFile, ItemPlace* pPlace) {
    const CKW53iniDefinition::FileDef* pFileDef = nullptr;
    if (plat::Status s = CheckLocator(pDef, locator, item, &pFileDef, &pPlace->pItem); !s) return s;
    if (plat::Status s = pFile->Read(pszFolder, pFileDef->nFileNo); !s) return s;
    return pFile->Locate(*pFileDef, *pPlace->pItem, &pPlace->nPos, &pPlace->nLength);
}

// A quote would end the field early, and a control character such as a line feed would break the
// fixed-length line. Bytes from 0x80 up pass, so text in a national code page can be stored.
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

namespace {

// The item's value at place into buffer, as GetPGMItem gives it.
plat::Status CopyValueOut(const kw53cmn::CPgmItemFile& file, const ItemPlace& place, unsigned char* buffer,
                          unsigned long* size) {
    const char* p = file.GetImage().data() + place.nPos;
    const std::size_t length = place.nLength;
    switch (place.pItem->nValueKind) {
    case PGMITEM_TEXT: {
        std::size_t n = length;
        while (n > 0 && p[n - 1] == ' ') --n;
        if (n + 1 > *size) return plat::Status::Failed("the buffer is too small for the text");
        std::memcpy(buffer, p, n);
        buffer[n] = '\0';
        *size = static_cast<unsigned long>(n);
        return {};
    }
    case PGMITEM_HEX:
    case PGMITEM_DEC: {
        std::uint32_t value = 0;
        if (place.pItem->nValueKind == PGMITEM_HEX) {
            unsigned char bytes[4] = {};
            if (!ParseHexBytes(p, length, bytes)) {
                return plat::Status::Failed(file.GetPath() + ": item value is not hexadecimal");
            }
            for (std::size_t i = 0; i < length / 2; ++i) value = (value << 8) | bytes[i];
        } else if (!ParseDecimal(p, length, &value)) {
            return plat::Status::Failed(file.GetPath() + ": item value is not a decimal number");
        }
        if (*size < sizeof value) return plat::Status::Failed("the buffer is too small for a number");
        std::memcpy(buffer, &value, sizeof value);
        *size = sizeof value;
        return {};
    }
    case PGMITEM_BYTES:
        if (*size < length / 2) return plat::Status::Failed("the buffer is too small for the item's bytes");
        if (!ParseHexBytes(p, length, buffer)) {
            return plat::Status::Failed(file.GetPath() + ": item value is not hexadecimal");
        }
        *size = static_cast<unsigned long>(length / 2);
        return {};
    default:
        return plat::Status::Failed("unknown value kind");
    }
}

// The record text of value for the item, as SetPGMItem stores it, into
// *pText (as long as the item's place).
plat::Status FormatValue(const ItemPlace& place, const unsigned char* value, unsigned long size, std::string* pText) {
    const std::size_t length = place.nLength;
    std::string& text = *pText;
    text.assign(length, ' ');
    switch (place.pItem->nValueKind) {
    case PGMITEM_TEXT: {
        std::size_t n = 0;
        while (n < size && value[n] != '\0') ++n;
        if (n > length) {
            return plat::Status::Failed("the text is longer than the item's " + std::to_string(length) +
                                        " characters");
        }
        if (!IsStorableText(value, n)) {
            return plat::Status::Failed("the text holds a character a record line cannot carry");
        }
        std::memcpy(text.data(), value, n);
        return {};
    }
    case PGMITEM_HEX:
    case PGMITEM_DEC: {
        if (size < 4) return plat::Status::Failed("a number takes 4 bytes");
        std::int32_t number = 0;
        std::memcpy(&number, value, sizeof number);
        if (place.pItem->nValueKind == PGMITEM_HEX) {
            const std::size_t nBytes = length / 2;
            const std::uint32_t bits = static_cast<std::uint32_t>(number);
            if (nBytes < 4 && (number < 0 || bits >> (8 * nBytes) != 0)) {
                return plat::Status::Failed("the number does not fit the item's " + std::to_string(nBytes) +
                                            " bytes");
            }
            unsigned char bytes[4] = {};
            for (std::size_t i = 0; i < nBytes; ++i) bytes[nBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
            FormatHexBytes(bytes, nBytes, text.data());
        } else {
            char digits[16] = {};
            const int n = std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(length), number);
            if (number < 0 || n != static_cast<int>(length)) {
                return plat::Status::Failed("the number does not fit the item's " + std::to_string(length) +
                                            " digits");
            }
            std::memcpy(text.data(), digits, length);
        }
        return {};
    }
    case PGMITEM_BYTES:
        if (size != length / 2) {
            return plat::Status::Failed("the item takes exactly " + std::to_string(length / 2) + " bytes");
        }
        FormatHexBytes(value, size, text.data());
        return {};
    default:
        return plat::Status::Failed("unknown value kind");
    }
}

}  // namespace

int CPgmHandle::ReadItem(const CString& folder, const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer,
                         unsigned long* size) {
    kw53cmn::CPgmItemFile file;
    ItemPlace place;
    plat::Status s;
    if (buffer == nullptr || size == nullptr) {
        s = plat::Status::Failed("no buffer given");
    } else if (s = FindItemValue(m_pDefinition.get(), folder, locator, item, &file, &place); s) {
        s = CopyValueOut(file, place, buffer, size);
    }
    if (s) return 1;
    m_strError = s.GetWhyText();
    return 0;
}

int CPgmHandle::WriteItem(const tagPGMITEMFINDDATA& locator, int item, const unsigned char* value,
                          unsigned long size) {
    kw53cmn::CPgmItemFile file;
    ItemPlace place;
    std::string text;
    plat::Status s;
    if (value == nullptr) {
        s = plat::Status::Failed("no value given");
    } else if (s = FindItemValue(m_pDefinition.get(), m_strPgmFilePath, locator, item, &file, &place); s) {
        s = FormatValue(place, value, size, &text);
    }
    if (s) {
        file.GetImage().replace(place.nPos, place.nLength, text);
        s = file.Write();
    }
    if (s) return 1;
    m_strError = s.GetWhyText();
    return 0;
}
