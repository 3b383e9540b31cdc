/*
 * Gathers the lines of one converter call in memory, writes them out in one go, and makes input
 * bytes printable for them.
 */
#include "CnvLog.h"

#include <cstdio>

#include "platform/atomicfile.h"

void CCnvLog::Problem(int nCode, const std::string& strText) {
    if (m_nResult == 0) m_nResult = nCode;
    ++m_nProblems;
    // Problems 1 to 99 each get a line and the 100th only the closing notice; later ones are
    // counted but add nothing.
    if (m_nProblems < kMaxProblems) {
        m_lines.push_back(strText + " [" + std::to_string(nCode) + "]");
    } else if (m_nProblems == kMaxProblems) {
        m_lines.push_back("further problems are not listed");
    }
}

bool CCnvLog::Write(const std::string& strPath, bool bWorkFile) const {
    std::string text;
    for (const std::string& line : m_lines) text += line + "\r\n";
    const DWORD dwErr = bWorkFile ? plat::WriteWorkFile(strPath.c_str(), text.data(), text.size())
                                  : plat::AtomicWriteFile(strPath.c_str(), text.data(), text.size());
    return dwErr == ERROR_SUCCESS;
}

std::string CCnvLog::Quote(const std::string& strBytes, std::size_t nMax) {
    std::string out = "\"";
    for (std::size_t i = 0; i < strBytes.size() && i < nMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(strBytes[i]);
        // The backslash is escaped as well, as \x5C, so text that reads \x41 in the input cannot
        // pass for an escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (strBytes.size() > nMax) out += "...";
    return out + "\"";
}
