#include "ProgressLine.h"

#include <ostream>

namespace kw53host {

ProgressLine::ProgressLine(std::ostream& err, bool bTerminal) : m_err(err), m_bTerminal(bTerminal) {}

ProgressLine::~ProgressLine() {
    Clear();
}

// A report counts files at the start and the end of each file, and records
// in between: a new file (or step) is a start, the count after the start's
// is the end, anything else of the same file counts its records.
void ProgressLine::OnProgress(const char* pszStep, const char* pszFile, long long nDone, long long nTotal) {
    const std::string step(pszStep ? pszStep : "");
    const std::string file(pszFile ? pszFile : "");
    const bool bStart = step != m_strStep || file != m_strFile;
    const bool bEnd = !bStart && nTotal == m_nFilesTotal && nDone == m_nFilesDone + 1;
    if (bStart || bEnd) {
        m_strStep = step;
        m_strFile = file;
        m_nFilesDone = nDone;
        m_nFilesTotal = nTotal;
        m_bRecords = false;
    } else {
        m_bRecords = true;
        m_nRecordsDone = nDone;
        m_nRecordsTotal = nTotal;
    }
    if (!m_bTerminal) return;
    std::string text = Text();
    if (text.size() > kMaxWidth) text.resize(kMaxWidth);
    const std::size_t width = text.size();
    if (width < m_nShown) text.append(m_nShown - width, ' ');
    m_err << '\r' << text << std::flush;
    m_nShown = width;
}

void ProgressLine::Clear() {
    if (!m_bTerminal || m_nShown == 0) return;
    m_err << '\r' << std::string(m_nShown, ' ') << '\r' << std::flush;
    m_nShown = 0;
}

std::string ProgressLine::Text() const {
    std::string text = m_strStep.empty() ? "working" : m_strStep;
    text += ": " + std::to_string(m_nFilesDone);
    if (m_nFilesTotal > 0) text += " of " + std::to_string(m_nFilesTotal);
    text += m_nFilesTotal == 1 ? " file" : " files";
    if (!m_strFile.empty()) text += ", " + m_strFile;
    if (m_bRecords) {
        text += " " + std::to_string(m_nRecordsDone);
        if (m_nRecordsTotal > 0) text += " of " + std::to_string(m_nRecordsTotal);
        text += " records";
    }
    return text;
}

ProgressScope::ProgressScope(HostContext& ctx)
    : m_ctx(ctx), m_line(*ctx.m_pErr, ctx.m_bErrIsTerminal), m_pBefore(CArchiveProgress::Set(&m_line)) {
    m_ctx.m_pProgress = &m_line;
}

ProgressScope::~ProgressScope() {
    CArchiveProgress::Set(m_pBefore);
    m_ctx.m_pProgress = nullptr;
}

}  // namespace kw53host
