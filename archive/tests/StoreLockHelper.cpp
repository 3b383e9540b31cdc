// Holds a store's lock as a second kw53 would, for the lock tests:
// KW53crp_lockhelper SIDEFOLDER [DATAROOT]
// Prints "locked" or why not on a line, then keeps the lock until its
// standard input closes. The data root (default: the process's default)
// decides which work folder's lock it takes besides the store's.
#include <cstdio>

#include "CStoreLock.h"
#include "KW53rdl/CBasePath.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (argc >= 3) CBasePath::SetDataRoot(argv[2]);
    CStoreLock lock;
    const plat::Status s = lock.Lock(1, argv[1]);
    std::printf("%s\n", s ? "locked" : s.GetWhy().c_str());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return s ? 0 : 1;
}
