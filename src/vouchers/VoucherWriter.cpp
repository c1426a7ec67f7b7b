#include "vouchers/VoucherWriter.h"

#include <QHash>
#include <algorithm>

#include "core/AmountLimit.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "core/WriteFailure.h"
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

VoucherWriter::VoucherWriter(VoucherEntry& entry) : entry_(entry) {}

QString VoucherWriter::writeErrorText() {
  return QStringLiteral("書込み時のエラーB　　ホルネ工房にご連絡ください。");
}

QString VoucherWriter::positionErrorText() {
  return QStringLiteral("書込み時のエラーD　　ホルネ工房にご連絡ください。");
}

namespace {

using Refusal = VoucherWriter::Refusal;

// The date of the boxes, within the fiscal year.
std::optional<Refusal> checkDate(const TDM& dm, const VoucherInput& input, QDate* date) {
  bool okY = false, okM = false, okD = false;
  const int y = input.year.trimmed().toInt(&okY);
  const int m = input.month.trimmed().toInt(&okM);
  const int d = input.day.trimmed().toInt(&okD);
  *date = QDate(y, m, d);
  if (!okY || !okM || !okD || !date->isValid())
    return Refusal{QStringLiteral("[エラー] 年月日が正しい日付ではありません。")};
  if (dm.KaikeiKisyu.isValid() && *date < dm.KaikeiKisyu)
    return Refusal{
        QStringLiteral("会計期首よりも古い年月日になっていますので、訂正してください。")};
  return std::nullopt;
}

// The line pass: the grid's first max lines into the line array, the rest of
// it emptied. A sub-account given to an account without them is cleared (in
// the grid too); the last account lacking its sub-account is returned.
QString fillDraft(VoucherEntry& entry, KeyedInt& flgD, const QList<TDenpyou3>& rows, int max) {
  TDM& dm = entry.dm();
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
      } else if (!sub.isEmpty() || !subName.isEmpty()) {
        sub.clear();
        subName.clear();
        cleared = true;
      }
    };
    side(row.LCode, row.LHCode, row.LHkamoku, row.LflgD);
    side(row.RCode, row.RHCode, row.RHkamoku, row.RflgD);
    if (cleared) entry.putWorkRow(row);  // the clearing stays in the grid
    TDenpyou3 e = row;
    e.SNo = dm.CurDenpyoNo;
    if (dm.RenbanMode != 0) e.flgT = department;
    draft[std::size_t(k)] = e;
  }
  for (int k = max; k < std::min(dm.MaxGyou, kVoucherArraySize - 1); ++k)
    draft[std::size_t(k)] = TDenpyou3::empty(dm.CurDenpyoNo, k + 1);
  return lacking;
}

// A stored voucher being corrected: all of its stored lines must be on the
// screen, since the write replaces every line of the number by those shown.
std::optional<Refusal> checkLength(const VoucherEntry& entry) {
  if (entry.isNewEntry()) return std::nullopt;
  const int number = entry.dm().CurDenpyoNo;
  const int stored = db::scalar(db::AAA,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(den::kTable.sql(), den::SNo.sql()),
                                {number})
                         .toInt();
  const int held = linesPerVoucher(entry.dm().MaxGyou);
  if (stored <= held) return std::nullopt;
  return Refusal{VoucherEntry::tooLongText(number, stored, held)};
}

// The codes of the lines as the fields' Enter would take them, whichever way
// the fields were left: accounts and sub-accounts of the data set's chart,
// departments of BUMON through the department check's tests.
class CodeCheck {
 public:
  explicit CodeCheck(TDM& dm) : dm_(dm) {}

  // The first refusal of line n (1-based).
  std::optional<Refusal> line(const TDenpyou3& e, int n) {
    if (auto r = side(e.LCode, e.LHCode, n, QStringLiteral("Lcode"), QStringLiteral("LHcode")))
      return r;
    if (auto r = side(e.RCode, e.RHCode, n, QStringLiteral("Rcode"), QStringLiteral("RHcode")))
      return r;
    // The department of a line that is written or carries a code.
    if (e.flgT.isEmpty() || (isBlank(e) && !e.hasCode())) return std::nullopt;
    auto it = departments_.constFind(e.flgT);
    if (it == departments_.constEnd())
      it = departments_.insert(e.flgT, departmentRefusal(dm_.openDataSet(), e.flgT));
    if (it->isEmpty()) return std::nullopt;
    return Refusal{*it, false, n, QStringLiteral("flgT")};
  }

 private:
  std::optional<Refusal> side(const QString& code, const QString& sub, int n,
                              const QString& codeField, const QString& subField) {
    if (code.isEmpty()) return std::nullopt;
    const SideRefusal r = sideRefusal(code, sub);
    if (r.text.isEmpty()) return std::nullopt;
    return Refusal{r.text, false, n, r.atSubAccount ? subField : codeField};
  }

  TDM& dm_;
  QHash<QString, QString> departments_;
};

std::optional<Refusal> checkCodes(TDM& dm, const VoucherDraft& draft, int max) {
  CodeCheck check(dm);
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

std::optional<VoucherWriter::Refusal> VoucherWriter::check(const VoucherInput& input,
                                                           QDate* dateOut) {
  if (std::optional<Refusal> r = checkLength(entry_)) return r;
  QDate date;
  if (std::optional<Refusal> r = checkDate(entry_.dm(), input, &date)) return r;
  entry_.setDate(date);
  entry_.setMarks(input.seiri, input.mikessai);
  if (dateOut) *dateOut = date;

  KeyedInt flgD(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(kam::FlgD.sql(), kam::kTable.sql(), kam::code.sql()));
  const QList<TDenpyou3> rows = entry_.workRows();
  const int max = std::min<int>(int(rows.size()), kVoucherArraySize - 1);
  const QString lacking = fillDraft(entry_, flgD, rows, max);
  if (!lacking.isEmpty())
    return Refusal{QStringLiteral("【%1】に補助科目がありませんので登録できません。").arg(lacking)};
  if (std::optional<Refusal> r = checkCodes(entry_.dm(), entry_.draft(), max)) return r;
  return checkDraft(entry_.draft(), max);
}

int VoucherWriter::store(const QDate& date, bool seiri, bool mikessai) {
  TDM& dm = entry_.dm();
  db::Transaction tx(db::AAA);
  int number = dm.CurDenpyoNo;
  if (entry_.isNewEntry()) {
    // The number is taken again inside the transaction. A number that already
    // holds lines can only be another department's: the voucher moves on past
    // it instead of replacing that voucher.
    const VoucherNumbering numbering(dm.RenbanMode, entry_.department());
    const int greatest = numbering.greatestListed();
    if (greatest != 0)
      number = VoucherNumbering::entryNumber(greatest, dm.RenbanMode, entry_.department());
    number = VoucherNumbering::firstFree(number);
  }
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(den::kTable.sql(), den::SNo.sql()),
           {number});
  JournalLineInsert insert(db::AAA);
  const int max = std::min(dm.MaxGyou, kVoucherArraySize - 1);
  for (int k = 0; k < max; ++k) {
    TDenpyou3 e = entry_.draft()[std::size_t(k)];
    if (isBlank(e)) continue;
    e.flgU = seiri ? 1 : 0;
    e.flgV = mikessai ? 1 : 0;
    insert.insert(e, number, date);
  }
  tx.commit();
  return number;
}

VoucherWriter::Outcome VoucherWriter::put(const VoucherInput& input) {
  TDM& dm = entry_.dm();
  lastRefusal_.reset();
  if (dm.DataLock == 1) return Outcome::Locked;
  try {
    QDate date;
    if (const std::optional<Refusal> refusal = check(input, &date)) {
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
      number = store(date, input.seiri, input.mikessai);
    } catch (const std::exception& e) {
      // Nothing was stored; the message says why when the error or the data
      // folder tells it (read-only, no space left, in use by another program).
      core::ui().information(core::withCause(
          writeErrorText(), core::diagnoseWriteFailure(e, {core::databaseFile(db::AAA)})));
      return Outcome::Failed;
    }
    dm.CurDenpyoNo = number;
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

bool VoucherWriter::write() {
  const QDate d = entry_.date();
  VoucherInput input;
  if (d.isValid()) {
    input.year = QString::number(d.year());
    input.month = QString::number(d.month());
    input.day = QString::number(d.day());
  }
  input.seiri = entry_.seiri();
  input.mikessai = entry_.mikessai();
  return put(input) == Outcome::Written;
}

}  // namespace vouchers
