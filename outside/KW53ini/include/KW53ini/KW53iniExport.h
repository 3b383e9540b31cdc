// Export marker of KW53ini (definition readers of the models).
#pragma once

#include "platform/export.h"

#define KW53INI_API KW53_SYMBOL_EXPORT
