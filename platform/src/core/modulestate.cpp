/*
 * Keeps one state object per module, holding its handles and resource table, and tracks which one
 * is current on each thread. Constructors and destructors enter and remove states in a
 * process-wide registry, which the handle lookup searches. Functions that need the current module
 * go through AfxGetModuleState, which falls back to the process state. Resource searches try the
 * current state first, then the process state. AFX_MAINTAIN_STATE2 switches the state for a scope
 * and puts the previous one back.
 */
#include "platform/modulestate.h"

#include <mutex>
#include <vector>

namespace {

// All module states alive in the process, so that a handle can be mapped back
// to its module. Only the UI thread switches states; the registry itself is
// guarded because libraries may load from any thread.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::vector<AFX_MODULE_STATE*>& Registry() {
    static std::vector<AFX_MODULE_STATE*> v;
    return v;
}

AFX_MODULE_STATE& ProcessState() {
    // The constructor calls RegistryMutex() and Registry(), so both statics are complete before
    // this one and are destroyed after it.
    static AFX_MODULE_STATE s("host");
    return s;
}

// The process state is current until someone switches; the framework keeps
// this per thread, and so do we.
thread_local AFX_MODULE_STATE* t_pCurrent = nullptr;

}  // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(const char* pszModuleName)
    : m_hCurrentInstanceHandle(reinterpret_cast<HINSTANCE>(this)),
      m_hCurrentResourceHandle(reinterpret_cast<HINSTANCE>(this)),
      m_strModuleName(pszModuleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().push_back(this);
}

AFX_MODULE_STATE::~AFX_MODULE_STATE() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& r = Registry();
    std::erase(r, this);
    // The pointer is per thread, so only the destroying thread's is reset; no other thread may
    // still have this state current.
    if (t_pCurrent == this) t_pCurrent = nullptr;
}

void AFX_MODULE_STATE::AddResource(UINT nType, UINT nID, const void* pData) {
    m_resources[{nType, nID}] = pData;
}

const void* AFX_MODULE_STATE::FindResource(UINT nType, UINT nID) const {
    auto it = m_resources.find({nType, nID});
    return it == m_resources.end() ? nullptr : it->second;
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_pCurrent ? t_pCurrent : &ProcessState();
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return &ProcessState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* pState) {
    // Taken through AfxGetModuleState, so it is the process state rather than null when nothing
    // was set.
    AFX_MODULE_STATE* prev = AfxGetModuleState();
    t_pCurrent = pState;
    return prev;
}

AFX_MODULE_STATE* AfxModuleStateFromHandle(HINSTANCE hInst) {
    // Touch ProcessState() before taking the lock: its first use runs the constructor, which locks
    // the same non-recursive mutex.
    if (hInst == ProcessState().m_hCurrentInstanceHandle) return &ProcessState();
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (AFX_MODULE_STATE* s : Registry()) {
        if (s->m_hCurrentInstanceHandle == hInst || s->m_hCurrentResourceHandle == hInst) return s;
    }
    return nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

HINSTANCE AfxFindResourceHandle(UINT nID, UINT nType) {
    AFX_MODULE_STATE* cur = AfxGetModuleState();
    if (cur->FindResource(nType, nID)) return cur->m_hCurrentResourceHandle;
    if (ProcessState().FindResource(nType, nID)) return ProcessState().m_hCurrentResourceHandle;
    // Found in neither: the answer is still the current module's handle, so only
    // AfxFindResourceData reports a miss, with null.
    return cur->m_hCurrentResourceHandle;
}

const void* AfxFindResourceData(UINT nID, UINT nType) {
    if (const void* p = AfxGetModuleState()->FindResource(nType, nID)) return p;
    return ProcessState().FindResource(nType, nID);
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pState) : m_pPrevState(AfxSetModuleState(pState)) {}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    AfxSetModuleState(m_pPrevState);
}
