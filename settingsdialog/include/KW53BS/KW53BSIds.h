// KW53BSIds.h: the template, control and icon ids of KW53BS's resources.
//
// The general settings window holds a tab control and a button row; each of
// its three pages binds settings to the controls named here. Controls carry
// the name of their caption key; an edit is named after its label; the
// hidden groups of page 1, whose captions are plain text, after what they
// would set. Pages reuse numbers, so one number can have a name per page.
// Whoever answers the window (a scripted test, an answering driver) finds
// its controls by these ids.
#pragma once

#include "platform/wintypes.h"

// The settings window and its pages.
constexpr UINT IDD_GENERALTAB = 3500;
constexpr UINT IDD_GENERALDLG1 = 3501;
constexpr UINT IDD_GENERALDLG2 = 3502;
constexpr UINT IDD_GENERALDLG3 = 3503;
constexpr UINT IDI_GENERALTAB = 1;  // the window's big and small icon

constexpr int IDC_GENERALTAB_TAB = 24049;

// The button row of the window, repeated on each page.
constexpr int IDC_BTN_HELP = 20001;
constexpr int IDC_BTN_UPDATE = 20002;
constexpr int IDC_BTN_RESTORE = 20004;  // "Restore defaults": hidden and disabled
constexpr int IDC_BTN_CANCEL = 20006;

// Page 1: program file 3.
constexpr int IDC_LABEL_LVMACHINNO2 = 23640;
constexpr int IDC_EDIT_MACHINENO = 23501;
constexpr int IDC_LABEL_LVMULTIP_ORDER = 23659;
constexpr int IDC_RDO_MULTIP_ORDER_ON = 23522;
constexpr int IDC_RDO_MULTIP_ORDER_OFF = 23523;
constexpr int IDC_LABEL_LVCUTOFF_10 = 23655;
constexpr int IDC_CMB_CUTOFF = 24039;
constexpr int IDC_LABEL_LVKEY_00_000 = 23660;
constexpr int IDC_RDO_KEY_00 = 23524;
constexpr int IDC_RDO_KEY_000 = 23525;
constexpr int IDC_LABEL_LVSOUND = 23653;
constexpr int IDC_RDO_SOUNDON = 23510;
constexpr int IDC_RDO_SOUNDOFF = 23511;
constexpr int IDC_LABEL_LVSUB = 23648;
constexpr int IDC_RDO_SUBTTLON = 23504;
constexpr int IDC_RDO_SUBTTLOFF = 23505;
constexpr int IDC_LABEL_LVUSE_BREAKKEY = 23650;
constexpr int IDC_RDO_USE_BREAKKEYON = 23506;
constexpr int IDC_RDO_USE_BREAKKEYOFF = 23507;
constexpr int IDC_LABEL_TOTALLINE = 23651;  // hidden: print a total line when tendering
constexpr int IDC_RDO_TOTALLINE_YES = 23526;
constexpr int IDC_RDO_TOTALLINE_NO = 23527;
constexpr int IDC_LABEL_LVRFMODE_REGINUS = 23661;
constexpr int IDC_RDO_RFMODE_REGINUSON = 23528;
constexpr int IDC_RDO_RFMODE_REGINUSOFF = 23529;
constexpr int IDC_LABEL_EJNOTIFY = 23654;  // hidden and in no setting row
constexpr int IDC_RDO_EJNOTIFY_YES = 23512;
constexpr int IDC_RDO_EJNOTIFY_NO = 23513;
constexpr int IDC_LABEL_LINKPLU = 23649;  // hidden: require a link PLU department
constexpr int IDC_RDO_LINKPLU_YES = 23858;
constexpr int IDC_RDO_LINKPLU_NO = 23859;
constexpr int IDC_LABEL_LVSCAN_PLU = 23641;
constexpr int IDC_EDIT_SCAN_PLU = 23502;
constexpr int IDC_LABEL_SETBASE_EXPLAIN = 23662;

// Page 2: program file 41.
constexpr int IDC_LABEL_EJSD_X = 23657;
constexpr int IDC_RDO_EJSD_X_ON = 23518;
constexpr int IDC_RDO_EJSD_X_OFF = 23519;
constexpr int IDC_LABEL_EJERASE = 23655;
constexpr int IDC_RDO_EJERASEON = 23514;
constexpr int IDC_RDO_EJERASEOFF = 23515;
constexpr int IDC_LABEL_EJSD_Z = 23658;
constexpr int IDC_RDO_EJSD_Z_ON = 23520;
constexpr int IDC_RDO_EJSD_Z_OFF = 23521;
constexpr int IDC_LABEL_LVRESET = 23652;
constexpr int IDC_RDO_RESETON = 23508;
constexpr int IDC_RDO_RESETOFF = 23509;
constexpr int IDC_LABEL_LVNUMBER_RESET_VAL = 23639;
constexpr int IDC_EDIT_NUMBER_RESET_VAL = 23502;
constexpr int IDC_LABEL_NO_RESET_RYOUSHUSHO = 23656;
constexpr int IDC_RDO_NO_RESET_RYOUSHUSHOON_YES = 23516;
constexpr int IDC_RDO_NO_RESET_RYOUSHUSHOON_NO = 23517;
constexpr int IDC_LABEL_EJSD_Z_EXPLAIN = 23659;

// Page 3: program file 42.
constexpr int IDC_STATIC_BACKLIGHTTIMER = 24095;
constexpr int IDC_EDIT_BACKLIGHTTIMER = 23857;
constexpr int IDC_STATIC_CUSTOMERDISPLAY = 24096;
constexpr int IDC_RDO_CUSTOMERDISPLAYON = 23532;
constexpr int IDC_RDO_CUSTOMERDISPLAYOFF = 23533;
