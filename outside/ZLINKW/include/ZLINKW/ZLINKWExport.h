// Export marker of ZLINKW (converter runner, loaded at run time).
#pragma once

#include "platform/export.h"

#define ZLINKW_API KW53_SYMBOL_EXPORT
