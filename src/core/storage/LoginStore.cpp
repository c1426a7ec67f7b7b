/*
 * Reads and writes the HeadM row used by the login, addressing the row with the lowest rowid.
 * prepare creates the row, hashes passwords still held in PM5/PM4 and fills in missing built-in
 * hashes, all in one transaction. read returns the LoginSettings that checkLoginPassword compares
 * against typed text. Each setter opens its own transaction, makes sure the row exists and writes
 * a flag and its hash together.
 */
#include "core/storage/LoginStore.h"

#include "core/services/PasswordHash.h"
#include "platform/db/Columns.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

namespace headM = core::tables::hm::HeadM;

// These are unquoted column names; the SQL below quotes them through q.
const QString kTable = headM::kTable.name();
const QString kUserFlag = headM::PM5.name();
const QString kViewFlag = headM::PM4.name();
const QString kName = headM::法人名.name();

// The built-in passwords, stored as hashes when HeadM gets its row.
const QString kMasterPassword = QStringLiteral("8147");
// These texts are hashed only into built-in hash columns that prepare finds empty, so a data set
// already prepared keeps its stored hashes.
const QString kDefaultUserPassword = QStringLiteral("5174");
const QString kDefaultViewPassword = QStringLiteral("00000");

// The number is zero-padded to four or five digits, so 42 becomes "0042" or "00042", and that text
// is what gets hashed and must be typed to match.
QString userText(qint64 value) { return QString::asprintf("%.4d", int(value)); }
QString viewText(qint64 value) { return QString::asprintf("%.5d", int(value)); }

QString q(const QString& id) { return db::quoteId(id); }

// The statements below that use this filter read and update only the row with the lowest rowid,
// even when HeadM holds several rows.
const QString kRowFilter =
    QStringLiteral(" WHERE rowid = (SELECT MIN(rowid) FROM %1)").arg(headM::kTable.sql());

}  // namespace

LoginAccess checkLoginPassword(const LoginSettings& s, const QString& typed) {
  // The flag decides which hash applies: while PM5 is 0 the default user hash is in force and
  // userHash is ignored.
  const QString& user = s.userPasswordSet ? s.userHash : s.defaultUserHash;
  if (core::PasswordHash::matches(user, typed) || core::PasswordHash::matches(s.masterHash, typed))
    return LoginAccess::Full;
  // View-only is tried only after both full-access hashes fail, so a text matching both gives
  // Full.
  const QString& view = s.viewPasswordSet ? s.viewHash : s.defaultViewHash;
  if (core::PasswordHash::matches(view, typed)) return LoginAccess::ViewOnly;
  return LoginAccess::Refused;
}

LoginStore::LoginStore(const QString& connection) : connection_(connection) {}

void LoginStore::ensureRow() {
  // The row is inserted with column defaults only when the table is empty; the UPDATE statements
  // below would otherwise change nothing.
  if (db::scalar(connection_, QStringLiteral("SELECT COUNT(*) FROM ") + headM::kTable.sql())
          .toInt() == 0)
    db::exec(connection_, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(headM::kTable.sql()));
}

void LoginStore::prepare() {
  using namespace core;
  db::Transaction t(connection_);
  ensureRow();
  db::Query row(connection_);
  row.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8")
                         .arg(q(kUserFlag), q(kViewFlag), q(userHash), q(viewHash), q(masterHash),
                              q(defaultUserHash), q(defaultViewHash), headM::kTable.sql()) +
                     kRowFilter)
      .execOrThrow();
  row.next();
  const qint64 pm5 = row.value(0).toLongLong();
  const qint64 pm4 = row.value(1).toLongLong();
  const bool hasUserHash = !row.value(2).toString().isEmpty();
  const bool hasViewHash = !row.value(3).toString().isEmpty();
  // These are captured before any write, so the loop below fills only the hashes that were empty
  // on entry.
  const bool missing[3] = {row.value(4).toString().isEmpty(), row.value(5).toString().isEmpty(),
                           row.value(6).toString().isEmpty()};
  row.finish();

  // A non-zero PM without a hash is a password from before the hashes: hash it.
  if (pm5 != 0 && !hasUserHash) setPassword(kUserFlag, userHash, userText(pm5), true);
  // When the flag is 0 but a hash is left over, the hash is removed, so read never returns a hash
  // for an unset password.
  if (pm5 == 0 && hasUserHash) setPassword(kUserFlag, userHash, QString(), false);
  // The view-only migration pads to five digits: a stored 123 is hashed as "00123".
  if (pm4 != 0 && !hasViewHash) setPassword(kViewFlag, viewHash, viewText(pm4), true);
  if (pm4 == 0 && hasViewHash) setPassword(kViewFlag, viewHash, QString(), false);

  const QString builtIn[3][2] = {{masterHash, kMasterPassword},
                                 {defaultUserHash, kDefaultUserPassword},
                                 {defaultViewHash, kDefaultViewPassword}};
  // Each row of builtIn pairs a hash column with its text, in the same order as missing.
  for (int i = 0; i < 3; ++i)
    if (missing[i])
      db::exec(connection_,
               QStringLiteral("UPDATE %1 SET %2 = ?").arg(headM::kTable.sql(), q(builtIn[i][0])) +
                   kRowFilter,
               {core::PasswordHash::make(builtIn[i][1])});
  t.commit();
}

LoginSettings LoginStore::read() const {
  using namespace core;
  LoginSettings s;
  db::Query row(connection_);
  row.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9")
                         .arg(q(kName), q(kUserFlag), q(kViewFlag), q(userHash), q(viewHash),
                              q(masterHash), q(defaultUserHash), q(defaultViewHash),
                              headM::kTable.sql()) +
                     kRowFilter)
      .execOrThrow();
  // With no row, read returns default-constructed settings: both flags false and every hash empty.
  if (!row.next()) return s;
  s.houjinMei = row.value(0).toString();
  s.userPasswordSet = row.value(1).toLongLong() != 0;
  s.viewPasswordSet = row.value(2).toLongLong() != 0;
  s.userHash = row.value(3).toString();
  s.viewHash = row.value(4).toString();
  s.masterHash = row.value(5).toString();
  s.defaultUserHash = row.value(6).toString();
  s.defaultViewHash = row.value(7).toString();
  return s;
}

void LoginStore::setPassword(const QString& flagColumn, const QString& hashColumn,
                             const QString& text, bool set) {
  // The flag and the hash are written in one statement, and an unset password stores 0 and NULL.
  db::exec(connection_,
           QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?")
                   .arg(headM::kTable.sql(), q(flagColumn), q(hashColumn)) +
               kRowFilter,
           {set ? 1 : 0, set ? QVariant(core::PasswordHash::make(text)) : QVariant()});
}

void LoginStore::setUserPassword(int value) {
  db::Transaction t(connection_);
  ensureRow();
  // A value of 0 clears the password so the default applies again; a value of 7 stores PM5 = 1 and
  // the hash of "0007".
  setPassword(kUserFlag, core::userHash, userText(value), value != 0);
  t.commit();
}

void LoginStore::setViewOnlyPassword(int value) {
  db::Transaction t(connection_);
  ensureRow();
  setPassword(kViewFlag, core::viewHash, viewText(value), value != 0);
  t.commit();
}

void LoginStore::setHoujinMei(const QString& name) {
  db::Transaction t(connection_);
  ensureRow();
  db::exec(connection_,
           QStringLiteral("UPDATE %1 SET %2 = ?").arg(headM::kTable.sql(), q(kName)) + kRowFilter,
           {db::textToSql(name, db::columnWidth(connection_, kTable, kName))});
  t.commit();
}

}  // namespace core
