// Export marker of KW53BS: the classes and functions other libraries and the
// host may call carry KW53BS_API; everything else stays inside the library.
#pragma once

#include "platform/export.h"

#define KW53BS_API KW53_SYMBOL_EXPORT
