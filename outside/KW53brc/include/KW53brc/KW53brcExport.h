// Export marker of KW53brc (store and model database, store selection, help manual).
#pragma once

#include "platform/export.h"

#define KW53BRC_API KW53_SYMBOL_EXPORT
