// KW53txtIds.h: the template, control and icon ids of KW53txt's resources.
//
// The range dialog asks which part of each record an import takes over.
// Whoever answers it (a scripted test, an answering driver) finds its
// controls by these ids; the numbers are fixed, as the templates are.
#pragma once

#include "platform/wintypes.h"

// The range dialog.
constexpr UINT IDD_RANGE = 102;
constexpr int IDC_RANGE_OK = 5000;
constexpr int IDC_RANGE_LABEL = 5002;     // the question
constexpr int IDC_RANGE_AREA = 5003;      // the group box around the two choices
constexpr int IDC_RANGE_READALL = 5004;   // radio: all fields
constexpr int IDC_RANGE_READBASE = 5005;  // radio: the base fields only
constexpr int IDC_RANGE_ICON = 5007;
constexpr int IDC_RANGE_CANCEL = 1035;

// The application's icon, shown in the range dialog's caption.
constexpr UINT IDR_KW53TXT_APPICON = 128;
