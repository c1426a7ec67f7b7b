#pragma once
// What was typed at the login, kept for the session only to resolve the
// departments it opens (core/AccessResolve.h): the shared data module holds
// the one key of the session, and the text has no accessor. A key can be
// compared with another, never read.

#include <QHash>
#include <QString>
#include <utility>

#include "core/Access.h"

namespace core {

class LoginKey;

// The departments of the data set ('AAA') the login opens: with department
// passwords in force, those whose password (BUMON.F2Hash) the typed text
// matches, an empty text also opening those without one; every department
// otherwise. The key remembers the check of each stored hash, so that
// resolving again after the register changed costs only the read of BUMON.
Access resolveAccess(bool passwordsInForce, const LoginKey& key, bool viewOnly);

class LoginKey {
 public:
  LoginKey() = default;
  explicit LoginKey(QString typed) : text_(std::move(typed)) {}

  bool operator==(const LoginKey& other) const { return text_ == other.text_; }

 private:
  friend Access resolveAccess(bool passwordsInForce, const LoginKey& key, bool viewOnly);

  QString text_;
  // Stored hash → whether the text opens it (hashing is slow by design).
  mutable QHash<QString, bool> accepted_;
};

}  // namespace core
