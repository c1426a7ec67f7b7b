/*
 * Fills the work table Cyosyo from a range of journal lines and prints it as record forms. Each
 * line is classed as income or expenditure from its accounts' chart flags and placed in the
 * chart's levels. reportRows then reads the table back with budget and execution figures. run
 * chains the steps: it checks the format and the range, calls build, then previews one form per
 * kind for 書式４ and １２, or one form over all rows for the other formats. The options live in row
 * 101 of Regist and Regist2, read by loadOptions and written by saveOptions.
 */
#include "vouchers/print/RecordForms.h"

#include <QHash>
#include <QSqlRecord>
#include <array>
#include <span>
#include <utility>

#include "core/journal/AccountLevels.h"
#include "core/services/Clock.h"
#include "core/services/PrintFileName.h"
#include "core/services/Ui.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Regist2.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_Cyosyo.h"
#include "core/tables/Work_HeadM2.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "vouchers/print/RecordFormTexts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initRecordForms() { Q_INIT_RESOURCE(voucher_forms); }

namespace vouchers::recordforms {

namespace {

namespace cy = core::tables::work::Cyosyo;
namespace den = core::tables::aaa::denpyou1;
namespace kam = core::tables::aaa::kamoku;
namespace bum = core::tables::aaa::BUMON;
namespace mk = core::tables::aaa::Mkamoku;
namespace reg = core::tables::hm::Regist;
namespace reg2 = core::tables::aaa::Regist2;

// The columns of Cyosyo the lines fill, in order; the report reads them under
// the same names.
constexpr std::array kLineColumns{
    cy::SNo,  cy::SubNo, cy::hiduke, cy::bumon, cy::kubun,     cy::kin,   cy::kan,   cy::kou,
    cy::moku, cy::setu,  cy::kan1,   cy::moku1, cy::kamokumei, cy::yobi1, cy::teki1, cy::teki2};

// A missing or null field reads as an empty string.
QString text(const QSqlRecord& row, const QString& field) { return row.value(field).toString(); }

// A missing or non-numeric field reads as 0.
int flag(const QSqlRecord& row, const QString& field) { return row.value(field).toInt(); }

struct ChartAccount {
  Side side;
  QString name;
};

// The chart of the data set by code.
QHash<QString, ChartAccount> chart() {
  // A code absent from this map later reads as a default ChartAccount, with flags 0 and 0 and an
  // empty name, through QHash::value.
  QHash<QString, ChartAccount> accounts;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                    .arg(kam::code.sql(), kam::FlgB.sql(), kam::FlgC.sql(), kam::科目名.sql(),
                         kam::kTable.sql()));
  while (q.next())
    accounts.insert(q.value(0).toString(), {{q.value(1).toInt(), q.value(2).toInt()},
                                            core::levelName(q.value(3).toString())});
  return accounts;
}

QString organisation() {
  return core::printHead().value(core::tables::www::head::法人名.name()).toString();
}

}  // namespace

// Any other format, including one out of the 0–11 range, has no run.
bool hasRun(int format) {
  return format == Format4 || format == Format8 || format == Format9 || format == Format10 ||
         format == Format12;
}

std::optional<int> kindOf(Side debit, Side credit, bool format4) {
  // The expenditure test comes first, so a line that meets both the expenditure and the income
  // tests counts as expenditure.
  if (debit.flgB == 2 && debit.flgC == 0) return kExpenditure;
  if (credit.flgB == 2 && credit.flgC == 1) return kIncome;
  // Outside 書式４, a credit account with FlgB 2 is also income when the debit account's FlgC is 0.
  // For example, debit flags (1, 0) with credit flags (2, 0) give income here but none under 書式４.
  if (!format4 && credit.flgB == 2 && debit.flgC == 0) return kIncome;
  return std::nullopt;
}

QString currentYearText() {
  return QString::number(core::Clock::today().year()) + texts::kYearSuffix;
}

Options loadOptions() {
  Options o;
  // Without a Regist row, the struct's defaults stay in place, such as 現金 and ○○会計.
  if (const auto row = core::readRegist(kRegistId)) {
    o.method = text(*row, reg::S4.name());
    o.kaikei = text(*row, reg::S5.name());
    o.meisyo = text(*row, reg::S6.name());
    o.receiptWording = text(*row, reg::S7.name());
    o.issueDate = row->value(reg::D1.name()).toDate();
    o.hideReceiptName = flag(*row, reg::P1.name());
  }
  if (o.receiptWording.isEmpty()) o.receiptWording = texts::kReceiptWording;
  if (const auto row = core::readRegist2(kRegistId)) {
    // S1…S8 fill titles[0…7].
    for (int i = 0; i < 8; ++i) o.titles[i] = text(*row, QStringLiteral("S%1").arg(i + 1));
    o.codeFrom = text(*row, reg2::S9.name());
    o.codeTo = text(*row, reg2::S10.name());
    o.year = text(*row, reg2::S11.name());
    o.remarks = text(*row, reg2::S12.name());
    // S13…S18 fill pairs[0…5], as organisation and person for each of the three choices.
    for (int i = 0; i < 6; ++i) o.pairs[i] = text(*row, QStringLiteral("S%1").arg(i + 13));
    o.format = flag(*row, reg2::P1.name());
    // A stored format outside 0…11 falls back to 0 (書式１), which has no run.
    if (o.format < 0 || o.format >= kFormatCount) o.format = 0;
    o.tekiyou1 = flag(*row, reg2::P2.name());
    o.diagonal = flag(*row, reg2::P3.name());
    o.hideReceipt = flag(*row, reg2::P4.name());
    o.tekiyou2 = flag(*row, reg2::P5.name());
  }
  if (o.year.isEmpty()) o.year = currentYearText();
  return o;
}

void saveOptions(const Options& o) {
  // Only the Regist2 write below is wrapped, so anything this first write throws still reaches the
  // caller.
  core::writeRegist(kRegistId, {{reg::S4.name(), o.method},
                                {reg::S5.name(), o.kaikei},
                                {reg::S6.name(), o.meisyo},
                                {reg::S7.name(), o.receiptWording},
                                {reg::D1.name(), o.issueDate},
                                {reg::P1.name(), o.hideReceiptName}});
  QVariantMap second;
  // value(i) writes an empty string for an index the list lacks, so a shorter titles list still
  // writes all of S1…S8.
  for (int i = 0; i < 8; ++i) second.insert(QStringLiteral("S%1").arg(i + 1), o.titles.value(i));
  second.insert(reg2::S9.name(), o.codeFrom);
  second.insert(reg2::S10.name(), o.codeTo);
  second.insert(reg2::S11.name(), o.year);
  second.insert(reg2::S12.name(), o.remarks);
  for (int i = 0; i < 6; ++i) second.insert(QStringLiteral("S%1").arg(i + 13), o.pairs.value(i));
  second.insert(reg2::P1.name(), o.format);
  second.insert(reg2::P2.name(), o.tekiyou1);
  second.insert(reg2::P3.name(), o.diagonal);
  second.insert(reg2::P4.name(), o.hideReceipt);
  second.insert(reg2::P5.name(), o.tekiyou2);
  try {
    core::writeRegist2(kRegistId, second);
  } catch (const db::DbError&) {
    // The second row is a convenience: losing it must not stop the close.
  }
}

void prepareTables(const core::Access& access) {
  // The table is dropped before it is created, so each activation starts from an empty Cyosyo with
  // the current layout.
  db::dropTable(db::WWW, cy::kTable.name());
  db::runScript(db::WWW, cy::kCreate.sql());
  if (access.mayWrite()) db::runScript(db::HM, core::tables::work::HeadM2::kCreate.sql());
}

std::optional<qint64> rangeNumber(const QString& text) {
  bool ok = false;
  // The text is trimmed first, so " 12 " gives 12. Text such as "1.5", "abc" or an empty string
  // gives none.
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

BuildResult build(qint64 from, qint64 to, int format, const core::Access& access) {
  const QHash<QString, ChartAccount> accounts = chart();
  QHash<QString, core::AccountLevels> levels;
  // The chart levels of each account are read from the database once and then reused for every
  // later line with that code.
  const auto levelsOf = [&levels](const QString& code) {
    auto it = levels.find(code);
    if (it == levels.end()) it = levels.insert(code, core::accountLevels(code, db::AAA));
    return *it;
  };

  db::Transaction transaction(db::WWW);
  // All rows are removed inside the transaction, so a throw before commit leaves the previous
  // contents in place.
  db::exec(db::WWW, QStringLiteral("DELETE FROM %1").arg(cy::kTable.sql()));
  db::Query q(db::AAA);
  // The access clause is omitted when the login allows everything; otherwise it limits the lines
  // to the vouchers the access allows. The order by SNo and then Sub_No decides which line comes
  // last.
  q.prepareOrThrow(
      QStringLiteral("SELECT %2 FROM %3 AS j WHERE %4 >= ? AND %4 <= ? %1 ORDER BY %4, %5")
          .arg(access.allowsAll()
                   ? QString()
                   : QStringLiteral("AND ") +
                         access.sqlVoucherAllowed(QStringLiteral("j.") + den::SNo.sql(),
                                                  den::kTable.sql()),
               core::tables::sqlList(std::array{den::SNo, den::Sub_No, den::hizuke, den::FlgT,
                                                den::Lcode, den::Rcode, den::Lkingaku,
                                                den::Rkingaku, den::tekiyou1, den::tekiyou2}),
               den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql()));
  // A range with from greater than to matches no line and leaves Cyosyo empty.
  q.addBind(from).addBind(to);
  q.execOrThrow();

  BuildResult result;
  db::RowBatch rows;
  while (q.next()) {
    const QString lcode = q.value(4).toString(), rcode = q.value(5).toString();
    const Side debit = accounts.value(lcode).side, credit = accounts.value(rcode).side;
    const std::optional<int> kind = kindOf(debit, credit, format == Format4);
    QString code, other;
    QVariant amount;
    // For income, the credited account is the one classed and its Rkingaku is the amount. For
    // expenditure, the debited account and its Lkingaku are used. The opposite account supplies
    // the name that goes in kamokumei.
    if (kind == kIncome) {
      code = rcode, other = lcode, amount = q.value(7);
    } else if (kind == kExpenditure) {
      code = lcode, other = rcode, amount = q.value(6);
    }
    // A line of no kind gets empty levels, a null amount, an empty name and an empty code.
    // reportRows therefore finds no budget for it and an execution sum of 0.
    const core::AccountLevels l = kind ? levelsOf(code) : core::AccountLevels{};
    // This is overwritten on every line, so it ends as the FlgT of the last line in (SNo, Sub_No)
    // order. A null FlgT on that line leaves it empty.
    result.lastDepartment = q.value(3).isNull() ? std::nullopt : std::optional(q.value(3).toInt());
    // The values must follow kLineColumns exactly: SNo, SubNo, hiduke, bumon from FlgT, kubun,
    // kin, the six levels, kamokumei, yobi1 as the classed code, and the two tekiyou columns.
    rows.row()
        .addValue(q.value(0))
        .addValue(q.value(1))
        .addValue(q.value(2))
        .addValue(q.value(3))
        .add(kind)
        .addValue(kind ? amount : QVariant())
        .add(l.kan)
        .add(l.kou)
        .add(l.moku)
        .add(l.setu)
        .add(l.kan1)
        .add(l.moku1)
        .add(kind ? accounts.value(other).name : QString())
        .add(code)
        .addValue(q.value(8))
        .addValue(q.value(9));
  }
  result.rows = rows.rows();
  db::insertRows(db::WWW, cy::kTable.name(), core::tables::names(kLineColumns), rows);
  transaction.commit();
  return result;
}

qint64 executionSum(const QString& code, int side, const core::Access& access) {
  // An empty code, which is the case for a line of no kind, sums to 0 without a query.
  if (code.isEmpty()) return 0;
  // Side 1 sums Rkingaku over lines crediting the code, and any other side sums Lkingaku over
  // lines debiting it. The join keeps only lines whose chart FlgC, with null read as 0, equals the
  // side. For example, an account with FlgC 1 asked on side 0 gives 0.
  const bool credit = side == 1;
  return db::checkedSum(
      db::scalar(db::AAA,
                 QStringLiteral("SELECT COALESCE(SUM(d.%1), 0) FROM %3 d "
                                "JOIN %4 k ON k.%5 = d.%2 "
                                "WHERE d.%2 = ? AND COALESCE(k.%6, 0) = ?%7")
                     .arg(credit ? den::Rkingaku.sql() : den::Lkingaku.sql(),
                          credit ? den::Rcode.sql() : den::Lcode.sql(), den::kTable.sql(),
                          kam::kTable.sql(), kam::code.sql(), kam::FlgC.sql(),
                          access.allowsAll()
                              ? QString()
                              : QStringLiteral(" AND ") +
                                    access.sqlVoucherAllowed(QStringLiteral("d.") + den::SNo.sql(),
                                                             den::kTable.sql())),
                 {code, side}));
}

QString phiduke(const QDate& date) {
  // An invalid or null date prints as an empty string.
  if (!date.isValid()) return QString();
  return QStringLiteral("%1年   %2月   %3日").arg(date.year()).arg(date.month()).arg(date.day());
}

report::DataSet reportRows(const core::Access& access, std::optional<int> kubun) {
  const QStringList fields = core::tables::names(kLineColumns);
  report::DataSet data(fields +
                       QStringList{QStringLiteral("Pbumonmei"), QStringLiteral("予算"),
                                   QStringLiteral("執行予定額累計"), QStringLiteral("出納済額累計"),
                                   QStringLiteral("執行後予算"), QStringLiteral("Phiduke"),
                                   QStringLiteral("LHkamoku"), QStringLiteral("RHkamoku")});
  // Department names by a query of their own: the shared department cursor stays.
  QHash<int, QString> departments;
  {
    db::Query b(db::AAA);
    b.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3")
                      .arg(bum::code.sql(), bum::Bumonmei.sql(), bum::kTable.sql()));
    while (b.next()) departments.insert(b.value(0).toInt(), b.value(1).toString());
  }
  db::Query q(db::WWW);
  // With a kubun, only rows of that kind are read. The order by SNo and SubNo is the print order.
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4, %5")
                       .arg(core::tables::sqlList(kLineColumns), cy::kTable.sql(),
                            kubun ? QStringLiteral("WHERE %1 = ?").arg(cy::kubun.sql()) : QString(),
                            cy::SNo.sql(), cy::SubNo.sql()));
  if (kubun) q.addBind(*kubun);
  q.execOrThrow();
  // Budget and side of an account of a department, and the execution sum of
  // an account on a side: looked up once each, however many lines share them.
  QHash<QString, std::pair<qint64, int>> accounts;
  QHash<QString, qint64> sums;
  while (q.next()) {
    QVariantList values;
    for (int i = 0; i < fields.size(); ++i) values << q.value(i);
    // Index 13 is yobi1, the classed account code, and index 3 is bumon, in kLineColumns order.
    const QString code = q.value(13).toString();
    const QVariant department = q.value(3);
    qint64 budget = 0;
    int side = 0;
    if (!code.isEmpty()) {
      // The key joins department and code with a unit separator, since Mkamoku holds a budget per
      // department and account.
      const QString key = department.toString() + u'\x1f' + code;
      auto found = accounts.constFind(key);
      if (found == accounts.cend()) {
        db::Query m(db::AAA);
        m.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
                             .arg(mk::予算.sql(), mk::FlgC.sql(), mk::kTable.sql(), mk::B_ID.sql(),
                                  mk::code.sql()));
        m.addBind(department).addBind(code).execOrThrow();
        std::pair<qint64, int> account{0, 0};
        // An account that is missing in that department keeps a budget of 0 and side 0.
        if (m.next()) account = {db::moneyFromSql(m.value(0)).raw(), m.value(1).toInt()};
        found = accounts.insert(key, account);
      }
      budget = found->first;
      side = found->second;
    }
    // Sums are keyed by side and code only, because executionSum covers every department.
    const QString sumKey = QString::number(side) + u'\x1f' + code;
    auto sum = sums.constFind(sumKey);
    if (sum == sums.cend()) sum = sums.insert(sumKey, executionSum(code, side, access));
    const qint64 s = *sum;
    const qint64 kin = db::moneyFromSql(q.value(5)).raw();
    // The figures are derived as follows: 執行予定額累計 is S, 出納済額累計 is S minus this line's kin, and
    // 執行後予算 is the budget minus S. For example, a budget of 1000, S of 300 and kin of 100 give
    // 300, 200 and 700. LHkamoku and RHkamoku stay empty.
    values << departments.value(department.toInt()) << budget << s << checked::sub(s, kin)
           << checked::sub(budget, s) << phiduke(q.value(2).toDate()) << QString() << QString();
    data.addRow(values);
  }
  for (const char* amount : {"kin", "予算", "執行予定額累計", "出納済額累計", "執行後予算"}) {
    data.setAmountField(QString::fromUtf8(amount));
    data.setDisplayFormat(QString::fromUtf8(amount), QStringLiteral("#,0"));
  }
  return data;
}

// 書式４ has a separate template for each kind. The other formats with a run use one template each,
// and any other format gives an empty path.
QString templatePath(int format, int kubun) {
  switch (format) {
    case Format4:
      return kubun == kIncome ? QStringLiteral(":/vouchers/reports/Tcyosyosettei.frxReport1.xml")
                              : QStringLiteral(":/vouchers/reports/Tcyosyosettei.frxReport2.xml");
    case Format8:
      return QStringLiteral(":/vouchers/reports/Tcyosyosettei.frxReport7.xml");
    case Format9:
      return QStringLiteral(":/vouchers/reports/Tcyosyosettei.frxReport8.xml");
    case Format10:
      return QStringLiteral(":/vouchers/reports/Tcyosyosettei.frxReport9.xml");
    case Format12:
      return QStringLiteral(":/vouchers/reports/Tcyosyosettei.frxReport10.xml");
    default:
      return QString();
  }
}

namespace {

// Seal titles: box i (from 1) gets titles[i - 1].
void setSeals(report::Report& r, const QStringList& titles) {
  // Only as many boxes as there are titles are set; later boxes keep the template's text.
  for (int i = 0; i < titles.size(); ++i)
    r.text(QStringLiteral("memoSyokumei%1").arg(i + 1)).setText(titles[i]);
}

void setCommon(report::Report& r, const Options& o, const report::DataSet& rows) {
  // This runs before the format's own setup, so the format's setup can overwrite memoHoujin.
  r.setDataSet(QStringLiteral("Cyosyo"), rows);
  r.text(QStringLiteral("memoNendo")).setText(o.year);
  if (r.find(QStringLiteral("memoHoujin")))
    r.text(QStringLiteral("memoHoujin")).setText(organisation());
}

// 書式４: income or expenditure rows; diagonals in the empty seal boxes.
void setUpFormat4(report::Report& r, const Options& o, int kubun, const QString& department) {
  // The first five titles are used, and each empty one shows its diagonal line only when the
  // diagonal option is 1.
  const QStringList titles = o.titles.mid(0, 5);
  setSeals(r, titles);
  for (int i = 0; i < 5; ++i)
    r.shape(QStringLiteral("lineSyasen%1").arg(i + 1))
        .setVisible(o.diagonal == 1 && titles[i].isEmpty());
  // This overwrites the plain organisation name that setCommon wrote, adding the kind's title.
  r.text(QStringLiteral("memoHoujin"))
      .setText(organisation() + (kubun == kIncome ? texts::kIncomeTitle : texts::kPaymentTitle));
  r.setDocumentName(core::printname::make(
      kubun == kIncome ? texts::kIncomeTitle : texts::kPaymentTitle, department));
  // The name option goes into the three name boxes only on expenditure forms.
  if (kubun == kExpenditure)
    for (const char* name : {"memoMeisyo1", "memoMeisyo2", "memoMeisyo3"})
      r.text(QLatin1String(name)).setText(o.meisyo);
}

void setUpFormat12(report::Report& r, const Options& o, int kubun) {
  setSeals(r, o.titles.mid(0, 6));
  // Without a valid issue date, the box is left empty.
  r.text(QStringLiteral("memoKihyoubi"))
      .setText(o.issueDate.isValid() ? o.issueDate.toString(QStringLiteral("yyyy/MM/dd"))
                                     : QString());
  r.text(QStringLiteral("memoKaikei")).setText(organisation());
  r.text(QStringLiteral("memoTitle"))
      .setText(kubun == kIncome ? texts::kIncomeSheet : texts::kPaymentSheet);
  // The white rectangle is shown only on income sheets.
  r.shape(QStringLiteral("rectWhite")).setVisible(kubun == kIncome);
}

void setUpFormat8(report::Report& r, const Options& o, int pairChoice) {
  // Seven boxes are set: titles 1–5, title 4 again, and 回議.
  setSeals(r, {o.titles[0], o.titles[1], o.titles[2], o.titles[3], o.titles[4], o.titles[3],
               texts::kKaigi});
  // A choice of 0 or one outside 1–3 sets the seals only. Choice c takes pairs[2c−2] and
  // pairs[2c−1], so 2 uses pairs[2] and pairs[3].
  if (pairChoice < 1 || pairChoice > 3) return;
  const QString org = o.pairs[(pairChoice - 1) * 2], person = o.pairs[(pairChoice - 1) * 2 + 1];
  r.text(QStringLiteral("memoAtena")).setText(texts::kAddresseeHead + org + texts::kAddresseeTail);
  r.text(QStringLiteral("memoSyomei")).setText(texts::kSignatureHead + person + texts::kSealTail);
}

void setUpFormat9(report::Report& r, const Options& o, std::optional<int> department) {
  // Ten boxes are set: titles 1–5, then titles 1–4 again, and title 6.
  setSeals(r, {o.titles[0], o.titles[1], o.titles[2], o.titles[3], o.titles[4], o.titles[0],
               o.titles[1], o.titles[2], o.titles[3], o.titles[5]});
  if (!department) return;
  const int d = *department;
  // Department 1 maps to the first pair, 2 or 3 to the second, and 4 to the third. Any other
  // department writes only memoAtena1, from pairs[0].
  const int pair = d == 1 ? 0 : (d == 2 || d == 3) ? 1 : d == 4 ? 2 : -1;
  if (pair < 0) {
    r.text(QStringLiteral("memoAtena1")).setText(texts::kPadOther + o.pairs[0]);
    return;
  }
  const QString org = o.pairs[pair * 2], person = o.pairs[pair * 2 + 1];
  // The long padding is used for department 1 and the short padding for departments 2 to 4.
  const QString pad = d == 1 ? texts::kPadLong : texts::kPadShort;
  r.text(QStringLiteral("memoAtena1")).setText(org);
  r.text(QStringLiteral("memoAtena2")).setText(texts::kPadLong + org + texts::kSecretary);
  r.text(QStringLiteral("memoAtena3")).setText(pad + org);
  r.text(QStringLiteral("memoSyomei")).setText(pad + person + texts::kSealTail);
}

void setUpFormat10(report::Report& r, const Options& o) {
  // Seven boxes are set: titles 1–4, title 4 again, 回議 and 収入整理簿.
  setSeals(r, {o.titles[0], o.titles[1], o.titles[2], o.titles[3], o.titles[3], texts::kKaigi,
               texts::kSyunyuSeiribo});
}

}  // namespace

int run(const core::OpenDataSet& dataSet, const Request& request, QWidget* parent) {
  const Options& o = request.options;
  // Both refusals return before build, so Cyosyo is left as it was.
  if (!hasRun(o.format)) {
    core::ui().information(texts::kNoRun);
    return 0;
  }
  const std::optional<qint64> from = rangeNumber(request.fromNo), to = rangeNumber(request.toNo);
  if (!from || !to) {
    core::ui().warning(texts::kBadRange);
    return 0;
  }
  const BuildResult built = build(*from, *to, o.format, dataSet.access);
  // The resources are registered before any Report opens its path under ":/".
  initRecordForms();
  int previews = 0;
  // Each report holds its rows in memory before its preview opens.
  const auto preview = [&](int kubun, const report::DataSet& rows,
                           const std::function<void(report::Report&)>& setUp) {
    report::Report r(templatePath(o.format, kubun));
    setCommon(r, o, rows);
    setUp(r);
    ++previews;
    report::preview(r, parent);
  };
  // 書式４ and １２ give one form per kind, income first, and skip a kind with no rows, so they return
  // 0, 1 or 2.
  if (o.format == Format4 || o.format == Format12) {
    for (int kubun : {kIncome, kExpenditure}) {
      const report::DataSet rows = reportRows(dataSet.access, kubun);
      if (rows.rowCount() == 0) continue;
      preview(kubun, rows, [&](report::Report& r) {
        if (o.format == Format4)
          setUpFormat4(r, o, kubun, request.departmentName);
        else
          setUpFormat12(r, o, kubun);
      });
    }
    return previews;
  }
  // The other formats preview once over all rows, even when none were built. The kIncome here only
  // selects the template path.
  preview(kIncome, reportRows(dataSet.access), [&](report::Report& r) {
    if (o.format == Format8) setUpFormat8(r, o, request.pairChoice);
    if (o.format == Format9) setUpFormat9(r, o, built.lastDepartment);
    if (o.format == Format10) setUpFormat10(r, o);
  });
  return previews;
}

}  // namespace vouchers::recordforms
