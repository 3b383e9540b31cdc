// A library that exists to be loaded at run time by the tests.
extern "C" __attribute__((visibility("default"))) int PlatLoadMeAnswer() { return 42; }
