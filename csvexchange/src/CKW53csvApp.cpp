/*
 * Defines the library's application object, with an empty message map.
 */
#include "CKW53csvApp.h"

#include "frame/LibraryFrame.h"

BEGIN_MESSAGE_MAP(CKW53csvApp, CWinApp)
END_MESSAGE_MAP()

KW53_IMPLEMENT_APP(CKW53csvApp)
