/*
 * Answers the voucher entry screen's questions without a window: it looks up accounts and
 * sub-accounts in the work chart ('WWW'), builds write-time refusals from the data set's chart
 * ('AAA'), handles amount keys and the tax-class step, copies and clears line sides, takes
 * departments and updates the recently-used lists. account and sideRefusal both judge a chart row
 * with takesVouchers, so the two charts reject the same kinds of rows. takeDepartment and
 * departmentRefusal both start from core::departmentRow; the first shows its message, while the
 * second returns it without running the department check.
 */
#include "vouchers/CodeLookup.h"

#include <array>

#include "core/journal/RecentLists.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

namespace vouchers {

namespace {

namespace kam = core::tables::www::kamoku;
namespace hoj = core::tables::www::hojokamoku;
namespace bum = core::tables::aaa::BUMON;

// One text shared by both takeDepartment overloads and departmentRefusal, so a non-number, a
// negative code and a missing row all give the same message.
const QString kNoDepartment = QStringLiteral("該当する部門がありません。");

// Reads the column by name, so it must be in the query's SELECT list. Trimming lets padded flag
// values compare equal to "0" or "1".
QString textOf(const QSqlRecord& row, const core::tables::Column& column) {
  return row.value(column.name()).toString().trimmed();
}

}  // namespace

// The tests run in this order and the first failure decides. Example: FlgA "0", FlgG "10", FlgB
// "2", FlgH "50" gives false; FlgH "80" or a non-numeric FlgH passes the third test and gives
// true.
bool takesVouchers(const QSqlRecord& row) {
  if (textOf(row, kam::FlgA) != u"0") return false;
  if (textOf(row, kam::FlgG) == u"31") return false;
  if (textOf(row, kam::FlgB) == u"2") {
    bool ok = false;
    const int h = textOf(row, kam::FlgH).toInt(&ok);
    if (ok && h > 20 && h < 80) return false;
  }
  return true;
}

// An empty code returns the default Account (found and accepted false) without touching the
// database; otherwise only the first matching row is read.
Account account(const QString& code) {
  Account a;
  if (code.isEmpty()) return a;
  db::Query q(db::WWW);
  q.prepareOrThrow(
       QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
           .arg(core::tables::sqlList(std::array{kam::code, kam::科目名, kam::FlgA, kam::FlgB,
                                                 kam::FlgD, kam::FlgF, kam::FlgG, kam::FlgH}),
                kam::kTable.sql(), kam::code.sql()))
      .addBind(code)
      .execOrThrow();
  // With no row, found and accepted stay false and the other fields stay empty.
  if (!q.next()) return a;
  const QSqlRecord row = q.record();
  a.found = true;
  a.accepted = takesVouchers(row);
  a.code = code;
  // The name goes through ZenSpaceTrim, not textOf.
  a.name = ZenSpaceTrim(row.value(kam::科目名.name()).toString());
  a.hasSubAccounts = textOf(row, kam::FlgD) == u"1";
  a.defaultClass = textOf(row, kam::FlgF);
  return a;
}

// Both codes are bound as given, so an empty sub code is still looked up and normally yields
// nothing.
std::optional<QString> subAccountName(const QString& account, const QString& sub) {
  db::Query q(db::WWW);
  q.prepareOrThrow(
       QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
           .arg(hoj::補助科目名.sql(), hoj::kTable.sql(), hoj::kamoku_CD.sql(), hoj::hojo_CD.sql()))
      .addBind(account)
      .addBind(sub)
      .execOrThrow();
  if (!q.next()) return std::nullopt;
  return ZenSpaceTrim(q.value(0).toString());
}

SideRefusal sideRefusal(const QString& code, const QString& sub) {
  namespace chart = core::tables::aaa::kamoku;
  namespace chartSub = core::tables::aaa::hojokamoku;
  db::Query q(db::AAA);
  q.prepareOrThrow(
       QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
           .arg(core::tables::sqlList(std::array{chart::code, chart::FlgA, chart::FlgB, chart::FlgD,
                                                 chart::FlgG, chart::FlgH}),
                chart::kTable.sql(), chart::code.sql()))
      .addBind(code)
      .execOrThrow();
  if (!q.next())
    return {QStringLiteral("【%1】は勘定科目にありませんので登録できません。").arg(code)};
  const QSqlRecord row = q.record();
  // Releases the first result before db::scalar runs a second statement on the same AAA database.
  q.finish();
  if (!takesVouchers(row))
    return {QStringLiteral("【%1】は仕訳に使えない科目ですので登録できません。").arg(code)};
  // Only an account whose FlgD is 1 and a non-empty sub get the sub-account check. Any other sub
  // text is accepted here without a refusal.
  if (row.value(chart::FlgD.name()).toInt() != 1 || sub.isEmpty()) return {};
  const bool known = db::scalar(db::AAA,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                    .arg(chartSub::kTable.sql(), chartSub::kamoku_CD.sql(),
                                         chartSub::hojo_CD.sql()),
                                {code, sub})
                         .toInt() > 0;
  if (known) return {};
  // The only refusal that blames the sub-account.
  return {QStringLiteral("【%1】に補助科目【%2】がありませんので登録できません。").arg(code, sub),
          true};
}

bool complete(const QString& code, int codeLen) { return code.size() == codeLen; }

// "." returns the text unchanged, so the dot never reaches the field. "/" turns "12" into "12000",
// and pressing it again gives "12000000".
std::optional<QString> amountKey(const QString& text, const QString& key) {
  if (key == u".") return text;
  if (key == u"/") return text + QStringLiteral("000");
  return std::nullopt;
}

// Example: defaultClass "10", code "102" taken after the field held "101" at focus-in, current
// class empty, gives {"10", true}. With the same code the current class is kept, even when it is
// empty.
TaxStep taxOnAmountEnter(const QString& defaultClass, const QString& codeTaken,
                         const QString& codeAtFocusIn, const QString& currentClass) {
  if (defaultClass.isEmpty()) return {QString(), false};
  if (codeTaken != codeAtFocusIn && currentClass.isEmpty()) return {defaultClass, true};
  return {currentClass, true};
}

// Starts from the whole line above and restores only the four fields that stay with the line being
// filled.
TDenpyou3 copyOfAbove(const TDenpyou3& above, const TDenpyou3& line) {
  TDenpyou3 copy = above;
  copy.SNo = line.SNo;
  copy.SuB_No = line.SuB_No;
  copy.hizuke = line.hizuke;
  copy.naitoriBumonmei = line.naitoriBumonmei;
  return copy;
}

// Resets every debit-side field to empty text, a default Amount or 0; clearCredit does the same
// for the credit side.
void clearDebit(TDenpyou3& l) {
  l.LCode.clear();
  l.Lkamoku.clear();
  l.LHCode.clear();
  l.LHkamoku.clear();
  l.Lkingaku = Amount();
  l.LflgS.clear();
  l.LflgF.clear();
  l.LflgD = 0;
}

void clearCredit(TDenpyou3& l) {
  l.RCode.clear();
  l.Rkamoku.clear();
  l.RHCode.clear();
  l.RHkamoku.clear();
  l.Rkingaku = Amount();
  l.RflgS.clear();
  l.RflgF.clear();
  l.RflgD = 0;
}

// Existence is tested before the check, so a missing row shows the message and returns NotFound
// without calling check. A refusal shows nothing here. Department 0 is named core::kAutomatic
// instead of the row's name.
Department takeDepartment(int code, const DepartmentCheck& check) {
  Department d;
  const std::optional<QSqlRecord> row = core::departmentRow(code);
  if (!row) {
    core::ui().information(kNoDepartment);
    return d;
  }
  if (!check(code)) {
    d.outcome = DepartmentOutcome::Refused;
    return d;
  }
  d.outcome = DepartmentOutcome::Taken;
  d.name = code == 0 ? core::kAutomatic : ZenSpaceTrim(row->value(bum::Bumonmei.name()).toString());
  return d;
}

// " 12 " becomes 12. "abc" or "-3" shows the message and returns NotFound without any lookup.
Department takeDepartment(const QString& typed, const DepartmentCheck& check) {
  bool ok = false;
  const int code = typed.trimmed().toInt(&ok);
  if (!ok || code < 0) {
    core::ui().information(kNoDepartment);
    return {};
  }
  return takeDepartment(code, check);
}

// Runs the same tests as takeDepartment plus the department check's own tests, but never calls the
// check or the ui, so nothing becomes current.
QString departmentRefusal(const core::OpenDataSet& ds, const QString& typed) {
  bool ok = false;
  const int code = typed.trimmed().toInt(&ok);
  if (!ok || code < 0) return kNoDepartment;
  const std::optional<QSqlRecord> row = core::departmentRow(code);
  if (!row) return kNoDepartment;
  // The department check's tests, in its order.
  if (code != 0 && row->value(bum::F1.name()).toInt() != 1) return core::kNotInput;
  // A department the login's access does not open.
  if (!ds.access.allows(code)) return core::kNoRight;
  return QString();
}

void debitCodeLeft(const QString& lcode, int codeLen) {
  if (complete(lcode, codeLen)) core::RecentLists::useDebit(lcode);
}

// Both codes must be complete. A complete debit code with a short credit code records nothing
// here.
void creditCodeLeft(const QString& lcode, const QString& rcode, int codeLen) {
  if (complete(lcode, codeLen) && complete(rcode, codeLen))
    core::RecentLists::useCredit(lcode, rcode);
}

}  // namespace vouchers
