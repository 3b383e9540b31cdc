// Export marker of the platform library. Every library of the system builds
// with hidden default visibility; what another library may call carries its
// library's export macro.
#pragma once

#define KW53_SYMBOL_EXPORT __attribute__((visibility("default")))

#define PLATFORM_API KW53_SYMBOL_EXPORT
