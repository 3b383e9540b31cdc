// KW53csvIds.h: the template and control ids of KW53csv's resources.
//
// The file list dialog lets the user pick the program file to export or
// import when the host named none. Whoever answers it (a scripted test,
// an answering driver) finds its controls by these ids.
#pragma once

#include "platform/wintypes.h"

// The file list dialog.
constexpr UINT IDD_FILELIST = 16000;
constexpr int IDC_FILELIST_OK = 16001;
constexpr int IDC_FILELIST_LIST = 16003;   // the files; column 0 holds the number, hidden
constexpr int IDC_FILELIST_TITLE = 16004;  // the line above the list
constexpr int IDC_FILELIST_CANCEL = 20006;
