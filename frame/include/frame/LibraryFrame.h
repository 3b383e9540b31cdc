// The frame every library of the system is built on: its static module state
// (which holds its resources), its application object, and the lookup of
// user-interface texts by key. The guard of its exported operations is in
// frame/Guarded.h.
//
// The frame is compiled into each library with that library's own text
// section; its functions have hidden visibility, so every library has its own
// copy and they never bind to one another.
#pragma once

#include "platform/cstring.h"
#include "platform/modulestate.h"

class CWnd;

// The library's own module state, made on first use (at load time through
// the application object). Its resources are registered when it is made.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// The library's own section of the language texts ("KW53txt", ...).
const char* KW53FrameSection();

// The text for key: from the library's own section first, then from the
// common section "CmnCls"; empty when neither has it.
CString LoadUiText(CString key);

// Replaces the key captions of all child controls of pWnd by their texts of
// the library's own section. Only in libraries with dialogs of that kind.
void SetUiTextAllChildren(CWnd* pWnd);

// Defined by each library: registers its dialog templates and icons in its
// module state. Libraries without resources define it empty.
void KW53RegisterModuleResources(AFX_MODULE_STATE& state);

// Makes the library's application object at load time under the library's
// own module state, runs its instance initialisation, and its instance exit
// when the library unloads. Use once per library, at namespace scope:
//   KW53_IMPLEMENT_APP(CKW53txtApp)
#define KW53_IMPLEMENT_APP(AppClass)                              \
    namespace {                                                   \
    struct AppClass##Holder {                                     \
        AppClass* m_pApp;                                         \
        AppClass##Holder() {                                      \
            AFX_MANAGE_STATE(AfxGetStaticModuleState());          \
            static AppClass s_app;                                \
            m_pApp = &s_app;                                      \
            m_pApp->InitInstance();                               \
        }                                                         \
        ~AppClass##Holder() {                                     \
            AFX_MANAGE_STATE(AfxGetStaticModuleState());          \
            m_pApp->ExitInstance();                               \
        }                                                         \
    } g_##AppClass##Holder;                                       \
    }                                                             \
    AppClass& KW53GetApp##AppClass() { return *g_##AppClass##Holder.m_pApp; }
