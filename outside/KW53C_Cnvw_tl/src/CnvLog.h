// CCnvLog: the problems one converter call found, in the order found, and
// the log file they go to.
//
// The first problem decides the call's result; later ones are only listed,
// so one run shows a person every faulty line. Texts taken from the input
// are shown with their unprintable bytes as \xNN.
#pragma once

#include <string>
#include <vector>

class CCnvLog {
public:
    void Problem(int nCode, const std::string& strText);
    void Note(const std::string& strText) { m_lines.push_back(strText); }
    // CNV_OK while no problem was found.
    int GetResult() const { return m_nResult; }
    bool HasProblems() const { return m_nResult != 0; }
    // Replaces the log file with the lines; false when it cannot be written.
    // bWorkFile: not flushed (plat::Durability::kWorkFile).
    bool Write(const std::string& strPath, bool bWorkFile) const;

    // A piece of input, at most nMax bytes, fit for a log line.
    static std::string Quote(const std::string& strBytes, std::size_t nMax = 40);

    static constexpr std::size_t kMaxProblems = 100;

private:
    std::vector<std::string> m_lines;
    std::size_t m_nProblems = 0;
    int m_nResult = 0;
};
