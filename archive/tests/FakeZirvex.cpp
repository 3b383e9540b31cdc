// A stand-in for the code-page library whose behaviour a test chooses, so
// that the converter's handling of long, short and failed results can be
// checked without Arabic text.
#include <cstring>
#include <string>
#include <vector>

namespace {
int g_nMode = 0;  // 0 copy, 1 append "!!", 2 drop trailing blanks, 3 fail
int g_nFormatCalls = 0;
std::vector<std::string> g_inputs;

int Convert(const char* in, char* out, int* outLength) {
    g_inputs.emplace_back(in);
    std::string text(in);
    if (g_nMode == 3) return 7;
    if (g_nMode == 1) text += "!!";
    if (g_nMode == 2) text.erase(text.find_last_not_of(' ') + 1);
    std::memcpy(out, text.c_str(), text.size() + 1);
    *outLength = static_cast<int>(text.size());
    return 0;
}
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int Zirvex_Win1256_to_Ibm864(const char* in, char* out, int* outLength) {
    return Convert(in, out, outLength);
}
__attribute__((visibility("default"))) int Zirvex_Ibm864_to_Win1256(const char* in, char* out, int* outLength) {
    return Convert(in, out, outLength);
}
__attribute__((visibility("default"))) int Zirvex_Format_Ibm864(const char* in, char* out, int mode) {
    ++g_nFormatCalls;
    if (mode != 1) return 9;
    std::strcpy(out, in);
    return 0;
}
__attribute__((visibility("default"))) void Zirvex_Format_SetRevSpaceFlag(int) {}

__attribute__((visibility("default"))) void FakeZirvex_SetMode(int mode) {
    g_nMode = mode;
    g_inputs.clear();
    g_nFormatCalls = 0;
}
__attribute__((visibility("default"))) int FakeZirvex_FormatCalls() {
    return g_nFormatCalls;
}
__attribute__((visibility("default"))) int FakeZirvex_InputCount() {
    return static_cast<int>(g_inputs.size());
}
__attribute__((visibility("default"))) const char* FakeZirvex_Input(int i) {
    return g_inputs[static_cast<std::size_t>(i)].c_str();
}
}
