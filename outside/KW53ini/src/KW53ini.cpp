// KW53ini: definition readers of the models.
#include "KW53ini/KW53iniExport.h"
