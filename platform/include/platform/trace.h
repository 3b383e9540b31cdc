// Reports of what the platform does not emulate.
//
// The window model emulates the messages and styles the libraries use. A
// window class that meets a message or a style outside that set lets the
// default procedure answer it, which does nothing and returns 0, as Windows
// does for a message nobody knows. The trace says where that happens: once
// per (window class, message) or (window class, style) pair and process, so a
// new caller learns where the emulation ends without drowning in repeats.
//
// Every topic is off until switched on, by SetTrace or by the environment
// variable KW53_TRACE: a comma-separated list of topic names
// ("unimplemented"), read at the first report. SetTrace wins over it.
#pragma once

#include <functional>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintypes.h"

namespace plat {

enum class TraceTopic {
    Unimplemented,  // a message or style a window class does not emulate
};

// Receives one report line, without a line end.
using TraceSink = std::function<void(TraceTopic topic, const CString& strLine)>;

// TRUE while the topic is on.
PLATFORM_API BOOL IsTraceOn(TraceTopic topic);
// Switches the topic on or off for the rest of the process.
PLATFORM_API void SetTrace(TraceTopic topic, BOOL bOn);
// Sends the reports to sink; an empty sink sends them to standard error (the
// default). Returns the sink that was set before.
PLATFORM_API TraceSink SetTraceSink(TraceSink sink);
// Forgets which pairs were reported, so that a test sees its own reports.
PLATFORM_API void ForgetTraceReports();

}  // namespace plat
