// Export marker of KW53csv: the classes and functions other libraries and the
// host may call carry KW53CSV_API; everything else stays inside the library.
#pragma once

#include "platform/export.h"

#define KW53CSV_API KW53_SYMBOL_EXPORT
