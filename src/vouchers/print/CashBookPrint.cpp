/*
 * Prints the cash and deposit book: setUp registers the report resources, loads the template and
 * fills it from a CashBook and its four figures, and run adds the department name and opens the
 * preview. The listed rows become the "rows" data set, with both amount columns marked as amount
 * fields. The title and the four figures go into the template's text objects as finished strings.
 */
#include "vouchers/print/CashBookPrint.h"

#include "core/services/SilentAbort.h"
#include "platform/db/Convert.h"
#include "platform/report/Report.h"
#include "platform/text/DisplayFormat.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initCashBookReports() { Q_INIT_RESOURCE(cashbook_reports); }

namespace vouchers::cashbookprint {

namespace {

// Loaded only by setUp, and only after initCashBookReports has registered the resources this ":/"
// path points into.
const QString kTemplate = QStringLiteral(":/vouchers/reports/Tinput4PForm.frxReport1.xml");

// An amount without a value becomes a null QVariant, so its cell prints empty instead of 0.
QVariant amountValue(const Amount& a) { return a.hasValue() ? QVariant(a.raw()) : QVariant(); }

}  // namespace

QString figureText(qint64 yen) {
  // The width of 10 pads the text, and trimmed() removes that padding, so a short figure has no
  // leading spaces.
  return fmt::format(QStringLiteral("%10.0n"), {double(yen)}).trimmed();
}

QString title(const CashBook& book) {
  QString fundName;
  // A fund code without an account leaves the name empty, and the title still gets the four spaces
  // and the sub-account name.
  if (const auto a = CashBook::account(book.fund())) fundName = a->name;
  return fundName + QStringLiteral("    ") + CashBook::subAccountName(book.fund(), book.fundSub());
}

void setUp(report::Report& r, const CashBook& book, const CashBook::Figures& figures) {
  initCashBookReports();
  // A template that does not load goes no further: the report's error text is passed to
  // core::failWith.
  if (!r.load(kTemplate)) core::failWith(r.errorString());
  report::DataSet rows({QStringLiteral("SNo"), QStringLiteral("Sub_No"), QStringLiteral("hizuke"),
                        QStringLiteral("BCode"), QStringLiteral("kamokumei"),
                        QStringLiteral("Ikingaku"), QStringLiteral("Okingaku"),
                        QStringLiteral("tekiyou1"), QStringLiteral("tekiyou2")});
  for (const CashRow& row : book.rows()) {
    // Rows whose SNo is 0 are left out of the printed rows.
    if (row.SNo == 0) continue;
    rows.addRow({row.SNo, row.Sub_No, row.hizuke, row.BCode, row.kamokumei,
                 amountValue(row.Ikingaku), amountValue(row.Okingaku), row.tekiyou1, row.tekiyou2});
  }
  rows.setAmountField(QStringLiteral("Ikingaku"));
  rows.setAmountField(QStringLiteral("Okingaku"));
  r.setDataSet(QStringLiteral("rows"), std::move(rows));
  r.text(QStringLiteral("memoTitle")).setText(title(book));
  r.text(QStringLiteral("memoKurikoshi")).setText(figureText(figures.kurikoshi));
  r.text(QStringLiteral("memoReceipts")).setText(figureText(figures.receipts));
  r.text(QStringLiteral("memoPayments")).setText(figureText(figures.payments));
  r.text(QStringLiteral("memoBalance")).setText(figureText(figures.balance));
}

void run(const CashBook& book, const CashBook::Figures& figures, const QString& department,
         QWidget* parent) {
  report::Report r;
  setUp(r, book, figures);
  r.setDepartmentName(department);
  report::preview(r, parent);
}

}  // namespace vouchers::cashbookprint
