#pragma once
// The budget rows of the voucher form with budget (layout 8): for every
// voucher of WTBL8 and each account of its lines with a code from "4000" on,
// the account's figures up to the voucher's date in its department, kept in
// Wyosan2 (the voucher/account pairs) and Wyosan (the figures) of 'WWW'.

#include <QDate>
#include <QString>

#include "platform/report/DataSet.h"

namespace vouchers::voucherbudget {

// A code gets a budget row when it is "4000" or after in text order; an empty
// code never does.
bool qualifies(const QString& code);

// The stored name of a budget row: the account name without everything up to
// and including the character after the first "／", then without blanks.
QString storedName(const QString& name);

// The fiscal-year figure the form prints: the year of (会計期首 − 1 day) + 1.
int fiscalYear(const QDate& kaikeiKisyu);

// Recreates Wyosan2 and Wyosan and fills them from WTBL8, in one transaction
// on 'WWW'; the journal and the department charts are the data set's ('AAA').
// Per pair: kessangaku = the account's own side minus the other side over the
// department's journal lines up to the voucher's date, tougaku the same over
// the voucher's lines; yosangaku 0; zangaku = yosangaku − kessangaku, 0 for a
// balance-sheet account; all four 0 without the department's account row.
// Returns the Wyosan rows. Throws db::DbError.
int build();

// Wyosan in (YSNo, Ycode) order with the account's path of names (Ypath,
// "事業費 > 会議費 > 飲食費計 > 弁当") from the data set's chart.
report::DataSet reportRows();

}  // namespace vouchers::voucherbudget
