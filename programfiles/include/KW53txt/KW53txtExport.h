// Export marker of KW53txt: the classes and functions other libraries and the
// host may call carry KW53TXT_API; everything else stays inside the library.
#pragma once

#include "platform/export.h"

#define KW53TXT_API KW53_SYMBOL_EXPORT
