// kw53 csv VERB: the CSV exchange of a store's program files and a look at
// what the CSV parser makes of a file.
//
// Each verb lives in the file of the libraries it needs and registers
// itself with KW53_HOST_VERB, so that the verbs that only need the outside
// libraries build and run without the others.
#pragma once

#include "CsvTargets.h"
#include "HostCommands.h"

namespace kw53host {

// "all" or "base" from --range (of csv import and merge); throws UsageError
// for anything else.
ImportRange ParseRange(const std::string& text);

// Takes --oes, --pick and the one optional FILENO; call after the other
// options. FILENO with --pick is a usage error.
FileTarget TakeFileTarget(CommandArgs& args, const char* pszVerb);

}  // namespace kw53host
