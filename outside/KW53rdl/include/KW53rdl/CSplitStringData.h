// CSplitStringData: a text cut into values at a separator.
//
// A plain split: every occurrence of the separator ends a value, quotes mean
// nothing, and empty values count ("a,,b" holds three values, "a," two).
// An empty text holds no value; a text without the separator (or with an
// empty separator) holds one. The object keeps its own copies, so the text
// handed in may go away.
#pragma once

#include <string>
#include <vector>

#include "KW53rdl/KW53rdlExport.h"
#include "platform/cstring.h"

class KW53RDL_API CSplitStringData {
public:
    CSplitStringData(const char* pszText, const char* pszSeparator);

    int GetValueCount() const;
    // The value at nIndex (0 is the first); empty outside 0..count-1.
    CString GetValue(int nIndex) const;

private:
    std::vector<std::string> m_values;
};
