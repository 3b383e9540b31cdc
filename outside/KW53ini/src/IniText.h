// Small text helpers of the definition library: value encoding, number
// parsing, trimming. Internal to KW53ini.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw53ini {

// Stored text values (folders, titles) are percent-encoded so that no byte
// of theirs can change the structure of an INI file: '%', every byte below
// 0x21 (space, CR, LF, tab, ...), 0x7F and above, and the characters
// " = [ ] ; # : become %XX (upper-case hexadecimal). Everything else is
// written as it is.
std::string EncodeValue(std::string_view raw);

// The reverse of EncodeValue. A '%' not followed by two hexadecimal digits
// is kept as it is (hand-edited files stay readable). False when the text
// holds %00, which no zero-terminated value can carry.
bool DecodeValue(std::string_view encoded, std::string* pOut);

// Splits an encoded value into pieces of at most nMax bytes without cutting
// a %XX triple, so that a long value can be written as continuation lines.
std::vector<std::string> SplitEncoded(const std::string& encoded, std::size_t nMax);

std::string Trim(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The text split at sep, each piece trimmed. An empty text gives no piece.
std::vector<std::string> SplitTrimmed(std::string_view text, char sep);

// A decimal integer with an optional sign, nothing else (blanks around are
// allowed); false when it is not one or lies outside [nMin, nMax].
bool ParseInteger(std::string_view text, long long nMin, long long nMax, long long* pOut);

}  // namespace kw53ini
