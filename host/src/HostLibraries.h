// What kw53 sets up in the libraries before a command runs, and helpers the
// commands share.
#pragma once

#include <string>

#include "HostContext.h"

namespace kw53host {

// Points the libraries at the data root and loads the language texts.
void PrepareLibraries(HostContext& ctx);

// The folder that holds the sample data (data/ of the source tree, or
// $KW53_SAMPLE_DATA).
std::string SampleDataDir();

// The active store, or the number of --store when given; throws UsageError
// when there is neither.
int StoreFromOptions(std::vector<std::string>& args);

}  // namespace kw53host
