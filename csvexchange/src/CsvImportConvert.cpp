// The conversion step of CKW53csvImport: the CSV file rewritten into the row
// form of a program file, every record checked against the record layout
// on the way.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CTextFileReader.h"
#include "CTextFileWriter.h"
#include "CsvImportLayout.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvImport.h"
#include "frame/LibraryFrame.h"
#include "platform/wholefile.h"

namespace {

const char* const kCannotOpen = "CRDS_ERR_CANNOTOPEN";
const char* const kFormat = "CRDS_ERR_FORMAT";
const char* const kReadDataErr = "CRDS_ERR_READDATAERR";
const char* const kLayout = "CRDS_ERR_CSVLAYOUT";
const char* const kEmpty = "CRDS_ERR_CSVEMPTY";
const char* const kOtherFile = "CRDS_ERR_CSVOTHERFILE";

// A CSV file may begin with up to three preamble records (the C, H and F
// lines of a program file).
constexpr int kMaxPreamble = 3;

// A preamble record begins with a field that is the one letter C, H or F
// (either case), as the preamble lines of a program file do. It is told on
// the parsed record, so a byte order mark or UTF-16 does not hide it.
bool IsPreambleRecord(const CStringArray& fields) {
    if (fields.GetSize() < 1 || fields[0].GetLength() != 1) return false;
    const char ch = fields[0][0];
    return ch != '\0' && std::strchr("CHFchf", ch) != nullptr;
}

// A row without a value carries no record: an empty line, or the row of
// commas a spreadsheet leaves after the last record.
bool IsEmptyRow(const CStringArray& fields) {
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        if (!fields[i].IsEmpty()) return false;
    }
    return true;
}

// What a program file may carry after its last record (an END line, a
// Ctrl-Z) comes back as a row of one value that is no record number.
bool IsRestRow(const CStringArray& fields) {
    return fields.GetSize() == 1 && !fields[0].IsEmpty() && (fields[0][0] < '0' || fields[0][0] > '9');
}

// The reader and the writer put their key's text before what failed; the
// message shows a key's text once, above the reason.
CString DetailOf(const CString& strText) {
    for (const char* pszKey : {kCannotOpen, kFormat, "CRDS_ERR_CANNOTWRITE"}) {
        const CString strKeyText = LoadUiText(pszKey);
        if (!strKeyText.IsEmpty() && strText.Find(strKeyText) == 0) {
            CString strDetail = strText.Mid(strKeyText.GetLength());
            strDetail.TrimLeft();
            return strDetail;
        }
    }
    return strText;
}

CString LineText(long nLine) {
    CString str;
    str.Format("line %ld", nLine);
    return str;
}

CString Quoted(const CString& str) { return CString("\"") + str + "\""; }

// Where a fault is: "line 4" or "line 4 field 2".
CString PlaceText(long nLine, int nField) {
    CString str = LineText(nLine);
    if (nField > 0) str.AppendFormat(" field %d", nField);
    return str;
}

// The records of one kind of fault: how many, and the first of them.
struct CFaultKind {
    long nCount = 0;
    long nFirstLine = 0;
    CCsvFault first;

    CString Summary() const {
        CString str;
        str.Format("%ld line%s: ", nCount, nCount == 1 ? "" : "s");
        return str + first.strKind + "; first at " + PlaceText(nFirstLine, first.nField);
    }
};

// Reads the CSV file record by record, checks each data record and writes
// it in the row form. A record that does not fit is counted with the others
// of its kind and the file read on, so that the user learns every kind of
// fault at once; after one nothing more is written.
class CCsvConversion {
public:
    CCsvConversion(const CString& strCsv, const CString& strOut, CCsvImportLayout& layout, CErrDataInfo* pErrors)
        : m_strCsv(strCsv), m_strOut(strOut), m_layout(layout), m_pErrors(pErrors) {}

    // Done when every record was converted and the file committed; failed
    // with the message's key in GetFaultKey.
    plat::Status Run() {
        if (const plat::Status s = m_reader.Open(m_strCsv); !s) return Fault(kCannotOpen, ReaderFault(s));
        // The converted records are a work file: the text import reads them
        // and the import removes them before it ends.
        if (const plat::Status s = m_writer.Open(m_strOut, plat::Durability::kWorkFile); !s) {
            return WriteFault(s);
        }
        const std::string& strPreamble = m_layout.GetPreamble();
        if (!strPreamble.empty()) {
            const plat::Status s =
                m_writer.WriteBytes(strPreamble.data(), static_cast<unsigned long>(strPreamble.size()));
            if (!s) return WriteFault(s);
        }
        for (;;) {
            bool bRecord = false;
            const plat::Status read = m_reader.ReadRecord(&bRecord);
            if (read && !bRecord) break;
            if (!read && !EndsWithEofMark()) return Fault(kFormat, ReaderFault(read));
            if (!read) break;
            CStringArray fields;
            if (const plat::Status split = m_reader.SplitRecord(fields); !split) {
                return Fault(kReadDataErr, ReaderFault(split));
            }
            if (plat::Status s = TakeRow(fields, m_reader.GetRecordLine()); !s) return s;
        }
        m_reader.Close();
        // What follows the last record is carried as the program file
        // carries it.
        for (const CPendingRow& row : m_rest) {
            if (!m_kinds.empty()) break;
            if (const plat::Status s = m_writer.WriteRecord(row.fields); !s) return WriteFault(s);
        }
        if (m_kinds.empty() && !m_strEofMark.empty()) {
            const plat::Status s =
                m_writer.WriteBytes(m_strEofMark.data(), static_cast<unsigned long>(m_strEofMark.size()));
            if (!s) return WriteFault(s);
        }
        if (!m_kinds.empty()) return RefusedFault();
        if (m_nRecords == 0) {
            CString strWhy;
            strWhy.Format("%s holds no record after its %d preamble line%s", m_strCsv.GetString(), m_nPreamble,
                          m_nPreamble == 1 ? "" : "s");
            if (m_nPreamble == 0) strWhy = m_strCsv + " holds no record";
            return Fault(kEmpty, strWhy);
        }
        if (const plat::Status s = m_writer.Commit(); !s) return WriteFault(s);
        return {};
    }
    // The key of the message for the failure Run gave.
    const char* GetFaultKey() const { return m_pszFaultKey; }

private:
    struct CPendingRow {
        CStringArray fields;
        long nLine;
    };

    // What the reader said, naming the CSV file once.
    CString ReaderFault(const plat::Status& fault) const {
        const CString strDetail = DetailOf(fault.GetWhyText());
        return strDetail.Find(m_strCsv) >= 0 ? strDetail : m_strCsv + ": " + strDetail;
    }

    // Whether the parser stopped at the old end-of-file mark of a program
    // file, Ctrl-Z after the last line end, which the parser takes for no
    // text; the mark is then kept to be carried with the rest.
    bool EndsWithEofMark() {
        std::string bytes;
        if (m_reader.GetRecordLine() < 1 || plat::ReadWholeFile(m_strCsv, &bytes) != ERROR_SUCCESS) return false;
        const std::size_t nTail = bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
        if (nTail == bytes.size() || bytes.find_first_not_of('\x1A', nTail) != std::string::npos) return false;
        const auto nLines = std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nTail), '\n');
        if (nLines != m_reader.GetRecordLine() - 1) return false;
        m_strEofMark = bytes.substr(nTail);
        return true;
    }

    plat::Status Fault(const char* pszKey, const CString& strWhy) {
        m_pszFaultKey = pszKey;
        return plat::Status::Failed(strWhy);
    }

    plat::Status TakeRow(CStringArray& fields, long nLine) {
        if (m_bLeading && m_nPreamble < kMaxPreamble && IsPreambleRecord(fields)) {
            if (const plat::Status status = m_layout.CheckPreamble(fields); !status) {
                return Fault(kOtherFile, m_strCsv + " " + LineText(nLine) + ": " + status.GetWhyText());
            }
            ++m_nPreamble;
            return {};
        }
        m_bLeading = false;
        if (IsEmptyRow(fields)) return {};
        if (m_nRecords > 0 && IsRestRow(fields)) {
            m_rest.push_back(CPendingRow{fields, nLine});
            return {};
        }
        // Rows of one value before a record are no rest: they are records
        // that do not fit.
        for (CPendingRow& row : m_rest) {
            if (plat::Status s = TakeRecord(row.fields, row.nLine); !s) return s;
        }
        m_rest.clear();
        return TakeRecord(fields, nLine);
    }

    plat::Status TakeRecord(CStringArray& fields, long nLine) {
        ++m_nRecords;
        CCsvFault fault;
        if (!m_layout.CheckRecord(fields, &fault)) {
            Refuse(nLine, fault);
            return {};
        }
        m_layout.NoteLine(nLine);
        // After a refused record nothing is written: the file is not merged.
        if (!m_kinds.empty()) return {};
        if (const plat::Status s = m_writer.WriteRecord(fields); !s) return WriteFault(s);
        return {};
    }

    void Refuse(long nLine, const CCsvFault& fault) {
        if (++m_nRefused == 1) m_strFirstWhy = m_strCsv + " " + PlaceText(nLine, fault.nField) + ": " + Detail(fault);
        CString strKey;
        strKey.Format("%d:", fault.nField);
        strKey += fault.strKind;
        const auto found = m_kindIndex.find(strKey.GetString());
        if (found != m_kindIndex.end()) {
            ++m_kinds[found->second].nCount;
            return;
        }
        m_kindIndex.emplace(strKey.GetString(), m_kinds.size());
        m_kinds.push_back(CFaultKind{1, nLine, fault});
    }

    static CString Detail(const CCsvFault& fault) {
        CString str = fault.strWhy;
        if (!fault.strValue.IsEmpty() && fault.strWhy.Find(Quoted(fault.strValue)) < 0) {
            str += CString(" (the value ") + Quoted(fault.strValue) + ")";
        }
        return str;
    }

    // One line of the message for one refused record; else one summary per
    // kind of fault, in the error list when there is one.
    plat::Status RefusedFault() {
        if (m_pErrors != nullptr) {
            for (const CFaultKind& kind : m_kinds) {
                CString strCount;
                strCount.Format("%ld line%s:", kind.nCount, kind.nCount == 1 ? "" : "s");
                m_pErrors->AddErrData(CErrDataInfo::DATAERR_ERROR, 0, strCount,
                                      kind.first.strKind + "; first at " + PlaceText(kind.nFirstLine, kind.first.nField),
                                      kind.first.strValue);
            }
        }
        if (m_nRefused == 1) return Fault(kLayout, m_strFirstWhy);
        CString strWhy = m_strCsv + ": ";
        if (m_kinds.size() > 1) strWhy.AppendFormat("%ld lines cannot be taken: ", m_nRefused);
        strWhy += m_kinds.front().Summary();
        if (m_pErrors != nullptr && m_kinds.size() > 1) {
            const int nMore = static_cast<int>(m_kinds.size() - 1);
            strWhy.AppendFormat(" (and %d more kind%s of fault, in the error list)", nMore, nMore == 1 ? "" : "s");
        }
        for (std::size_t i = 1; i < m_kinds.size() && m_pErrors == nullptr; ++i) strWhy += "\n" + m_kinds[i].Summary();
        return Fault(kLayout, strWhy);
    }

    plat::Status WriteFault(const plat::Status& written) {
        return Fault(kReadDataErr, CString("the converted records cannot be written to ") + m_strOut + ": " +
                                             DetailOf(written.GetWhyText()));
    }

    CString m_strCsv;
    CString m_strOut;
    const char* m_pszFaultKey = kReadDataErr;
    CCsvImportLayout& m_layout;
    CErrDataInfo* m_pErrors;
    CTextFileReader m_reader;
    CTextFileWriter m_writer;
    bool m_bLeading = true;
    int m_nPreamble = 0;
    long m_nRecords = 0;
    long m_nRefused = 0;
    CString m_strFirstWhy;
    std::vector<CPendingRow> m_rest;
    std::string m_strEofMark;
    std::vector<CFaultKind> m_kinds;
    std::map<std::string, std::size_t> m_kindIndex;
};

}  // namespace

plat::Status CKW53csvImport::ConvertCsvFile(CString csvPath, CString outPath, CCsvImportLayout& layout,
                                            const char** ppszKey) {
    // Once the conversion has gone, a failed one without its commit,
    // outPath holds nothing of the CSV file, and its owner removes it.
    CCsvConversion conversion(csvPath, outPath, layout, m_pErrors);
    const plat::Status converted = conversion.Run();
    if (!converted) *ppszKey = conversion.GetFaultKey();
    return converted;
}
