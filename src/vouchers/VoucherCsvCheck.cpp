/*
 * The checks behind both CSV imports: amount cells read into 1/10000-yen units, code widths
 * measured in CP932 bytes, descriptions scanned for control characters, and JournalRules, which
 * holds a line to its department's chart and the fiscal year. JournalRules reads the fiscal year
 * and the apportioned accounts when it is built, and reads each department's chart on first use,
 * keeping it in charts_ for the file's later lines. VoucherTotals sums a voucher's two sides with
 * overflow checks, so an overflow gives its own refusal instead of a wrong balance. Each check
 * returns the refusal's text or nothing.
 */
#include "vouchers/VoucherCsvCheck.h"

#include <QSqlRecord>
#include <array>
#include <limits>

#include "core/session/FiscalYear.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_head.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherCsvTexts.h"

namespace vouchers {

namespace {

namespace mk = core::tables::aaa::Mkamoku;
namespace mh = core::tables::aaa::Mhojokamoku;
namespace anbun = core::tables::aaa::anbunwari;

// Four places is exactly what a scale of 10000 holds; the static_assert breaks the build if the
// two drift apart.
constexpr int kMaxPlaces = 4;  // 1/10000 yen
static_assert(Amount::kScale == 10000);

QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// A total as the treasurer reads it: "1,234", with its decimals when it has any.
QString totalText(qint64 raw) {
  if (raw == 0) return QStringLiteral("0");
  const Amount a = Amount::fromRaw(raw);
  // A whole-yen total uses display(), so 12340000 raw reads "1,234"; a total with a fraction uses
  // plainText() so its decimals are not lost.
  return raw % Amount::kScale == 0 ? a.display() : a.plainText();
}

// The bound is tested before adding, so the sum never wraps; on false, sum is left as it was.
bool addChecked(qint64& sum, qint64 value) {
  if ((value > 0 && sum > std::numeric_limits<qint64>::max() - value) ||
      (value < 0 && sum < std::numeric_limits<qint64>::min() - value))
    return false;
  sum += value;
  return true;
}

}  // namespace

AmountCell readAmount(const QString& text) {
  const QStringView t = QStringView(text).trimmed();
  AmountCell cell;
  if (t.isEmpty()) return cell;
  // Every early return below reports NotPlain; only a cell that is empty after trimming stays
  // Empty.
  cell.status = AmountCell::NotPlain;
  qsizetype i = 0;
  bool negative = false;
  // At most one sign is taken; "-" alone leaves both parts empty and is refused below.
  if (t.at(0) == u'+' || t.at(0) == u'-') {
    negative = t.at(0) == u'-';
    ++i;
  }
  // The digits before the point and after it, as parts of t.
  const qsizetype wholeStart = i;
  qsizetype point = -1;
  for (; i < t.size(); ++i) {
    const QChar c = t.at(i);
    // Only the first point is taken; a second one, as in "1.2.3", fails the digit test and the
    // cell is NotPlain.
    if (c == u'.' && point < 0) {
      point = i;
    } else if (c < u'0' || c > u'9') {
      return cell;
    }
  }
  QStringView whole = t.sliced(wholeStart, (point < 0 ? t.size() : point) - wholeStart);
  const QStringView places = point < 0 ? QStringView() : t.sliced(point + 1);
  // A lone "." or sign is refused, while ".5" and "5." are read as 0.5 and 5.
  if (whole.isEmpty() && places.isEmpty()) return cell;
  if (places.size() > kMaxPlaces) return cell;
  // Leading zeros say nothing; more digits than the limit has are beyond it.
  while (whole.size() > 1 && whole.front() == u'0') whole = whole.sliced(1);
  // More than 15 significant digits are reported as beyond the limit without being converted.
  if (whole.size() > 15) {
    cell.status = AmountCell::BeyondLimit;
    return cell;
  }
  qint64 yen = 0;
  for (const QChar c : whole) yen = yen * 10 + (c.unicode() - u'0');
  qint64 fraction = 0;
  // The places are padded to four: "12.34" gives fraction 3400 and, with yen 12, raw 123400.
  for (qsizetype k = 0; k < kMaxPlaces; ++k)
    fraction = fraction * 10 + (k < places.size() ? places.at(k).unicode() - u'0' : 0);
  const qint64 raw = yen * Amount::kScale + fraction;  // below 10^19: fits
  cell.amount = Amount::fromRaw(negative ? -raw : raw);
  // The exact limit is left to Amount::withinLimit; a negative amount is tested the same way.
  cell.status = cell.amount.withinLimit() ? AmountCell::Plain : AmountCell::BeyondLimit;
  return cell;
}

std::optional<QString> amountProblem(const AmountCell& cell, const QString& text,
                                     const QString& column) {
  switch (cell.status) {
    case AmountCell::Empty:
    case AmountCell::Plain:
      return std::nullopt;
    case AmountCell::NotPlain:
      return csvtexts::notPlainAmount(text, column);
    case AmountCell::BeyondLimit:
      return csvtexts::beyondAmountLimit(text, Amount::fromYen(Amount::kLimitYen).display(),
                                         column);
  }
  return std::nullopt;
}

std::optional<QString> codeWidthProblem(const QString& text, int width, const QString& column) {
  // A width of 0 or less turns the check off; the length counts CP932 bytes, not characters.
  if (width > 0 && cp932::byteLength(text) > width)
    return csvtexts::codeTooLong(text, width, column);
  return std::nullopt;
}

std::optional<QString> controlCharacterProblem(const QString& text, const QString& column) {
  // The first control character found is the one named in the refusal.
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control)
      return csvtexts::controlCharacter(c.unicode(), column);
  return std::nullopt;
}

JournalRules::JournalRules() {
  // When the first day cannot be read, first_ is invalid and dateProblem then accepts every date.
  first_ = db::dateFromSql(core::dataHead().value(core::tables::aaa::head::会計期首.name()));
  last_ = core::fiscalYearEnd(first_);
  db::Query q(db::AAA);
  // The apportioned accounts are the anbunwari codes whose 合計 is 1000; lineProblem uses them for
  // department-0 lines.
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1000")
                    .arg(anbun::code.sql(), anbun::kTable.sql(), anbun::合計.sql()));
  while (q.next()) apportioned_.insert(q.value(0).toString());
}

std::optional<QString> JournalRules::dateProblem(const QDate& date) const {
  // A data set without its first day has no year to hold the date to.
  if (!first_.isValid() || (date >= first_ && date <= last_)) return std::nullopt;
  return csvtexts::outsideFiscalYear(dateText(date), dateText(first_), dateText(last_));
}

const JournalRules::Chart& JournalRules::chart(int department) {
  // A department's chart is queried only once; later lines of that department use the cached copy.
  const auto found = charts_.constFind(department);
  if (found != charts_.constEnd()) return *found;
  Chart c;
  db::Query q(db::AAA);
  q.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
          .arg(core::tables::sqlList(std::array{mk::code, mk::科目名, mk::FlgA, mk::FlgB, mk::FlgD,
                                                mk::FlgG, mk::FlgH}),
               mk::kTable.sql(), mk::B_ID.sql()));
  q.addBind(department).execOrThrow();
  while (q.next()) {
    const QSqlRecord row = q.record();
    Account a;
    a.takesVouchers = vouchers::takesVouchers(row);
    // An account has sub-accounts only when FlgD, trimmed, is exactly "1".
    a.hasSubAccounts = row.value(mk::FlgD.name()).toString().trimmed() == u"1";
    a.name = row.value(mk::科目名.name()).toString().trimmed();
    c.accounts.insert(row.value(mk::code.name()).toString(), a);
  }
  db::Query s(db::AAA);
  s.prepareOrThrow(
      QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
          .arg(mh::kamoku_CD.sql(), mh::hojo_CD.sql(), mh::kTable.sql(), mh::B_ID.sql()));
  s.addBind(department).execOrThrow();
  while (s.next()) c.subAccounts.insert(s.value(0).toString() + u'\n' + s.value(1).toString());
  return *charts_.insert(department, c);
}

std::optional<QString> JournalRules::sideProblem(const LineFacts& line, int side) {
  const QString& code = line.code[side];
  const QString& sub = line.sub[side];
  // A code without an amount, or an amount without a code, is refused before the chart is
  // consulted.
  if (code.isEmpty() != line.amount[side].isEmpty())
    return csvtexts::incompleteSide(line.column[side], line.amountColumn[side]);
  if (code.isEmpty()) {
    if (!sub.isEmpty()) return csvtexts::subAccountWithoutAccount(sub, line.subColumn[side]);
    return std::nullopt;
  }
  const Chart& c = chart(line.department);
  const auto account = c.accounts.constFind(code);
  if (account == c.accounts.constEnd())
    return csvtexts::accountNotInChart(code, line.department, line.column[side]);
  if (!account->takesVouchers)
    return csvtexts::accountTakesNoLines(code, account->name, line.column[side]);
  if (!account->hasSubAccounts) {
    if (!sub.isEmpty()) return csvtexts::subAccountNotTaken(sub, code, line.subColumn[side]);
  } else if (sub.isEmpty()) {
    // A missing sub-account is refused only where the layout has sub-account columns;
    // outside-office lines pass.
    if (line.subAccountColumns) return csvtexts::lacksSubAccount(code);
  } else if (!c.subAccounts.contains(code + u'\n' + sub)) {
    return csvtexts::subAccountNotInChart(sub, code, line.department, line.subColumn[side]);
  }
  return std::nullopt;
}

std::optional<QString> JournalRules::lineProblem(const LineFacts& line) {
  // The debit side is checked before the credit side, and the first refusal found is returned.
  for (int side = 0; side < 2; ++side)
    if (auto problem = sideProblem(line, side)) return problem;
  if (line.department == 0) {
    // The apportioned lines: one apportioned account, the same amount on both sides.
    if (!line.code[0].isEmpty() && !line.code[1].isEmpty()) {
      const bool debit = apportioned_.contains(line.code[0]);
      const bool credit = apportioned_.contains(line.code[1]);
      if (!debit && !credit) return csvtexts::kNotApportioned;
      if (debit && credit) return csvtexts::kBothApportioned;
    }
    if (line.amount[0] != line.amount[1]) return csvtexts::kApportionedCompound;
  }
  return std::nullopt;
}

bool VoucherTotals::add(const Amount& debit, const Amount& credit) {
  // The overflow flag sticks: after one overflow every later add returns false and balanced()
  // stays false.
  if (!addChecked(debit_, debit.raw()) || !addChecked(credit_, credit.raw())) overflow_ = true;
  return !overflow_;
}

QString VoucherTotals::problem(const QString& voucher) const {
  // An overflowed voucher is named as too large rather than given totals that are no longer exact.
  if (overflow_) return csvtexts::totalTooLarge(voucher);
  return csvtexts::unbalanced(voucher, totalText(debit_), totalText(credit_));
}

}  // namespace vouchers
