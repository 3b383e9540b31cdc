#include "KW53rdl/CMdlInfo.h"

#include <string>

#include "KW53rdl/CEdbConnection.h"

namespace {

// Lookup reads the columns by position, so a change of their order must be made there too. The
// text ends in AND because the caller's condition follows.
const char kSelect[] =
    "SELECT model_no, indent_name, rm_code, conv_flags, mcn_name, mcn_code, mcn_value, id_code, "
    "convert_arabic, rtl_reading FROM model WHERE family = ?1 AND ";

}  // namespace

int CMdlInfo::Lookup(const char* pszWhere, int nFamily, const char* pszText, long long nValue, bool bText,
                     Machine_Information* pInfo) {
    m_strError.Empty();
    m_bDatabaseError = false;
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        m_strError = db.GetErrorText();
        m_bDatabaseError = true;
        return 0;
    }
    const std::string strSql = std::string(kSelect) + pszWhere;
    CEdbStatement stmt(db, strSql.c_str());
    stmt.BindInt(1, nFamily);
    if (bText) stmt.BindText(2, pszText);
    else stmt.BindInt(2, nValue);
    if (!stmt.Step()) {
        m_bDatabaseError = !stmt.IsDone();
        m_strError = m_bDatabaseError ? db.GetErrorText() : CString("The machine is not known.");
        return 0;
    }
    if (pInfo) {
        pInfo->modelNo = static_cast<int>(stmt.ColumnInt(0));
        pInfo->indentName = stmt.ColumnText(1);
        pInfo->rmCode = stmt.ColumnText(2);
        pInfo->convFlags = static_cast<DWORD>(stmt.ColumnInt(3));
        pInfo->mcnName = stmt.ColumnText(4);
        pInfo->mcnCode = stmt.ColumnText(5);
        pInfo->mcnValue = static_cast<int>(stmt.ColumnInt(6));
        pInfo->idCode = static_cast<unsigned char>(stmt.ColumnInt(7));
    }
    m_current.bKnown = true;
    m_current.dwConvFlags = static_cast<DWORD>(stmt.ColumnInt(3));
    m_current.bConvertArabic = stmt.ColumnInt(8) ? 1 : 0;
    m_current.bRtlReading = stmt.ColumnInt(9) ? 1 : 0;
    return 1;
}

int CMdlInfo::GetMcnInfoForIndentName(int nFamily, const char* pszIndentName, Machine_Information* pInfo) {
    return Lookup("indent_name = ?2", nFamily, pszIndentName, 0, true, pInfo);
}

int CMdlInfo::GetMcnInfoForModelNo(int nFamily, int nModelNo, Machine_Information* pInfo) {
    return Lookup("model_no = ?2", nFamily, nullptr, nModelNo, false, pInfo);
}

int CMdlInfo::GetMcnInfoForIDCode(int nFamily, unsigned char byIdCode, Machine_Information* pInfo) {
    return Lookup("id_code = ?2", nFamily, nullptr, byIdCode, false, pInfo);
}

int CMdlInfo::GetMcnInfoForRmCode(int nFamily, const char* pszRmCode, Machine_Information* pInfo) {
    return Lookup("rm_code = ?2", nFamily, pszRmCode, 0, true, pInfo);
}

CMdlInfo::Current CMdlInfo::GetCurrent() {
    if (m_current.bKnown) return m_current;
    // Not remembered: the active store may change between calls.
    Current current;
    m_strError.Empty();
    m_bDatabaseError = false;
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        m_strError = db.GetErrorText();
        m_bDatabaseError = true;
        return current;
    }
    CEdbStatement stmt(db,
                       "SELECT m.conv_flags, m.convert_arabic, m.rtl_reading FROM setting AS t "
                       "JOIN store AS s ON s.store_no = t.value "
                       "JOIN model AS m ON m.family = 1 AND m.model_no = s.reg_model_no "
                       "WHERE t.key = 'active_store_no'");
    if (stmt.Step()) {
        current.bKnown = true;
        current.dwConvFlags = static_cast<DWORD>(stmt.ColumnInt(0));
        current.bConvertArabic = stmt.ColumnInt(1) ? 1 : 0;
        current.bRtlReading = stmt.ColumnInt(2) ? 1 : 0;
    } else if (!stmt.IsDone()) {
        m_strError = db.GetErrorText();
        m_bDatabaseError = true;
    }
    return current;
}

// Until a lookup succeeds, each of these three getters opens the database again; m_bDatabaseError
// tells whether that read failed.
unsigned long CMdlInfo::GetFileCommConv() { return GetCurrent().dwConvFlags; }

int CMdlInfo::GetConvertArabic() { return GetCurrent().bConvertArabic; }

int CMdlInfo::GetArabicRTLReading() { return GetCurrent().bRtlReading; }
