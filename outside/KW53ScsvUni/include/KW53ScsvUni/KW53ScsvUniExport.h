// Export marker of KW53ScsvUni (CSV parser).
#pragma once

#include "platform/export.h"

#define KW53SCSVUNI_API KW53_SYMBOL_EXPORT
