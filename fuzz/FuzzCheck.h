// KW53_FUZZ_CHECK: a promise of the code under test that the harness holds
// it to. A broken promise aborts with the condition, so both the fuzzer and
// the replay test report it like a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#define KW53_FUZZ_CHECK(cond)                                                                   \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #cond);    \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
