// The printf conversions of a text, to tell whether a translated text takes
// the same arguments as the English one. Internal to KW53rdl.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw53rdl {

// The conversions of pszText in order, each as its length modifier and
// conversion letter ("d", "ld", "s"); a '*' width or precision adds a "*"
// (it takes an int argument). Flags, widths and precisions are left out:
// they change no argument. "%%" is a literal. False when a '%' starts no
// conversion the libraries' formatter takes safely (a bare '%', "%n", a
// positional "%1$s", an unknown letter).
bool GetFormatConversions(std::string_view text, std::vector<std::string>* pConversions);

// True when a caller that formats the English text with its arguments can
// format the translated text with the same ones: both have the same
// conversions in the same order. When the English text is no format at all
// (it holds a stray '%'), it is not used as one, and a translation passes
// when it holds no '%' either.
bool SameFormatArguments(std::string_view english, std::string_view translated);

}  // namespace kw53rdl
