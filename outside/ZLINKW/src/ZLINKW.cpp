// ZLINKW: converter runner, loaded at run time.
#include "ZLINKW/ZLINKWExport.h"
