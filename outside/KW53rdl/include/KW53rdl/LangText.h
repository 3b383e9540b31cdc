// The language resource: user-interface texts by section and key.
//
// Texts live in a table per process, filled from the language files of the
// data root (or, in tests, directly). Lookups never fail loudly: a missing
// section or key gives an empty text, and callers fall back as they choose.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "KW53rdl/KW53rdlExport.h"
#include "platform/cstring.h"

class CWnd;

class KW53RDL_API CLangTextTable {
public:
    // The table the lookups below read.
    static CLangTextTable& Current();

    void SetText(const char* pszSection, const char* pszKey, const char* pszText);
    // Empty when the table has no text for section and key.
    CString GetText(const char* pszSection, const char* pszKey) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, std::string> m_texts;
};

// The user-language text stored under section and key; empty when none.
KW53RDL_API CString LoadXmlResString(CString section, CString key);

// Sets the caption of each child control of pWnd whose caption is a key to
// the text stored for that key under section. Captions without a stored text
// stay as they are (so a control shows its key).
KW53RDL_API void SetWinLangXmlTextAllChildren(CString section, CWnd* pWnd);
