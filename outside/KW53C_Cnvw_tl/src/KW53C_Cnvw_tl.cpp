// KW53C_Cnvw_tl: binary converter.
#include "KW53C_Cnvw_tl/KW53C_Cnvw_tlExport.h"
