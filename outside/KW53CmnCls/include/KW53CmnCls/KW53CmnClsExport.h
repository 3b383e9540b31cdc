// Export marker of KW53CmnCls (message boxes, colour buttons, dialog bases, value lists, program items).
#pragma once

#include "platform/export.h"

#define KW53CMNCLS_API KW53_SYMBOL_EXPORT
