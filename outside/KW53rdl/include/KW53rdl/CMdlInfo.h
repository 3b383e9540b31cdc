// CMdlInfo: machine information of the models known to the store database.
//
// The machine information of a model is installed with the model (see
// CKW53edbSetup::AddModel). Families: 1 registers, 0 order-entry terminals.
//
// Lookups fill the caller's record and return 1 when the machine is known;
// otherwise they return 0 and leave the record untouched. After a 0,
// HasDatabaseError() tells "no such machine" (false) from "the database is
// missing, damaged or unreadable" (true; GetErrorText names the file and
// why, e.g. "<path> is not a store database.").
//
// "The current model" of GetFileCommConv, GetConvertArabic and
// GetArabicRTLReading is the machine found by this object's last successful
// lookup; before any, it is the register model of the active store (looked
// up when asked). Without either, the answers are 0 (no conversion, left to
// right); HasDatabaseError() then says whether the database was at fault.
#pragma once

#include "KW53rdl/KW53rdlExport.h"
#include "KW53rdl/Machine_Information.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"

class KW53RDL_API CMdlInfo {
public:
    int GetMcnInfoForIndentName(int nFamily, const char* pszIndentName, Machine_Information* pInfo);
    int GetMcnInfoForModelNo(int nFamily, int nModelNo, Machine_Information* pInfo);
    int GetMcnInfoForIDCode(int nFamily, unsigned char byIdCode, Machine_Information* pInfo);
    int GetMcnInfoForRmCode(int nFamily, const char* pszRmCode, Machine_Information* pInfo);

    // Conversion flags of the current model; bit 0: Arabic texts are
    // converted between the Windows-1256 and IBM 864 code pages.
    unsigned long GetFileCommConv();
    // 1 when the current model converts Arabic text.
    int GetConvertArabic();
    // 1 when the current model reads right to left.
    int GetArabicRTLReading();

    const CString& GetErrorText() const { return m_strError; }
    // True when the last call failed because the database could not be used.
    bool HasDatabaseError() const { return m_bDatabaseError; }

private:
    struct Current {
        bool bKnown = false;
        DWORD dwConvFlags = 0;
        int bConvertArabic = 0;
        int bRtlReading = 0;
    };

    int Lookup(const char* pszWhere, int nFamily, const char* pszText, long long nValue, bool bText,
               Machine_Information* pInfo);
    Current GetCurrent();

    Current m_current;
    CString m_strError;
    bool m_bDatabaseError = false;
};
