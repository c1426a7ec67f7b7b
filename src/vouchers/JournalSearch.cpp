/*
 * Runs the journal search without a window and lets its single lines be corrected in a work table.
 * condition() turns the typed boxes into a WHERE clause plus bound values. run() joins that clause
 * onto statement() and copies the matching denpyou1 lines, with their account names, into wdenpyo.
 * putRow() marks corrected rows there with chkmdy = 1. writeBack() checks every marked row against
 * the save's rules, writes them over their journal lines in one transaction, then clears the
 * marks. forgetChanges() instead re-copies the marked rows from the journal, which leaves them
 * unmarked.
 */
#include "vouchers/JournalSearch.h"

#include <QHash>
#include <array>

#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_wdenpyo.h"
#include "platform/db/Db.h"
#include "vouchers/CodeLookup.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace wd = core::tables::www::wdenpyo;

// The 17 columns of a journal line, in order.
const QStringList kLineColumns = core::tables::names(den::kColumns);
// The four name columns that statement() adds as aliases; copyIntoWork reads them from the result
// by these names and stores them after the seventeen line columns.
const QStringList kNameColumns = core::tables::names(
    std::array{wd::Lkamokumei, wd::Rkamokumei, wd::LHkamokumei, wd::RHkamokumei});

// No upper bound: the entry screen's "99999999999.9" in the stored form.
constexpr qint64 kNoUpperBound = 999999999999000LL;

// Refusal used by lineRefusal when a side's code and amount disagree (one is empty and the other
// is not) or the line has no department.
const QString kIncomplete = QStringLiteral("伝票が不備ですから登録できません。");

// Wraps a column name in double quotes, the SQL form of a quoted identifier, for the column lists
// built here.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Adds a fragment with AND, or returns the fragment alone when nothing came before: "" and "a = ?"
// give "a = ?", while "x = ?" and "a = ?" give "x = ?  AND a = ?".
QString joined(const QString& condition, const QString& fragment) {
  return condition.isEmpty() ? fragment : condition + QStringLiteral(" AND ") + fragment;
}

// Copies the journal lines of the statement's result into wdenpyo ('WWW').
int copyIntoWork(db::Query& source) {
  // 17 line columns, 4 name columns and chkmdy make 22 columns; the values pushed per row below
  // follow the same order and count.
  QStringList columns = kLineColumns + kNameColumns;
  columns << wd::chkmdy.name();
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  QStringList quotedColumns;
  for (const QString& c : columns) quotedColumns << quoted(c);
  db::Query insert(db::WWW);
  insert.prepareOrThrow(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                            .arg(wd::kTable.sql(), quotedColumns.join(u','), marks.join(u',')));
  int n = 0;
  while (source.next()) {
    QVariantList values;
    for (const QString& c : kLineColumns) {
      QVariant v = source.value(c);
      // Description text is passed through LeftByteStr with a limit of 40 before it is stored; a
      // null description stays null.
      if (c.startsWith(QLatin1String("tekiyou")) && !v.isNull())
        v = db::textToSql(LeftByteStr(v.toString(), 40));
      values << v;
    }
    for (const QString& c : kNameColumns)
      values << db::textToSql(ZenSpaceTrim(source.value(c).toString()));
    // chkmdy starts at 0, so every freshly copied row counts as unchanged.
    values << 0;
    insert.bindAll(values).execOrThrow();
    ++n;
  }
  return n;
}

// Prefixes a line message with the line's number; for example, n = 3 gives 番号【3】 followed by rest.
QString lineMessage(int n, const char* rest) {
  return QStringLiteral("番号【%1】").arg(n) + QString::fromUtf8(rest);
}

}  // namespace

// Puts a backslash before each backslash, % and _, so the text matches literally under ESCAPE '\';
// for example, 10%_off becomes 10\%\_off.
QString JournalSearch::escapeLike(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch == u'\\' || ch == u'%' || ch == u'_') out += u'\\';
    out += ch;
  }
  return out;
}

namespace {

// A pair of boxes for the debit and credit side: the same code in both
// matches either side.
void addSides(JournalSearchQuery& q, const QString& L, const QString& R,
              const core::tables::Column& left, const core::tables::Column& right) {
  // Exactly one branch applies. With the same code in both boxes, for example 100 and 100, the
  // fragment is (d.Lcode = ? OR d.Rcode = ?) and 100 is bound twice. The OR sits in parentheses so
  // it cannot escape the ANDs around it.
  QString& w = q.where;
  if (!L.isEmpty() && L == R) {
    w = joined(w, QStringLiteral("(d.%1 = ? OR d.%2 = ?)").arg(left.sql(), right.sql()));
    q.binds << L << R;
  } else if (!L.isEmpty() && !R.isEmpty()) {
    w = joined(w, QStringLiteral("d.%1 = ? AND d.%2 = ?").arg(left.sql(), right.sql()));
    q.binds << L << R;
  } else if (!L.isEmpty()) {
    w = joined(w, QStringLiteral("d.%1 = ?").arg(left.sql()));
    q.binds << L;
  } else if (!R.isEmpty()) {
    w = joined(w, QStringLiteral("d.%1 = ?").arg(right.sql()));
    q.binds << R;
  }
}

// Amounts: either side in the range; an upper amount of 0 sets no bound.
// False (with the refusal) when a box holds no number.
bool addAmounts(JournalSearchQuery& q, const JournalSearchConditions& c, QString* refusal) {
  // An empty box gives no bound and still succeeds. A box that Amount::parse rejects, or that
  // parses to an empty amount, stops the whole condition.
  const auto amount = [&](const QString& typed, std::optional<qint64>& out) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return true;
    const std::optional<Amount> a = Amount::parse(t);
    if (!a || a->isEmpty()) {
      if (refusal) *refusal = QStringLiteral("金額範囲には数値を入力してください。");
      return false;
    }
    out = a->raw();
    return true;
  };
  // A is the lower raw amount and B the upper one; either may be absent.
  std::optional<qint64> A, B;
  if (!amount(c.lower, A) || !amount(c.upper, B)) return false;
  // An upper amount of 0 means no bound. With a lower amount of 1000 and an upper amount of 0, the
  // range runs from the raw form of 1000 to kNoUpperBound.
  if (B && *B == 0) B = kNoUpperBound;
  if (!A && !B) return true;
  QString& w = q.where;
  // Groups the earlier conditions and leaves the clause ending in " AND ". addPeriodAndKind must
  // run next to complete it, or the statement would be cut off.
  if (!w.isEmpty()) w = QStringLiteral("(") + w + QStringLiteral(") AND ");
  if (A && B) {
    w += QStringLiteral("((d.%1 >= ? AND d.%1 <= ?) OR (d.%2 >= ? AND d.%2 <= ?))")
             .arg(den::Lkingaku.sql(), den::Rkingaku.sql());
    // Four values, one per ? in the order debit-low, debit-high, credit-low, credit-high.
    q.binds << *A << *B << *A << *B;
  } else if (A) {
    w += QStringLiteral("((d.%1 >= ?) OR (d.%2 >= ?))")
             .arg(den::Lkingaku.sql(), den::Rkingaku.sql());
    q.binds << *A << *A;
  } else {
    w += QStringLiteral("((d.%1 <= ?) OR (d.%2 <= ?))")
             .arg(den::Lkingaku.sql(), den::Rkingaku.sql());
    q.binds << *B << *B;
  }
  return true;
}

// The period, always, and the kind of lines.
void addPeriodAndKind(JournalSearchQuery& q, const JournalSearchConditions& c) {
  QString& w = q.where;
  const QString period = QStringLiteral("d.%1 >= ? AND d.%1 <= ?").arg(den::hizuke.sql());
  // After addAmounts the clause already ends in " AND ", so the period is appended directly;
  // otherwise it is joined the usual way.
  if (w.endsWith(QLatin1String(" AND ")))
    w += period;
  else
    w = joined(w, period);
  q.binds << db::bindable(c.from) << db::bindable(c.to);
  // The kind tests use literal values instead of binds. They can be appended with a bare " AND "
  // because the period has just made the clause non-empty.
  switch (c.kind) {
    case JournalSearchConditions::Adjusting:
      w += QStringLiteral(" AND d.%1 = 1").arg(den::FlgU.sql());
      break;
    case JournalSearchConditions::Unsettled:
      w += QStringLiteral(" AND d.%1 = 1").arg(den::FlgV.sql());
      break;
    case JournalSearchConditions::Internal:
      w += QStringLiteral(" AND d.%1 >= 1").arg(den::FlgW.sql());
      break;
    case JournalSearchConditions::AllVouchers:
      break;
  }
}

}  // namespace

std::optional<JournalSearchQuery> JournalSearch::condition(const JournalSearchConditions& c,
                                                           QString* refusal) {
  JournalSearchQuery q;
  // Bound values are pushed in the same order their ? marks appear: accounts, sub-accounts,
  // description, department, amounts, period.
  addSides(q, c.debit.trimmed(), c.credit.trimmed(), den::Lcode, den::Rcode);
  addSides(q, c.debitSub.trimmed(), c.creditSub.trimmed(), den::LHcode, den::RHcode);
  // Description: either description holds the text, literally.
  if (!c.text.isEmpty()) {
    const QString pattern = QStringLiteral("%") + escapeLike(c.text) + QStringLiteral("%");
    q.where = joined(q.where, QStringLiteral("(d.%1 LIKE ? ESCAPE '\\' OR d.%2 LIKE ? ESCAPE '\\')")
                                  .arg(den::tekiyou1.sql(), den::tekiyou2.sql()));
    q.binds << pattern << pattern;
  }
  // The department is compared with FlgT, the line's department column.
  if (c.department) {
    q.where = joined(q.where, QStringLiteral("d.%1 = ?").arg(den::FlgT.sql()));
    q.binds << *c.department;
  }
  // addAmounts must precede addPeriodAndKind, which finishes the " AND " it may leave.
  if (!addAmounts(q, c, refusal)) return std::nullopt;
  addPeriodAndKind(q, c);
  return q;
}

QString JournalSearch::statement(const QString& where) {
  namespace kamoku = core::tables::aaa::kamoku;
  namespace hojo = core::tables::aaa::hojokamoku;
  // The journal's lines with the names of their accounts and sub-accounts.
  static const QString kFrom =
      QStringLiteral(
          "SELECT d.*, kl.%1 AS %2, kr.%1 AS %3, hl.%4 AS %5, hr.%4 AS %6 FROM %7 d "
          "LEFT JOIN %8 kl ON kl.%9 = d.%10 LEFT JOIN %8 kr ON kr.%9 = d.%11 "
          "LEFT JOIN %12 hl ON hl.%13 = d.%10 AND hl.%14 = d.%15 "
          "LEFT JOIN %12 hr ON hr.%13 = d.%11 AND hr.%14 = d.%16 WHERE ")
          .arg(kamoku::科目名.sql(), wd::Lkamokumei.sql(), wd::Rkamokumei.sql(),
               hojo::補助科目名.sql(), wd::LHkamokumei.sql(), wd::RHkamokumei.sql(),
               den::kTable.sql(), kamoku::kTable.sql(), kamoku::code.sql(), den::Lcode.sql(),
               den::Rcode.sql(), hojo::kTable.sql(), hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(),
               den::LHcode.sql(), den::RHcode.sql());
  // Built once, since the static kFrom is formed on the first call. The LEFT JOINs keep lines
  // whose account or sub-account has no chart row; their name columns come back null. Sub-accounts
  // are matched on both the account code and the sub-account code.
  return kFrom + where +
         QStringLiteral(" ORDER BY d.%1, d.%2").arg(den::SNo.sql(), den::Sub_No.sql());
}

// The conditions are copied so that onlyDepartment can replace the chosen department without
// changing the caller's value.
bool JournalSearch::run(const JournalSearchConditions& conditions, const core::Access& access) {
  JournalSearchConditions c = conditions;
  if (c.onlyDepartment) c.department = c.onlyDepartment;
  QString refusal;
  const std::optional<JournalSearchQuery> q = condition(c, &refusal);
  if (!q) {
    core::ui().information(refusal);
    return false;
  }
  // Cleared before any database work, so a search that throws leaves hasResult() false.
  ready_ = false;
  // The gate: vouchers holding a line of a department the login does not open
  // are left out; every department allowed, the statement stays as it was.
  const QString where =
      access.allowsAll()
          ? q->where
          : QStringLiteral("(") + q->where + QStringLiteral(") AND ") +
                access.sqlVoucherAllowed(QStringLiteral("d.") + den::SNo.sql(), den::kTable.sql());
  // The source query stays open while the work table is emptied and refilled, one result row per
  // insert.
  db::Query source(db::AAA);
  source.prepareOrThrow(statement(where));
  source.bindAll(q->binds).execOrThrow();
  db::Transaction tx(db::WWW);
  // Emptying and refilling share one WWW transaction, so the table never shows a half-filled
  // result once committed.
  db::exec(db::WWW, QStringLiteral("DELETE FROM %1").arg(wd::kTable.sql()));
  copyIntoWork(source);
  tx.commit();
  ready_ = true;
  return true;
}

// Date order sorts by date, then voucher and line number; Number order sorts by voucher and line
// number only.
QList<JournalSearchRow> JournalSearch::rows(Order order) {
  db::Query q(db::WWW);
  q.prepareOrThrow(
      order == Order::Date
          ? QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3, %4")
                .arg(wd::kTable.sql(), wd::hizuke.sql(), wd::SNo.sql(), wd::Sub_No.sql())
          : QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3")
                .arg(wd::kTable.sql(), wd::SNo.sql(), wd::Sub_No.sql()));
  q.execOrThrow();
  QList<JournalSearchRow> out;
  while (q.next()) {
    JournalSearchRow r;
    r.SNo = q.value(wd::SNo.name()).toInt();
    r.Sub_No = q.value(wd::Sub_No.name()).toInt();
    r.hizuke = db::dateFromSql(q.value(wd::hizuke.name()));
    r.Lcode = q.value(wd::Lcode.name()).toString();
    r.Rcode = q.value(wd::Rcode.name()).toString();
    r.LHcode = q.value(wd::LHcode.name()).toString();
    r.RHcode = q.value(wd::RHcode.name()).toString();
    r.Lkingaku = db::moneyFromSql(q.value(wd::Lkingaku.name()));
    r.Rkingaku = db::moneyFromSql(q.value(wd::Rkingaku.name()));
    r.tekiyou1 = q.value(wd::tekiyou1.name()).toString();
    r.tekiyou2 = q.value(wd::tekiyou2.name()).toString();
    r.LflgS = q.value(wd::LflgS.name());
    r.RflgS = q.value(wd::RflgS.name());
    r.FlgT = q.value(wd::FlgT.name());
    r.FlgU = q.value(wd::FlgU.name());
    r.FlgV = q.value(wd::FlgV.name());
    r.FlgW = q.value(wd::FlgW.name());
    r.Lkamokumei = q.value(wd::Lkamokumei.name()).toString();
    r.Rkamokumei = q.value(wd::Rkamokumei.name()).toString();
    r.LHkamokumei = q.value(wd::LHkamokumei.name()).toString();
    r.RHkamokumei = q.value(wd::RHkamokumei.name()).toString();
    // Only a stored 1 counts as changed; any other value, including null, reads as unchanged.
    r.chkmdy = q.value(wd::chkmdy.name()).toInt() == 1;
    out << r;
  }
  return out;
}

// On an empty work table COUNT gives 0 and both SUMs give NULL, which go through db::checkedSum
// before becoming amounts.
JournalSearch::Totals JournalSearch::totals() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT COUNT(*), SUM(%1), SUM(%2) FROM %3")
                    .arg(wd::Lkingaku.sql(), wd::Rkingaku.sql(), wd::kTable.sql()));
  Totals t;
  if (q.next()) {
    t.count = q.value(0).toInt();
    t.debit = Amount::fromRaw(db::checkedSum(q.value(1)));
    t.credit = Amount::fromRaw(db::checkedSum(q.value(2)));
  }
  return t;
}

// A row of wdenpyo as the list changed it: every column but the key and the
// date, marked as changed.
const QString kPutRow = [] {
  QStringList sets;
  for (const core::tables::Column& c :
       {wd::Lcode, wd::Rcode, wd::LHcode, wd::RHcode, wd::Lkingaku, wd::Rkingaku, wd::tekiyou1,
        wd::tekiyou2, wd::LflgS, wd::RflgS, wd::FlgT, wd::FlgU, wd::FlgV, wd::FlgW, wd::Lkamokumei,
        wd::Rkamokumei, wd::LHkamokumei, wd::RHkamokumei})
    sets << c.sql() + QStringLiteral(" = ?");
  // 18 SET values, then SNo and Sub_No for the WHERE: 20 binds in all. The value list in putRow
  // must keep this order. The date and the key are never changed here.
  return QStringLiteral("UPDATE %1 SET %2, %3 = 1 WHERE %4 = ? AND %5 = ?")
      .arg(wd::kTable.sql(), sets.join(QStringLiteral(", ")), wd::chkmdy.sql(), wd::SNo.sql(),
           wd::Sub_No.sql());
}();

// Finds the stored row with a linear scan over rows(). A default row with SNo 0 stands for "not
// found", so an unknown key, or a row whose stored amounts differ, is refused before anything is
// written.
bool JournalSearch::putRow(JournalSearchRow r) {
  const JournalSearchRow before = [&] {
    for (const JournalSearchRow& s : rows(Order::Number))
      if (s.SNo == r.SNo && s.Sub_No == r.Sub_No) return s;
    return JournalSearchRow{};
  }();
  if (before.SNo == 0 || before.compound()) return false;
  // Keeps the line single: a debit amount typed as 5000 sets the credit amount to 5000 as well.
  r.Rkingaku = r.Lkingaku;
  db::exec(db::WWW, kPutRow,
           {db::textToSql(r.Lcode),
            db::textToSql(r.Rcode),
            db::textToSql(r.LHcode),
            db::textToSql(r.RHcode),
            db::moneyToSql(r.Lkingaku),
            db::moneyToSql(r.Rkingaku),
            db::textToSql(LeftByteStr(r.tekiyou1, 40)),
            db::textToSql(LeftByteStr(r.tekiyou2, 40)),
            r.LflgS,
            r.RflgS,
            r.FlgT,
            r.FlgU,
            r.FlgV,
            r.FlgW,
            db::textToSql(r.Lkamokumei),
            db::textToSql(r.Rkamokumei),
            db::textToSql(r.LHkamokumei),
            db::textToSql(r.RHkamokumei),
            r.SNo,
            r.Sub_No});
  return true;
}

// COALESCE turns a null name into '', so an existing account always yields a string. An invalid
// value from db::scalar is taken as no such account.
std::optional<QString> JournalSearch::accountName(const QString& code) {
  const QVariant v = db::scalar(
      db::WWW,
      QStringLiteral("SELECT COALESCE(%1, '') FROM %2 WHERE %3 = ?")
          .arg(core::tables::www::kamoku::科目名.sql(), core::tables::www::kamoku::kTable.sql(),
               core::tables::www::kamoku::code.sql()),
      {code});
  if (!v.isValid()) return std::nullopt;
  return DelSpace(v.toString());
}

std::optional<QString> JournalSearch::subAccountName(const QString& code, const QString& sub) {
  namespace hojo = core::tables::www::hojokamoku;
  const QVariant v =
      db::scalar(db::WWW,
                 QStringLiteral("SELECT COALESCE(%1, '') FROM %2 WHERE %3 = ? AND %4 = ?")
                     .arg(hojo::補助科目名.sql(), hojo::kTable.sql(), hojo::kamoku_CD.sql(),
                          hojo::hojo_CD.sql()),
                 {code, sub});
  if (!v.isValid()) return std::nullopt;
  return DelSpace(v.toString());
}

// A department with no row is refused, and so is any non-zero department whose F1 is not 1.
// Department 0 skips the F1 test but still needs the access check; an empty string means the
// department passes.
QString JournalSearch::departmentRefusal(const core::OpenDataSet& ds, int code) {
  const std::optional<QSqlRecord> row = core::departmentRow(code);
  if (!row) return core::kNotInput;
  if (code != 0 && row->value(core::tables::aaa::BUMON::F1.name()).toInt() != 1)
    return core::kNotInput;
  if (!ds.access.allows(code)) return core::kNoRight;
  return QString();
}

// Counts the rows writeBack would try to write.
int JournalSearch::pendingCount() {
  return db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1")
                                 .arg(wd::kTable.sql(), wd::chkmdy.sql()))
      .toInt();
}

namespace {

// Whether the apportioning share of an account is the whole (1000).
bool apportioned(const QString& code) {
  // A code with no anbunwari row reads as 0 and so counts as not apportioned.
  return db::scalar(db::AAA,
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(core::tables::aaa::anbunwari::合計.sql(),
                             core::tables::aaa::anbunwari::kTable.sql(),
                             core::tables::aaa::anbunwari::code.sql()),
                    {code})
             .toInt() == 1000;
}

// The save's line rules for a changed line: the refusal, or "" when it passes.
// An account without sub-accounts loses the line's sub-account.
QString lineRefusal(const core::OpenDataSet& ds, JournalSearchRow& r) {
  // Checks stop at the first refusal. The sub-account clearing changes r in place, and writeBack
  // writes that changed row.
  QString refusal;
  const auto side = [&](const QString& code, QString& sub) {
    // An empty code on a side is skipped here; the completeness test below catches a code missing
    // where an amount is given.
    if (!refusal.isEmpty() || code.isEmpty()) return;
    // The chart the save reads.
    const QVariant flgD = db::scalar(
        db::AAA,
        QStringLiteral("SELECT COALESCE(%1, 0) FROM %2 WHERE %3 = ?")
            .arg(core::tables::aaa::kamoku::FlgD.sql(), core::tables::aaa::kamoku::kTable.sql(),
                 core::tables::aaa::kamoku::code.sql()),
        {code});
    // An account or sub-account the entry's write would refuse.
    if (const SideRefusal r = sideRefusal(code, sub); !r.text.isEmpty()) {
      refusal = r.text;
    } else if (flgD.toInt() == 1) {
      if (sub.isEmpty())
        refusal = QStringLiteral("【%1】に補助科目がありませんので登録できません。").arg(code);
    } else {
      sub.clear();  // an account without sub-accounts keeps none
    }
  };
  // The debit side is checked before the credit side, so a refusal on the debit side is the one
  // shown.
  side(r.Lcode, r.LHcode);
  side(r.Rcode, r.RHcode);
  // Each side must have both a code and an amount, or neither, and the line must carry a
  // department.
  if (refusal.isEmpty() && (r.Lcode.isEmpty() != r.Lkingaku.isEmpty() ||
                            r.Rcode.isEmpty() != r.Rkingaku.isEmpty() || r.FlgT.isNull()))
    refusal = kIncomplete;
  if (refusal.isEmpty() && !r.FlgT.isNull()) {
    const QString d = JournalSearch::departmentRefusal(ds, r.FlgT.toInt());
    if (!d.isEmpty()) refusal = d;
  }
  // For department 0 with both sides coded, exactly one side must be an apportioned account. For
  // example, an apportioned Lcode with a plain Rcode passes, while two plain or two apportioned
  // accounts are refused with the line number.
  if (refusal.isEmpty() && !r.FlgT.isNull() && r.FlgT.toInt() == 0 && !r.Lcode.isEmpty() &&
      !r.Rcode.isEmpty()) {
    const bool left = apportioned(r.Lcode), right = apportioned(r.Rcode);
    if (!left && !right)
      refusal =
          lineMessage(r.Sub_No, "の仕訳は、按分科目ではありませんので、伝票登録は出来ません。");
    else if (left && right)
      refusal =
          lineMessage(r.Sub_No, "の仕訳は、按分科目どうしの仕訳ですので、伝票登録は出来ません。");
  }
  return refusal;
}

// The changed lines into the journal, in one transaction.
void writeJournal(const QList<JournalSearchRow>& changed) {
  db::Transaction tx(db::AAA);
  QStringList sets;
  // The SET list follows kLineColumns. The first 17 values bound below must follow that same
  // column order, then the key for the WHERE.
  for (const QString& c : kLineColumns) sets << quoted(c) + QStringLiteral(" = ?");
  db::Query update(db::AAA);
  update.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                            .arg(den::kTable.sql(), sets.join(QStringLiteral(", ")), den::SNo.sql(),
                                 den::Sub_No.sql()));
  // The key columns are also in the SET list and are bound back to their own values, so a line
  // never moves.
  for (const JournalSearchRow& r : changed) {
    update
        .bindAll({r.SNo, r.Sub_No, db::bindable(r.hizuke), db::textToSql(r.Lcode),
                  db::textToSql(r.Rcode), db::textToSql(r.LHcode), db::textToSql(r.RHcode),
                  db::moneyToSql(r.Lkingaku), db::moneyToSql(r.Rkingaku), db::textToSql(r.tekiyou1),
                  db::textToSql(r.tekiyou2), r.LflgS, r.RflgS, r.FlgT, r.FlgU, r.FlgV, r.FlgW,
                  r.SNo, r.Sub_No})
        .execOrThrow();
  }
  tx.commit();
}

// The written rows of wdenpyo unmarked, with the sub-accounts as written.
void markWritten(const QList<JournalSearchRow>& changed) {
  // Runs after the journal's transaction has committed. It writes back the sub-account codes
  // lineRefusal may have cleared, so wdenpyo matches what denpyou1 now holds.
  db::Transaction tx(db::WWW);
  for (const JournalSearchRow& r : changed)
    db::exec(db::WWW,
             QStringLiteral("UPDATE %1 SET %2 = 0, %3 = ?, %4 = ? WHERE %5 = ? AND %6 = ?")
                 .arg(wd::kTable.sql(), wd::chkmdy.sql(), wd::LHcode.sql(), wd::RHcode.sql(),
                      wd::SNo.sql(), wd::Sub_No.sql()),
             {db::textToSql(r.LHcode), db::textToSql(r.RHcode), r.SNo, r.Sub_No});
  tx.commit();
}

}  // namespace

// Checks run cheapest first, and no line is written until every check has passed. With no marked
// rows it returns Nothing without showing any message.
JournalSearch::WriteOutcome JournalSearch::writeBack(const core::OpenDataSet& ds) {
  QList<JournalSearchRow> changed;
  for (const JournalSearchRow& r : rows(Order::Number))
    if (r.chkmdy) changed << r;
  if (changed.isEmpty()) return WriteOutcome::Nothing;
  if (ds.access.viewOnly()) {
    core::ui().information(core::Access::viewOnlyText());
    return WriteOutcome::Refused;
  }
  if (ds.locked) {
    core::ui().information(core::OpenDataSet::lockedText());
    return WriteOutcome::Locked;
  }
  // Only vouchers whose every line the login may use, as the journal holds them.
  if (!ds.access.allowsAll()) {
    QList<int> numbers;
    for (const JournalSearchRow& r : changed) numbers << r.SNo;
    // The voucher numbers may repeat when several lines of one voucher changed.
    if (ds.access.firstVoucherRefused(numbers)) {
      core::ui().information(core::Access::noRightText());
      return WriteOutcome::Refused;
    }
  }
  // Each changed line passes the save's line rules before anything is written.
  for (JournalSearchRow& r : changed) {
    const QString refusal = lineRefusal(ds, r);
    if (!refusal.isEmpty()) {
      core::ui().information(refusal);
      return WriteOutcome::Refused;
    }
  }
  // The journal is written before the marks are cleared. If writeJournal throws, the rows stay
  // marked and can be retried.
  writeJournal(changed);
  markWritten(changed);
  return WriteOutcome::Written;
}

void JournalSearch::forgetChanges() {
  // The changed rows take the journal's lines again.
  QList<QPair<int, int>> keys;
  for (const JournalSearchRow& r : rows(Order::Number))
    if (r.chkmdy) keys << qMakePair(r.SNo, r.Sub_No);
  if (keys.isEmpty()) return;
  db::Transaction tx(db::WWW);
  for (const auto& [sno, sub] : keys) {
    // Each marked row is deleted and copied again from the journal with chkmdy 0. A line no longer
    // in the journal is simply removed. All of it runs in one WWW transaction.
    db::exec(db::WWW,
             QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                 .arg(wd::kTable.sql(), wd::SNo.sql(), wd::Sub_No.sql()),
             {sno, sub});
    db::Query source(db::AAA);
    source.prepareOrThrow(
        statement(QStringLiteral("d.%1 = ? AND d.%2 = ?").arg(den::SNo.sql(), den::Sub_No.sql())));
    source.bindAll({sno, sub}).execOrThrow();
    copyIntoWork(source);
  }
  tx.commit();
}

}  // namespace vouchers
