/*
 * Runs a named task in a second copy of the current program and collects the figures it prints. In
 * the parent, Run spawns /proc/self/exe with a flag, the task name and the arguments, and reads
 * the child's standard output through a pipe. In the child, RunIfChild sees the flag, looks up the
 * task and returns its status. Static objects fill the task table before main, so both processes
 * hold the same names.
 */
#include "CBenchChild.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--kw53-bench-child";

// A static inside the function is built on first use, so a task object in another file can
// register before this file's own statics are set up.
std::map<std::string, CBenchChild::TASK>& Tasks() {
    static std::map<std::string, CBenchChild::TASK> s_tasks;
    return s_tasks;
}

}  // namespace

long PeakResidentKiB() {
    std::FILE* pStatus = std::fopen("/proc/self/status", "r");
    if (!pStatus) return -1;
    char line[256];
    long nKiB = -1;
    while (std::fgets(line, sizeof line, pStatus)) {
        // The count is 1 only on the line with this label; without one, nKiB stays -1.
        if (std::sscanf(line, "VmHWM: %ld kB", &nKiB) == 1) break;
    }
    std::fclose(pStatus);
    return nKiB;
}

CBenchChild::CBenchChild(const char* pszName, TASK pfnTask) { Tasks()[pszName] = pfnTask; }

int CBenchChild::RunIfChild(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], kChildFlag) != 0) return -1;
    const auto it = Tasks().find(argv[2]);
    if (it == Tasks().end()) return 2;
    const int nResult = it->second(std::vector<std::string>(argv + 3, argv + argc));
    std::fflush(stdout);
    return nResult;
}

void CBenchChild::Print(const char* pszName, double dValue) { std::printf("%s %.17g\n", pszName, dValue); }

bool CBenchChild::Run(const char* pszName, const std::vector<std::string>& args, FIGURES* pFigures,
                      std::string* pWhy) {
    pFigures->clear();
    std::vector<std::string> all = {"/proc/self/exe", kChildFlag, pszName};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not grow or change from here on.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        *pWhy = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int nSpawn = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end open, read would never report the end of the output.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n = 0;
    while (nSpawn == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int nStatus = 0;
    // The pipe is drained before the wait, as a child with more output than the pipe holds would
    // otherwise block.
    if (nSpawn != 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
        *pWhy = std::string("the child task ") + pszName + " failed: " + out;
        return false;
    }
    std::istringstream lines(out);
    std::string name;
    double dValue = 0;
    while (lines >> name >> dValue) (*pFigures)[name] = dValue;
    return true;
}
