#include "vouchers/VoucherWriter.h"

#include <QHash>
#include <algorithm>

#include "core/services/AmountLimit.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/JournalLine.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kam = core::tables::aaa::kamoku;
namespace anb = core::tables::aaa::anbunwari;

const QString kIncomplete = QStringLiteral("伝票が不備ですから登録できません。");

// Lookups by key, each code read once per save.
class KeyedInt {
 public:
  KeyedInt(const QString& sql) : q_(db::AAA) { q_.prepareOrThrow(sql); }
  // The value for a code; nullopt when the code has no row.
  std::optional<int> of(const QString& code) {
    const auto it = cache_.constFind(code);
    if (it != cache_.constEnd()) return *it;
    q_.bindAll({code}).execOrThrow();
    std::optional<int> v;
    if (q_.next()) v = q_.value(0).toInt();
    q_.finish();
    cache_.insert(code, v);
    return v;
  }

 private:
  db::Query q_;
  QHash<QString, std::optional<int>> cache_;
};

bool isBlank(const TDenpyou3& e) {
  return e.Lkingaku.isEmpty() && e.Rkingaku.isEmpty() && e.tekiyou1.isEmpty() &&
         e.tekiyou2.isEmpty();
}

bool sideIncomplete(const QString& code, const Amount& amount) {
  return code.isEmpty() != amount.isEmpty();
}

QString lineMessage(int n, const char* rest) {
  return QStringLiteral("番号【%1】").arg(n) + QString::fromUtf8(rest);
}

QString errorText(const std::exception& e) {
  if (const auto* d = dynamic_cast<const db::DbError*>(&e)) return d->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

VoucherWriter::VoucherWriter(VoucherEntry& entry, DepartmentRefusal departmentRefusal)
    : entry_(entry), departmentRefusal_(std::move(departmentRefusal)) {}

QString VoucherWriter::writeErrorText() {
  return QStringLiteral("書込み時のエラーB　　ホルネ工房にご連絡ください。");
}

QString VoucherWriter::positionErrorText() {
  return QStringLiteral("書込み時のエラーD　　ホルネ工房にご連絡ください。");
}

namespace {

using Refusal = VoucherWriter::Refusal;

// The date of the boxes, within the fiscal year.
std::optional<Refusal> checkDate(const QDate& kaikeiKisyu, const QDate& date) {
  if (!date.isValid())
    return Refusal{QStringLiteral("[エラー] 年月日が正しい日付ではありません。")};
  if (kaikeiKisyu.isValid() && date < kaikeiKisyu)
    return Refusal{
        QStringLiteral("会計期首よりも古い年月日になっていますので、訂正してください。")};
  return std::nullopt;
}

// The line pass: the grid's first max lines into the line array, the rest of
// it emptied. A sub-account name left without its code is cleared (in the
// grid too); a sub-account code typed on an account without sub-accounts
// stays, for the code check to refuse. The last account lacking its
// sub-account is returned.
QString fillDraft(VoucherEntry& entry, KeyedInt& flgD, const QList<TDenpyou3>& rows, int max) {
  const core::OpenDataSet& ds = entry.dataSet();
  const QString department = QString::number(entry.department());
  QString lacking;
  VoucherDraft& draft = entry.draft();
  for (int k = 0; k < max; ++k) {
    TDenpyou3 row = rows[k];
    bool cleared = false;
    const auto side = [&](const QString& code, QString& sub, QString& subName, int& flag) {
      if (code.isEmpty()) return;
      const std::optional<int> f = flgD.of(code);
      if (!f) return;
      flag = *f;
      if (*f == 1) {
        if (sub.isEmpty()) lacking = code;
      } else if (sub.isEmpty() && !subName.isEmpty()) {
        subName.clear();
        cleared = true;
      }
    };
    side(row.LCode, row.LHCode, row.LHkamoku, row.LflgD);
    side(row.RCode, row.RHCode, row.RHkamoku, row.RflgD);
    if (cleared) entry.putWorkRow(row);  // the clearing stays in the grid
    TDenpyou3 e = row;
    e.SNo = entry.voucherNo();
    if (ds.renbanMode != 0) e.flgT = department;
    draft[std::size_t(k)] = e;
  }
  for (int k = max; k < std::min(ds.maxGyou, kVoucherArraySize - 1); ++k)
    draft[std::size_t(k)] = TDenpyou3::empty(entry.voucherNo(), k + 1);
  return lacking;
}

// What the login may touch: nothing with a view-only login; a stored voucher
// being corrected is replaced whole, so none of its stored lines may be of a
// department the access does not allow.
std::optional<Refusal> checkAccess(const VoucherEntry& entry) {
  const core::Access& access = entry.dataSet().access;
  if (!access.mayWrite()) return Refusal{core::Access::viewOnlyText()};
  if (!entry.isNewEntry() && entry.refused(entry.voucherNo()))
    return Refusal{core::Access::noRightText()};
  return std::nullopt;
}

// A stored voucher being corrected: all of its stored lines must be on the
// screen, since the write replaces every line of the number by those shown.
std::optional<Refusal> checkLength(const VoucherEntry& entry) {
  if (entry.isNewEntry()) return std::nullopt;
  const int number = entry.voucherNo();
  const int stored = db::scalar(db::AAA,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(den::kTable.sql(), den::SNo.sql()),
                                {number})
                         .toInt();
  const int held = linesPerVoucher(entry.dataSet().maxGyou);
  if (stored <= held) return std::nullopt;
  return Refusal{VoucherEntry::tooLongText(number, stored, held)};
}

// The codes of the lines as the fields' Enter would take them, whichever way
// the fields were left: accounts and sub-accounts of the data set's chart,
// departments of BUMON through the department check's tests.
class CodeCheck {
 public:
  CodeCheck(const VoucherWriter::DepartmentRefusal& departmentRefusal, const core::Access& access,
            KeyedInt& flgD)
      : departmentRefusal_(departmentRefusal), access_(access), flgD_(flgD) {}

  // The first refusal of line n (1-based).
  std::optional<Refusal> line(const TDenpyou3& e, int n) {
    if (auto r = side(e.LCode, e.LHCode, n, QStringLiteral("Lcode"), QStringLiteral("LHcode")))
      return r;
    if (auto r = side(e.RCode, e.RHCode, n, QStringLiteral("Rcode"), QStringLiteral("RHcode")))
      return r;
    // The department of a line that is written or carries a code.
    if (e.flgT.isEmpty() || (isBlank(e) && !e.hasCode())) return std::nullopt;
    auto it = departments_.constFind(e.flgT);
    if (it == departments_.constEnd()) {
      // The gate first: a department the login may not use, whatever the
      // department check given says of it.
      bool ok = false;
      const int code = e.flgT.trimmed().toInt(&ok);
      const QString refusal =
          ok && !access_.allows(code) ? core::Access::noRightText() : departmentRefusal_(e.flgT);
      it = departments_.insert(e.flgT, refusal);
    }
    if (it->isEmpty()) return std::nullopt;
    return Refusal{*it, false, n, QStringLiteral("flgT")};
  }

 private:
  std::optional<Refusal> side(const QString& code, const QString& sub, int n,
                              const QString& codeField, const QString& subField) {
    if (code.isEmpty()) return std::nullopt;
    const SideRefusal r = sideRefusal(code, sub);
    if (!r.text.isEmpty()) return Refusal{r.text, false, n, r.atSubAccount ? subField : codeField};
    // A sub-account typed on an account that has none is not dropped unseen:
    // refused as a sub-account the account does not have.
    if (!sub.isEmpty() && flgD_.of(code).value_or(0) != 1)
      return Refusal{
          QStringLiteral("【%1】に補助科目【%2】がありませんので登録できません。").arg(code, sub),
          false, n, subField};
    return std::nullopt;
  }

  const VoucherWriter::DepartmentRefusal& departmentRefusal_;
  const core::Access& access_;
  KeyedInt& flgD_;
  QHash<QString, QString> departments_;
};

std::optional<Refusal> checkCodes(const VoucherWriter::DepartmentRefusal& departmentRefusal,
                                  const core::Access& access, KeyedInt& flgD,
                                  const VoucherDraft& draft, int max) {
  CodeCheck check(departmentRefusal, access, flgD);
  for (int k = 0; k < max; ++k)
    if (std::optional<Refusal> r = check.line(draft[std::size_t(k)], k + 1)) return r;
  return std::nullopt;
}

// A department-0 line has exactly one apportioned account.
std::optional<Refusal> checkApportioned(const VoucherDraft& draft, int max) {
  KeyedInt share(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(anb::合計.sql(), anb::kTable.sql(), anb::code.sql()));
  for (int k = 0; k < max; ++k) {
    const TDenpyou3& e = draft[std::size_t(k)];
    if (e.flgT != QLatin1String("0") || e.LCode.isEmpty() || e.RCode.isEmpty()) continue;
    const bool left = share.of(e.LCode).value_or(0) == 1000;
    const bool right = share.of(e.RCode).value_or(0) == 1000;
    if (!left && !right)
      return Refusal{
          lineMessage(k + 1, "の仕訳は、按分科目ではありませんので、伝票登録は出来ません。")};
    if (left && right)
      return Refusal{
          lineMessage(k + 1, "の仕訳は、按分科目どうしの仕訳ですので、伝票登録は出来ません。")};
  }
  return std::nullopt;
}

// The checks of the line array after the line pass, in order.
std::optional<Refusal> checkDraft(const VoucherDraft& draft, int max) {
  // Completeness.
  for (int k = 0; k < max; ++k) {
    const TDenpyou3& e = draft[std::size_t(k)];
    if (sideIncomplete(e.LCode, e.Lkingaku) || sideIncomplete(e.RCode, e.Rkingaku) ||
        (e.hasCode() && e.flgT.isEmpty()))
      return Refusal{kIncomplete, true};
  }
  if (std::optional<Refusal> r = checkApportioned(draft, max)) return r;
  // A department-0 line is a single line with equal amounts.
  for (int k = 0; k < max; ++k) {
    const TDenpyou3& e = draft[std::size_t(k)];
    if (e.flgT == QLatin1String("0") && e.Lkingaku != e.Rkingaku)
      return Refusal{
          lineMessage(k + 1, "の仕訳は複合仕訳になっていますので、伝票登録は出来ません。")};
  }
  // Every amount within the limit, so the totals below are exact.
  for (int k = 0; k < max; ++k) {
    const TDenpyou3& e = draft[std::size_t(k)];
    if (!e.Lkingaku.withinLimit() || !e.Rkingaku.withinLimit())
      return Refusal{core::amountLimitText(QStringLiteral("番号【%1】").arg(k + 1)), true};
  }
  // The balance.
  Amount debit, credit;
  for (int k = 0; k < max; ++k) {
    debit += draft[std::size_t(k)].Lkingaku;
    credit += draft[std::size_t(k)].Rkingaku;
  }
  if (debit.raw() != credit.raw()) return Refusal{kIncomplete, true};
  return std::nullopt;
}

}  // namespace

std::optional<VoucherWriter::Refusal> VoucherWriter::check(const Voucher& voucher,
                                                           Voucher* checked) {
  if (std::optional<Refusal> r = checkAccess(entry_)) return r;
  if (std::optional<Refusal> r = checkLength(entry_)) return r;
  if (std::optional<Refusal> r = checkDate(entry_.dataSet().kaikeiKisyu, voucher.date)) return r;
  entry_.setDate(voucher.date);
  entry_.setMarks(voucher.seiri, voucher.mikessai);

  KeyedInt flgD(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(kam::FlgD.sql(), kam::kTable.sql(), kam::code.sql()));
  const QList<TDenpyou3>& rows = voucher.lines;
  const int max = std::min<int>(int(rows.size()), kVoucherArraySize - 1);
  const QString lacking = fillDraft(entry_, flgD, rows, max);
  if (!lacking.isEmpty())
    return Refusal{QStringLiteral("【%1】に補助科目がありませんので登録できません。").arg(lacking)};
  if (std::optional<Refusal> r =
          checkCodes(departmentRefusal_, entry_.dataSet().access, flgD, entry_.draft(), max))
    return r;
  if (std::optional<Refusal> r = checkDraft(entry_.draft(), max)) return r;
  if (checked) {
    checked->date = voucher.date;
    checked->seiri = voucher.seiri;
    checked->mikessai = voucher.mikessai;
    const int held = std::clamp(entry_.dataSet().maxGyou, 0, kVoucherArraySize - 1);
    checked->lines = QList<TDenpyou3>(entry_.draft().cbegin(), entry_.draft().cbegin() + held);
  }
  return std::nullopt;
}

int VoucherWriter::store(const Voucher& checked) {
  const core::OpenDataSet& ds = entry_.dataSet();
  db::Transaction tx(db::AAA);
  int number = entry_.voucherNo();
  if (entry_.isNewEntry()) {
    // The number is taken again inside the transaction. A number that already
    // holds lines can only be another department's: the voucher moves on past
    // it instead of replacing that voucher.
    const VoucherNumbering numbering(ds.renbanMode, entry_.department());
    const int greatest = numbering.greatestListed();
    if (greatest != 0)
      number = VoucherNumbering::entryNumber(greatest, ds.renbanMode, entry_.department());
    number = VoucherNumbering::firstFree(number);
  }
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(den::kTable.sql(), den::SNo.sql()),
           {number});
  JournalLineInsert insert(db::AAA);
  for (TDenpyou3 e : checked.lines) {
    if (isBlank(e)) continue;
    e.flgU = checked.seiri ? 1 : 0;
    e.flgV = checked.mikessai ? 1 : 0;
    insert.insert(e, number, checked.date);
  }
  tx.commit();
  return number;
}

VoucherWriter::Outcome VoucherWriter::put(const Voucher& voucher, bool locked) {
  lastRefusal_.reset();
  if (locked) return Outcome::Locked;
  try {
    Voucher checked;
    if (const std::optional<Refusal> refusal = check(voucher, &checked)) {
      lastRefusal_ = refusal;
      if (refusal->errorIcon)
        core::ui().error(refusal->text);
      else
        core::ui().information(refusal->text);
      return Outcome::Refused;
    }
    bool onlyThisWrite = false;
    try {
      onlyThisWrite = entry_.listUnchanged();
    } catch (const std::exception&) {
      // The list is then read again whole after the write.
    }
    int number = 0;
    try {
      number = store(checked);
    } catch (const std::exception& e) {
      // Nothing was stored; the message says why when the error or the data
      // folder tells it (read-only, no space left, in use by another program).
      core::ui().information(
          core::writeFailureText(writeErrorText(), e, {core::databaseFile(db::AAA)}));
      return Outcome::Failed;
    }
    entry_.setVoucherNo(number);
    // The list brought up to date and positioned on the voucher written; a new
    // entry is prepared from the list's end whatever its position.
    try {
      entry_.listWritten(number, onlyThisWrite);
      if (!entry_.isNewEntry()) entry_.locate(QString::number(number));
    } catch (const std::exception&) {
      // A new entry's reload reads the list again and says what fails.
      if (!entry_.isNewEntry()) core::ui().information(positionErrorText());
    }
    try {
      entry_.DataGet();
    } catch (const std::exception& e) {
      // The voucher is stored; the screen shows what could be loaded.
      core::ui().information(QStringLiteral("[エラー] ") + errorText(e));
    }
    return Outcome::Written;
  } catch (const AmountOverflow&) {
    core::ui().error(core::amountOverflowText());
    return Outcome::Failed;
  } catch (const std::exception& e) {
    core::ui().information(QStringLiteral("[エラー] ") + errorText(e));
    return Outcome::Failed;
  }
}

}  // namespace vouchers
