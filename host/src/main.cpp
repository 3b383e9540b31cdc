/*
 * Passes the arguments after the program name to RunHost and exits with its result.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "HostCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kw53host::RunHost(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
