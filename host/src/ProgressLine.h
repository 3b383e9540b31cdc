// How far a long archive operation is, on standard error when it is a
// terminal: one line, rewritten in place with a carriage return, with the
// step, the files done of the files and the records done of the file being
// worked on ("pack: 3 of 8 files, FILE004P.TXT 30000 of 100000 records").
//
// Nothing at all is written when standard error is not a terminal, so a log
// or a pipe gets only the command's own lines. The line is wiped before
// anything else is written to standard error (Clear) and when the
// operation ends, so other output always starts at the left margin.
#pragma once

#include <iosfwd>
#include <string>

#include "HostContext.h"
#include "KW53crp/CArchiveProgress.h"

namespace kw53host {

class ProgressLine : public CArchiveProgress {
public:
    // The line goes to err, and only when bTerminal is set.
    ProgressLine(std::ostream& err, bool bTerminal);
    ~ProgressLine() override;

    void OnProgress(const char* pszStep, const char* pszFile, long long nDone, long long nTotal) override;
    // Wipes the line (when one is shown); the next report draws it again.
    void Clear();
    // The text of the line for what has been reported so far.
    std::string Text() const;

    // The widest line drawn: a wider one would wrap, and a carriage return
    // does not go back over a wrapped line.
    static constexpr std::size_t kMaxWidth = 79;

private:
    std::ostream& m_err;
    bool m_bTerminal;
    std::size_t m_nShown = 0;  // width of the line on the terminal now

    std::string m_strStep;
    long long m_nFilesDone = 0;
    long long m_nFilesTotal = 0;
    std::string m_strFile;
    long long m_nRecordsDone = 0;
    long long m_nRecordsTotal = 0;
    bool m_bRecords = false;  // a record count of m_strFile was reported
};

// Makes a progress line the archive's receiver for the length of a library
// call, and wipes it afterwards; message boxes shown meanwhile wipe it first
// (through ctx.m_pProgress).
class ProgressScope {
public:
    explicit ProgressScope(HostContext& ctx);
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope();

private:
    HostContext& m_ctx;
    ProgressLine m_line;
    CArchiveProgress* m_pBefore;
};

}  // namespace kw53host
