// A code-page library that lacks its format entry point.
extern "C" __attribute__((visibility("default"))) int Zirvex_Win1256_to_Ibm864(const char*, char*, int*) {
    return 0;
}
