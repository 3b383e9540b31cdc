/*
 * Defines the library's application object, whose message map is empty.
 */
#include "CKW53txtApp.h"

#include "frame/LibraryFrame.h"

BEGIN_MESSAGE_MAP(CKW53txtApp, CWinApp)
END_MESSAGE_MAP()

KW53_IMPLEMENT_APP(CKW53txtApp)
