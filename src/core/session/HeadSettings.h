#pragma once
// The rules of the data-set settings screen (Thead): what it reads of the
// data set's head and of HeadM, the checks of the two passwords, and what its
// closing stores: the settings, the print head's fields and period. The
// screen has the shared data module reload its globals between them.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>

#include "core/session/Access.h"

namespace core {

struct HeadSettingsValues {
  QDate kaikeiKisyu;                 // 会計期首
  int PM2 = 0;                       // 0 era dates, 1 Western
  int PM3 = 0;                       // 0 general method, 1 simplified, 2 none
  int PM4 = 0;                       // internal-transaction mode, carried through (empty → 0)
  int PM5 = 0;                       // 0 twenty lines per voucher, 1 ninety-nine
  std::array<QString, 5> syokuin;    // 職印１…５
  std::array<QByteArray, 5> images;  // image1…5, the bitmap files as read
};

class HeadSettings {
 public:
  // The data set's head as the screen shows it.
  HeadSettingsValues read() const;

  // True when HeadM holds the old built-in user password, which the closing
  // replaces by the default one unless a new password is typed.
  bool hasLegacyUserPassword() const;

  // The refusal for a typed password, "" when it may be stored. An empty box
  // changes nothing. A user password is four digits 0001–9999, a view-only
  // password five digits.
  static QString userPasswordProblem(const QString& typed);
  static QString viewPasswordProblem(const QString& typed);

  // The closing, in this order: store() the settings; the shared data
  // module reloads its globals from the heads; refreshPrintHead(); the module
  // sets up its constants (ConstInitil); printHeadToWholeFiscalYear().
  // Database errors propagate (db::DbError), leaving the later steps undone.
  //
  // With a refused password its message is shown and nothing is stored
  // (false). Otherwise head (with PM9 := 1 when the tax method becomes the
  // simplified one, so the journal keeps its tax classes) and the typed
  // passwords are stored. A view-only access stores nothing: refused with
  // Access::viewOnlyText() (false).
  bool store(const HeadSettingsValues& values, const QString& userPassword,
             const QString& viewPassword, const Access& access = {});
  // The print head takes the stored 会計期首 and the organisation's 郵便番号,
  // 住所 and 電話 (cut to its widths).
  static void refreshPrintHead();

  // The message shown when the lines-per-voucher choice is revealed, for the
  // stored PM5, and whether the choice may then be changed.
  static QString linesPerVoucherMessage(int storedPM5);
  static bool linesPerVoucherEnabled(int storedPM5) { return storedPM5 == 0; }
};

}  // namespace core
