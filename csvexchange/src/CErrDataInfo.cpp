#include "KW53csv/CErrDataInfo.h"

#include "UiFormat.h"
#include "frame/Guarded.h"
#include "frame/LibraryFrame.h"

namespace {

bool IsError(int nType) {
    return nType == CErrDataInfo::DATAERR_ERROR || nType == CErrDataInfo::DATAERR_ERROR2;
}

CString LinePrefix(int nType) {
    if (IsError(nType)) return LoadUiText("CRDS_ERR_IMPERROR");
    if (nType == CErrDataInfo::DATAERR_WARNING) return LoadUiText("CRDS_ERR_IMPWARNING");
    return CString();
}

// A free text and its separating space, or nothing at all.
void AppendText(CString& strLine, const CString& strText) {
    if (strText.IsEmpty()) return;
    strLine += strText;
    strLine += ' ';
}

}  // namespace

CErrDataInfo::CErrDataInfo() = default;

CErrDataInfo::~CErrDataInfo() = default;

void CErrDataInfo::AddErrData(DataErrTypetag type, int memoryNo, CString text1, CString text2, CString data) {
    // A caller may pass a kind the enumeration does not name (it is listed
    // without a prefix): taken as its number before anything reads it again.
    const DWORD dwType = static_cast<DWORD>(type);
    kw53frame::Guarded(
        [&] {
            m_aType.Add(dwType);
            m_aMemoryNo.Add(static_cast<DWORD>(memoryNo));
            m_aText1.Add(text1);
            m_aText2.Add(text2);
            m_aData.Add(data);
            ++m_nCount;
        },
        // Out of memory: the entry is not added, and the five arrays stay
        // of one length, so every entry already there still reads whole.
        [&](kw53frame::EStop) {
            m_aType.SetSize(m_nCount);
            m_aMemoryNo.SetSize(m_nCount);
            m_aText1.SetSize(m_nCount);
            m_aText2.SetSize(m_nCount);
            m_aData.SetSize(m_nCount);
        });
}

CString CErrDataInfo::GetNextErrMsg() {
    if (m_nCount <= m_nReadIndex) return CString();
    const INT_PTR i = m_nReadIndex;
    const int nType = static_cast<int>(m_aType[i]);
    const bool bNumbered = nType != DATAERR_TEXT;

    CString strLine = LinePrefix(nType);
    if (bNumbered) strLine.AppendFormat("%03d ", m_nSeqNo + 1);
    if (IsError(nType)) ++m_nErrCnt;
    if (nType == DATAERR_WARNING) ++m_nWarningCnt;

    const int nMemoryNo = static_cast<int>(m_aMemoryNo[i]);
    // The text is the language's: its one number is filled in without
    // handing the text to printf.
    if (nMemoryNo != 0) strLine += kw53csv::FillNumbers(LoadUiText("CRDS_ERR_MEMORYNO"), {nMemoryNo});
    AppendText(strLine, m_aText1[i]);
    AppendText(strLine, m_aText2[i]);
    if (!m_aData[i].IsEmpty()) strLine += LoadUiText("CRDS_ERR_IMPDATA") + m_aData[i];

    if (bNumbered) ++m_nSeqNo;
    ++m_nReadIndex;
    return strLine;
}

int CErrDataInfo::GetErrCnt() {
    return m_nErrCnt;
}

int CErrDataInfo::GetWarningCnt() {
    return m_nWarningCnt;
}
