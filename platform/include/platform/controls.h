// The framework's control classes.
#pragma once

#include "platform/button.h"
#include "platform/combobox.h"
#include "platform/edit.h"
#include "platform/listctrl.h"
#include "platform/static.h"
#include "platform/tabctrl.h"
