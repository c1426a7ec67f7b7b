/*
 * Prints the opening balance sheet as two lists from Mkamoku, side by side. sideSql turns the
 * options into one statement per side, and sideRows runs it with the department bound. setUp loads
 * the template and attaches the debit rows, the credit rows and the print head. It then sizes both
 * row bands, fills in the title and end date, and installs shading per row. Options are read and
 * written through the fixed field table of Regist row 206, and run sets up the print and then
 * previews it.
 */
#include "masters/print/OpeningBalancePrint.h"

#include <QSqlRecord>

#include "core/services/SilentAbort.h"
#include "core/storage/RegistFields.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "printcommon/PrintParts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initKurikoshiReports() { Q_INIT_RESOURCE(kurikoshi_reports); }

namespace masters::kurikoshiprint {

namespace {

namespace mk = core::tables::aaa::Mkamoku;
namespace head = core::tables::www::head;

const QString kTemplate = QStringLiteral(":/masters/reports/TkurikoshiPForm.frxReportBS.xml");

// One side's rows on the data set, the department bound.
report::DataSet sideRows(int flgC, const Options& o, int bId) {
  // Runs on AAA with :bid bound to the department; the opening balance column is marked as an
  // amount.
  db::Query q(db::AAA);
  q.prepareOrThrow(sideSql(flgC, o));
  q.bind(QStringLiteral(":bid"), bId).execOrThrow();
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  data.setAmountField(mk::期首繰越.name());
  return data;
}

}  // namespace

namespace {

namespace regist = core::tables::hm::Regist;

// Unlike the budget rows, this row also stores largeZero, in P3.
constexpr core::RegistOption<Options> kStoredOptions[] = {
    {regist::P1, &Options::zeroRows},  {regist::P2, &Options::range},
    {regist::P3, &Options::largeZero}, {regist::P4, &Options::zeroDisplay},
    {regist::P8, &Options::shading},   {regist::S1, &Options::spacing},
    {regist::S2, &Options::fontSize}};

}  // namespace

Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kStoredOptions); }

void saveOptions(const Options& o) {
  core::saveRegistOptions<Options>(kRegistId, kStoredOptions, o);
}

QString condition(const Options& o) {
  const QString flgA = QStringLiteral("COALESCE(%1, 0)").arg(mk::FlgA.sql());
  QString c;
  // Zero part: rows with a balance; with "大科目の0円" printed also every row
  // of level 3 and above.
  if (o.zeroRows == 1) {
    // With zeroRows 1 and largeZero 0 this gives " AND ((COALESCE(期首繰越, 0) <> 0) OR
    // (COALESCE(FlgA, 0) >= 3)) ". With largeZero 1 the outer parenthesis simply closes. Any
    // zeroRows other than 1 adds nothing.
    c += QStringLiteral(" AND ((COALESCE(%1, 0) <> 0)").arg(mk::期首繰越.sql());
    c += o.largeZero == 1 ? QStringLiteral(")") : QStringLiteral(" OR (%1 >= 3)) ").arg(flgA);
  }
  // Range part.
  switch (o.range) {
    case 1:
      c += QStringLiteral(" AND (COALESCE(%1, 0) <> 1) ").arg(mk::FlgE.sql());
      break;
    case 2:
      // Range 2 keeps FlgA above 1 and range 3 keeps FlgA 3 and above, with no FlgG exceptions. An
      // empty FlgA counts as 0 and is dropped.
      c += QStringLiteral(" AND (%1 > 1) ").arg(flgA);
      break;
    case 3:
      c += QStringLiteral(" AND (%1 >= 3) ").arg(flgA);
      break;
    default:
      break;
  }
  return c;
}

QString sideSql(int flgC, const Options& o) {
  // A flgC of 1 selects FlgC 1 and any other value selects FlgC 0; only rows with FlgB 1 are read.
  return QStringLiteral("SELECT * FROM %1 WHERE (%2 = %3) AND (%4 = 1) AND %5 = :bid")
             .arg(mk::kTable.sql(), mk::FlgC.sql(), QString::number(flgC == 1 ? 1 : 0),
                  mk::FlgB.sql(), mk::B_ID.sql()) +
         condition(o) + QStringLiteral(" ORDER BY %1").arg(mk::code.sql());
}

QString title(int seiriMode) {
  QString t = QStringLiteral(" 貸 借 対 照 表");
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

void setUp(report::Report& r, const core::OpenDataSet& dataSet, const core::Scope& scope,
           const Options& o, int bId) {
  const int spacing = printcommon::sizeNumber(o.spacing, QStringLiteral("行間隔"));
  const int fontSize = printcommon::sizeNumber(o.fontSize, QStringLiteral("フォントサイズ"));
  initKurikoshiReports();
  if (!r.load(kTemplate)) core::failWith(r.errorString());

  r.setDataSet(QStringLiteral("dsetBSL"), sideRows(0, o, bId));
  r.setDataSet(QStringLiteral("DsetBSR"), sideRows(1, o, bId));
  {
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(head::kTable.sql()));
    r.setDataSet(QStringLiteral("head"), report::DataSet::fromQuery(q.raw()));
  }

  printcommon::setRowBand(r, QStringLiteral("MasterDataL"), spacing, fontSize);
  printcommon::setRowBand(r, QStringLiteral("MasterDataR"), spacing, fontSize);

  r.text(QStringLiteral("memoTitle")).setText(title(scope.seiri));
  // MemoEnd shows the day before the fiscal start in date style 0; with no valid start it stays
  // empty.
  const QDate start = db::dateFromSql(core::printHead().value(head::会計期首.name()));
  r.text(QStringLiteral("MemoEnd"))
      .setText(start.isValid() ? dataSet.dspDate(start.addDays(-1), 0) : QString());

  const bool hide = o.zeroDisplay == 1;
  r.text(QStringLiteral("MemoF1")).setHideZeros(hide);
  r.text(QStringLiteral("MemoF2")).setHideZeros(hide);

  // Level-3 rows shaded, the others unfilled (so the row rules stay visible);
  // without shading the shapes only give the rows their height.
  const QColor shade = report::colorFromTColor(0x00F0FFF5);
  const bool shading = o.shading == 0;
  for (const auto& [band, shape] :
       {std::pair{QStringLiteral("MasterDataL"), QStringLiteral("ShapeColorL")},
        std::pair{QStringLiteral("MasterDataR"), QStringLiteral("ShapeColorR")}}) {
    // The fill of both shapes is cleared first, so without shading the shapes only give the rows
    // their height.
    report::ShapeObject& s = r.shape(shape);
    s.setFill(QColor());
    if (!shading) continue;
    // The handler runs before each row of the band and holds a reference to the shape inside r.
    // Rows of FlgA exactly 3 get the shade, and all other rows get no fill.
    r.onBeforePrint(band, [&s, shade](const report::Row& row) {
      const QVariant flgA = row[mk::FlgA.name()];
      s.setFill(!flgA.isNull() && flgA.toInt() == 3 ? shade : QColor());
    });
  }
}

void run(const core::OpenDataSet& dataSet, const core::Scope& scope, const Options& o, int bId,
         QWidget* parent) {
  report::Report r;
  setUp(r, dataSet, scope, o, bId);
  r.setDepartmentName(scope.department.name);
  report::preview(r, parent);
}

}  // namespace masters::kurikoshiprint
