// Opens a file as another process of the system would, for the share mode
// tests: platform_files_openhelper PATH ACCESS SHARE [hold]
// ACCESS and SHARE are letters: r, w, d (delete share) or - for none.
// Prints the Win32 error of the open (0 on success) on a line. With "hold"
// it then keeps the file open until its standard input closes.
#include <cstdio>
#include <cstring>

#include "platform/winfile.h"

namespace {
DWORD Flags(const char* psz, DWORD dwRead, DWORD dwWrite, DWORD dwDelete) {
    DWORD dw = 0;
    if (std::strchr(psz, 'r')) dw |= dwRead;
    if (std::strchr(psz, 'w')) dw |= dwWrite;
    if (std::strchr(psz, 'd')) dw |= dwDelete;
    return dw;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    HANDLE h = CreateFileA(argv[1], Flags(argv[2], GENERIC_READ, GENERIC_WRITE, DELETE),
                           Flags(argv[3], FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_DELETE), nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    std::printf("%lu\n", h == INVALID_HANDLE_VALUE ? static_cast<unsigned long>(GetLastError()) : 0ul);
    std::fflush(stdout);
    if (argc > 4 && std::strcmp(argv[4], "hold") == 0) {
        while (std::getchar() != EOF) {
        }
    }
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return 0;
}
