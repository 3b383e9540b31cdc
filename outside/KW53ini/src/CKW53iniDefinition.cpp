#include "KW53ini/CKW53iniDefinition.h"

#include <algorithm>
#include <map>
#include <set>

#include "IniFile.h"
#include "IniText.h"
#include "platform/wholefile.h"

using kw53ini::EqualsNoCase;
using kw53ini::IniEntry;

namespace {

constexpr std::size_t kMaxModelName = 20;
constexpr std::size_t kMaxTitle = 256;
constexpr long long kMaxFileNo = 9999;
constexpr long long kMaxLogoNo = 9999;
constexpr long long kMaxRecordNo = 999999;
constexpr long long kMaxFieldNo = 99999999;
// Widths that keep a field inside the code-page converter's work buffers.
constexpr long long kMaxCharWidth = 513;
constexpr long long kMaxDataWidth = 256;
constexpr std::size_t kMaxValues = 16;
constexpr int kWidestNumber = 6;
constexpr long long kMaxCodePage = 65535;

// Changes only A to Z, whatever the locale, so bytes of a national code page pass through
// untouched. LoadFile builds its duplicate check on this.
std::string Lower(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

// "FILE004" -> 4; false for any other section name.
bool FileSectionNo(const std::string& section, int* pFileNo) {
    // At least one digit has to follow the four letters, so a bare [FILE] is not a file section
    // and LoadFile reports it as unknown.
    if (section.size() < 5 || !EqualsNoCase(section.substr(0, 4), "FILE")) return false;
    long long n = 0;
    const std::string digits = section.substr(4);
    // Signs and blanks are turned away before the number is parsed. FILE0 passes here, but
    // [ProgramFiles] List starts at 1, so the second pass rejects it as unlisted.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    if (!kw53ini::ParseInteger(digits, 0, kMaxFileNo, &n)) return false;
    *pFileNo = static_cast<int>(n);
    return true;
}

// Works through the entries of one file; every fault becomes "path:line: ...".
class Interpreter {
public:
    explicit Interpreter(const std::string& path) : m_path(path) {}

    std::string m_path;
    std::string m_error;

    // Keeps the first message only, so a later fault in the same entry cannot hide the cause. The
    // result is false in every case, which lets callers write "return Fail(...)" or "bOk =
    // Fail(...)". A line of 0 leaves the line number out of the message.
    bool Fail(int nLine, const std::string& what) {
        if (m_error.empty()) {
            m_error = nLine > 0 ? m_path + ":" + std::to_string(nLine) + ": " + what : m_path + ": " + what;
        }
        return false;
    }

    // The text is passed apart from the entry because it is often just one token of the value; the
    // entry supplies the line for the message. Both bounds are allowed values.
    bool Number(const IniEntry& e, const std::string& text, long long lo, long long hi, const char* what,
                long long* pOut) {
        if (kw53ini::ParseInteger(text, lo, hi, pOut)) return true;
        return Fail(e.nLine, std::string(what) + " '" + text + "' is not a number from " + std::to_string(lo) +
                                 " to " + std::to_string(hi));
    }

    bool Flag(const IniEntry& e, bool* pOut) {
        long long n = 0;
        // The short circuit matters: a continued value is reported as such and its first line is
        // not judged as a number. The target keeps its former value on failure.
        if (!Single(e) || !Number(e, e.strValue, 0, 1, e.strKey.c_str(), &n)) return false;
        *pOut = n == 1;
        return true;
    }

    // Values that must stay on their own line.
    bool Single(const IniEntry& e) {
        if (e.pieces.empty()) return true;
        return Fail(e.nLine, "the value of '" + e.strKey + "' continues on an indented line");
    }

    // Continuation lines are joined without a separator and decoded only afterwards, so an encoded
    // character split over two lines is still read whole. The limit applies to the decoded bytes,
    // not to the longer encoded form.
    bool Text(const IniEntry& e, std::size_t nMax, std::string* pOut) {
        std::string joined = e.strValue;
        for (const std::string& piece : e.pieces) joined += piece;
        std::string decoded;
        if (!kw53ini::DecodeValue(joined, &decoded)) return Fail(e.nLine, "'" + e.strKey + "' holds %00");
        if (decoded.size() > nMax) {
            return Fail(e.nLine, "'" + e.strKey + "' is longer than " + std::to_string(nMax) + " bytes");
        }
        *pOut = std::move(decoded);
        return true;
    }

    bool List(const IniEntry& e, long long lo, long long hi, std::vector<int>* pOut) {
        std::string joined = e.strValue;
        // A line break counts as a comma here, unlike in Text: "1,2" continued by "3" gives the
        // list 1, 2, 3.
        for (const std::string& piece : e.pieces) joined += "," + piece;
        std::vector<int> values;
        for (const std::string& token : kw53ini::SplitTrimmed(joined, ',')) {
            long long n = 0;
            if (!Number(e, token, lo, hi, "list entry", &n)) return false;
            // Duplicates are compared as numbers, not as text. The output list is replaced only
            // after the last token has passed, so a failed list leaves it as it was.
            if (std::find(values.begin(), values.end(), static_cast<int>(n)) != values.end()) {
                return Fail(e.nLine, "list entry " + token + " is given twice");
            }
            values.push_back(static_cast<int>(n));
        }
        *pOut = std::move(values);
        return true;
    }
};

// On an unknown word the function returns false and leaves the output alone; the caller words the
// error, since it knows the line.
bool ParseFieldKind(const std::string& token, int* pKind) {
    if (EqualsNoCase(token, "char")) {
        *pKind = CKW53iniDefinition::FIELD_CHAR;
    } else if (EqualsNoCase(token, "data")) {
        *pKind = CKW53iniDefinition::FIELD_DATA;
    } else {
        return false;
    }
    return true;
}

bool ParseValueKind(const std::string& token, int* pKind) {
    static const std::pair<const char*, int> kKinds[] = {
        {"text", CKW53iniDefinition::VALUE_TEXT},
        {"hex", CKW53iniDefinition::VALUE_HEX},
        {"dec", CKW53iniDefinition::VALUE_DEC},
        {"bytes", CKW53iniDefinition::VALUE_BYTES},
    };
    for (const auto& kind : kKinds) {
        if (EqualsNoCase(token, kind.first)) {
            *pKind = kind.second;
            return true;
        }
    }
    return false;
}

// Collects one [FILE<n>] section while entries are still coming in. The map sorts the fields by
// their index, so Field2 may stand before Field1 in the text. The line kept with each field serves
// the messages of the second pass.
struct PendingFile {
    CKW53iniDefinition::FileDef def;
    int nLine = 0;
    bool bHasTitle = false;
    std::map<int, std::pair<CKW53iniDefinition::FieldDef, int>> fields;  // index -> field, line
};

// Items wait here until the files are complete, so [Items] may stand ahead of the file sections it
// refers to.
struct PendingItem {
    CKW53iniDefinition::ItemDef def;
    int nLine = 0;
};

}  // namespace

// Gives the zero-based column where the value of field k starts: two characters lie between the
// record number and the first value, three between neighbouring values. With a 4-digit number and
// line widths 10 and 8 the columns are 6 and 6 + 10 + 3 = 19. Passing k equal to the field count
// gives the column a further field would have, here 19 + 8 + 3 = 30, which GetRecordLength builds
// on.
int CKW53iniDefinition::FileDef::GetFieldColumn(std::size_t k, int nNumberWidth) const {
    int column = nNumberWidth + 2;
    for (std::size_t i = 0; i < k && i < fields.size(); ++i) column += fields[i].GetLineWidth() + 3;
    return column;
}

// The column after the last field counts three separator characters, of which only the closing
// quote is really there: minus 2 drops the others, plus 2 adds the line end. In the example of
// widths 10 and 8 the line is 30 bytes long, with the quote at 27, CR at 28 and LF at 29.
int CKW53iniDefinition::FileDef::GetRecordLength(int nNumberWidth) const {
    // The last field's closing quote, then CR LF.
    return GetFieldColumn(fields.size(), nNumberWidth) - 2 + 2;
}

void CKW53iniDefinition::Clear() {
    m_bLoaded = false;
    m_strModelName.clear();
    m_strModelTitle.clear();
    m_nSide = -1;
    m_nCodePage = 0;
    m_files.clear();
    m_archive.clear();
    m_import.clear();
    m_export.clear();
    m_logos.clear();
    m_items.clear();
    m_strAutoPgmFolder.clear();
}

// The entry loop writes into the members before the text is fully checked, so a failed load has to
// drop what it has stored so far. The error text is set after that and remains readable.
bool CKW53iniDefinition::Fail(const std::string& strError) {
    Clear();
    m_strError = strError;
    return false;
}

bool CKW53iniDefinition::Load(const char* pszPath) {
    // Nothing may leave a reader's constructor; running out of memory on a
    // huge or hostile file is one more way of failing.
    plat::Status s;
    try {
        s = LoadFile(pszPath);
    } catch (...) {
        s = plat::Status::Failed(m_strPath + ": the definition file cannot be read into memory");
    }
    return s ? true : Fail(s.GetWhy());
}

plat::Status CKW53iniDefinition::LoadFile(const char* pszPath) {
    Clear();
    m_strError.clear();
    m_strPath = pszPath ? pszPath : "";
    if (m_strPath.empty()) return plat::Status::Failed("no definition file given");

    std::string text;
    const DWORD dwRead = kw53ini::ReadIniFile(m_strPath.c_str(), &text);
    if (dwRead != ERROR_SUCCESS) {
        return plat::Status::Failed(m_strPath + ": cannot read the definition file: " + plat::DescribeError(dwRead));
    }
    std::vector<IniEntry> entries;
    if (plat::Status s = kw53ini::ParseIniText(text, m_strPath.c_str(), &entries); !s) return s;

    Interpreter in(m_strPath);
    const auto fail = [&](int nLine, const std::string& what) {
        in.Fail(nLine, what);
        return plat::Status::Failed(in.m_error);
    };
    std::map<std::string, int> seen;  // "section\nkey" -> line
    bool bHaveName = false;
    bool bHaveProgramFiles = false;
    int nProgramFilesLine = 0;
    int nArchiveLine = 0, nImportLine = 0, nExportLine = 0;
    std::vector<int> programFiles;
    std::map<int, PendingFile> files;
    std::vector<PendingItem> items;

    for (const IniEntry& e : entries) {
        const std::string id = Lower(e.strSection) + "\n" + Lower(e.strKey);
        const auto it = seen.find(id);
        if (it != seen.end()) {
            return plat::Status::Failed(m_strPath + ":" + std::to_string(e.nLine) + ": '" + e.strKey +
                                        "' is given twice in [" + e.strSection + "] (first at line " +
                                        std::to_string(it->second) + ")");
        }
        seen.emplace(id, e.nLine);
        const std::string& key = e.strKey;
        int nFileNo = 0;
        bool bOk = true;

        if (EqualsNoCase(e.strSection, "Model")) {
            if (EqualsNoCase(key, "Name")) {
                bOk = in.Single(e);
                if (bOk && (e.strValue.empty() || e.strValue.size() > kMaxModelName)) {
                    bOk = in.Fail(e.nLine, "model name must have 1 to " + std::to_string(kMaxModelName) + " characters");
                }
                m_strModelName = e.strValue;
                bHaveName = true;
            } else if (EqualsNoCase(key, "Side")) {
                bOk = in.Single(e);
                if (EqualsNoCase(e.strValue, "REG")) {
                    m_nSide = 0;
                } else if (EqualsNoCase(e.strValue, "OES")) {
                    m_nSide = 1;
                } else if (bOk) {
                    bOk = in.Fail(e.nLine, "Side must be REG or OES, not '" + e.strValue + "'");
                }
            } else if (EqualsNoCase(key, "Title")) {
                bOk = in.Text(e, kMaxTitle, &m_strModelTitle);
            } else if (EqualsNoCase(key, "CodePage")) {
                // Any code page number: whether this system can convert it
                // is the user's business to hear, not a fault of the file.
                long long n = 0;
                bOk = in.Single(e) && in.Number(e, e.strValue, 1, kMaxCodePage, "CodePage", &n);
                m_nCodePage = static_cast<int>(n);
            } else {
                bOk = in.Fail(e.nLine, "unknown key '" + key + "' in [Model]");
            }
        } else if (EqualsNoCase(e.strSection, "Converter")) {
            // The converter keeps its own settings here; we own only this one.
            if (EqualsNoCase(key, "FOLDER_AUTOPGM")) bOk = in.Text(e, MAX_PATH - 1, &m_strAutoPgmFolder);
        } else if (EqualsNoCase(e.strSection, "ProgramFiles")) {
            if (EqualsNoCase(key, "List")) {
                bOk = in.List(e, 1, kMaxFileNo, &programFiles);
                bHaveProgramFiles = true;
                nProgramFilesLine = e.nLine;
            } else {
                bOk = in.Fail(e.nLine, "unknown key '" + key + "' in [ProgramFiles]");
            }
        } else if (EqualsNoCase(e.strSection, "Archive") || EqualsNoCase(e.strSection, "Import") ||
                   EqualsNoCase(e.strSection, "Export") || EqualsNoCase(e.strSection, "Logos")) {
            const bool bLogos = EqualsNoCase(e.strSection, "Logos");
            if (!EqualsNoCase(key, "List")) {
                bOk = in.Fail(e.nLine, "unknown key '" + key + "' in [" + e.strSection + "]");
            } else if (bLogos) {
                bOk = in.List(e, 1, kMaxLogoNo, &m_logos);
            } else if (EqualsNoCase(e.strSection, "Archive")) {
                bOk = in.List(e, 1, kMaxFileNo, &m_archive);
                nArchiveLine = e.nLine;
            } else if (EqualsNoCase(e.strSection, "Import")) {
                bOk = in.List(e, 1, kMaxFileNo, &m_import);
                nImportLine = e.nLine;
            } else {
                bOk = in.List(e, 1, kMaxFileNo, &m_export);
                nExportLine = e.nLine;
            }
        } else if (FileSectionNo(e.strSection, &nFileNo)) {
            PendingFile& file = files[nFileNo];
            if (file.nLine == 0) {
                file.nLine = e.nLine;
                file.def.nFileNo = nFileNo;
            }
            long long index = 0;
            if (EqualsNoCase(key, "Title")) {
                bOk = in.Text(e, kMaxTitle, &file.def.strTitle);
                file.bHasTitle = true;
            } else if (EqualsNoCase(key, "DataFile")) {
                bOk = in.Flag(e, &file.def.bDataFile);
            } else if (EqualsNoCase(key, "Convert")) {
                bOk = in.Flag(e, &file.def.bConvert);
            } else if (key.size() > 5 && EqualsNoCase(key.substr(0, 5), "Field") &&
                       key.find_first_not_of("0123456789", 5) == std::string::npos &&
                       kw53ini::ParseInteger(key.substr(5), 1, 999, &index)) {
                // Field<k> = number, width, char|data [, base]
                const std::vector<std::string> t = kw53ini::SplitTrimmed(e.strValue, ',');
                FieldDef field;
                long long n = 0;
                bOk = in.Single(e);
                if (bOk && (t.size() < 3 || t.size() > 4)) {
                    bOk = in.Fail(e.nLine, key + " must read: number, width, char|data [, base]");
                }
                if (bOk) bOk = in.Number(e, t[0], 1, kMaxFieldNo, "field number", &n);
                field.nFieldNo = static_cast<int>(n);
                if (bOk && !ParseFieldKind(t[2], &field.nKind)) {
                    bOk = in.Fail(e.nLine, "unknown field kind '" + t[2] + "' (char or data)");
                }
                if (bOk) {
                    const long long nMax = field.nKind == FIELD_CHAR ? kMaxCharWidth : kMaxDataWidth;
                    bOk = in.Number(e, t[1], 1, nMax, "field width", &n);
                    field.nWidth = static_cast<int>(n);
                }
                if (bOk && t.size() == 4) {
                    if (EqualsNoCase(t[3], "base")) {
                        field.bBase = true;
                    } else {
                        bOk = in.Fail(e.nLine, "the fourth entry of a field may only be 'base', not '" + t[3] + "'");
                    }
                }
                if (bOk) file.fields[static_cast<int>(index)] = {field, e.nLine};
            } else {
                bOk = in.Fail(e.nLine, "unknown key '" + key + "' in [" + e.strSection + "]");
            }
        } else if (EqualsNoCase(e.strSection, "Items")) {
            // <file>.<item> = record, field, offset, length, kind, digits [, v1/v2/...]
            PendingItem item;
            item.nLine = e.nLine;
            const std::size_t dot = key.find('.');
            long long n = 0;
            bOk = in.Single(e);
            if (bOk && (dot == std::string::npos || !kw53ini::ParseInteger(key.substr(0, dot), 1, kMaxFileNo, &n))) {
                bOk = in.Fail(e.nLine, "item key '" + key + "' must read <file>.<item>");
            }
            item.def.nFileNo = static_cast<int>(n);
            if (bOk && !kw53ini::ParseInteger(key.substr(dot + 1), 1, 9999, &n)) {
                bOk = in.Fail(e.nLine, "item key '" + key + "' must read <file>.<item>");
            }
            item.def.nItemNo = static_cast<int>(n);
            const std::vector<std::string> t = kw53ini::SplitTrimmed(e.strValue, ',');
            if (bOk && (t.size() < 6 || t.size() > 7)) {
                bOk = in.Fail(e.nLine, "item " + key +
                                           " must read: record, field, offset, length, text|hex|dec|bytes, digits "
                                           "[, values]");
            }
            if (bOk) bOk = in.Number(e, t[0], 1, kMaxRecordNo, "record number", &n);
            item.def.nRecordNo = static_cast<int>(n);
            if (bOk) bOk = in.Number(e, t[1], 1, kMaxFieldNo, "field number", &n);
            item.def.nFieldNo = static_cast<int>(n);
            if (bOk) bOk = in.Number(e, t[2], 0, kMaxCharWidth, "offset", &n);
            item.def.nOffset = static_cast<int>(n);
            if (bOk) bOk = in.Number(e, t[3], 1, kMaxCharWidth, "length", &n);
            item.def.nLength = static_cast<int>(n);
            if (bOk && !ParseValueKind(t[4], &item.def.nValueKind)) {
                bOk = in.Fail(e.nLine, "unknown value kind '" + t[4] + "' (text, hex, dec or bytes)");
            }
            if (bOk) bOk = in.Number(e, t[5], 0, 64, "digits", &n);
            item.def.nDigits = static_cast<int>(n);
            if (bOk && t.size() == 7) {
                const std::vector<std::string> v = kw53ini::SplitTrimmed(t[6], '/');
                if (v.empty() || v.size() > kMaxValues) {
                    bOk = in.Fail(e.nLine, "a value list holds 1 to " + std::to_string(kMaxValues) + " values");
                }
                for (std::size_t i = 0; bOk && i < v.size(); ++i) {
                    bOk = in.Number(e, v[i], 0, 0xFFFFFFFFLL, "list value", &n);
                    item.def.values.push_back(static_cast<DWORD>(n));
                }
            }
            if (bOk) items.push_back(std::move(item));
        } else {
            bOk = in.Fail(e.nLine, "unknown section [" + e.strSection + "]");
        }
        if (!bOk) return plat::Status::Failed(in.m_error);
    }

    if (!bHaveName) return plat::Status::Failed(m_strPath + ": [Model] Name is missing");
    if (!bHaveProgramFiles) return plat::Status::Failed(m_strPath + ": [ProgramFiles] List is missing");

    // Files: every listed one defined, every defined one listed, fields
    // numbered Field1..FieldN, records that fit the reader.
    std::set<int> fieldNumbers;
    for (int nFileNo : programFiles) {
        const auto it = files.find(nFileNo);
        if (it == files.end()) {
            return fail(nProgramFilesLine, "file " + std::to_string(nFileNo) + " is listed but has no [FILE" +
                                                  std::to_string(nFileNo) + "] section");
        }
    }
    for (auto& [nFileNo, file] : files) {
        if (std::find(programFiles.begin(), programFiles.end(), nFileNo) == programFiles.end()) {
            return fail(file.nLine, "file " + std::to_string(nFileNo) + " is not in [ProgramFiles] List");
        }
        if (!file.bHasTitle) return fail(file.nLine, "file " + std::to_string(nFileNo) + " has no Title");
        if (file.fields.empty()) {
            return fail(file.nLine, "file " + std::to_string(nFileNo) + " has no Field1");
        }
        int nExpected = 1;
        for (const auto& [index, field] : file.fields) {
            if (index != nExpected) {
                return fail(field.second, "Field" + std::to_string(index) + " of file " + std::to_string(nFileNo) +
                                                 " follows no Field" + std::to_string(nExpected));
            }
            ++nExpected;
            if (!fieldNumbers.insert(field.first.nFieldNo).second) {
                return fail(field.second, "field number " + std::to_string(field.first.nFieldNo) +
                                                 " is used twice in the model");
            }
            file.def.fields.push_back(field.first);
        }
        if (file.def.GetRecordLength(kWidestNumber) > kMaxRecordLength) {
            return fail(file.nLine, "the records of file " + std::to_string(nFileNo) + " would be longer than " +
                                           std::to_string(kMaxRecordLength) + " bytes");
        }
    }
    for (int nFileNo : programFiles) m_files.push_back(files[nFileNo].def);

    const auto checkList = [&](const std::vector<int>& list, int nLine, const char* name, bool bAllow92) {
        for (int nFileNo : list) {
            if (FindFile(nFileNo) == nullptr && !(bAllow92 && nFileNo == kDataIntegrationFileNo)) {
                return fail(nLine, std::string("[") + name + "] lists file " + std::to_string(nFileNo) +
                                          ", which is not a program file of the model");
            }
        }
        return plat::Status();
    };
    if (plat::Status s = checkList(m_archive, nArchiveLine, "Archive", false); !s) return s;
    if (plat::Status s = checkList(m_import, nImportLine, "Import", false); !s) return s;
    if (plat::Status s = checkList(m_export, nExportLine, "Export", true); !s) return s;

    for (PendingItem& item : items) {
        ItemDef& d = item.def;
        const std::string name = "item " + std::to_string(d.nFileNo) + "." + std::to_string(d.nItemNo);
        if (FindItem(d.nFileNo, d.nItemNo) != nullptr) return fail(item.nLine, name + " is given twice");
        const FileDef* pFile = nullptr;
        const FieldDef* pField = FindField(d.nFieldNo, &pFile);
        if (FindFile(d.nFileNo) == nullptr) {
            return fail(item.nLine, name + ": file " + std::to_string(d.nFileNo) + " is not a program file of the model");
        }
        if (pField == nullptr || pFile->nFileNo != d.nFileNo) {
            return fail(item.nLine, name + ": field " + std::to_string(d.nFieldNo) + " is not a field of file " +
                                           std::to_string(d.nFileNo));
        }
        if (d.nOffset + d.nLength > pField->nWidth) {
            return fail(item.nLine, name + ": offset and length reach past the field's width of " +
                                           std::to_string(pField->nWidth));
        }
        const bool bWantChar = d.nValueKind == VALUE_TEXT || d.nValueKind == VALUE_DEC;
        if (bWantChar != (pField->nKind == FIELD_CHAR)) {
            return fail(item.nLine, name + ": a " + (bWantChar ? "text or dec" : "hex or bytes") +
                                           " item needs a " + (bWantChar ? "char" : "data") + " field");
        }
        if ((d.nValueKind == VALUE_HEX && d.nLength > 4) || (d.nValueKind == VALUE_DEC && d.nLength > 10)) {
            return fail(item.nLine, name + ": a number item holds at most 4 bytes or 10 digits");
        }
        if (!d.values.empty() && d.nValueKind != VALUE_HEX && d.nValueKind != VALUE_DEC) {
            return fail(item.nLine, name + ": only number items take a value list");
        }
        m_items.push_back(d);
    }

    m_bLoaded = true;
    return {};
}

// The pointer leads into m_files and is valid only until the definition is loaded again, cleared
// or assigned. The same holds for FindField and FindItem.
const CKW53iniDefinition::FileDef* CKW53iniDefinition::FindFile(int nFileNo) const {
    for (const FileDef& file : m_files) {
        if (file.nFileNo == nFileNo) return &file;
    }
    return nullptr;
}

const CKW53iniDefinition::FieldDef* CKW53iniDefinition::FindField(int nFieldNo, const FileDef** ppFile) const {
    for (const FileDef& file : m_files) {
        for (const FieldDef& field : file.fields) {
            if (field.nFieldNo == nFieldNo) {
                // Written only on a match; a caller has to preset the pointer if it reads it after
                // a null result.
                if (ppFile) *ppFile = &file;
                return &field;
            }
        }
    }
    return nullptr;
}

const CKW53iniDefinition::ItemDef* CKW53iniDefinition::FindItem(int nFileNo, int nItemNo) const {
    for (const ItemDef& item : m_items) {
        if (item.nFileNo == nFileNo && item.nItemNo == nItemNo) return &item;
    }
    return nullptr;
}

bool CKW53iniDefinition::SetAutoPgmFolder(const char* pszFolder, plat::Durability durability) {
    try {
        return StoreAutoPgmFolder(pszFolder, durability);
    } catch (...) {
        m_strError = m_strPath + ": the working folder cannot be stored";
        return false;
    }
}

bool CKW53iniDefinition::StoreAutoPgmFolder(const char* pszFolder, plat::Durability durability) {
    const std::string folder = pszFolder ? pszFolder : "";
    if (!m_bLoaded) {
        if (m_strError.empty()) m_strError = "no definition file is loaded";
        return false;
    }
    if (folder.size() >= MAX_PATH) {
        m_strError = m_strPath + ": a working folder is at most " + std::to_string(MAX_PATH - 1) + " bytes long";
        return false;
    }
    if (plat::Status s = kw53ini::WriteIniValue(m_strPath.c_str(), "Converter", "FOLDER_AUTOPGM",
                                                kw53ini::EncodeValue(folder), durability);
        !s) {
        m_strError = s.GetWhy();
        return false;
    }
    m_strAutoPgmFolder = folder;
    return true;
}
