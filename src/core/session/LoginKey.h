#pragma once
// What was typed at the login, kept for the session only to resolve the
// departments it opens (core::resolveAccess, core/session/AccessResolve.h): the shared
// data module holds the one key of the session, and the text has no accessor.
// A key can be compared with another, never read.

#include <QHash>
#include <QString>
#include <utility>

#include "core/session/Access.h"

namespace core {

class LoginKey {
 public:
  LoginKey() = default;
  explicit LoginKey(QString typed) : text_(std::move(typed)) {}

  bool operator==(const LoginKey& other) const { return text_ == other.text_; }

 private:
  friend Access resolveAccess(bool, const LoginKey&, bool);

  QString text_;
  // Stored hash → whether the text opens it (hashing is slow by design).
  mutable QHash<QString, bool> accepted_;
};

}  // namespace core
