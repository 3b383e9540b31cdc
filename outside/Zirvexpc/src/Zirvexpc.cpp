// Zirvexpc: Arabic code pages, loaded at run time.
#include "Zirvexpc/ZirvexpcExport.h"
