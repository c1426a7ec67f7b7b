#pragma once
// Resolving the login into what it may touch of the open data set.

#include <QString>

#include "core/Access.h"

namespace core {

// The departments of the data set ('AAA') the login text opens: with
// department passwords in force, those whose password (BUMON.F2Hash) the text
// matches, an empty text also opening those without one; every department
// otherwise. The check of each stored hash is remembered for the run, so that
// resolving again after the register changed costs only the read of BUMON.
Access resolveAccess(bool passwordsInForce, const QString& loginText, bool viewOnly);

// What the department register holds that the resolution depends on (codes
// and their password hashes), as one text: unchanged text, unchanged access.
QString accessStamp();

}  // namespace core
