#pragma once
// Sub-account totals of the trial balance: the account choice (every account
// that has work sub-accounts, after an entry for all of them), the listed
// sub-accounts of the chosen range and their total line.

#include <QList>
#include <QPair>
#include <QString>
#include <array>

namespace books::subaccounttotals {

// Key of the "all accounts" entry and its shown name.
inline const QString kAll = QStringLiteral("00000");
QString allName();

struct Account {
  QString code;
  QString name;
};
// "00000" first, then every account having sub-accounts, by code.
QList<Account> accounts();

// The code range of a choice: one account, or "00000" … "99999" for all.
QPair<QString, QString> range(const QString& choice);
// The choice the screen opens on: the account when it is in the list, else all.
QString initialChoice(const QString& code);

// The list statement; bind the range's two ends in order.
QString listSql();
// Sums of 前残高, 借方, 貸方 and 残高合計 over the range (stored units).
std::array<qint64, 4> sums(const QString& choice);

}  // namespace books::subaccounttotals
