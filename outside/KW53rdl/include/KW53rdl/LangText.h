// The language resource: user-interface texts by section and key.
//
// Texts live in a table per process, filled from the language files of the
// data root, <root>/LANG/<code>.xml (or, in tests, directly). The English
// texts of data/lang/en.xml are compiled into the library, so a lookup of a
// key that English has never comes back empty because a file is missing or
// broken:
//   - the built-in English texts are the base of every load;
//   - <root>/LANG/en.xml, when it loads, goes over them (a data root may
//     carry newer English texts), and the chosen language over that;
//   - a key the chosen language lacks keeps its English text.
// Lookups never fail loudly: a section or key that no file has gives an
// empty text, and callers fall back as they choose. A table nobody has
// filled or touched loads English (built in, then the data root's file) on
// its first lookup.
//
// Placeholders: a caller formats some texts with printf arguments chosen
// for the English text. A text of another file whose conversions differ
// from the English text's (another letter, another count or order; "%%" is
// a literal, flags and widths may differ) is not taken: the English text
// stays, so a translation can never make a caller format a number as a
// text.
//
// Whatever a load fell back on (a missing or broken file, keys the language
// lacks, texts whose placeholders differ) is told once, by GetErrorText
// after the load; the host shows it as a warning. Lookups never set it.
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
// file gives none of its texts and a message naming the file and line.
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
    CLangTextTable() = default;
    CLangTextTable(const CLangTextTable&) = delete;
    CLangTextTable& operator=(const CLangTextTable&) = delete;

    // The table the lookups below read.
    static CLangTextTable& Current();

    // Hand-filled tables (tests) hold exactly what was set: no English base.
    void SetText(const char* pszSection, const char* pszKey, const char* pszText);
    // Empty when the table has no text for section and key.
    CString GetText(const char* pszSection, const char* pszKey) const;
    void Clear();

    // Replaces the table by the built-in English texts with the texts of one
    // language file over them. False when that file could not be used; the
    // English texts are there either way.
    bool LoadLanguage(const char* pszXmlPath);
    // Loads <root>/LANG/<code>.xml over English (built in, then
    // <root>/LANG/en.xml). pszCode is a language code (letters, digits, '-'
    // and '_'); null or empty is "en". True when that language's file
    // loaded (for "en": <root>/LANG/en.xml); otherwise its texts are the
    // English ones. Either way GetErrorText tells what fell back.
    bool SetLanguage(const char* pszCode);

    // What the last load fell back on, as one text for the user; empty when
    // every text came from the files asked for.
    CString GetErrorText() const;

private:
    typedef std::map<std::pair<std::string, std::string>, std::string> TextMap;

    void Replace(TextMap texts, const CString& strWarning);
    void LoadDefaultOnce() const;

    // Threading: every member may be called on any thread. m_mutex guards
    // m_texts, m_strError and m_bTouched; a load reads its files outside
    // the lock and then replaces the texts in one step, so a lookup sees
    // the old table or the new one, never a mix. m_loadMutex makes the
    // first-lookup load run once while other first lookups wait for it.
    // SetLanguage reads the data root (CBasePath), which the host sets
    // once before any operation.
    mutable std::mutex m_mutex;
    mutable std::mutex m_loadMutex;
    TextMap m_texts;  // in the ANSI code page
    CString m_strError;
    mutable bool m_bTouched = false;
};

// The user-language text stored under section and key; empty when none.
KW53RDL_API CString LoadXmlResString(CString section, CString key);

// Sets the caption of each child control of pWnd whose caption is a key to
// the text stored for that key under section. Captions without a stored text
// stay as they are (so a control shows its key).
KW53RDL_API void SetWinLangXmlTextAllChildren(CString section, CWnd* pWnd);
