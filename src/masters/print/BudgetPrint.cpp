#include "masters/print/BudgetPrint.h"

#include <QSqlRecord>
#include <vector>

#include "core/FiscalYear.h"
#include "core/RegistFields.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "widgets/PrintParts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initBudgetReports() { Q_INIT_RESOURCE(budget_reports); }

namespace masters::budgetprint {

namespace {

Previewer g_previewer;

const QString kRevisedTable = QStringLiteral("WKTBL");

const char* const kRevisedTableScript =
    "CREATE TABLE IF NOT EXISTS \"WKTBL\" (\n"
    "  \"SNo\" INTEGER, \"kamokumei\" VARCHAR(40), \"FlgA\" INTEGER, \"FlgB\" INTEGER,\n"
    "  \"FlgC\" INTEGER, \"FlgD\" INTEGER, \"FlgE\" INTEGER, \"FlgF\" INTEGER,\n"
    "  \"FlgG\" INTEGER, \"FlgH\" INTEGER, \"kin1\" MONEY, \"kin2\" MONEY,\n"
    "  \"kin3\" MONEY, \"kin4\" MONEY, \"Memo\" VARCHAR(50),\n"
    "  PRIMARY KEY (\"SNo\")\n"
    ");\n";

// The zero test of each statement: a row with any of these amounts prints.
const char* const kZeroTests[] = {
    "COALESCE(\"予算\", 0) <> 0 OR COALESCE(\"前年度予算\", 0) <> 0",  // ThisYear
    "COALESCE(\"予算\", 0) <> 0 OR COALESCE(\"次年度予算\", 0) <> 0",  // NextYear
    "COALESCE(\"予算\", 0) <> 0 OR COALESCE(\"当初予算\", 0) <> 0",    // Revisions
    "COALESCE(\"kin1\", 0) <> 0 OR COALESCE(\"kin2\", 0) <> 0 OR "
    "COALESCE(\"kin3\", 0) <> 0",  // Revised
};
const char* const kLargeRowsStay = " OR COALESCE(\"FlgA\", 0) >= 3";

// The print range: 0 every row, 1 without minor accounts, 2 level 2 and above,
// 3 level 3 and above (2 and 3 keep the FlgG 999 and 112 rows).
const char* const kRanges[] = {
    "",
    " AND COALESCE(\"FlgE\", 0) <> 1",
    " AND (COALESCE(\"FlgA\", 0) >= 2 OR \"FlgG\" = 999 OR \"FlgG\" = 112)",
    " AND (COALESCE(\"FlgA\", 0) >= 3 OR \"FlgG\" = 999 OR \"FlgG\" = 112)",
};

const QString kTitle = QStringLiteral(" 収 支 予 算 書");
const QString kRevisionTitles[] = {
    QStringLiteral(" １次補正予算書"), QStringLiteral(" ２次補正予算書"),
    QStringLiteral(" ３次補正予算書"), QStringLiteral(" ４次補正予算書")};

const QStringList kMoneyFields = {
    QStringLiteral("当初予算"),   QStringLiteral("補正額１"),     QStringLiteral("補正額２"),
    QStringLiteral("補正額３"),   QStringLiteral("補正額４"),     QStringLiteral("補正額５"),
    QStringLiteral("予算"),       QStringLiteral("前年度予算"),   QStringLiteral("予算増減額"),
    QStringLiteral("次年度予算"), QStringLiteral("予算増減額２"), QStringLiteral("kin1"),
    QStringLiteral("kin2"),       QStringLiteral("kin3"),         QStringLiteral("kin4")};

QString templatePath(Statement s) {
  switch (s) {
    case NextYear:
      return QStringLiteral(":/masters/reports/TyosanPForm.frxReport2.xml");
    case Revisions:
      return QStringLiteral(":/masters/reports/TyosanPForm.frxReport3.xml");
    case Revised:
      return QStringLiteral(":/masters/reports/TyosanPForm2.frxReport1.xml");
    case ThisYear:
      break;
  }
  return QStringLiteral(":/masters/reports/TyosanPForm.frxReport1.xml");
}

report::DataSet readRows(const QString& connection, const QString& sql, const QVariantList& binds) {
  db::Query q(connection);
  q.prepareOrThrow(sql);
  q.bindAll(binds);
  q.execOrThrow();
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  for (const QString& f : kMoneyFields)
    if (data.hasField(f)) data.setAmountField(f);
  return data;
}

bool isNumber(const QString& code) {
  if (code.isEmpty() || code.size() > 9) return false;
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Row band: the row height given to the band and each of its objects but its
// lines, the font size to the band and each of its texts.
void setRowBand(report::Report& r, int spacingMm, int points) {
  const double height = widgets::rowHeightMm(spacingMm);
  report::Band& band = r.band(QStringLiteral("MasterData1"));
  band.setFontSize(points);
  band.setHeight(height);
  for (const auto& object : band.objects()) {
    if (object->kind() == report::ReportObject::Kind::Line) continue;
    object->setHeight(height);
    if (object->kind() == report::ReportObject::Kind::Text)
      static_cast<report::TextObject&>(*object).setFontSize(points);
  }
}

void applyColumns(report::Report& r, bool remarks) {
  const Columns c = columns(remarks);
  for (const char* name : {"Memo16", "memoKamoku"}) {
    report::ReportObject& o = r.text(QLatin1String(name));
    o.setLeft(0);
    o.setWidth(c.nameWidth);
  }
  for (int i = 0; i < 3; ++i) {
    for (const QString& name :
         {QStringLiteral("H%1").arg(i + 1), QStringLiteral("MemoF%1").arg(i + 1)}) {
      report::ReportObject& o = r.text(name);
      o.setLeft(c.amountLeft[i]);
      o.setWidth(c.amountWidth);
    }
  }
  r.text(QStringLiteral("H4")).setVisible(remarks);
  r.text(QStringLiteral("MemoF4")).setVisible(remarks);
}

}  // namespace

Options loadOptions(int registId) {
  Options o;
  const auto row = DM().readRegist(registId);
  if (!row) return o;
  o.zeroRows = core::intOr(*row, "P1", o.zeroRows);
  o.range = core::intOr(*row, "P2", o.range);
  o.zeroDisplay = core::intOr(*row, "P4", o.zeroDisplay);
  if (registId == kStatementRegistId) {
    o.pageBreak = core::intOr(*row, "P5", o.pageBreak);
    o.remarks = core::intOr(*row, "P6", o.remarks);
  } else {
    o.printDate = core::intOr(*row, "P6", o.printDate);
  }
  o.shading = core::intOr(*row, "P8", o.shading);
  o.showOrganisation = core::intOr(*row, "P12", o.showOrganisation);
  o.showDepartment = core::intOr(*row, "P13", o.showDepartment);
  o.showDate = core::intOr(*row, "P14", o.showDate);
  o.spacing = core::textOr(*row, "S1", o.spacing);
  o.fontSize = core::textOr(*row, "S2", o.fontSize);
  return o;
}

void saveOptions(int registId, const Options& o) {
  QVariantMap values = {
      {QStringLiteral("P1"), o.zeroRows},          {QStringLiteral("P2"), o.range},
      {QStringLiteral("P4"), o.zeroDisplay},       {QStringLiteral("P8"), o.shading},
      {QStringLiteral("P12"), o.showOrganisation}, {QStringLiteral("P13"), o.showDepartment},
      {QStringLiteral("P14"), o.showDate},         {QStringLiteral("S1"), o.spacing},
      {QStringLiteral("S2"), o.fontSize}};
  if (registId == kStatementRegistId) {
    values.insert(QStringLiteral("P5"), o.pageBreak);
    values.insert(QStringLiteral("P6"), o.remarks);
  } else {
    values.insert(QStringLiteral("P6"), o.printDate);
  }
  DM().writeRegist(registId, values);
}

QString condition(Statement s, const Options& o) {
  QString c;
  if (o.zeroRows != 0) {
    c = QStringLiteral(" AND (") + QString::fromUtf8(kZeroTests[s]) +
        (o.largeZero == 0 ? QString::fromUtf8(kLargeRowsStay) : QString()) + QLatin1Char(')');
  }
  if (o.range >= 1 && o.range <= 3) c += QString::fromUtf8(kRanges[o.range]);
  return c;
}

QString rowsSql(Statement s, const Options& o) {
  if (s == Revised)
    return QStringLiteral("SELECT * FROM \"WKTBL\" WHERE \"FlgB\" = 2") + condition(s, o) +
           QStringLiteral(" ORDER BY \"SNo\"");
  return QStringLiteral("SELECT * FROM \"Mkamoku\" WHERE \"FlgB\" = 2 AND \"B_ID\" = ?") +
         condition(s, o) + QStringLiteral(" ORDER BY \"code\"");
}

QString title(Statement s, int revision, int seiriMode) {
  QString t = s == Revised ? kRevisionTitles[qBound(1, revision, 4) - 1] : kTitle;
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

QString periodText(const QDate& fiscalStart) {
  return DM().dspDate(fiscalStart, 1) + QStringLiteral("    ") +
         DM().dspDate(core::fiscalYearEnd(fiscalStart), 2);
}

Columns columns(bool remarks) {
  // Centimetres of the forms: 6.5 + 3 × 2.5 with remarks, 7.5 + 3 × 3.5 without.
  const double name = remarks ? 65 : 75;
  const double amount = remarks ? 25 : 35;
  return {name, {name, name + amount, name + 2 * amount}, amount, remarks};
}

int lineSpacing(const Options& o) {
  return widgets::sizeNumber(o.spacing, QStringLiteral("行間隔"));
}
int fontSize(const Options& o) {
  return widgets::sizeNumber(o.fontSize, QStringLiteral("フォントサイズ"));
}

QString codeNotNumberText(const QString& code) {
  return QStringLiteral("科目コード「%1」が数字ではありませんので、補正予算書を作成できません。")
      .arg(code);
}

void buildRevisedTable(int bId, int revision) {
  const int k = qBound(1, revision, 4);
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral(
      "SELECT \"code\", \"科目名\", \"FlgA\", \"FlgB\", \"FlgC\", \"FlgD\", \"FlgE\", \"FlgF\", "
      "\"FlgG\", \"FlgH\", \"当初予算\", \"補正額１\", \"補正額２\", \"補正額３\", \"補正額４\", "
      "\"注記\" FROM \"Mkamoku\" WHERE \"B_ID\" = ? ORDER BY \"code\""));
  q.addBind(bId);
  q.execOrThrow();

  std::vector<QVariantList> lines;
  while (q.next()) {
    const QString code = q.value(0).toString();
    if (!isNumber(code)) core::failWith(codeNotNumberText(code));
    QVariantList v;
    v << code.toLongLong() << q.value(1);
    for (int f = 2; f < 10; ++f) v << q.value(f);
    const QVariant flgA = q.value(2);
    const bool heading = flgA.isNull() || flgA.toInt() == 9;
    if (heading) {
      v << QVariant() << QVariant() << QVariant();
    } else {
      // Empty amounts count as 0.
      // Columns 10 to 14: 当初予算, 補正額１ … 補正額４.
      qint64 before = 0;
      for (int f = 10; f < 10 + k; ++f) checked::addTo(before, db::moneyFromSql(q.value(f)).raw());
      const qint64 change = db::moneyFromSql(q.value(10 + k)).raw();
      v << db::moneyToSql(std::optional<qint64>(before))
        << db::moneyToSql(std::optional<qint64>(change))
        << db::moneyToSql(std::optional<qint64>(checked::add(before, change)));
    }
    v << QVariant() << q.value(15);
    lines.push_back(v);
  }

  db::Transaction tx(db::WWW);
  db::dropTable(db::WWW, kRevisedTable);
  db::runScript(db::WWW, QString::fromUtf8(kRevisedTableScript));
  db::Query insert(db::WWW);
  insert.prepareOrThrow(QStringLiteral(
      "INSERT INTO \"WKTBL\" (\"SNo\", \"kamokumei\", \"FlgA\", \"FlgB\", \"FlgC\", \"FlgD\", "
      "\"FlgE\", \"FlgF\", \"FlgG\", \"FlgH\", \"kin1\", \"kin2\", \"kin3\", \"kin4\", \"Memo\") "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const QVariantList& line : lines) {
    insert.bindAll(line);
    insert.execOrThrow();
  }
  tx.commit();
}

void setUp(report::Report& r, Statement s, const Options& o, int bId, int revision) {
  const int spacing = lineSpacing(o);
  const int points = fontSize(o);
  initBudgetReports();
  if (!r.load(templatePath(s))) core::failWith(r.errorString());

  if (s == Revised)
    r.setDataSet(QStringLiteral("rows"), readRows(db::WWW, rowsSql(s, o), {}));
  else
    r.setDataSet(QStringLiteral("rows"), readRows(db::AAA, rowsSql(s, o), {bId}));
  r.setDataSet(QStringLiteral("head"),
               readRows(db::WWW, QStringLiteral("SELECT * FROM \"head\" LIMIT 1"), {}));

  setRowBand(r, spacing, points);
  if (s == Revised) r.shape(QStringLiteral("ShapeColor")).setWidth(report::unitsToMm(680.31));

  r.text(QStringLiteral("memoTitle")).setText(title(s, revision, DM().SeiriMode));
  DM().reki(0);
  QString period;
  if (s == Revised)
    period = periodText(db::dateFromSql(DM().DS_head().value(QStringLiteral("会計期首"))));
  r.text(QStringLiteral("memoStartEnd")).setText(period);

  r.text(QStringLiteral("Memohoujinmei")).setVisible(o.showOrganisation == 0);
  r.text(QStringLiteral("Memobumon")).setVisible(o.showDepartment == 0);
  r.text(QStringLiteral("SysMemo2")).setVisible(o.showDate == 0);
  widgets::shadeLargeAccounts(r, o.shading == 0);
  r.shape(QStringLiteral("ShapeColor")).setVisible(o.shading == 0);

  const int amounts = s == Revisions ? 6 : 3;
  for (int i = 1; i <= amounts; ++i)
    r.text(QStringLiteral("MemoF%1").arg(i)).setHideZeros(o.zeroDisplay == 1);

  if (s != Revisions) applyColumns(r, o.remarks == 0);
}

void run(Statement s, const Options& o, int bId, int revision, QWidget* parent) {
  // The boxes are checked before anything is written.
  lineSpacing(o);
  fontSize(o);
  if (s == Revised) buildRevisedTable(bId, revision);
  report::Report r;
  setUp(r, s, o, bId, revision);
  report::preview(r, parent, g_previewer);
}

void setPreviewer(Previewer previewer) { g_previewer = std::move(previewer); }

}  // namespace masters::budgetprint
