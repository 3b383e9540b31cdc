// Reading language files, and the English texts compiled into the library.
// Internal to KW53rdl.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "platform/cstring.h"
#include "platform/status.h"

namespace kw53rdl {

// (section, key) -> text, in UTF-8 as the file holds it.
typedef std::map<std::pair<std::string, std::string>, std::string> LangTextMap;

// Language files are small; a bigger file is not one.
constexpr std::size_t kMaxLangFileSize = 8u * 1024u * 1024u;

// Reads the language file at pszPath. Refused with a message naming the
// file (and, for bad XML, the line) when it cannot be read or is no language
// file; *pTexts is then unchanged.
plat::Status ReadLanguageFile(const char* pszPath, LangTextMap* pTexts);

// Parses the bytes of a language file; pszName names it in messages.
plat::Status ParseLanguageXml(const char* pData, std::size_t nSize, const char* pszName, LangTextMap* pTexts);

// The English texts of data/lang/en.xml as the library was built with them,
// parsed on first use. They are there whatever the data root holds.
const LangTextMap& BuiltInEnglish();

}  // namespace kw53rdl
