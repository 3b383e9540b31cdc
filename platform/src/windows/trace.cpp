// The trace of what the window model does not emulate.

#include "platform/trace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "wndimpl.h"

namespace {

// What one report is about: the window class, what it met ('m' message,
// 's' style bit, 't' style type) and its value. A key is reported once.
using ReportKey = std::tuple<std::string, char, DWORD>;

struct TraceState {
    std::mutex mutex;
    BOOL bEnvironmentRead = FALSE;
    BOOL bUnimplemented = FALSE;
    plat::TraceSink sink;
    std::set<ReportKey> reported;
};

TraceState& Tracing() {
    // Never destroyed: windows of static lifetime may still report while the
    // process exits.
    static TraceState* pState = new TraceState;
    return *pState;
}

// KW53_TRACE names the topics to switch on, separated by commas.
void ReadEnvironment(TraceState& t) {
    if (t.bEnvironmentRead) return;
    t.bEnvironmentRead = TRUE;
    const char* psz = std::getenv("KW53_TRACE");
    if (!psz) return;
    std::string strList = psz;
    std::size_t nStart = 0;
    while (nStart <= strList.size()) {
        std::size_t nEnd = strList.find(',', nStart);
        if (nEnd == std::string::npos) nEnd = strList.size();
        if (strList.compare(nStart, nEnd - nStart, "unimplemented") == 0) t.bUnimplemented = TRUE;
        nStart = nEnd + 1;
    }
}

// The switch of a topic; there is one topic so far.
BOOL& Flag(TraceState& t, plat::TraceTopic /*topic*/) {
    return t.bUnimplemented;
}

// Passes the line to the sink the first time its key is met while the topic
// is on. The sink is called without the lock held, so that it may itself use
// the window model.
void Report(plat::TraceTopic topic, const ReportKey& key, const CString& strLine) {
    TraceState& t = Tracing();
    plat::TraceSink sink;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        ReadEnvironment(t);
        if (!Flag(t, topic) || !t.reported.insert(key).second) return;
        sink = t.sink;
    }
    if (sink) {
        sink(topic, strLine);
    } else {
        std::fprintf(stderr, "%s\n", strLine.GetString());
    }
}

}  // namespace

namespace plat {

BOOL IsTraceOn(TraceTopic topic) {
    TraceState& t = Tracing();
    std::lock_guard<std::mutex> lock(t.mutex);
    ReadEnvironment(t);
    return Flag(t, topic);
}

void SetTrace(TraceTopic topic, BOOL bOn) {
    TraceState& t = Tracing();
    std::lock_guard<std::mutex> lock(t.mutex);
    ReadEnvironment(t);
    Flag(t, topic) = bOn ? TRUE : FALSE;
}

TraceSink SetTraceSink(TraceSink sink) {
    TraceState& t = Tracing();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::swap(t.sink, sink);
    return sink;
}

void ForgetTraceReports() {
    TraceState& t = Tracing();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.reported.clear();
}

}  // namespace plat

namespace plat::detail {

void ReportUnimplementedMessage(const char* pszClass, UINT message) {
    if (!IsTraceOn(TraceTopic::Unimplemented)) return;
    CString strLine;
    strLine.Format("unimplemented: %s does not emulate message 0x%04X", pszClass, message);
    Report(TraceTopic::Unimplemented, ReportKey{pszClass, 'm', message}, strLine);
}

void ReportUnimplementedStyles(const char* pszClass, DWORD dwStyle, DWORD dwBits, DWORD dwTypeMask, DWORD dwTypes) {
    if (!IsTraceOn(TraceTopic::Unimplemented)) return;
    DWORD dwType = dwStyle & dwTypeMask;
    if (dwTypeMask && !(dwTypes & (1u << dwType))) {
        CString strLine;
        strLine.Format("unimplemented: %s does not emulate style type 0x%04X", pszClass, dwType);
        Report(TraceTopic::Unimplemented, ReportKey{pszClass, 't', dwType}, strLine);
    }
    DWORD dwOther = dwStyle & 0xFFFFu & ~dwTypeMask & ~dwBits;
    for (DWORD dwBit = 1; dwBit <= 0x8000u; dwBit <<= 1) {
        if (!(dwOther & dwBit)) continue;
        CString strLine;
        strLine.Format("unimplemented: %s does not emulate style 0x%04X", pszClass, dwBit);
        Report(TraceTopic::Unimplemented, ReportKey{pszClass, 's', dwBit}, strLine);
    }
}

}  // namespace plat::detail
