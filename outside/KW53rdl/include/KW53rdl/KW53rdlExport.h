// Export marker of KW53rdl (base paths, active store and user, machine information, language texts).
#pragma once

#include "platform/export.h"

#define KW53RDL_API KW53_SYMBOL_EXPORT
