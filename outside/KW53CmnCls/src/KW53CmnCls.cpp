// KW53CmnCls: message boxes, colour buttons, dialog bases, value lists, program items.
#include "KW53CmnCls/KW53CmnClsExport.h"
