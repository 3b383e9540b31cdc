// CErrDataInfo: collects errors and warnings found in imported data and
// turns them, in the order they were added, into numbered lines for the
// host: "<prefix>001 <memory part><text1> <text2> <data prefix><data>".
//
// Callers may rely on: GetNextErrMsg gives one line per entry and then an
// empty string for ever; the totals count only the lines fetched so far; a
// translated text with a wrong placeholder never crashes the formatting.
#pragma once

#include "KW53csv/KW53csvExport.h"
#include "platform/cobject.h"
#include "platform/cstring.h"

class KW53CSV_API CErrDataInfo : public CObject {
public:
    enum DataErrTypetag {
        DATAERR_ERROR = 0,
        DATAERR_WARNING = 1,
        DATAERR_ERROR2 = 2,
        DATAERR_TEXT = 3
    };

    CErrDataInfo();
    ~CErrDataInfo() override;

    void AddErrData(DataErrTypetag type, int memoryNo, CString text1, CString text2, CString data);
    CString GetNextErrMsg();
    int GetErrCnt();
    int GetWarningCnt();

private:
    int m_nCount = 0;
    int m_nReadIndex = 0;
    int m_nSeqNo = 0;
    int m_nErrCnt = 0;
    int m_nWarningCnt = 0;
    CDWordArray m_aType;
    CDWordArray m_aMemoryNo;
    CStringArray m_aText1;
    CStringArray m_aText2;
    CStringArray m_aData;
};
