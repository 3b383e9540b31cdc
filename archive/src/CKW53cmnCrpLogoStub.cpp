// Placeholder for the logo operations until their own source arrives.
#include "KW53crp/CKW53cmnCrp.h"

int CKW53cmnCrp::ReadLogoFile(CString)
{
    return 0;
}

int CKW53cmnCrp::SaveLogoFile(CString, int)
{
    return 0;
}
