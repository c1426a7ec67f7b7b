#pragma once
// Resolving the login into what it may touch of the open data set.

#include <QString>

#include "core/session/Access.h"
#include "core/session/LoginKey.h"

namespace core {

// The departments of the data set ('AAA') the login opens: with department
// passwords in force, those whose password (BUMON.F2Hash) the typed text
// matches, an empty text also opening those without one; every department
// otherwise. The key remembers the check of each stored hash, so that
// resolving again after the register changed costs only the read of BUMON.
Access resolveAccess(bool passwordsInForce, const LoginKey& key, bool viewOnly);

// What the department register holds that the resolution depends on (codes
// and their password hashes), as one text: unchanged text, unchanged access.
QString accessStamp();

}  // namespace core
