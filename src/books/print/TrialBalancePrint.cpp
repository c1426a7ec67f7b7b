#include "books/print/TrialBalancePrint.h"

#include <QSqlRecord>

#include "core/PrintFileName.h"
#include "core/RegistFields.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initBooksReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::trialbalanceprint {

namespace {

const QString kAccountColumns = QStringLiteral(
    "\"code\", \"科目名\", \"FlgA\", \"FlgB\", \"FlgC\", \"FlgE\", \"FlgG\", \"予算\", "
    "\"前残高\", \"借方\", \"貸方\", \"残高合計\", \"差異\", \"比\"");

const QStringList kAmounts = {
    QStringLiteral("予算"), QStringLiteral("前残高"),   QStringLiteral("借方"),
    QStringLiteral("貸方"), QStringLiteral("残高合計"), QStringLiteral("差異"),
    QStringLiteral("kin0"), QStringLiteral("kinL"),     QStringLiteral("kinR"),
    QStringLiteral("kin1"), QStringLiteral("kin2"),     QStringLiteral("kin4")};

QString templatePath(Layout layout, books::Statement s) {
  if (layout == PrintC) return QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport3.xml");
  return s == books::BalanceSheet
             ? QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport1.xml")
             : QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport2.xml");
}

// Amount objects of the three templates, whose zeros the options hide.
const QStringList kAmountObjects = {
    QStringLiteral("memoYosan"), QStringLiteral("memoZen"),   QStringLiteral("memoKari"),
    QStringLiteral("memoKasi"),  QStringLiteral("memoZan"),   QStringLiteral("memoSai"),
    QStringLiteral("memoHi"),    QStringLiteral("memoHZen"),  QStringLiteral("memoHKari"),
    QStringLiteral("memoHKasi"), QStringLiteral("memoHZan"),  QStringLiteral("memoHSai"),
    QStringLiteral("memoHHi"),   QStringLiteral("memoTCnt"),  QStringLiteral("memoTZen"),
    QStringLiteral("memoTKari"), QStringLiteral("memoTKasi"), QStringLiteral("memoTZan"),
    QStringLiteral("memoTSai")};

Previewer g_previewer;

}  // namespace

int wholeNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) core::failWith(notAnIntegerText(text));
  return v;
}

int numberOr(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

report::DataSet readRows(const QString& sql) {
  db::Query q(db::WWW);
  q.execOrThrow(sql);
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  for (const QString& f : kAmounts)
    if (data.hasField(f)) data.setAmountField(f);
  return data;
}

void setPreviewer(Previewer previewer) { g_previewer = std::move(previewer); }

int registInt(const QSqlRecord& r, const char* field, int fallback) {
  return core::intOr(r, field, fallback);
}

QString registText(const QSqlRecord& r, const char* field, const QString& fallback) {
  return core::textOr(r, field, fallback);
}

void run(Layout layout, const Options& o, QWidget* parent) {
  report::Report r;
  setUp(r, layout, o);
  show(r, parent);
}

void show(report::Report& r, QWidget* parent) {
  // The books print the period of the print head: an export proposes it with
  // the title and the department, unless the print named its file itself.
  if (r.documentName().isEmpty()) {
    const report::ReportObject* title = r.find(QStringLiteral("memoTitle"));
    if (title && title->kind() == report::ReportObject::Kind::Text)
      r.setDocumentName(core::printname::withPrintHeadPeriod(
          static_cast<const report::TextObject*>(title)->text()));
  }
  report::preview(r, parent, g_previewer);
}

Options loadOptions() {
  Options o;
  const auto row = DM().readRegist(kRegistId);
  if (!row) return o;
  o.zeroRows = registInt(*row, "P1", o.zeroRows);
  o.range = registInt(*row, "P2", o.range);
  o.largeZero = registInt(*row, "P7", o.largeZero);
  o.shading = registInt(*row, "P8", o.shading);
  o.spacing = registText(*row, "S1", o.spacing);
  o.fontSize = registText(*row, "S2", o.fontSize);
  return o;
}

void saveOptions(const Options& o) {
  DM().writeRegist(kRegistId, {{QStringLiteral("P1"), o.zeroRows},
                               {QStringLiteral("P2"), o.range},
                               {QStringLiteral("P7"), o.largeZero},
                               {QStringLiteral("P8"), o.shading},
                               {QStringLiteral("S1"), o.spacing},
                               {QStringLiteral("S2"), o.fontSize}});
}

QString statementItem(books::Statement s) {
  QString name = hasDM() ? DM().SyohyoMei[s == books::BalanceSheet ? 0 : 1] : QString();
  if (name.isEmpty())
    name = s == books::BalanceSheet ? QStringLiteral("貸借対照表") : QStringLiteral("収支計算書");
  return name + QStringLiteral("(試算表)");
}

QString title(books::Statement s, int seiriMode) {
  QString t = statementItem(s);
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

QString rowFilter(const Options& o) {
  return books::all({books::zeroRows(o.statement, o.zeroRows == 0, o.largeZero == 0),
                     books::printRange(o.range), books::statementRows(o.statement),
                     books::hasLevel()});
}

QString accountSql(Layout layout, const Options& o) {
  const bool bs = o.statement == books::BalanceSheet;
  QString rows = QStringLiteral("SELECT ") + kAccountColumns +
                 QStringLiteral(" FROM \"kamoku\" WHERE \"FlgB\" = ") +
                 (bs ? QStringLiteral("1") : QStringLiteral("2"));
  if (layout == PrintA && !bs) {
    rows += QStringLiteral(
        " UNION ALL SELECT '99999', NULL, 0, 2, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL WHERE NOT EXISTS (SELECT 1 FROM \"kamoku\" WHERE \"code\" = '99999')");
  }
  const QString order = bs && layout != PrintC ? QStringLiteral(" ORDER BY \"FlgC\", \"code\"")
                                               : QStringLiteral(" ORDER BY \"code\"");
  return QStringLiteral("SELECT * FROM (") + rows + QStringLiteral(") WHERE ") + rowFilter(o) +
         order;
}

QString notAnIntegerText(const QString& text) {
  return QStringLiteral("'%1' は有効な整数ではありません。").arg(text);
}

void setUp(report::Report& r, Layout layout, const Options& o) {
  const int spacing = wholeNumber(o.spacing);
  const int fontSize = wholeNumber(o.fontSize);
  initBooksReports();
  if (!r.load(templatePath(layout, o.statement))) core::failWith(r.errorString());

  r.setDataSet(QStringLiteral("kamoku"), readRows(accountSql(layout, o)));
  r.setDataSet(QStringLiteral("head"), readRows(QStringLiteral("SELECT * FROM \"head\" LIMIT 1")));
  if (layout == PrintB) {
    r.setDataSet(QStringLiteral("hojokamoku"),
                 readRows(QStringLiteral("SELECT * FROM \"hojokamoku\" ORDER BY \"kamoku_CD\", "
                                         "\"hojo_CD\"")));
  } else if (layout == PrintA) {
    // The sub-account band stays hidden: its fields, no rows.
    r.setDataSet(QStringLiteral("hojokamoku"),
                 readRows(QStringLiteral("SELECT * FROM \"hojokamoku\" WHERE 0")));
  }
  if (layout == PrintC) {
    r.setDataSet(QStringLiteral("WTBL7"),
                 readRows(QStringLiteral("SELECT * FROM \"WTBL7\" ORDER BY \"code\"")));
  }
  if (layout != PrintC) r.band(QStringLiteral("DetailData1")).setVisible(layout == PrintB);

  // Row height through the shading shape; the band's font for its texts.
  for (const QString& name : {QStringLiteral("MasterData1"), QStringLiteral("DetailData1")})
    setRowBand(r, name, spacing, fontSize);

  r.text(QStringLiteral("memoTitle")).setText(title(o.statement, hasDM() ? DM().SeiriMode : 0));
  DM().reki(0);
  const QSqlRecord head = DM().DS_head();
  r.text(QStringLiteral("memoEnd"))
      .setText(DM().dspDate(db::dateFromSql(head.value(QStringLiteral("自期日"))), 1) +
               QStringLiteral("  ") +
               DM().dspDate(db::dateFromSql(head.value(QStringLiteral("至期日"))), 2));

  shadeLargeAccounts(r, o.shading == 0);

  const bool hide = o.zeroDisplay == 1;
  for (const QString& name : kAmountObjects)
    if (r.find(name)) r.text(name).setHideZeros(hide);
}

}  // namespace books::trialbalanceprint
