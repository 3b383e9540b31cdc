// CKW53iniDefinition: the parsed definition file of one model and side.
//
// The definition file (<model>.ini, format in data/models/README.md) says
// which program files the model has, their fields, which files go into
// archives and CSV exchange, the logo set, the converter's working folder
// and the program items. Load reads and checks the whole file; afterwards
// the object answers only from what it read. A file that cannot be read or
// that has any fault is refused as a whole, with a message naming the file
// and, where there is one, the line; nothing is guessed.
//
// The definition readers (CKW53iniRegOes...) and the program-item handle of
// KW53CmnCls are built on it. Objects are plain values: copy them freely.
#pragma once

#include <string>
#include <vector>

#include "KW53ini/KW53iniExport.h"
#include "platform/atomicfile.h"
#include "platform/status.h"
#include "platform/wintypes.h"

class KW53INI_API CKW53iniDefinition {
public:
    // Field kinds, as Field_Information::kind carries them.
    enum { FIELD_CHAR = 1, FIELD_DATA = 2 };
    // Value kinds of program items, as the item locator carries them.
    enum {
        VALUE_TEXT = 0,    // text in a character field
        VALUE_HEX = 1,     // 32-bit number in a data field, hexadecimal digits
        VALUE_DEC = 2,     // 32-bit number in a character field, decimal digits
        VALUE_BYTES = 3,   // raw bytes in a data field, two hexadecimal digits each
    };

    struct KW53INI_API FieldDef {
        int nFieldNo = 0;
        int nWidth = 0;  // characters (character field) or bytes (data field)
        int nKind = FIELD_CHAR;
        bool bBase = false;
        // Width of the value in a record line.
        int GetLineWidth() const { return nKind == FIELD_CHAR ? nWidth : 2 * nWidth; }
    };

    struct KW53INI_API FileDef {
        int nFileNo = 0;
        std::string strTitle;
        bool bDataFile = false;
        bool bConvert = false;  // character fields take code-page conversion
        std::vector<FieldDef> fields;
        // Column of field index k in a record line whose record number has
        // nNumberWidth digits: after the number, a comma and a quote, and
        // (width + 3) for every field before it.
        int GetFieldColumn(std::size_t k, int nNumberWidth) const;
        // Length of a record line with its CR LF.
        int GetRecordLength(int nNumberWidth) const;
    };

    struct KW53INI_API ItemDef {
        int nFileNo = 0;
        int nItemNo = 0;
        int nRecordNo = 0;
        int nFieldNo = 0;
        int nOffset = 0;  // within the field, in its units (characters or bytes)
        int nLength = 0;  // in the same units
        int nValueKind = VALUE_TEXT;
        int nDigits = 0;  // width of the value in digits (or characters)
        std::vector<DWORD> values;  // value list of a radio setting; may be empty
    };

    // The longest record line a definition may describe, CR LF included:
    // what the program file reader's work buffer holds, with 6-digit numbers.
    static constexpr int kMaxRecordLength = 1023;

    CKW53iniDefinition() = default;

    // Reads and checks the file. False, with GetErrorText, when it cannot be
    // read or has a fault; the object is then empty.
    bool Load(const char* pszPath);
    bool IsLoaded() const { return m_bLoaded; }
    // Empty while nothing failed.
    const std::string& GetErrorText() const { return m_strError; }
    const std::string& GetPath() const { return m_strPath; }

    const std::string& GetModelName() const { return m_strModelName; }
    const std::string& GetModelTitle() const { return m_strModelTitle; }
    // 0 register, 1 order entry, -1 when the file does not say.
    int GetSide() const { return m_nSide; }
    // The Windows code page the model's texts are in ([Model] CodePage, 1 to
    // 65535, e.g. 1256 for Arabic texts); 0 when the file does not say.
    // Whether the system can convert it is for the caller to check.
    int GetCodePage() const { return m_nCodePage; }

    // Program files in the model's order.
    const std::vector<FileDef>& GetFiles() const { return m_files; }
    const FileDef* FindFile(int nFileNo) const;
    // The field with that number (unique within the model) and its file.
    const FieldDef* FindField(int nFieldNo, const FileDef** ppFile = nullptr) const;

    const std::vector<int>& GetArchiveList() const { return m_archive; }
    const std::vector<int>& GetImportList() const { return m_import; }
    const std::vector<int>& GetExportList() const { return m_export; }
    // Logo numbers; the last one is the thermal POP logo.
    const std::vector<int>& GetLogoList() const { return m_logos; }

    const std::vector<ItemDef>& GetItems() const { return m_items; }
    const ItemDef* FindItem(int nFileNo, int nItemNo) const;

    // The converter's working folder (decoded); empty when none is set.
    const std::string& GetAutoPgmFolder() const { return m_strAutoPgmFolder; }
    // Stores a new working folder (at most 259 bytes) in the definition file
    // (atomically, every other line kept) and here. False with GetErrorText when it cannot.
    // A work copy of a definition (plat::Durability::kWorkFile) is replaced
    // without a flush to disk.
    bool SetAutoPgmFolder(const char* pszFolder, plat::Durability durability = plat::Durability::kKept);

    // The file number the export list may hold without a program file of
    // that number: the data integration format.
    static constexpr int kDataIntegrationFileNo = 92;

private:
    plat::Status LoadFile(const char* pszPath);
    bool StoreAutoPgmFolder(const char* pszFolder, plat::Durability durability);
    bool Fail(const std::string& strError);
    void Clear();

    bool m_bLoaded = false;
    std::string m_strError;
    std::string m_strPath;
    std::string m_strModelName;
    std::string m_strModelTitle;
    int m_nSide = -1;
    int m_nCodePage = 0;
    std::vector<FileDef> m_files;
    std::vector<int> m_archive;
    std::vector<int> m_import;
    std::vector<int> m_export;
    std::vector<int> m_logos;
    std::vector<ItemDef> m_items;
    std::string m_strAutoPgmFolder;
};
