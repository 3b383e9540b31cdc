// What kw53 sets up in the libraries before a command runs.
#pragma once

#include <string>
#include <vector>

#include "HostContext.h"

namespace kw53host {

// Points the libraries at the data root and loads the language texts of
// ctx.m_strLang (unless bLoadLanguage is false: init loads them once it has
// installed them). A language the data root does not have is a usage error
// that lists those it has.
void PrepareLibraries(HostContext& ctx, bool bLoadLanguage);

// Loads the language texts of ctx.m_strLang; a language file that did not
// load (the libraries then show their fallback texts) is told once as a
// warning.
void LoadLanguage(HostContext& ctx);

// The languages of the data root: "en" and every LANG/CODE.xml, sorted.
std::vector<std::string> InstalledLanguages();

// The folder that holds the sample data (data/ of the source tree, or
// $KW53_SAMPLE_DATA).
std::string SampleDataDir();

}  // namespace kw53host
