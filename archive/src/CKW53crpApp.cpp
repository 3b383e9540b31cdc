/*
 * Defines the application class's message map, which has no entries.
 */
#include "CKW53crpApp.h"

#include "frame/LibraryFrame.h"

BEGIN_MESSAGE_MAP(CKW53crpApp, CWinApp)
END_MESSAGE_MAP()

KW53_IMPLEMENT_APP(CKW53crpApp)
