// Export marker of Zirvexpc (Arabic code pages, loaded at run time).
#pragma once

#include "platform/export.h"

#define ZIRVEXPC_API KW53_SYMBOL_EXPORT
