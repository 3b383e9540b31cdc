/*
 * Finds the default data root and turns an operation's result into lines on the context's error
 * stream and an exit status. PrintFailures sends its lines through PrintFailure, which needs
 * m_pErr to be set, and leaves by exception when the request was refused.
 */
#include "HostContext.h"

#include <cstdlib>
#include <ostream>

#include "platform/filesystem.h"

namespace kw53host {

std::string DefaultDataRoot() {
    // A variable that is set but empty counts as unset, so KW53_DATA="" falls through to the next
    // choice.
    if (const char* p = std::getenv("KW53_DATA"); p && *p) return p;
    if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p) return std::string(p) + "/kw53";
    // $HOME, else the user database: "~" means the same as for the shell.
    std::string home;
    if (plat::CurrentFileSystem().GetSpecialDir(plat::SpecialDir::Home, &home) != ERROR_SUCCESS || home.empty()) {
        return std::string();
    }
    return home + "/.local/share/kw53";
}

int PrintFailure(const HostContext& ctx, const std::string& strText) {
    *ctx.m_pErr << "kw53: " << (ctx.m_strCommand.empty() ? "" : ctx.m_strCommand + ": ") << strText << "\n";
    return kExitFailure;
}

int PrintFailures(const HostContext& ctx, const ops::OpResult& result) {
    // The reason for a refused request is the last entry. With three entries and m_bBadRequest
    // set, two are printed and the third is thrown. The flag needs at least one entry, since 0 - 1
    // would wrap around.
    const std::size_t nPrinted = result.m_failures.size() - (result.m_bBadRequest ? 1 : 0);
    for (std::size_t i = 0; i < nPrinted; ++i) PrintFailure(ctx, result.m_failures[i]);
    if (result.m_bBadRequest) throw UsageError{result.m_failures.back()};
    return result.Ok() ? kExitSuccess : kExitFailure;
}

void PrintWarning(const HostContext& ctx, const std::string& strText) {
    *ctx.m_pErr << "kw53: warning: " << strText << "\n";
}

void PrintWarnings(const HostContext& ctx, const ops::OpResult& result) {
    for (const std::string& why : result.m_warnings) PrintWarning(ctx, why);
}

}  // namespace kw53host
