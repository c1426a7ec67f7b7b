#pragma once
// Moved to platform/text (the report engine uses it too); kept so that the
// older include path still compiles.
#include "platform/text/DisplayFormat.h"
