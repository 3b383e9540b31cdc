// KW53ScsvUni: CSV parser.
#include "KW53ScsvUni/KW53ScsvUniExport.h"
