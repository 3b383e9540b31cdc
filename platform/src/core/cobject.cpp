/*
 * Defines the CObject destructor out of line, with default behaviour.
 */
#include "platform/cobject.h"

CObject::~CObject() = default;
