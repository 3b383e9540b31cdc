// The encoding of what kw53 prints.
//
// The libraries hand out their texts (messages of the language files, the
// reasons they give for a failure) in the ANSI code page (GetACP(): the
// setting KW53_ANSI_CODEPAGE, else the active store's, HostCodePage.h). A terminal whose locale is UTF-8 gets them
// converted; any other terminal gets the bytes as they are, which is right
// for one set to the ANSI code page. What the host itself prints (paths as
// given, numbers) is printed unchanged.
#pragma once

#include <string>

#include "HostContext.h"

namespace kw53host {

// Whether the locale of the environment (LC_ALL, else LC_CTYPE, else LANG)
// uses UTF-8; false for none (the C locale).
bool TerminalIsUtf8();

// A text of the libraries in the encoding the session asks for.
std::string LibText(const ops::OpSession& session, const char* pszAnsi);

// A library's reason as part of a failure line: LibText without the
// closing period and blanks, since the line goes on after it.
std::string LibReason(const ops::OpSession& session, const char* pszAnsi);

}  // namespace kw53host
