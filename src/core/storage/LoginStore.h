#pragma once
// The login's part of the program folder's HeadM: the organisation name and the
// passwords. No password is kept in clear: PM5 (user password) and PM4
// (view-only password) only say whether one is set (non-zero) or not (0); the
// passwords themselves are salted hashes (PasswordHash) of the texts the login
// compares, "%.4d" of the user password and "%.5d" of the view-only one. The
// built-in passwords are settings stored the same way: the master password, the
// default user password (in force while PM5 is 0) and the default view-only
// password (while PM4 is 0).

#include <QString>
#include <QStringList>

#include "core/tables/HM_HeadM.h"

namespace core {
inline const QString userHash = core::tables::hm::HeadM::UserPassHash.name();
inline const QString viewHash = core::tables::hm::HeadM::ViewPassHash.name();
inline const QString masterHash = core::tables::hm::HeadM::MasterPassHash.name();
inline const QString defaultUserHash = core::tables::hm::HeadM::DefUserPassHash.name();
inline const QString defaultViewHash = core::tables::hm::HeadM::DefViewPassHash.name();
inline const QStringList all = {userHash, viewHash, masterHash, defaultUserHash, defaultViewHash};
inline const QString declaredType = QStringLiteral("VARCHAR(200)");

struct LoginSettings {
  QString houjinMei;             // 法人名, as stored
  bool userPasswordSet = false;  // PM5 ≠ 0
  bool viewPasswordSet = false;  // PM4 ≠ 0
  QString userHash, viewHash, masterHash, defaultUserHash, defaultViewHash;
};

enum class LoginAccess { Full, ViewOnly, Refused };

// The login's comparison: the user password (or the default one while none is
// set) or the master password give full access; else the view-only password (or
// its default while none is set) gives view-only access; else refused. Exact
// text comparisons.
LoginAccess checkLoginPassword(const LoginSettings& settings, const QString& typed);

// Works on HeadM of a connection (normally db::HM). Throws db::DbError.
class LoginStore {
 public:
  explicit LoginStore(const QString& connection);

  // Makes HeadM (with the hash columns of TMakeTable::MkheadM) ready for the
  // login: creates the row when missing, turns passwords still held in clear in
  // PM5/PM4 into hashes, stores the built-in passwords' hashes where missing,
  // and drops a hash whose PM flag says no password is set.
  void prepare();

  // Defaults (nothing set, empty name) when the row is missing.
  LoginSettings read() const;

  // The settings screen's number boxes: 0 removes the password (the default
  // applies again); any other value is stored as the hash of its "%.4d" text
  // (user) or "%.5d" text (view-only).
  void setUserPassword(int value);
  void setViewOnlyPassword(int value);

  // 法人名 as typed (blanks kept).
  void setHoujinMei(const QString& name);

 private:
  void ensureRow();
  void setPassword(const QString& flagColumn, const QString& hashColumn, const QString& text,
                   bool set);
  QString connection_;
};
}  // namespace core
