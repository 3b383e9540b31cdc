#include "frame/LibraryFrame.h"

void KW53RegisterModuleResources(AFX_MODULE_STATE& /*state*/) {}
