/*
 * Builds the SQL, grid columns and report bindings of the general-method result screen. The column
 * lists are function-local statics; selectList turns them into the select lists of the account,
 * totals and line-list queries, and with no list it selects every column. A print follows a fixed
 * order: load a template path, call setReportHead for the title, period and "head", then bind one
 * list. The computation form instead gets its texts from computationTexts and formulaCaptions
 * through setReportText. Every data set passes through read, which marks the kin columns as
 * amounts and turns the text hizuke into dates.
 */
#include "tax/print/TaxResultForms.h"

#include <QSqlRecord>

#include "core/services/SilentAbort.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_WTBL9_general.h"
#include "core/tables/Work_WTBL9a.h"
#include "core/tables/Work_WTBL9b_general.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/text/DisplayFormat.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTaxReports() { Q_INIT_RESOURCE(tax_reports); }

namespace tax::syohizeifm {

namespace {

namespace wp = core::tables::www::head;
namespace w9a = core::tables::work::WTBL9a;
namespace w9b = core::tables::work::WTBL9b_general;
namespace w9 = core::tables::work::WTBL9_general;

// The select list of the columns in order; all columns without any.
QString selectList(const std::vector<Column>* columns, bool sums = false) {
  // Without a column list, every column of the table is selected.
  if (!columns) return QStringLiteral("*");
  QStringList parts;
  int empty = 0;
  for (const Column& c : *columns) {
    if (c.field.isEmpty()) {
      // Each empty field becomes a NULL column with a distinct name, numbered from 1. For example,
      // incomeTotalColumns yields empty1 and empty2 first and then empty3 and empty4 in the
      // middle.
      parts << QStringLiteral("NULL AS \"empty%1\"").arg(++empty);
    } else if (sums) {
      const QString id = db::quoteId(c.field);
      // The sum keeps the field's own name, e.g. SUM("kin") AS "kin", so the totals bind by the
      // same field names as the rows.
      parts << QStringLiteral("SUM(%1) AS %1").arg(id);
    } else {
      parts << db::quoteId(c.field);
    }
  }
  return parts.join(QStringLiteral(", "));
}

// Keeps one side's rows (flgC) and drops those whose flgF is NULL. totalsSql applies only the flgC
// condition.
QString accountWhere(int flgC) {
  return QStringLiteral(" FROM %1 WHERE %2 = %3 AND %4 IS NOT NULL")
      .arg(w9a::kTable.sql(), w9a::flgC.sql(), QString::number(flgC), w9a::flgF.sql());
}

report::DataSet read(const QString& sql) {
  db::Query q(db::WWW);
  q.execOrThrow(sql);
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  // Any field beginning with kin, in any case (kin, kin0, KIN13), becomes an amount field.
  for (const QString& f : data.fields())
    if (f.startsWith(QStringLiteral("kin"), Qt::CaseInsensitive)) data.setAmountField(f);
  // Dates are stored as text; the forms format them as dates.
  if (data.hasField(QStringLiteral("hizuke")))
    for (int row = 0; row < data.rowCount(); ++row)
      data.setValue(row, QStringLiteral("hizuke"),
                    db::dateFromSql(data.value(row, QStringLiteral("hizuke"))));
  return data;
}

// Left-justifies a caption in a 50-character field so the values after it line up.
QString pad(const QString& text) { return fmt::format(QStringLiteral("%-50s"), {text}); }
QString yen20(double v) { return fmt::format(QStringLiteral("%20.0n円"), {v}); }
QString yen15(double v) { return fmt::format(QStringLiteral("%15.n円"), {v}); }
// The ratio is held in hundredths. For example, ratio 9523 prints as 95.23, followed by the
// numerator and denominator the ratio came from.
QString ratioLine(long long ratio, double numerator, double denominator) {
  return fmt::format(QStringLiteral("%10.2n = %15.0n / %15.0n * 100"),
                     {double(ratio) / 100.0, numerator, denominator});
}
// Places the names of the numerator and denominator under the two numbers of ratioLine.
QString ratioNames(const QString& numerator, const QString& denominator) {
  return fmt::format(QStringLiteral("%25s   %15s"), {numerator, denominator});
}

}  // namespace

// Built on the first call and returned by reference from then on; 13 columns.
const std::vector<Column>& incomeAccountColumns() {
  static const std::vector<Column> c = {{w9a::code.name(), "科目コード"},
                                        {w9a::kamoku.name(), "科目名"},
                                        {w9a::kin.name(), "決済金額"},
                                        {w9a::kin0.name(), "0.非課税"},
                                        {w9a::kin1.name(), "1.課税"},
                                        {w9a::kin2.name(), "2.課税個別対応"},
                                        {w9a::kin3.name(), "3.特定（使途特定）"},
                                        {w9a::kin4.name(), "4.特定（不特定）"},
                                        {w9a::kin5.name(), "5.その他特定"},
                                        {w9a::kin11.name(), "軽減8%"},
                                        {w9a::kin12.name(), "課税個別対応8%"},
                                        {w9a::kin13.name(), "特定収入8%"},
                                        {w9a::kin6.name(), "その他"}};
  return c;
}

// Nine columns; the expense side has no kin3, kin4, kin5 or kin13.
const std::vector<Column>& expenseAccountColumns() {
  static const std::vector<Column> c = {
      {w9a::code.name(), "科目コード"}, {w9a::kamoku.name(), "科目名"},
      {w9a::kin.name(), "決済金額"},    {w9a::kin0.name(), "0.非課税"},
      {w9a::kin1.name(), "1.課税"},     {w9a::kin2.name(), "2.課税個別対応"},
      {w9a::kin11.name(), "軽減8%"},    {w9a::kin12.name(), "課税個別対応8%"},
      {w9a::kin6.name(), "その他"}};
  return c;
}

const std::vector<Column>& incomeTotalColumns() {
  static const std::vector<Column> c = {{"", ""},
                                        {"", "合　　計"},
                                        {w9a::kin.name(), "決済金額"},
                                        {w9a::kin0.name(), "0.非課税"},
                                        {w9a::kin1.name(), "1.課税"},
                                        {w9a::kin2.name(), "2.課税個別対応"},
                                        {w9a::kin3.name(), "3.特定（使途特定）"},
                                        {w9a::kin4.name(), "4.特定（不特定）"},
                                        {"", ""},
                                        {"", ""},
                                        {w9a::kin11.name(), "軽減8%"},
                                        {w9a::kin12.name(), "課税個別対応8%"},
                                        {w9a::kin13.name(), "特定収入8%"}};
  return c;
}

// Nine entries, three of them empty.
const std::vector<Column>& expenseTotalColumns() {
  static const std::vector<Column> c = {{"", ""},
                                        {"", "合　　計"},
                                        {w9a::kin.name(), "決済金額"},
                                        {w9a::kin0.name(), "0.非課税"},
                                        {w9a::kin1.name(), "1.課税"},
                                        {w9a::kin2.name(), "2.課税個別対応"},
                                        {"", ""},
                                        {w9a::kin11.name(), "軽減8%"},
                                        {w9a::kin12.name(), "課税個別対応8%"}};
  return c;
}

const std::vector<Column>& lineList1Columns() {
  static const std::vector<Column> c = {{w9b::denpyoNo.name(), "伝票番号"},
                                        {w9b::hizuke.name(), "日付"},
                                        {w9b::code.name(), "科目コード"},
                                        {w9b::kamoku.name(), "科目名"},
                                        {w9b::kin.name(), "決済金額"},
                                        {w9b::kin0.name(), "0.非課税"},
                                        {w9b::kin1.name(), "1.課税"},
                                        {w9b::kin2.name(), "2.課税個別対応"},
                                        {w9b::kin3.name(), "3.特定収入（使途特定）"},
                                        {w9b::kin4.name(), "4.特定収入（不特定）"},
                                        {w9b::kin5.name(), "5.その他特定"},
                                        {w9b::kin11.name(), "軽減8%"},
                                        {w9b::kin12.name(), "課税個別対応8%"},
                                        {w9b::kin13.name(), "特定収入8%"},
                                        {w9b::kin6.name(), "その他"},
                                        {w9b::tekiyo.name(), "摘要"}};
  return c;
}

const std::vector<Column>& lineList2Columns() {
  // The field order is not numeric: kin5 sits between kin2 and kin3.
  static const std::vector<Column> c = {
      {w9::hizuke.name(), "日付"},    {w9::SNo.name(), "伝票番号"}, {w9::code.name(), "科目コード"},
      {w9::kamoku.name(), "科目"},    {w9::tekiyo.name(), "摘要"},  {w9::kin1.name(), "課税対象外"},
      {w9::kin2.name(), "課税金額"},  {w9::kin5.name(), "軽減8%"},  {w9::kin3.name(), "仮払消費税"},
      {w9::kin4.name(), "仮受消費税"}};
  return c;
}

// For example, accountSql(1) selects every column FROM WTBL9a WHERE flgC = 1 AND flgF IS NOT NULL
// ORDER BY code.
QString accountSql(int flgC, const std::vector<Column>* columns) {
  return QStringLiteral("SELECT ") + selectList(columns) + accountWhere(flgC) +
         QStringLiteral(" ORDER BY %1").arg(w9a::code.sql());
}

QString totalsSql(int flgC, const std::vector<Column>& columns) {
  // There is no ORDER BY, because the sums give a single row.
  return QStringLiteral("SELECT ") + selectList(&columns, true) +
         QStringLiteral(" FROM %1 WHERE %2 = %3")
             .arg(w9a::kTable.sql(), w9a::flgC.sql(), QString::number(flgC));
}

QString lineList1Sql(const std::vector<Column>* columns) {
  return QStringLiteral("SELECT ") + selectList(columns) +
         QStringLiteral(" FROM %1 ORDER BY %2, %3, %4")
             .arg(w9b::kTable.sql(), w9b::code.sql(), w9b::denpyoNo.sql(), w9b::SNo.sql());
}

QString lineList2Sql(const std::vector<Column>* columns) {
  return QStringLiteral("SELECT ") + selectList(columns) +
         QStringLiteral(" FROM %1 ORDER BY %2, %3, %4")
             .arg(w9::kTable.sql(), w9::code.sql(), w9::hizuke.sql(), w9::SNo.sql());
}

// Item 0 is method A and item 1 is method B.
QStringList methodItems() {
  return {QStringLiteral("一括比例配分方式A"), QStringLiteral("個別対応方式B")};
}

// Each pattern is formatted with the rates: standard rates to three decimals, reduced ones to
// four. Label11 and Label41 share one text, as do Label27 and Label42. Label14 uses no rate.
std::vector<std::pair<QString, QString>> formulaCaptions(const TaxGeneralCalc::Rates& r) {
  const auto f = [](const char* pattern, QVariantList args) {
    return fmt::format(QString::fromUtf8(pattern), args);
  };
  const QString first = f("課税標準額(標準) * %.3f", {r.KokuRitu});
  const QString firstReduced = f("課税標準額(軽減) * %.4f", {r.KeigenKokuRitu});
  return {{QStringLiteral("Label11"), first},
          {QStringLiteral("Label41"), first},
          {QStringLiteral("Label27"), firstReduced},
          {QStringLiteral("Label42"), firstReduced},
          {QStringLiteral("Label12"), f("( 5 + 6 ) / %.2f * %.3f * [X]", {r.StdKeisu, r.KokuRitu})},
          {QStringLiteral("Label13"), f("( 2 + 3 ) / %.2f * %.3f * [X]", {r.StdKeisu, r.KokuRitu})},
          {QStringLiteral("Label14"), QStringLiteral("( ② - ③ ) * [Z]")},
          {QStringLiteral("Label28"),
           f("( 5 + 6 ) / %.2f * %.4f * [X]", {r.KeigenKeisu, r.KeigenKokuRitu})},
          {QStringLiteral("Label39"),
           f("( 2 + 3 ) / %.2f * %.4f * [X]", {r.KeigenKeisu, r.KeigenKokuRitu})},
          {QStringLiteral("Label29"), f("( ⑥ ) * %.3f", {r.ChihouHiritu})},
          {QStringLiteral("Label30"), f("( ⑥ ) * %.3f", {r.KeigenChihouHiritu})}};
}

QString accountListTemplate() {
  return QStringLiteral(":/tax/reports/Tsyohizei_fm.frxReport1.xml");
}
QString lineList1Template() { return QStringLiteral(":/tax/reports/Tsyohizei_fm.frxReport2.xml"); }
QString lineList2Template() { return QStringLiteral(":/tax/reports/Tsyohizei_fm.frxReport3.xml"); }
QString computationTemplate() {
  return QStringLiteral(":/tax/reports/Tsyohizei_fm.frxReport4.xml");
}

// Registers the tax_reports resource before loading so that the ":/" template paths resolve; a
// failed load stops through failWith with the report's message.
void load(report::Report& r, const QString& path) {
  initTaxReports();
  if (!r.load(path)) core::failWith(r.errorString());
}

void setReportHead(report::Report& r, const QString& title, const core::OpenDataSet& dataSet,
                   const QDate& from, const QDate& to) {
  r.text(QStringLiteral("memoTitle")).setText(title);
  // Start and end go to separate objects here (memoStart, memoEnd), with date styles 1 and 2.
  r.text(QStringLiteral("memoStart")).setText(dataSet.dspDate(from, 1));
  r.text(QStringLiteral("memoEnd")).setText(dataSet.dspDate(to, 2));
  r.setDataSet(QStringLiteral("head"),
               read(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(wp::kTable.sql())));
}

// Takes the SQL text so the caller chooses the side and the columns, e.g. accountSql(0) for
// expenses.
void bindAccountList(report::Report& r, const QString& accountSqlText) {
  r.setDataSet(QStringLiteral("WTBL9a"), read(accountSqlText));
}

void bindLineList1(report::Report& r) {
  // Binds every column of the table, because lineList1Sql is called without a column list.
  r.setDataSet(QStringLiteral("WTBL9b"), read(lineList1Sql()));
}

void bindLineList2(report::Report& r) {
  r.setDataSet(QStringLiteral("WTBL9"), read(lineList2Sql()));
}

std::vector<std::pair<QString, QString>> computationTexts(const TaxGeneralCalc::Result& res,
                                                          const QString& methodItem) {
  using namespace caption;
  // b is true for Itemised, the method B captions.
  const bool b = res.method == TaxGeneralCalc::Method::Itemised;
  const TaxGeneralCalc::Lines& s = res.standard;
  // The ② and ③ captions switch between the A and B texts; the values come from res.standard.
  std::vector<std::pair<QString, QString>> t = {
      {"memoCap0", pad(kNonTaxable)},
      {"memoKin0", yen15(res.aa0)},
      {"memoCap1", pad(kTaxableSales)},
      {"memoKin1", yen15(res.aa1)},
      {"memoKin1b", fmt::format(QStringLiteral("(1b)%15.n円(税抜)"), {res.aa1a})},
      {"memoCap2", pad(kItemisedIncome)},
      {"memoKin2", yen15(res.aa7)},
      {"memoCap3", pad(kDesignated)},
      {"memoKin3", yen15(res.aa3)},
      {"memoCap4", pad(kUndesignated)},
      {"memoKin4", yen15(res.aa4)},
      {"memoCap5", pad(kTaxablePurchases)},
      {"memoKin5", yen15(res.bb1)},
      {"memoCap6", pad(kItemisedPurchases)},
      {"memoKin6", yen15(res.bb6)},
      {"memoCapX", QStringLiteral("課税売上割合(X) ")},
      {"memoX", ratioLine(res.X, res.E2, res.E3)},
      {"memoXNames", ratioNames(QStringLiteral("(1b)"), QStringLiteral("(0+1b)"))},
      {"memoCapY", QStringLiteral("特定収入割合(Y) ")},
      {"memoY", ratioLine(res.Y, res.E5, res.E6)},
      {"memoYNames", ratioNames(QStringLiteral("(2+3+4)"), QStringLiteral("(0+1b+2+3+4)"))},
      {"memoCapZ", QStringLiteral("調整割合(Z) ")},
      {"memoZ", ratioLine(res.Z, res.E8, res.E9)},
      {"memoZNames", ratioNames(QStringLiteral("(4)"), QStringLiteral("(0+1b+4)"))},
      {"memoCapMethod", pad(QStringLiteral("課税売上割合が95％未満の場合の選択"))},
      {"memoMethod", methodItem},
      {"memoCapBase", pad(kBase)},
      {"memoBase", yen20(s.base)},
      {"memoCap11", pad(kLine1)},
      {"memoT11", yen20(s.t1)},
      {"memoCap12", pad(b ? kLine2B : kLine2A)},
      {"memoT12", yen20(s.t2)},
      {"memoCap13", pad(b ? kLine3B : kLine3A)},
      {"memoT13", yen20(s.t3)},
      {"memoCap14", pad(kLine4)},
      {"memoT14", yen20(s.t4)},
      {"memoCap15", pad(kLine5)},
      {"memoT15", yen20(s.t5)},
      {"memoCap21", pad(kLine6)},
      {"memoT21", yen20(s.t6)},
      {"memoCap22", pad(kLine7)},
      {"memoT22", yen20(s.t7)},
      {"memoCap23", pad(kLine8)},
      {"memoT23", yen20(s.t8)}};
  // The sub-rows of ② and ③ belong to method B only.
  const auto sub = [&](const char* capName, const QString& cap, const char* valueName, double v) {
    // Method A still gets these entries, with empty texts, so the form objects are cleared rather
    // than left as they were.
    t.emplace_back(QString::fromUtf8(capName), b ? pad(cap) : QString());
    t.emplace_back(QString::fromUtf8(valueName), b ? yen20(v) : QString());
  };
  // The four sub-rows are appended after the main texts, each as a caption and value pair.
  sub("memoCap12b", kItemisedPart, "memoT12b", s.t2b);
  sub("memoCap12a", kApportionedPart, "memoT12a", s.t2a);
  sub("memoCap13b", kItemisedPart, "memoT13b", s.t3b);
  sub("memoCap13a", kApportionedPart, "memoT13a", s.t3a);
  return t;
}

void setReportText(report::Report& r, const QString& name, const QString& text) {
  r.text(name).setText(text);
}

}  // namespace tax::syohizeifm
