/*
 * Keeps one module state for the library it is compiled into, made on the first request and shared
 * by later ones. The manifest and the library's own resources are added while it is made, so a
 * caller never gets a state without them. The section macro names both the state and the text
 * section.
 */
#include "frame/LibraryFrame.h"

#ifndef KW53_FRAME_SECTION
#error "the frame is compiled with the library's text section"
#endif

namespace {

// Every library declares the same manifest: common controls 6.0.0.0, run as
// invoker without UI access, DPI-aware.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
    "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>\r\n"
    "    <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\r\n"
    "  </requestedPrivileges></security></trustInfo>\r\n"
    "  <dependency><dependentAssembly>\r\n"
    "    <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\r\n"
    "      processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\r\n"
    "  </dependentAssembly></dependency>\r\n"
    "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>\r\n"
    "    <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>\r\n"
    "  </windowsSettings></application>\r\n"
    "</assembly>\r\n";

struct StaticModuleState {
    AFX_MODULE_STATE m_state{KW53_FRAME_SECTION};
    StaticModuleState() {
        m_state.AddResource(RT_MANIFEST, 2, kManifest);
        // Runs while the static state is still being made. The library must use the reference
        // passed in, as calling AfxGetStaticModuleState from here would re-enter that
        // initialisation.
        KW53RegisterModuleResources(m_state);
    }
};

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static StaticModuleState s;
    return &s.m_state;
}

const char* KW53FrameSection() {
    return KW53_FRAME_SECTION;
}
