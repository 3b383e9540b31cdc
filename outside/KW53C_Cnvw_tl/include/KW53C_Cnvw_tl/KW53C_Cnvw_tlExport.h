// Export marker of KW53C_Cnvw_tl (binary converter).
#pragma once

#include "platform/export.h"

#define KW53C_CNVW_TL_API KW53_SYMBOL_EXPORT
