/*
 * Runs the paper voucher print and prepares its report. run checks the department against the
 * access before anything is written, stores P10, writes the period into the print head, rebuilds
 * the work journal for non-summary modes and builds WTBL8 through a line query, plus the budget
 * tables for layout 8. It then loads the layout's template and passes it to setUp, which picks one
 * of three layout-specific set-ups or the general one; all but the budget form go through
 * commonSettings. The report callbacks registered here capture template objects by reference and
 * set them row by row before a band prints.
 */
#include "vouchers/print/VoucherFormPrint.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QSqlRecord>
#include <array>

#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/RegistFields.h"
#include "core/storage/SharedRows.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_WTBL8_pages.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "vouchers/print/VoucherBudget.h"
#include "vouchers/print/VoucherKindForms.h"
#include "vouchers/print/VoucherPages.h"
#include "vouchers/print/VoucherPrintTexts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initVoucherForms() { Q_INIT_RESOURCE(voucher_forms); }

namespace vouchers::voucherprint {

namespace {

namespace reg = core::tables::hm::Regist;
namespace head = core::tables::www::head;
// The voucher lines are the rows of WTBL8 under its column names.
namespace w8 = core::tables::work::WTBL8_pages;

}  // namespace

// Only the first row of the print head table is read; the column list fixes the field names the
// templates see in "head".
report::DataSet printHead() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                    .arg(core::tables::sqlList(std::array{
                             head::法人名, head::施設名, head::自期日, head::至期日, head::職印１,
                             head::職印２, head::職印３, head::職印４, head::職印５, head::image1,
                             head::image2, head::image3, head::image4, head::image5}),
                         head::kTable.sql()));
  return report::DataSet::fromQuery(q.raw());
}

// The stored options; a layout or an order outside its choices reads as the first.
constexpr core::RegistOption<Options> kOptions[] = {
    {reg::P1, &Options::layout, core::RegistRule::Plain, vouchers::voucherpages::kLayoutCount - 1},
    {reg::P2, &Options::order, core::RegistRule::Plain, 1},
    {reg::P4, &Options::counterpart},
    {reg::P5, &Options::departmentName},
    {reg::P8, &Options::numberPrint},
    {reg::P9, &Options::receipt},
    {reg::P10, &Options::kinds},
    {reg::P11, &Options::apportion},
    {reg::S1, &Options::fromNo},
    {reg::S2, &Options::toNo}};

Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kOptions); }

// Loading and saving walk the same kOptions table, so an option is stored and read back only when
// it has an entry there.
void saveOptions(const Options& o) { core::saveRegistOptions<Options>(kRegistId, kOptions, o); }

// Several layouts share a template: the A4 one-voucher, two-voucher and single layouts use one
// file, the two A5 layouts another. Any other layout gives an empty path, which hasTemplate reads
// as no template, so run builds WTBL8 and returns without a preview.
QString templatePath(int layout) {
  switch (layout) {
    case vouchers::voucherpages::A4OneVoucher:
    case vouchers::voucherpages::A4TwoVouchers:
    case vouchers::voucherpages::A4One:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport3.xml");
    case vouchers::voucherpages::A4Twenty:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport5.xml");
    case vouchers::voucherpages::A5Seven:
    case vouchers::voucherpages::A5One:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport1.xml");
    case vouchers::voucherpages::B5Seven:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport2.xml");
    case vouchers::voucherpages::B5TwoVouchers:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport3B5.xml");
    case vouchers::voucherpages::ByKind:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport6.xml");
    case vouchers::voucherpages::ByKindBudget:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport9.xml");
    case vouchers::voucherpages::Request:
      return QStringLiteral(":/vouchers/reports/TInput3Pform.frxReport7.xml");
    default:
      return QString();
  }
}

bool hasTemplate(int layout) { return !templatePath(layout).isEmpty(); }

// Apportionment is checked as department 0 whatever department the request carries; e.g. apportion
// mode with department 5 asks access.allows(0).
bool departmentAllowed(const core::Access& access, int mode, int department) {
  if (mode == vouchers::voucherpages::kSummaryMode) return true;
  return access.allows(mode == vouchers::voucherpages::kApportionMode ? 0 : department);
}

// Only mode 1 gets the western-year pattern; every other value gets the era pattern.
QString dateFormat(int seirekiMode) {
  return seirekiMode == 1 ? QStringLiteral("yyyy年mm月dd日") : QStringLiteral("ggee年mm月dd日");
}

namespace {

// The settings every form but the one with budget shares; a form without one
// of the objects skips its setting.
void commonSettings(report::Report& r, const Request& request, int seirekiMode) {
  const Options& o = request.options;
  // Returns null when the template lacks the object or it is not a text object, so such a template
  // skips that setting instead of failing.
  const auto text = [&r](const char* name) -> report::TextObject* {
    auto* object = r.find(QLatin1String(name));
    return object && object->kind() == report::ReportObject::Kind::Text
               ? &r.text(QLatin1String(name))
               : nullptr;
  };
  const auto setVisible = [&r](const char* name, bool visible) {
    if (auto* object = r.find(QLatin1String(name))) object->setVisible(visible);
  };
  r.setDataSet(QStringLiteral("head"), printHead());
  if (auto* date = text("memoDate")) date->setDisplayFormat(dateFormat(seirekiMode));
  if (auto* department = text("memoBumon")) department->setText(request.departmentText);
  // Each flag maps an option to a visibility: the department name shows for 0 (あり), the number
  // mask for 1 (しない), the organisation name for 0 (する).
  setVisible("memoBumonmei", o.departmentName == 0);
  setVisible("rectNoMask", o.numberPrint == 1);
  setVisible("memoHoujin", o.houjin == 0);
  setVisible("rectDateBlank", o.blankRequestDate);
}

// "税" + class on each side whose class is shown.
void taxMarks(report::Report& r, const QString& band, bool zeroHidden) {
  // The two tax objects are fetched without the presence check commonSettings uses; the callback
  // keeps references to them and sets both for every row of the given band.
  report::TextObject& taxL = r.text(QStringLiteral("memoLtax"));
  report::TextObject& taxR = r.text(QStringLiteral("memoRtax"));
  // An empty class is always hidden; "0" is hidden only with zeroHidden, so a tax class "0" shows
  // on the general and by-kind forms but not on the budget form.
  const auto shown = [zeroHidden](const QVariant& v) {
    const QString t = v.toString();
    return !t.isEmpty() && !(zeroHidden && t == QLatin1String("0"));
  };
  r.onBeforePrint(band, [&taxL, &taxR, shown](const report::Row& row) {
    taxL.setVisible(shown(row[QStringLiteral("L税区分")]));
    taxR.setVisible(shown(row[QStringLiteral("R税区分")]));
  });
}

// Layout 6: a page per voucher, its kinds circled, the descriptions in the
// boxes "相手方" and "摘要" as "相手方表示" places them.
void setUpByKind(report::Report& r, const Request& request, int seirekiMode) {
  const report::DataSet lines = vouchers::voucherpages::reportRows(vouchers::voucherpages::ByKind);
  // The per-voucher rows are built from the same lines bound as WTBL8, so both data sets follow
  // one order.
  r.setDataSet(QStringLiteral("Vouchers"), vouchers::voucherkinds::voucherRows(lines));
  r.setDataSet(QStringLiteral("WTBL8"), lines);
  commonSettings(r, request, seirekiMode);
  // Option 1 swaps the two description fields: memoAite shows tekiyou2 and memoTekiyou tekiyou1;
  // option 0 the other way round.
  const bool lower = request.options.counterpart == 1;  // 摘要名下段
  r.text(QStringLiteral("memoAite"))
      .setDataField(lower ? w8::tekiyou2.name() : w8::tekiyou1.name());
  r.text(QStringLiteral("memoTekiyou"))
      .setDataField(lower ? w8::tekiyou1.name() : w8::tekiyou2.name());
  report::ShapeObject& receipt = r.shape(QStringLiteral("ellipseReceipt"));
  report::ShapeObject& payment = r.shape(QStringLiteral("ellipsePayment"));
  report::ShapeObject& transfer = r.shape(QStringLiteral("ellipseTransfer"));
  // Each ellipse shows for the voucher row whose matching kind flag is 1; a voucher with several
  // kinds circles several.
  r.onBeforePrint(QStringLiteral("MasterData1"),
                  [&receipt, &payment, &transfer](const report::Row& row) {
                    receipt.setVisible(row[QStringLiteral("receipt")].toInt() == 1);
                    payment.setVisible(row[QStringLiteral("payment")].toInt() == 1);
                    transfer.setVisible(row[QStringLiteral("transfer")].toInt() == 1);
                  });
  taxMarks(r, QStringLiteral("DetailData1"), false);
}

// Layout 8: a page per page group with the budget rows of its voucher.
void setUpBudget(report::Report& r, const Request& request, const core::OpenDataSet& dataSet) {
  const report::DataSet lines =
      vouchers::voucherpages::reportRows(vouchers::voucherpages::ByKindBudget);
  // The budget form binds its own four data sets and sets date and year directly instead of
  // calling commonSettings, so the options that function applies are not applied here.
  r.setDataSet(QStringLiteral("Groups"), vouchers::voucherkinds::pageGroupRows(lines));
  r.setDataSet(QStringLiteral("WTBL8"), lines);
  r.setDataSet(QStringLiteral("Wyosan"), vouchers::voucherbudget::reportRows());
  r.setDataSet(QStringLiteral("head"), printHead());
  r.text(QStringLiteral("memoDate")).setDisplayFormat(dateFormat(dataSet.seirekiMode));
  // Worked example: 会計期首 2023-04-01 has its day before in 2023, so by fiscalYear's rule the text
  // reads 2024年度.
  r.text(QStringLiteral("memoYear"))
      .setText(
          QStringLiteral("%1年度").arg(vouchers::voucherbudget::fiscalYear(dataSet.kaikeiKisyu)));
  // The department text: the total's with department names on the lines, else
  // the first line's department.
  report::TextObject& department = r.text(QStringLiteral("memoBumon"));
  if (request.options.departmentName == 0) {
    department.setText(vouchers::voucherpages::texts::kBudgetTotal);
  } else {
    r.onBeforePrint(QStringLiteral("MasterData1"), [&department](const report::Row& row) {
      department.setText(row[w8::Bumonmei.name()].toString());
    });
  }
  taxMarks(r, QStringLiteral("DetailData1"), true);
}

// Layout 9: a request form per line.
void setUpRequest(report::Report& r, const Request& request, const core::OpenDataSet& dataSet) {
  // Each WTBL8 row here is a request row made per line, with its account levels and request date
  // appended.
  r.setDataSet(QStringLiteral("WTBL8"),
               vouchers::voucherkinds::requestRows(
                   vouchers::voucherpages::reportRows(vouchers::voucherpages::Request)));
  commonSettings(r, request, dataSet.seirekiMode);
  // The year text follows the era of the fiscal year, unlike the budget form's western year
  // figure.
  r.text(QStringLiteral("memoYear"))
      .setText(vouchers::voucherkinds::requestYearText(dataSet.kaikeiKisyu));
}

}  // namespace

void setUp(report::Report& r, const Request& request, const core::OpenDataSet& dataSet) {
  const Options& o = request.options;
  const int layout = o.layout;
  const int seirekiMode = dataSet.seirekiMode;
  // The three special layouts return early; every other layout shares the general set-up below.
  if (layout == vouchers::voucherpages::ByKind) return setUpByKind(r, request, seirekiMode);
  if (layout == vouchers::voucherpages::ByKindBudget) return setUpBudget(r, request, dataSet);
  if (layout == vouchers::voucherpages::Request) return setUpRequest(r, request, dataSet);
  r.setDataSet(QStringLiteral("WTBL8"), vouchers::voucherpages::reportRows(layout));
  commonSettings(r, request, seirekiMode);
  // Page groups of the two-to-a-sheet layouts follow each other.
  r.band(QStringLiteral("GroupHeader1"))
      .setStartNewPage(layout != vouchers::voucherpages::A4TwoVouchers &&
                       layout != vouchers::voucherpages::B5TwoVouchers);
  // The receipt band is touched only for the A4 twenty-line layout; it shows for receipt option 0
  // (あり).
  if (layout == vouchers::voucherpages::A4Twenty)
    r.band(QStringLiteral("ChildReceipt")).setVisible(o.receipt == 0);

  // The title names the type of the page group's first row.
  report::TextObject& title = r.text(QStringLiteral("memoTitle"));
  // The title is reset at each group header from that row's FlgC, so page groups of different
  // types get different titles.
  r.onBeforePrint(QStringLiteral("GroupHeader1"), [&title](const report::Row& row) {
    title.setText(vouchers::voucherpages::typeTitle(row[w8::FlgC.name()]));
  });
  // Here the tax marks sit on the master band, one per WTBL8 row, not on a detail band.
  taxMarks(r, QStringLiteral("MasterData1"), false);
}

int run(const core::OpenDataSet& dataSet, const Request& request, QWidget* parent) {
  // The access check comes before any write, so a refused department changes neither Regist, the
  // print head nor WTBL8.
  if (!departmentAllowed(dataSet.access, request.mode, request.department)) {
    core::ui().information(core::Access::noRightText());
    return 0;
  }
  const core::WaitCursor wait;  // while the run builds and prepares its pages
  const Options& o = request.options;
  // A view-only login keeps the program folder's settings as they are.
  if (dataSet.access.mayWrite()) core::writeRegist(kRegistId, {{reg::P10.name(), o.kinds}});
  // WTBL8 is recreated before the period is written and the lines are built, so each run starts
  // from an empty table.
  vouchers::voucherpages::recreateTable();
  core::writePrintHead({{head::自期日.name(), request.from}, {head::至期日.name(), request.to}});
  if (request.mode != vouchers::voucherpages::kSummaryMode) {
    core::WorkAccounts::copySubAccountNames(request.department);
    // An input or apportioning department's work journal is emptied first,
    // roll-over or not.
    core::WorkJournal::make(request.department, request.mode, false);
  }
  vouchers::voucherpages::LineQuery q;
  q.mode = request.mode;
  q.department = request.department;
  q.byNumber = o.order == 1;
  q.from = request.from;
  q.to = request.to;
  q.fromNo = vouchers::voucherpages::rangeNumber(o.fromNo);
  q.toNo = vouchers::voucherpages::rangeNumber(o.toNo);
  // oncePerLine is set only when the department offers apportionment and the option is 1 (しない);
  // otherwise it stays false whatever P11 holds.
  q.oncePerLine = request.apportionOffered && o.apportion == 1;
  q.access = dataSet.access;
  const int rows = vouchers::voucherpages::build(q, o.layout, o.kinds == 1);
  // The budget tables are built after WTBL8 because their build reads the vouchers from it; the
  // count returned stays WTBL8's.
  if (o.layout == vouchers::voucherpages::ByKindBudget) vouchers::voucherbudget::build();
  QCoreApplication::processEvents();
  // A layout without a template still leaves WTBL8 built and returns its rows without a preview.
  if (!hasTemplate(o.layout)) return rows;

  // The form resources are registered before the template's ":/" path is opened.
  initVoucherForms();
  report::Report r(templatePath(o.layout));
  setUp(r, request, dataSet);
  r.setDepartmentName(request.reportDepartment);
  report::preview(r, parent);
  return rows;
}

}  // namespace vouchers::voucherprint
