// Everything of the platform's file, path, time, code page and run-time
// loading part, for callers that want it all at once.
#pragma once

#include "platform/atomicfile.h"
#include "platform/scoped.h"
#include "platform/wholefile.h"
#include "platform/cfile.h"
#include "platform/codepage.h"
#include "platform/filedefs.h"
#include "platform/filesystem.h"
#include "platform/loadlib.h"
#include "platform/shellpath.h"
#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/wintime.h"
