#pragma once
// Moved to platform/report (the report engine writes spreadsheets with it too);
// kept so that the older include path still compiles.
#include "platform/report/XlsxBook.h"
