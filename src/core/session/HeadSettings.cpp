/*
 * Reads and stores what the data-set settings screen edits: dates, tax method, voucher size, seals
 * and images in the data set's head, and the two passwords in HeadM. read() fills
 * HeadSettingsValues from the head, and store() checks access and the typed passwords before
 * writing the head and then the passwords. refreshPrintHead() copies the stored fiscal-year start
 * and the organisation's address fields into the print head.
 */
#include "core/session/HeadSettings.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <array>

#include "core/services/PasswordHash.h"
#include "core/services/Ui.h"
#include "core/storage/LoginStore.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

namespace head = core::tables::aaa::head;
namespace whead = core::tables::www::head;
namespace hm = core::tables::hm;

// The user password that older versions set for every installation.
const QString kLegacyUserPassword = QStringLiteral("68203");

// Index i (0..4) gives the field numbered i+1; callers keep i in that range.
constexpr std::array kSeals{head::職印１, head::職印２, head::職印３, head::職印４, head::職印５};
constexpr std::array kImages{head::image1, head::image2, head::image3, head::image4, head::image5};

QString sealField(int i) { return kSeals[std::size_t(i)].name(); }
QString imageField(int i) { return kImages[std::size_t(i)].name(); }

// Null and non-numeric values both read as 0, so an empty PM field counts as the first option.
int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// Length and pattern are both required: "0123" passes for 4, "123" and "12a4" fail.
bool digits(const QString& text, int count) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9]+$"));
  return text.size() == count && pattern.match(text).hasMatch();
}

}  // namespace

// Null PM fields come back as 0 and a null 会計期首 as an invalid QDate.
HeadSettingsValues HeadSettings::read() const {
  const QSqlRecord head = dataHead();
  HeadSettingsValues v;
  v.kaikeiKisyu = head.value(head::会計期首.name()).toDate();
  v.PM2 = intOf(head.value(head::PM2.name()));
  v.PM3 = intOf(head.value(head::PM3.name()));
  v.PM4 = intOf(head.value(head::PM4.name()));
  v.PM5 = intOf(head.value(head::PM5.name()));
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
  // "0000" fails and "0001" passes, so the range is 0001–9999; leading zeros are allowed.
  if (typed.isEmpty() || (digits(typed, 4) && typed != QStringLiteral("0000"))) return QString();
  return QStringLiteral("ユーザーパスワードは、0001から9999までの4桁の数字で入力してください。");
}

QString HeadSettings::viewPasswordProblem(const QString& typed) {
  if (typed.isEmpty() || digits(typed, 5)) return QString();
  return QStringLiteral("見るだけパスワードは、5桁の数字で入力してください。");
}

// Any nonzero stored value, not just 1, gets the cannot-go-back text.
QString HeadSettings::linesPerVoucherMessage(int storedPM5) {
  if (storedPM5 == 0)
    return QStringLiteral("１頁の最大仕訳数を選択できますが、通常は２０仕訳を選択してください。") +
           QLatin1Char('\n') +
           QStringLiteral("１度９９仕訳を選択してしまうと２０仕訳に戻すことは出来ません。");
  return QStringLiteral(
             "現在１伝票９９仕訳を選択されていますので、２０仕訳に戻すことはできません。") +
         QLatin1Char('\n') + QStringLiteral("変更の必要がある場合は当社までご連絡ください。");
}

bool HeadSettings::store(const HeadSettingsValues& values, const QString& userPassword,
                         const QString& viewPassword, const Access& access) {
  // Access is checked first, so a view-only user sees the view-only text rather than a password
  // complaint.
  if (!access.mayWrite()) {
    ui().information(Access::viewOnlyText());
    return false;
  }
  // The user password is checked first; only the first refusal is shown.
  for (const QString& problem :
       {userPasswordProblem(userPassword), viewPasswordProblem(viewPassword)}) {
    if (!problem.isEmpty()) {
      ui().information(problem);
      return false;
    }
  }
  // Decided before anything is written, from the login as it is stored now.
  const bool resetLegacy = userPassword.isEmpty() && hasLegacyUserPassword();

  // 1. The data set's head.
  {
    // Read before the write, so the comparison sees the old method: 0→1 sets PM9, 1→1 leaves it
    // untouched.
    const int storedPM3 = intOf(dataHead().value(head::PM3.name()));
    QVariantMap head{{head::会計期首.name(), values.kaikeiKisyu},
                     {head::PM2.name(), values.PM2},
                     {head::PM3.name(), values.PM3},
                     {head::PM4.name(), values.PM4},
                     {head::PM5.name(), values.PM5}};
    for (int i = 0; i < 5; ++i) {
      head.insert(sealField(i), values.syokuin[i]);
      // An empty image is stored as null, not as an empty blob.
      head.insert(imageField(i), values.images[i].isEmpty() ? QVariant() : values.images[i]);
    }
    // A journal kept under another method has its tax classes in the current
    // numbering already: the one-time shift of the simplified classes must not
    // touch it.
    if (values.PM3 == 1 && storedPM3 != 1) head.insert(head::PM9.name(), 1);
    // The head and the passwords use separate transactions on separate databases, so the head
    // stays committed if the password step fails.
    db::Transaction tx(db::AAA);
    writeDataHead(head);
    tx.commit();
  }
  // The passwords of HeadM.
  {
    LoginStore login(db::HM);
    db::Transaction tx(db::HM);
    // The typed text is stored as a number: "0123" becomes 123.
    if (!userPassword.isEmpty())
      login.setUserPassword(userPassword.toInt());
    else if (resetLegacy)
      login.setUserPassword(0);
    if (!viewPassword.isEmpty()) login.setViewOnlyPassword(viewPassword.toInt());
    tx.commit();
  }
  return true;
}

// Reads the head as store() left it, so it runs after store() in the closing.
void HeadSettings::refreshPrintHead() {
  const QDate kaikeiKisyu = dataHead().value(head::会計期首.name()).toDate();
  const QSqlRecord headM = programHead();
  writePrintHead({{whead::会計期首.name(), kaikeiKisyu},
                  {whead::郵便番号.name(), headM.value(hm::HeadM::郵便番号.name()).toString()},
                  {whead::住所.name(), headM.value(hm::HeadM::住所.name()).toString()},
                  {whead::電話.name(), headM.value(hm::HeadM::電話.name()).toString()}});
}

}  // namespace core
