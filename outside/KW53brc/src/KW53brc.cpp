// KW53brc: store and model database, store selection, help manual.
#include "KW53brc/KW53brcExport.h"
