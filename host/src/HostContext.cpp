#include "HostContext.h"

#include <cstdlib>

namespace kw53host {

std::string DefaultDataRoot() {
    if (const char* p = std::getenv("KW53_DATA"); p && *p) return p;
    if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p) return std::string(p) + "/kw53";
    if (const char* p = std::getenv("HOME"); p && *p) return std::string(p) + "/.local/share/kw53";
    return ".kw53";
}

}  // namespace kw53host
