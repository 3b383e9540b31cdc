// The language resource: user-interface texts by section and key.
//
// Texts live in a table per process, filled from the language files of the
// data root, <root>/LANG/<code>.xml (or, in tests, directly). Lookups never
// fail loudly: a missing section or key gives an empty text, and callers
// fall back as they choose. A table nobody has filled or touched loads the
// English file of the data root on its first lookup.
//
// A language file is XML (UTF-8):
//   <texts language="en">
//     <section name="CmnCls">
//       <text key="CRDS_LABEL_OK">OK</text>
//     </section>
//   </texts>
// Texts are handed out in the ANSI code page (GetACP at load time); a
// character it cannot hold becomes '?'.
// It is parsed without network access, without loading or substituting
// entities; a file with a document type declaration is refused. A malformed
// file loads nothing and leaves a message naming the file and line.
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

    // Replaces the table by the texts of one language file. On failure the
    // table is left empty and false comes back (see GetLastError).
    bool LoadLanguage(const char* pszXmlPath);
    // Loads <root>/LANG/<code>.xml over <root>/LANG/en.xml, so a key the
    // language lacks shows its English text. pszCode is a language code
    // (letters, digits, '-' and '_'). True when that language's file loaded;
    // when it did not, the English texts stay and GetLastError says why.
    bool SetLanguage(const char* pszCode);

    // Why the last load failed; empty after a good one.
    CString GetLastError() const;

private:
    typedef std::map<std::pair<std::string, std::string>, std::string> TextMap;

    // Reads one file into texts; false with the reason in strError.
    static bool ReadLanguageFile(const char* pszXmlPath, TextMap* pTexts, CString* pstrError);
    void LoadDefaultOnce() const;

    mutable std::mutex m_mutex;
    TextMap m_texts;
    CString m_strError;
    mutable bool m_bTouched = false;
};

// The user-language text stored under section and key; empty when none.
KW53RDL_API CString LoadXmlResString(CString section, CString key);

// Sets the caption of each child control of pWnd whose caption is a key to
// the text stored for that key under section. Captions without a stored text
// stay as they are (so a control shows its key).
KW53RDL_API void SetWinLangXmlTextAllChildren(CString section, CWnd* pWnd);
