// The conversion step of CKW53csvImport: the CSV file rewritten into the row
// form of a program file, every record checked against the record layout
// on the way.
#include <cstring>

#include "CTextFileReader.h"
#include "CTextFileWriter.h"
#include "CsvImportLayout.h"
#include "KW53csv/CErrDataInfo.h"
#include "KW53csv/CKW53csvImport.h"
#include "frame/LibraryFrame.h"

namespace {

const char* const kCannotOpen = "CRDS_ERR_CANNOTOPEN";
const char* const kFormat = "CRDS_ERR_FORMAT";
const char* const kReadDataErr = "CRDS_ERR_READDATAERR";
const char* const kLayout = "CRDS_ERR_CSVLAYOUT";
const char* const kEmpty = "CRDS_ERR_CSVEMPTY";

// At most this many refused records go into an error list; the failure
// still counts them all.
constexpr int kMaxListedRecords = 10000;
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

// An empty line carries no record; a program file has none.
bool IsBlankRecord(const CStringArray& fields) {
    return fields.GetSize() == 0 || (fields.GetSize() == 1 && fields[0].IsEmpty());
}

// What went wrong in the conversion: the key of the message and the reason.
struct CConversionFault {
    const char* pszKey = nullptr;
    CString strWhy;

    int Set(const char* pszFaultKey, const CString& strFaultWhy) {
        pszKey = pszFaultKey;
        strWhy = strFaultWhy;
        return 0;
    }
};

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

// Reads the CSV file record by record, checks each data record and writes
// it in the row form; stops at the first fault unless an error list wants
// every refused record.
class CCsvConversion {
public:
    CCsvConversion(const CString& strCsv, const CString& strOut, CCsvImportLayout& layout, CErrDataInfo* pErrors)
        : m_strCsv(strCsv), m_strOut(strOut), m_layout(layout), m_pErrors(pErrors) {}

    int Run(CConversionFault* pFault) {
        if (m_reader.Open(m_strCsv) < 0) return pFault->Set(kCannotOpen, ReaderFault());
        if (!m_writer.Open(m_strOut)) return WriteFault(pFault);
        const std::string& strPreamble = m_layout.GetPreamble();
        if (!strPreamble.empty() &&
            !m_writer.WriteBytes(strPreamble.data(), static_cast<unsigned long>(strPreamble.size()))) {
            return WriteFault(pFault);
        }
        for (;;) {
            const int nRead = m_reader.ReadRecord(nullptr, nullptr);
            if (nRead == 0) break;
            if (nRead != 1) return pFault->Set(kFormat, ReaderFault());
            CStringArray fields;
            if (!m_reader.SplitRecord(fields)) {
                return pFault->Set(kReadDataErr, ReaderFault());
            }
            if (!TakeRecord(fields, pFault)) return 0;
        }
        m_reader.Close();
        if (m_nRefused > 0) return RefusedFault(pFault);
        if (m_nRecords == 0) {
            CString strWhy;
            strWhy.Format("%s holds no record after its %d preamble line%s", m_strCsv.GetString(), m_nPreamble,
                          m_nPreamble == 1 ? "" : "s");
            if (m_nPreamble == 0) strWhy = m_strCsv + " holds no record";
            return pFault->Set(kEmpty, strWhy);
        }
        if (!m_writer.Commit()) return WriteFault(pFault);
        return 1;
    }

private:
    // What the reader said, naming the CSV file once.
    CString ReaderFault() const {
        const CString strDetail = DetailOf(m_reader.GetErrorText());
        return strDetail.Find(m_strCsv) >= 0 ? strDetail : m_strCsv + ": " + strDetail;
    }

    int TakeRecord(const CStringArray& fields, CConversionFault* pFault) {
        if (m_bLeading && m_nPreamble < kMaxPreamble && IsPreambleRecord(fields)) {
            ++m_nPreamble;
            return 1;
        }
        m_bLeading = false;
        if (IsBlankRecord(fields)) return 1;
        ++m_nRecords;
        int nField = -1;
        const CString strWhy = m_layout.CheckRecord(fields, &nField);
        if (!strWhy.IsEmpty()) return Refuse(fields, nField, strWhy, pFault);
        // After a refused record nothing is written: the file is not merged.
        if (m_nRefused == 0 && !m_writer.WriteRecord(fields)) return WriteFault(pFault);
        return 1;
    }

    // Notes a refused record; 0 when the conversion stops here.
    int Refuse(const CStringArray& fields, int nField, const CString& strWhy, CConversionFault* pFault) {
        const long nLine = m_reader.GetRecordLine();
        if (++m_nRefused == 1) m_strFirstWhy = m_strCsv + " " + LineText(nLine) + ": " + strWhy;
        if (m_pErrors == nullptr) return RefusedFault(pFault);
        if (m_nRefused <= kMaxListedRecords) {
            const CString strData = nField >= 0 && nField < fields.GetSize() ? fields[nField] : CString();
            m_pErrors->AddErrData(CErrDataInfo::DATAERR_ERROR, static_cast<int>(m_nRecords), LineText(nLine), strWhy,
                                  strData);
        }
        return 1;
    }

    int RefusedFault(CConversionFault* pFault) const {
        CString strWhy = m_strFirstWhy;
        if (m_nRefused > 1) strWhy.AppendFormat(" (%ld records do not fit in all)", m_nRefused);
        if (m_nRefused > kMaxListedRecords) {
            strWhy.AppendFormat("; the error list shows the first %d", kMaxListedRecords);
        }
        return pFault->Set(kLayout, strWhy);
    }

    int WriteFault(CConversionFault* pFault) {
        CString strWhy = CString("the converted records cannot be written to ") + m_strOut;
        if (!m_writer.GetErrorText().IsEmpty()) strWhy += CString(": ") + DetailOf(m_writer.GetErrorText());
        return pFault->Set(kReadDataErr, strWhy);
    }

    CString m_strCsv;
    CString m_strOut;
    CCsvImportLayout& m_layout;
    CErrDataInfo* m_pErrors;
    CTextFileReader m_reader;
    CTextFileWriter m_writer;
    bool m_bLeading = true;
    int m_nPreamble = 0;
    long m_nRecords = 0;
    long m_nRefused = 0;
    CString m_strFirstWhy;
};

}  // namespace

int CKW53csvImport::ConvertCsvFile(CString csvPath, CString outPath, CCsvImportLayout& layout) {
    CConversionFault fault;
    {
        CCsvConversion conversion(csvPath, outPath, layout, m_pErrors);
        if (conversion.Run(&fault) == 1) return 1;
    }
    // The writer has gone without a commit: outPath holds nothing of the
    // CSV file, and its owner removes it.
    return FailConversion(fault.pszKey, fault.strWhy);
}
