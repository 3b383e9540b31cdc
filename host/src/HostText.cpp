#include "HostText.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/codepage.h"

namespace kw53host {
namespace {

// "UTF-8", "utf8", "UTF8" all name UTF-8.
bool NamesUtf8(std::string codeset) {
    codeset.erase(std::remove(codeset.begin(), codeset.end(), '-'), codeset.end());
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return codeset == "utf8";
}

std::string LocaleName() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* p = std::getenv(var); p && *p) return p;
    }
    return "C";
}

}  // namespace

bool TerminalIsUtf8() {
    const std::string name = LocaleName();
    // Asked of the locale itself without making it the process's own, so
    // that nothing else in the libraries changes behaviour.
    if (locale_t loc = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0))) {
        const bool utf8 = NamesUtf8(nl_langinfo_l(CODESET, loc));
        freelocale(loc);
        return utf8;
    }
    // A locale that is not installed still says its code set in its name
    // ("en_GB.UTF-8@euro").
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    return NamesUtf8(name.substr(dot + 1, name.find('@', dot) - dot - 1));
}

std::string LibText(const ops::OpSession& session, const char* pszAnsi) {
    if (!pszAnsi) return std::string();
    if (!session.m_bUtf8 || GetACP() == CP_UTF8) return pszAnsi;
    return plat::FromUtf16(CP_UTF8, plat::AnsiToUtf16(pszAnsi));
}

std::string LibReason(const ops::OpSession& session, const char* pszAnsi) {
    std::string text = LibText(session, pszAnsi);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text;
}

}  // namespace kw53host
