// Filling numbers into language texts without trusting the text as a
// printf format: a translation may carry placeholders that nobody passes.
#pragma once

#include <initializer_list>

#include "platform/cstring.h"

namespace kw53csv {

// The text with its integer placeholders filled in, in order. The text is a
// format only when it holds exactly as many conversions as numbers, each a
// plain integer one ("%d" or "%i", flags, width and precision allowed, no
// '*' and no length letters) besides "%%"; any other text is shown as it
// stands with the numbers after it, and never given to printf.
CString FillNumbers(const CString& strText, std::initializer_list<int> numbers);

}  // namespace kw53csv
