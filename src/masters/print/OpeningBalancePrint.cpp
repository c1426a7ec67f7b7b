#include "masters/print/OpeningBalancePrint.h"

#include <QSqlRecord>

#include "core/RegistFields.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "widgets/PrintParts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initKurikoshiReports() { Q_INIT_RESOURCE(kurikoshi_reports); }

namespace masters::kurikoshiprint {

namespace {

const QString kTemplate = QStringLiteral(":/masters/reports/TkurikoshiPForm.frxReportBS.xml");

Previewer g_previewer;

// One side's rows on the data set, the department bound.
report::DataSet sideRows(int flgC, const Options& o, int bId) {
  db::Query q(db::AAA);
  q.prepareOrThrow(sideSql(flgC, o));
  q.bind(QStringLiteral(":bid"), bId).execOrThrow();
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  data.setAmountField(QStringLiteral("期首繰越"));
  return data;
}

}  // namespace

Options loadOptions() {
  Options o;
  const auto row = DM().readRegist(kRegistId);
  if (!row) return o;
  o.zeroRows = core::intOr(*row, "P1", o.zeroRows);
  o.range = core::intOr(*row, "P2", o.range);
  o.largeZero = core::intOr(*row, "P3", o.largeZero);
  o.zeroDisplay = core::intOr(*row, "P4", o.zeroDisplay);
  o.shading = core::intOr(*row, "P8", o.shading);
  o.spacing = core::textOr(*row, "S1", o.spacing);
  o.fontSize = core::textOr(*row, "S2", o.fontSize);
  return o;
}

void saveOptions(const Options& o) {
  DM().writeRegist(kRegistId, {{QStringLiteral("P1"), o.zeroRows},
                               {QStringLiteral("P2"), o.range},
                               {QStringLiteral("P3"), o.largeZero},
                               {QStringLiteral("P4"), o.zeroDisplay},
                               {QStringLiteral("P8"), o.shading},
                               {QStringLiteral("S1"), o.spacing},
                               {QStringLiteral("S2"), o.fontSize}});
}

QString condition(const Options& o) {
  const QString flgA = QStringLiteral(R"(COALESCE("FlgA", 0))");
  QString c;
  // Zero part: rows with a balance; with "大科目の0円" printed also every row
  // of level 3 and above.
  if (o.zeroRows == 1) {
    c += QStringLiteral(R"( AND ((COALESCE("期首繰越", 0) <> 0))");
    c += o.largeZero == 1 ? QStringLiteral(")") : QStringLiteral(" OR (%1 >= 3)) ").arg(flgA);
  }
  // Range part.
  switch (o.range) {
    case 1:
      c += QStringLiteral(R"( AND (COALESCE("FlgE", 0) <> 1) )");
      break;
    case 2:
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
  return QStringLiteral(R"(SELECT * FROM "Mkamoku" WHERE ("FlgC" = %1) AND ("FlgB" = 1) )"
                        R"(AND "B_ID" = :bid)")
             .arg(flgC == 1 ? 1 : 0) +
         condition(o) + QStringLiteral(R"( ORDER BY "code")");
}

QString title(int seiriMode) {
  QString t = QStringLiteral(" 貸 借 対 照 表");
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

void setUp(report::Report& r, const Options& o, int bId) {
  const int spacing = widgets::sizeNumber(o.spacing, QStringLiteral("行間隔"));
  const int fontSize = widgets::sizeNumber(o.fontSize, QStringLiteral("フォントサイズ"));
  initKurikoshiReports();
  if (!r.load(kTemplate)) core::failWith(r.errorString());

  r.setDataSet(QStringLiteral("dsetBSL"), sideRows(0, o, bId));
  r.setDataSet(QStringLiteral("DsetBSR"), sideRows(1, o, bId));
  {
    db::Query head(db::WWW);
    head.execOrThrow(QStringLiteral(R"(SELECT * FROM "head" LIMIT 1)"));
    r.setDataSet(QStringLiteral("head"), report::DataSet::fromQuery(head.raw()));
  }

  widgets::setRowBand(r, QStringLiteral("MasterDataL"), spacing, fontSize);
  widgets::setRowBand(r, QStringLiteral("MasterDataR"), spacing, fontSize);

  r.text(QStringLiteral("memoTitle")).setText(title(DM().SeiriMode));
  DM().reki(0);
  const QDate start = db::dateFromSql(DM().DS_head().value(QStringLiteral("会計期首")));
  r.text(QStringLiteral("MemoEnd"))
      .setText(start.isValid() ? DM().dspDate(start.addDays(-1), 0) : QString());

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
    report::ShapeObject& s = r.shape(shape);
    s.setFill(QColor());
    if (!shading) continue;
    r.onBeforePrint(band, [&s, shade](const report::Row& row) {
      const QVariant flgA = row[QStringLiteral("FlgA")];
      s.setFill(!flgA.isNull() && flgA.toInt() == 3 ? shade : QColor());
    });
  }
}

void run(const Options& o, int bId, QWidget* parent) {
  report::Report r;
  setUp(r, o, bId);
  report::preview(r, parent, g_previewer);
}

void setPreviewer(Previewer previewer) { g_previewer = std::move(previewer); }

}  // namespace masters::kurikoshiprint
