/*
 * Builds the budget prints. Stored options become an SQL row condition, and each statement picks
 * its own report template. The rows come from the department's Mkamoku rows or, for the revised
 * budget, from WKTBL, which is rebuilt first. The loaded template's row band, columns, title and
 * visibility are then adjusted. run is the entry point: it checks the two size boxes, rebuilds
 * WKTBL for Revised, calls setUp and previews. setUp only reads WKTBL, so for Revised the table
 * must already be built. Options go to and from Regist through a field table chosen by the row id.
 */
#include "masters/print/BudgetPrint.h"

#include <QSqlRecord>
#include <array>
#include <vector>

#include "core/services/SilentAbort.h"
#include "core/session/FiscalYear.h"
#include "core/storage/RegistFields.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_WKTBL_masters.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "printcommon/PrintParts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initBudgetReports() { Q_INIT_RESOURCE(budget_reports); }

namespace masters::budgetprint {

namespace {

namespace mk = core::tables::aaa::Mkamoku;
namespace revised = core::tables::work::WKTBL_masters;

using core::tables::Column;

// "COALESCE(c, 0)" of a column.
QString orZero(const Column& c) { return QStringLiteral("COALESCE(%1, 0)").arg(c.sql()); }

// The zero test of each statement: a row with any of these amounts prints.
QString zeroTest(Statement s) {
  // Each statement tests the amounts its form prints. For ThisYear the result is "COALESCE(予算, 0)
  // <> 0 OR COALESCE(前年度予算, 0) <> 0", with the columns in their SQL form, so a row with any
  // non-zero amount passes.
  QList<Column> amounts;
  switch (s) {
    case ThisYear:
      amounts = {mk::予算, mk::前年度予算};
      break;
    case NextYear:
      amounts = {mk::予算, mk::次年度予算};
      break;
    case Revisions:
      amounts = {mk::予算, mk::当初予算};
      break;
    case Revised:
      amounts = {revised::kin1, revised::kin2, revised::kin3};
      break;
  }
  QStringList tests;
  for (const Column& c : amounts) tests << orZero(c) + QStringLiteral(" <> 0");
  return tests.join(QStringLiteral(" OR "));
}

// The same flag columns in the department chart and the revised table.
static_assert(mk::FlgA.plain == revised::FlgA.plain && mk::FlgE.plain == revised::FlgE.plain &&
              mk::FlgG.plain == revised::FlgG.plain && mk::FlgB.plain == revised::FlgB.plain);

// condition appends this inside the zero test's parentheses, so a row of FlgA 3 or more prints
// even when all its amounts are zero. An empty FlgA counts as 0 and is never kept this way.
QString largeRowsStay() { return QStringLiteral(" OR %1 >= 3").arg(orZero(mk::FlgA)); }

// The print range: 0 every row, 1 without minor accounts, 2 level 2 and above,
// 3 level 3 and above (2 and 3 keep the FlgG 999 and 112 rows).
QString range(int r) {
  // Range 1 drops only rows whose FlgE is 1; an empty FlgE counts as 0, so the row stays.
  if (r == 1) return QStringLiteral(" AND %1 <> 1").arg(orZero(mk::FlgE));
  // The range number itself is the FlgA floor: range 2 keeps FlgA 2 and up, and range 3 keeps only
  // 3 and up.
  if (r == 2 || r == 3)
    return QStringLiteral(" AND (%1 >= %2 OR %3 = 999 OR %3 = 112)")
        .arg(orZero(mk::FlgA), QString::number(r), mk::FlgG.sql());
  // Any other value, 0 included, adds nothing; condition calls this only for 1 to 3.
  return QString();
}

const QString kTitle = QStringLiteral(" 収 支 予 算 書");
// title indexes this by revision − 1 after clamping to 1..4, so any revision number lands on one
// of the four entries.
const QString kRevisionTitles[] = {
    QStringLiteral(" １次補正予算書"), QStringLiteral(" ２次補正予算書"),
    QStringLiteral(" ３次補正予算書"), QStringLiteral(" ４次補正予算書")};

// One list holds the money fields of both Mkamoku and WKTBL. readRows marks only the fields a
// result actually has, so the same list serves either source.
const QStringList kMoneyFields = core::tables::names(
    std::array{mk::当初予算, mk::補正額１, mk::補正額２, mk::補正額３, mk::補正額４, mk::補正額５,
               mk::予算, mk::前年度予算, mk::予算増減額, mk::次年度予算, mk::予算増減額２,
               revised::kin1, revised::kin2, revised::kin3, revised::kin4});

// ThisYear falls through to the first form, as does any value the switch does not name.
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

// Prepares the statement, binds the values in order and runs it, throwing on a database error. The
// result becomes a report data set in which every money field it contains is set as an amount
// field.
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

// Accepts only 1 to 9 ASCII digits, with no sign, blank or full-width digit. Nine digits keep the
// later toLongLong well inside qint64, so "123" passes as 123, while "12A" and "" are refused.
bool isNumber(const QString& code) {
  if (code.isEmpty() || code.size() > 9) return false;
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Row band: the row height given to the band and each of its objects but its
// lines, the font size to the band and each of its texts.
void setRowBand(report::Report& r, int spacingMm, int points) {
  // Only the MasterData1 band is resized here; the template's other bands keep their sizes.
  const double height = printcommon::rowHeightMm(spacingMm);
  report::Band& band = r.band(QStringLiteral("MasterData1"));
  band.setFontSize(points);
  band.setHeight(height);
  for (const auto& object : band.objects()) {
    if (object->kind() == report::ReportObject::Kind::Line) continue;
    object->setHeight(height);
    // Only text objects get the font size; shapes and other objects get the height alone.
    if (object->kind() == report::ReportObject::Kind::Text)
      static_cast<report::TextObject&>(*object).setFontSize(points);
  }
}

// Places the Memo16 and memoKamoku objects and each H/MemoF pair from columns(). With remarks the
// name is 65 wide and the amounts start at 65, 90 and 115, each 25 wide. Without remarks they are
// 75, then 75, 110 and 145 at width 35.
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

namespace {

namespace regist = core::tables::hm::Regist;
using Option = core::RegistOption<Options>;

// Row 203 (the statement) keeps the page break and the remarks in P5 and P6;
// row 204 keeps the print date in P6.
constexpr Option kStatementOptions[] = {
    {regist::P1, &Options::zeroRows},          {regist::P2, &Options::range},
    {regist::P4, &Options::zeroDisplay},       {regist::P5, &Options::pageBreak},
    {regist::P6, &Options::remarks},           {regist::P8, &Options::shading},
    {regist::P12, &Options::showOrganisation}, {regist::P13, &Options::showDepartment},
    {regist::P14, &Options::showDate},         {regist::S1, &Options::spacing},
    {regist::S2, &Options::fontSize}};
// Stores the same fields as row 203 except P5, and binds P6 to printDate instead of remarks.
// largeZero appears in neither table.
constexpr Option kListOptions[] = {
    {regist::P1, &Options::zeroRows},        {regist::P2, &Options::range},
    {regist::P4, &Options::zeroDisplay},     {regist::P6, &Options::printDate},
    {regist::P8, &Options::shading},         {regist::P12, &Options::showOrganisation},
    {regist::P13, &Options::showDepartment}, {regist::P14, &Options::showDate},
    {regist::S1, &Options::spacing},         {regist::S2, &Options::fontSize}};

// Any id other than 203 gets the row-204 table.
std::span<const Option> storedOptions(int registId) {
  if (registId == kStatementRegistId) return kStatementOptions;
  return kListOptions;
}

}  // namespace

// The table comes from storedOptions, so P6 fills remarks for row 203 and printDate for any other
// row.
Options loadOptions(int registId) {
  return core::loadRegistOptions<Options>(registId, storedOptions(registId));
}

void saveOptions(int registId, const Options& o) {
  core::saveRegistOptions<Options>(registId, storedOptions(registId), o);
}

// A zeroRows other than 0 adds the zero test in parentheses, with the large-row exception inside
// when largeZero is 0. For example, ThisYear with zeroRows 1, largeZero 1 and range 3 gives " AND
// (…予算… <> 0 OR …前年度予算… <> 0) AND (COALESCE(FlgA, 0) >= 3 OR FlgG = 999 OR FlgG = 112)".
QString condition(Statement s, const Options& o) {
  QString c;
  if (o.zeroRows != 0) {
    c = QStringLiteral(" AND (") + zeroTest(s) + (o.largeZero == 0 ? largeRowsStay() : QString()) +
        QLatin1Char(')');
  }
  if (o.range >= 1 && o.range <= 3) c += range(o.range);
  return c;
}

QString rowsSql(Statement s, const Options& o) {
  // Revised reads the whole of WKTBL, which buildRevisedTable fills only with this department's
  // rows, so it has no parameter and sorts by SNo. The other statements bind the department to
  // their one "?", which setUp supplies.
  if (s == Revised)
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = 2")
               .arg(revised::kTable.sql(), revised::FlgB.sql()) +
           condition(s, o) + QStringLiteral(" ORDER BY %1").arg(revised::SNo.sql());
  return QStringLiteral("SELECT * FROM %1 WHERE %2 = 2 AND %3 = ?")
             .arg(mk::kTable.sql(), mk::FlgB.sql(), mk::B_ID.sql()) +
         condition(s, o) + QStringLiteral(" ORDER BY %1").arg(mk::code.sql());
}

QString title(Statement s, int revision, int seiriMode) {
  // Revised with revision 2 and mode 1 gives " ２次補正予算書 【整理伝票を除く】". The other statements ignore the
  // revision, and modes other than 1 and 2 add nothing.
  QString t = s == Revised ? kRevisionTitles[qBound(1, revision, 4) - 1] : kTitle;
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

QString periodText(const QDate& fiscalStart, const core::OpenDataSet& dataSet) {
  return dataSet.dspDate(fiscalStart, 1) + QStringLiteral("    ") +
         dataSet.dspDate(core::fiscalYearEnd(fiscalStart), 2);
}

Columns columns(bool remarks) {
  // Centimetres of the forms: 6.5 + 3 × 2.5 with remarks, 7.5 + 3 × 3.5 without.
  const double name = remarks ? 65 : 75;
  const double amount = remarks ? 25 : 35;
  // Each amount starts where the one before ends, so the layout spans name + 3 × amount: 140 with
  // remarks, 180 without.
  return {name, {name, name + amount, name + 2 * amount}, amount, remarks};
}

int lineSpacing(const Options& o) {
  return printcommon::sizeNumber(o.spacing, QStringLiteral("行間隔"));
}
int fontSize(const Options& o) {
  return printcommon::sizeNumber(o.fontSize, QStringLiteral("フォントサイズ"));
}

QString codeNotNumberText(const QString& code) {
  return QStringLiteral("科目コード「%1」が数字ではありませんので、補正予算書を作成できません。")
      .arg(code);
}

void buildRevisedTable(int bId, int revision) {
  // The clamp keeps 10 + k, the column of revision k, within 11..14, that is 補正額１ to 補正額４.
  const int k = qBound(1, revision, 4);
  db::Query q(db::AAA);
  // This select order fixes the indices used below: 0 is the code, 1 the name, 2 to 9 FlgA to
  // FlgH, 10 当初予算, 11 to 14 補正額１ to ４, and 15 注記.
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                       .arg(core::tables::sqlList(std::array{
                                mk::code, mk::科目名, mk::FlgA, mk::FlgB, mk::FlgC, mk::FlgD,
                                mk::FlgE, mk::FlgF, mk::FlgG, mk::FlgH, mk::当初予算, mk::補正額１,
                                mk::補正額２, mk::補正額３, mk::補正額４, mk::注記}),
                            mk::kTable.sql(), mk::B_ID.sql(), mk::code.sql()));
  q.addBind(bId);
  q.execOrThrow();

  // Every row is read and checked into memory first; the drop and create on WWW come only after
  // the whole read has passed.
  std::vector<QVariantList> lines;
  while (q.next()) {
    const QString code = q.value(0).toString();
    if (!isNumber(code)) core::failWith(codeNotNumberText(code));
    QVariantList v;
    // The code goes in as a number, which isNumber has already bounded; the eight flags follow as
    // read.
    v << code.toLongLong() << q.value(1);
    for (int f = 2; f < 10; ++f) v << q.value(f);
    const QVariant flgA = q.value(2);
    // A row with no FlgA, or FlgA 9, is a heading, and its three amounts are left empty.
    const bool heading = flgA.isNull() || flgA.toInt() == 9;
    if (heading) {
      v << QVariant() << QVariant() << QVariant();
    } else {
      // Empty amounts count as 0.
      // Columns 10 to 14: 当初予算, 補正額１ … 補正額４.
      qint64 before = 0;
      // For revision k, "before" is 当初予算 plus the first k − 1 revisions. With k = 2, 当初予算 1000,
      // 補正額１ 200 and 補正額２ −50, before is 1200, change is −50 and the third amount is 1150.
      for (int f = 10; f < 10 + k; ++f) checked::addTo(before, db::moneyFromSql(q.value(f)).raw());
      const qint64 change = db::moneyFromSql(q.value(10 + k)).raw();
      v << db::moneyToSql(std::optional<qint64>(before))
        << db::moneyToSql(std::optional<qint64>(change))
        << db::moneyToSql(std::optional<qint64>(checked::add(before, change)));
    }
    // kin4 stays empty and the note comes last, giving 15 values for the 15 placeholders of the
    // insert.
    v << QVariant() << q.value(15);
    lines.push_back(v);
  }

  // The drop, the create and every insert run in one transaction on WWW, committed only after the
  // last row.
  db::Transaction tx(db::WWW);
  db::dropTable(db::WWW, revised::kTable.name());
  db::runScript(db::WWW, revised::kCreate.sql());
  db::Query insert(db::WWW);
  insert.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?)")
                            .arg(revised::kTable.sql(), core::tables::sqlList(revised::kColumns)));
  for (const QVariantList& line : lines) {
    insert.bindAll(line);
    insert.execOrThrow();
  }
  tx.commit();
}

void setUp(report::Report& r, const core::OpenDataSet& dataSet, const core::Scope& scope,
           Statement s, const Options& o, int bId, int revision) {
  // Both sizes are parsed before the template loads, so a bad box stops the print before any query
  // runs.
  const int spacing = lineSpacing(o);
  const int points = fontSize(o);
  initBudgetReports();
  if (!r.load(templatePath(s))) core::failWith(r.errorString());

  // Revised binds nothing because its statement has no parameter; the other statements bind bId to
  // the department placeholder.
  if (s == Revised)
    r.setDataSet(QStringLiteral("rows"), readRows(db::WWW, rowsSql(s, o), {}));
  else
    r.setDataSet(QStringLiteral("rows"), readRows(db::AAA, rowsSql(s, o), {bId}));
  // The print head is the first row of the head table in WWW, given to the template as the "head"
  // data set.
  r.setDataSet(
      QStringLiteral("head"),
      readRows(
          db::WWW,
          QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(core::tables::www::head::kTable.sql()),
          {}));

  setRowBand(r, spacing, points);
  // Only the revised form's shading shape gets this fixed width.
  if (s == Revised) r.shape(QStringLiteral("ShapeColor")).setWidth(report::unitsToMm(680.31));

  r.text(QStringLiteral("memoTitle")).setText(title(s, revision, scope.seiri));
  QString period;
  // Only the revised print shows a period, taken from 会計期首 of the print head; the other prints get
  // an empty text.
  if (s == Revised)
    period = periodText(
        db::dateFromSql(core::printHead().value(core::tables::www::head::会計期首.name())),
        dataSet);
  r.text(QStringLiteral("memoStartEnd")).setText(period);

  // In these options 0 means show, so each of these objects is visible only at 0.
  r.text(QStringLiteral("Memohoujinmei")).setVisible(o.showOrganisation == 0);
  r.text(QStringLiteral("Memobumon")).setVisible(o.showDepartment == 0);
  r.text(QStringLiteral("SysMemo2")).setVisible(o.showDate == 0);
  printcommon::shadeLargeAccounts(r, o.shading == 0);
  r.shape(QStringLiteral("ShapeColor")).setVisible(o.shading == 0);

  // The revision breakdown has six amount fields and the other forms three; a zeroDisplay of 1
  // hides the zeros in each.
  const int amounts = s == Revisions ? 6 : 3;
  for (int i = 1; i <= amounts; ++i)
    r.text(QStringLiteral("MemoF%1").arg(i)).setHideZeros(o.zeroDisplay == 1);

  // The Revisions form keeps its template columns; for the others, a remarks value of 0 lays out
  // the columns with the remarks column.
  if (s != Revisions) applyColumns(r, o.remarks == 0);
}

void run(const core::OpenDataSet& dataSet, const core::Scope& scope, Statement s, const Options& o,
         int bId, int revision, QWidget* parent) {
  // The boxes are checked before anything is written.
  lineSpacing(o);
  fontSize(o);
  // WKTBL must be rebuilt before setUp, because setUp only reads it.
  if (s == Revised) buildRevisedTable(bId, revision);
  report::Report r;
  setUp(r, dataSet, scope, s, o, bId, revision);
  r.setDepartmentName(scope.department.name);
  report::preview(r, parent);
}

}  // namespace masters::budgetprint
