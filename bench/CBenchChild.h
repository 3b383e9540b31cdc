// CBenchChild: work that a benchmark runs in a fresh process of its own
// (this program started again), so that the memory it takes and the page
// faults it makes are its own, as they are for a command the user runs.
//
// A bench file registers a task with a static CBenchChild object; main hands
// its arguments to RunIfChild first. A task prints its figures on standard
// output, one "name value" per line, and returns 0 on success.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A page-aligned buffer, as "cat" reads into: the system copies a file
// several times faster into memory aligned as the page cache is.
struct ALIGNED_BUFFER {
    explicit ALIGNED_BUFFER(std::size_t n) : nSize(n), p(static_cast<unsigned char*>(std::aligned_alloc(4096, n))) {}
    ALIGNED_BUFFER(const ALIGNED_BUFFER&) = delete;
    ALIGNED_BUFFER& operator=(const ALIGNED_BUFFER&) = delete;
    ~ALIGNED_BUFFER() { std::free(p); }
    std::size_t nSize;
    unsigned char* p;
};

// The process's peak resident set in KiB (VmHWM), -1 when it cannot be
// read. Not ru_maxrss: that would start at the benchmark's own peak, which
// an exec carries over into the child.
long PeakResidentKiB();

class CBenchChild {
public:
    using TASK = int (*)(const std::vector<std::string>& args);
    using FIGURES = std::map<std::string, double>;

    CBenchChild(const char* pszName, TASK pfnTask);
    CBenchChild(const CBenchChild&) = delete;
    CBenchChild& operator=(const CBenchChild&) = delete;

    // When the arguments ask for a task, runs it and gives its exit status;
    // -1 when they do not.
    static int RunIfChild(int argc, char** argv);
    // Runs the task pszName in a fresh process. The figures it printed, or
    // false with *pWhy.
    static bool Run(const char* pszName, const std::vector<std::string>& args, FIGURES* pFigures, std::string* pWhy);

    // For tasks: prints one figure.
    static void Print(const char* pszName, double dValue);
};
