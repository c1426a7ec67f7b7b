#pragma once
// The work journal of the last computation written as a plain-text
// double-entry journal that other accounting tools (ledger, hledger) read.

#include <QDate>
#include <QString>

namespace aggregation {

// Writes the work journal that the last computation took (lines with FlgT above 0
// dated from … to) as a double-entry journal: an opening transaction with the
// opening balances, then one transaction per voucher and department, one posting
// per line side (debits positive, credits negative, amounts in JPY). The rows this
// system derives from the postings (mirror rows of fixed assets and reserves,
// linked income-and-expenditure rows, the brought-forward income row, and at the
// end the period's result carried into 次期繰越収支差額 of the balance sheet)
// appear as virtual postings in parentheses, so that every account's balance can
// be compared with the trial balance (残高合計 of a debit-side account, its
// negative for a credit-side one). Accounts are named "<code> <name>". Returns the number of
// journal lines written, or -1 with the reason in `error`.
qint64 write(const QString& file, const QDate& from, const QDate& to, QString* error = nullptr);

}  // namespace aggregation
