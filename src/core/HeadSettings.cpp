/*
 * Reads and saves the settings screen of a data set's head: the fiscal-year start, the PM2–PM5
 * switches, five seal texts with their images, and the user and view-only passwords. read() fills
 * HeadSettingsValues from the head record. close() checks both passwords, writes the head and then
 * the passwords, each in its own transaction, and then reloads the data module's globals,
 * organisation name, print head and constant tables from what was stored. Each password check
 * returns an empty text when the entry is acceptable, and otherwise the message to show.
 */
#include "core/HeadSettings.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "core/FiscalYear.h"
#include "core/LoginStore.h"
#include "core/PasswordHash.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

// The user password that older versions set for every installation.
const QString kLegacyUserPassword = QStringLiteral("68203");

QString sealField(int i) { return QStringLiteral("職印") + QChar(0xFF11 + i); }  // 職印１…
// Zero-based i maps to one-based names: i = 0 gives image1, i = 4 gives image5.
QString imageField(int i) { return QStringLiteral("image%1").arg(i + 1); }

// A null head column counts as 0.
int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// True only for exactly count ASCII digits: with count 4, "0123" passes, while "123" and "12a4"
// fail.
bool digits(const QString& text, int count) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9]+$"));
  return text.size() == count && pattern.match(text).hasMatch();
}

}  // namespace

HeadSettings::HeadSettings(TDM& dm) : dm_(dm) {}

HeadSettingsValues HeadSettings::read() const {
  const QSqlRecord head = dm_.MHead();
  HeadSettingsValues v;
  v.kaikeiKisyu = head.value(QStringLiteral("会計期首")).toDate();
  v.PM2 = intOf(head.value(QStringLiteral("PM2")));
  v.PM3 = intOf(head.value(QStringLiteral("PM3")));
  v.PM4 = intOf(head.value(QStringLiteral("PM4")));
  v.PM5 = intOf(head.value(QStringLiteral("PM5")));
  for (int i = 0; i < 5; ++i) {
    v.syokuin[i] = head.value(sealField(i)).toString();
    v.images[i] = head.value(imageField(i)).toByteArray();
  }
  return v;
}

bool HeadSettings::hasLegacyUserPassword() const {
  const LoginSettings login = LoginStore(db::HM).read();
  return login.userPasswordSet && core::PasswordHash::matches(login.userHash, kLegacyUserPassword);
}

QString HeadSettings::userPasswordProblem(const QString& typed) {
  // An empty entry is accepted and leaves the stored password as it is. "0000" is refused because
  // its number 0 is what close() stores when it resets the legacy password.
  if (typed.isEmpty() || (digits(typed, 4) && typed != QStringLiteral("0000"))) return QString();
  return QStringLiteral("ユーザーパスワードは、0001から9999までの4桁の数字で入力してください。");
}

QString HeadSettings::viewPasswordProblem(const QString& typed) {
  // Leading zeros pass the check, e.g. "00012", though close() stores that entry as the number 12.
  if (typed.isEmpty() || digits(typed, 5)) return QString();
  return QStringLiteral("見るだけパスワードは、5桁の数字で入力してください。");
}

// A stored PM5 of 0 (20 lines) gets the explanation that the choice is one-way; any other value
// gets the notice that it cannot go back.
QString HeadSettings::linesPerVoucherMessage(int storedPM5) {
  if (storedPM5 == 0)
    return QStringLiteral("１頁の最大仕訳数を選択できますが、通常は２０仕訳を選択してください。") +
           QLatin1Char('\n') +
           QStringLiteral("１度９９仕訳を選択してしまうと２０仕訳に戻すことは出来ません。");
  return QStringLiteral(
             "現在１伝票９９仕訳を選択されていますので、２０仕訳に戻すことはできません。") +
         QLatin1Char('\n') + QStringLiteral("変更の必要がある場合は当社までご連絡ください。");
}

bool HeadSettings::close(const HeadSettingsValues& values, const QString& userPassword,
                         const QString& viewPassword) {
  // Only the first failing check is shown, the user password before the view password, and nothing
  // is written.
  for (const QString& problem :
       {userPasswordProblem(userPassword), viewPasswordProblem(viewPassword)}) {
    if (!problem.isEmpty()) {
      ui().information(problem);
      return false;
    }
  }
  // Decided before anything is written. The legacy password is cleared only when the user field is
  // left blank.
  const bool resetLegacy = userPassword.isEmpty() && hasLegacyUserPassword();

  // 1. The data set's head.
  {
    // The stored PM3 is read before the write, so a change to 1 can be told from a PM3 that was 1
    // already.
    const int storedPM3 = intOf(dm_.MHead().value(QStringLiteral("PM3")));
    QVariantMap head{{QStringLiteral("会計期首"), values.kaikeiKisyu},
                     {QStringLiteral("PM2"), values.PM2},
                     {QStringLiteral("PM3"), values.PM3},
                     {QStringLiteral("PM4"), values.PM4},
                     {QStringLiteral("PM5"), values.PM5}};
    for (int i = 0; i < 5; ++i) {
      head.insert(sealField(i), values.syokuin[i]);
      // An empty image is stored as null rather than as an empty byte array.
      head.insert(imageField(i), values.images[i].isEmpty() ? QVariant() : values.images[i]);
    }
    // A journal kept under another method has its tax classes in the current
    // numbering already: the one-time shift of the simplified classes must not
    // touch it.
    if (values.PM3 == 1 && storedPM3 != 1) head.insert(QStringLiteral("PM9"), 1);
    // The head (AAA) and the passwords (HM) are written through different connections. The head's
    // transaction is committed before the password write starts, so a failure there leaves the
    // head saved.
    db::Transaction tx(db::AAA);
    dm_.writeMHead(head);
    tx.commit();
  }
  // The passwords of HeadM.
  {
    LoginStore login(db::HM);
    db::Transaction tx(db::HM);
    // A blank user password keeps the stored one, unless that is the legacy password, which is
    // then set to 0.
    if (!userPassword.isEmpty())
      login.setUserPassword(userPassword.toInt());
    else if (resetLegacy)
      login.setUserPassword(0);
    // A blank view password leaves the stored one unchanged.
    if (!viewPassword.isEmpty()) login.setViewOnlyPassword(viewPassword.toInt());
    tx.commit();
  }

  // 2. The globals of the data set.
  const QSqlRecord head = dm_.MHead();
  // The globals are re-read from the stored head rather than from values, so PM1, which this
  // screen does not edit, is refreshed as well.
  dm_.RenbanMode = intOf(head.value(QStringLiteral("PM1")));
  dm_.SeirekiMode = intOf(head.value(QStringLiteral("PM2")));
  dm_.ZeiMode = intOf(head.value(QStringLiteral("PM3")));
  dm_.NaitoriMode = intOf(head.value(QStringLiteral("PM4")));
  dm_.MaxGyouPM5 = intOf(head.value(QStringLiteral("PM5")));
  // PM5 0 gives 20 lines per voucher; any other value gives 99.
  dm_.MaxGyou = dm_.MaxGyouPM5 == 0 ? 20 : 99;
  dm_.KaikeiKisyu = head.value(QStringLiteral("会計期首")).toDate();

  // 3. The organisation's name.
  const QSqlRecord headM = dm_.HeadM();
  // The organisation's name and address come from HeadM, not from the data set's head.
  dm_.HoujinMei = headM.value(QStringLiteral("法人名")).toString();

  // 4. The print head (texts cut to its own widths when written).
  dm_.writeDS_head(
      {{QStringLiteral("会計期首"), dm_.KaikeiKisyu},
       {QStringLiteral("郵便番号"), headM.value(QStringLiteral("郵便番号")).toString()},
       {QStringLiteral("住所"), headM.value(QStringLiteral("住所")).toString()},
       {QStringLiteral("電話"), headM.value(QStringLiteral("電話")).toString()}});

  // 5. Constants and tables of the tax method and lines per voucher.
  dm_.ConstInitil();

  // 6. The whole fiscal year.
  printHeadToWholeFiscalYear(dm_);
  // false comes only from the password checks; once they pass, every step runs.
  return true;
}

}  // namespace core
