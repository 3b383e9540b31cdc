// The quick look at a CRP or CRZ file that every open makes first: its
// header and size as the converter's binary data must have them, read
// without copying or converting the file. A random file or a huge one is
// refused at once, before any judgement of its machine type.
#pragma once

#include "platform/cstring.h"

namespace kw53crp {

// Empty when path may be a CRP file; else why it is none, naming the path:
// "x.crp is not a CRP file: it does not begin as one".
CString WhyNoCrpFile(const char* pszPath);

}  // namespace kw53crp
