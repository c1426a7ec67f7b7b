#pragma once
// Resolving the login into what it may touch of the open data set.

#include <QString>

#include "core/Access.h"
#include "core/LoginKey.h"

namespace core {

// resolveAccess(passwordsInForce, key, viewOnly) is declared with the key
// (core/LoginKey.h).

// What the department register holds that the resolution depends on (codes
// and their password hashes), as one text: unchanged text, unchanged access.
QString accessStamp();

}  // namespace core
