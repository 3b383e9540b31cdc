// Export marker of KW53crp: the classes and functions other libraries and the
// host may call carry KW53CRP_API; everything else stays inside the library.
#pragma once

#include "platform/export.h"

#define KW53CRP_API KW53_SYMBOL_EXPORT
