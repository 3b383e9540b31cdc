// CBenchChild: work that a benchmark runs in a fresh process of its own
// (this program started again), so that the memory it takes and the page
// faults it makes are its own, as they are for a command the user runs.
//
// A bench file registers a task with a static CBenchChild object; main hands
// its arguments to RunIfChild first. A task prints its figures on standard
// output, one "name value" per line, and returns 0 on success.
#pragma once

#include <map>
#include <string>
#include <vector>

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
