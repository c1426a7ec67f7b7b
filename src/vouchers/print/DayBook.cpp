/*
 * Builds and previews the journal day book. run first refuses a department the access does not
 * open, writes the period into the print head, and rebuilds the work journal for an input
 * department. Only then does lines read the journal, through voucherpages::readLines with the mark
 * filter and access, and map each line into kFields order with its department name. setUp binds
 * those rows and the print head to the template and turns the options into band and object
 * visibility. The order matters, because setUp's head and the lines read depend on what run wrote
 * before them.
 */
#include "vouchers/print/DayBook.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlRecord>

#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/DateTexts.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/RegistFields.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_WTBL8_pages.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "vouchers/print/VoucherFormPrint.h"
#include "vouchers/print/VoucherPages.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initDayBookForms() { Q_INIT_RESOURCE(voucher_forms); }

namespace vouchers::daybook {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace regist = core::tables::hm::Regist;
namespace w8 = core::tables::work::WTBL8_pages;
namespace bum = core::tables::aaa::BUMON;
namespace head = core::tables::www::head;

// The line query's columns (voucherpages::kLineColumns) the day book reads.
int column(const core::tables::Column& c) {
  // The position is looked up by column name, so the lines below can read a row's value list by
  // the work table's columns.
  return int(vouchers::voucherpages::kLineColumns.indexOf(c.name()));
}

QString taxText(const QVariant& v) {
  // A null tax flag gives empty text, which setUp uses to hide that side's tax memo; 3 gives "3".
  return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The order of these names must match the order of the values that lines passes to addRow.
const QStringList kFields = {
    QStringLiteral("hizuke"),   QStringLiteral("SNo"),      QStringLiteral("Sub_No"),
    QStringLiteral("denpyoNo"), QStringLiteral("Lcode"),    QStringLiteral("L科目名"),
    QStringLiteral("LHkamoku"), QStringLiteral("Lkingaku"), QStringLiteral("Rcode"),
    QStringLiteral("R科目名"),  QStringLiteral("RHkamoku"), QStringLiteral("Rkingaku"),
    QStringLiteral("tekiyou1"), QStringLiteral("tekiyou2"), QStringLiteral("bumonmei"),
    QStringLiteral("部門名"),   QStringLiteral("L税区分"),  QStringLiteral("R税区分"),
    QStringLiteral("FlgT"),     QStringLiteral("FlgU"),     QStringLiteral("FlgV")};

}  // namespace

// The stored choices, each 0 or 1 (anything else reads as the first).
constexpr core::RegistOption<Options> kOptions[] = {
    {regist::P3, &Options::pageBreak, core::RegistRule::Plain, 1},
    {regist::P2, &Options::departmentName, core::RegistRule::Plain, 1},
    {regist::P7, &Options::apportion, core::RegistRule::Plain, 1},
    {regist::P6, &Options::pageNumbers, core::RegistRule::Plain, 1}};

// Only the four fields in kOptions are read, so numberPrint, unsettled and adjusting always start
// at their defaults.
Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kOptions); }

// numberPrint and the two mark choices are never written.
void saveOptions(const Options& o) { core::saveRegistOptions<Options>(kRegistId, kOptions, o); }

// Include adds nothing, so both at Include give an empty filter. Adjusting Exclude with unsettled
// Only gives "(FlgU IS NULL OR FlgU <> 1) AND FlgV = 1". The IS NULL test is needed because, in
// SQL, NULL <> 1 is not true, and a line with an empty mark would otherwise be dropped.
QString markFilter(int adjusting, int unsettled) {
  // Fixed fragments only: nothing of the user's reaches the text.
  static const QString kAdjustingOnly = QStringLiteral("%1 = 1").arg(den::FlgU.sql());
  static const QString kAdjustingLeftOut =
      QStringLiteral("(%1 IS NULL OR %1 <> 1)").arg(den::FlgU.sql());
  static const QString kUnsettledOnly = QStringLiteral("%1 = 1").arg(den::FlgV.sql());
  static const QString kUnsettledLeftOut =
      QStringLiteral("(%1 IS NULL OR %1 <> 1)").arg(den::FlgV.sql());
  // With both at Only, a line with either mark is kept; AND would keep only lines that carry both.
  if (adjusting == Only && unsettled == Only)
    return QStringLiteral("(%1 OR %2)").arg(kAdjustingOnly, kUnsettledOnly);
  QStringList parts;
  if (adjusting == Exclude) parts << kAdjustingLeftOut;
  if (adjusting == Only) parts << kAdjustingOnly;
  if (unsettled == Exclude) parts << kUnsettledLeftOut;
  if (unsettled == Only) parts << kUnsettledOnly;
  return parts.join(QStringLiteral(" AND "));
}

QString voucherNumberText(qint64 sno, qint64 subNo) {
  // The sub-number is not padded: 12 and 34 give "12-  34".
  return QString::number(sno) + QStringLiteral("-  ") + QString::number(subNo);
}

report::DataSet lines(const core::OpenDataSet& dataSet, const Request& request) {
  vouchers::voucherpages::LineQuery q;
  q.mode = request.mode;
  q.department = request.department;
  q.from = request.from;
  q.to = request.to;
  // "按分表示しない" drops the department restriction of a summary department
  // and prints each journal line once (its department-0 row).
  q.oncePerLine = request.mode == vouchers::voucherpages::kSummaryMode &&
                  request.apportionOffered && request.options.apportion == 1;
  // The access restricts the read to the vouchers it allows.
  q.access = dataSet.access;
  q.marks = markFilter(request.options.adjusting, request.options.unsettled);
  std::vector<vouchers::voucherpages::PrintLine> read = vouchers::voucherpages::readLines(q);
  // Repeats are dropped only in the once-per-line case, after the whole read.
  if (q.oncePerLine) vouchers::voucherpages::dropRepeats(read);

  // Maps department code to name from every department row; each line looks up its FlgT here.
  QHash<int, QString> departments;
  for (const QSqlRecord& row : core::departmentRows())
    departments.insert(row.value(bum::code.name()).toInt(),
                       row.value(bum::Bumonmei.name()).toString());

  // Static, so the positions are found once; they depend only on the fixed column list.
  static const int hizuke = column(w8::hizuke), lcode = column(w8::Lcode),
                   rcode = column(w8::Rcode), lkamoku = column(w8::Lkamoku),
                   rkamoku = column(w8::Rkamoku), lh = column(w8::LHkamoku),
                   rh = column(w8::RHkamoku), lyen = column(w8::Lkingaku),
                   ryen = column(w8::Rkingaku), t1 = column(w8::tekiyou1),
                   t2 = column(w8::tekiyou2), lflgS = column(w8::LflgS), rflgS = column(w8::RflgS),
                   flgU = column(w8::FlgU), flgV = column(w8::FlgV);
  report::DataSet data(kFields);
  for (const vouchers::voucherpages::PrintLine& line : read) {
    const QVariantList& v = line.values;
    // A null FlgT gives an empty name, and so does a code not in the map, through QHash::value's
    // default.
    const QString name = line.FlgT.isNull() ? QString() : departments.value(line.FlgT.toInt());
    // bumonmei takes the name as stored and 部門名 takes it through ZenSpaceTrim. FlgT comes from the
    // line itself, not from its value list.
    data.addRow({v[hizuke],
                 line.SNo,
                 line.Sub_No,
                 voucherNumberText(line.SNo, line.Sub_No),
                 v[lcode],
                 v[lkamoku],
                 v[lh],
                 v[lyen],
                 v[rcode],
                 v[rkamoku],
                 v[rh],
                 v[ryen],
                 v[t1],
                 v[t2],
                 name,
                 ZenSpaceTrim(name),
                 taxText(v[lflgS]),
                 taxText(v[rflgS]),
                 line.FlgT,
                 v[flgU],
                 v[flgV]});
  }
  data.setAmountField(QStringLiteral("Lkingaku"));
  data.setAmountField(QStringLiteral("Rkingaku"));
  data.setDisplayFormat(QStringLiteral("hizuke"), QStringLiteral("yyyy-mm-dd"));
  return data;
}

QString templatePath() { return QStringLiteral(":/vouchers/reports/TInput3Pform2.frxReport1.xml"); }

void setUp(report::Report& r, const core::OpenDataSet& dataSet, const Request& request,
           const report::DataSet& rows) {
  const Options& o = request.options;
  r.setDataSet(QStringLiteral("lines"), rows);
  // The period prints through the print head's date formats of the request's
  // period.
  const QMap<QString, QString> formats =
      core::headDateFormats(0, request.from, request.to, dataSet.seirekiMode);
  // Reads the print head that run has just written, so 自期日 and 至期日 hold the request's period.
  report::DataSet& head = r.setDataSet(QStringLiteral("head"), vouchers::voucherprint::printHead());
  for (const QString& field : {QStringLiteral("自期日"), QStringLiteral("至期日")})
    head.setDisplayFormat(field, formats.value(field));
  // pageBreak 0 (日次改ページ) starts a new page at each group header; 1 prints continuously.
  r.band(QStringLiteral("GroupHeader1")).setStartNewPage(o.pageBreak == 0);
  // The choices are stored as 0 する and 1 しない, so 0 shows the page footer, and memoBumonmei below
  // likewise.
  r.band(QStringLiteral("PageFooter1")).setVisible(o.pageNumbers == 0);
  // Unlike the other choices, rectNoMask is shown when numberPrint is 1 (しない).
  r.find(QStringLiteral("rectNoMask"))->setVisible(o.numberPrint == 1);
  r.find(QStringLiteral("memoBumonmei"))->setVisible(o.departmentName == 0);
  report::TextObject& taxL = r.text(QStringLiteral("memoLtax"));
  report::TextObject& taxR = r.text(QStringLiteral("memoRtax"));
  // Before each data row prints, each side's tax memo is shown only where that side's tax text is
  // non-empty.
  r.onBeforePrint(QStringLiteral("MasterData1"), [&taxL, &taxR](const report::Row& row) {
    taxL.setVisible(!row[QStringLiteral("L税区分")].toString().isEmpty());
    taxR.setVisible(!row[QStringLiteral("R税区分")].toString().isEmpty());
  });
}

int run(const core::OpenDataSet& dataSet, const Request& request, QWidget* parent) {
  // A refused department shows the access message and returns 0 before anything is written to the
  // print head or work tables.
  if (!vouchers::voucherprint::departmentAllowed(dataSet.access, request.mode,
                                                 request.department)) {
    core::ui().information(core::Access::noRightText());
    return 0;
  }
  // The current head is read so that its 施設名 can be written back through DelSpace2.
  const QSqlRecord current = core::printHead();
  core::writePrintHead(
      {{head::自期日.name(), request.from},
       {head::至期日.name(), request.to},
       {head::施設名.name(), DelSpace2(current.value(head::施設名.name()).toString())}});
  // Only an input department, meaning any mode other than summary or apportion, gets its
  // sub-account names copied and its work journal rebuilt, before lines reads anything.
  if (request.mode != vouchers::voucherpages::kSummaryMode &&
      request.mode != vouchers::voucherpages::kApportionMode) {
    core::WorkAccounts::copySubAccountNames(request.department);
    // An input department's work journal is emptied first, roll-over or not.
    core::WorkJournal::make(request.department, request.mode, false);
  }
  const report::DataSet rows = lines(dataSet, request);
  // Lets the interface handle pending events between the read and building the report.
  QCoreApplication::processEvents();
  initDayBookForms();
  report::Report r(templatePath());
  setUp(r, dataSet, request, rows);
  r.setDepartmentName(request.reportDepartment);
  report::preview(r, parent);
  // The count of rows read, which is the number of lines the report prints.
  return rows.rowCount();
}

}  // namespace vouchers::daybook
