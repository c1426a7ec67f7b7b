#include "vouchers/CashBook.h"

#include <QHash>
#include <array>
#include <cmath>
#include <utility>

#include "core/Clock.h"
#include "core/TDM.h"
#include "core/TextUtils.h"
#include "core/Ui.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kamoku = core::tables::aaa::kamoku;
namespace hojo = core::tables::aaa::hojokamoku;

constexpr int kNameChars = 30;
constexpr int kDescriptionBytes = 40;
const QString kInvalidSub = QStringLiteral("???");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

int intOr(const QVariant& v, int fallback = 0) { return v.isNull() ? fallback : v.toInt(); }

// Whole yen, rounded half away from zero, on the exact units.
qint64 wholeYen(const QVariant& sum) { return db::moneyFromSql(sum).yen(); }

QDate fiscalStart() {
  return db::dateFromSql(db::scalar(db::AAA, QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                                 .arg(core::tables::aaa::head::会計期首.sql(),
                                                      core::tables::aaa::head::kTable.sql())));
}

QString accountName(const QString& code) {
  const QVariant v =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(kamoku::科目名.sql(), kamoku::kTable.sql(), kamoku::code.sql()),
                 {code});
  return ZenSpaceTrim(text(v)).left(kNameChars);
}

// FlgF of every account that has one: the default tax class by code.
QHash<QString, QVariant> defaultTaxClasses() {
  QHash<QString, QVariant> out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL")
                    .arg(kamoku::code.sql(), kamoku::FlgF.sql(), kamoku::kTable.sql()));
  while (q.next()) out.insert(text(q.value(0)), q.value(1));
  return out;
}

// The columns a line writes, in the order of lineValues.
constexpr std::array kWritten{den::hizuke,   den::Lcode,    den::LHcode,   den::Rcode,
                              den::RHcode,   den::Lkingaku, den::Rkingaku, den::tekiyou1,
                              den::tekiyou2, den::FlgT};

QString updateStatement() {
  QStringList sets;
  for (const core::tables::Column& c : kWritten) sets << c.sql() + QStringLiteral(" = ?");
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
      .arg(den::kTable.sql(), sets.join(QStringLiteral(", ")), den::SNo.sql(), den::Sub_No.sql(),
           den::FlgT.sql());
}

QString insertStatement() {
  return QStringLiteral(
             "INSERT INTO %1 (%2, %3, %4, %5, %6) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .arg(den::kTable.sql(), core::tables::sqlList(kWritten), den::SNo.sql(), den::Sub_No.sql(),
           den::LflgS.sql(), den::RflgS.sql());
}

// A row as the journal line it writes (a receipt debits the book's account, a
// payment credits it): the values of kWritten, then the key.
QVariantList lineValues(const CashRow& row) {
  const bool receipt = row.Ikingaku.hasValue();
  const Amount amount = receipt ? row.Ikingaku : row.Okingaku;
  const QString& lcode = receipt ? row.ACode : row.BCode;
  const QString& lh = receipt ? row.AHCode : row.BHcode;
  const QString& rcode = receipt ? row.BCode : row.ACode;
  const QString& rh = receipt ? row.BHcode : row.AHCode;
  return QVariantList{db::dateToSql(row.hizuke),
                      db::textToSql(lcode),
                      db::textToSql(lh),
                      db::textToSql(rcode),
                      db::textToSql(rh),
                      db::moneyToSql(amount),
                      db::moneyToSql(amount),
                      db::textToSql(LeftByteStr(row.tekiyou1, kDescriptionBytes)),
                      db::textToSql(LeftByteStr(row.tekiyou2, kDescriptionBytes)),
                      row.FlgT,
                      row.SNo,
                      row.Sub_No};
}

}  // namespace

CashBook::CashBook(TDM& dm) : dm_(dm) {
  to_ = core::Clock::today();
  from_ = to_.addDays(-60);
}

bool CashBook::locked() const { return dm_.DataLock == 1; }

void CashBook::setFund(const QString& code) {
  fund_ = code;
  fundSub_.clear();
  const std::optional<CashAccount> a = account(code);
  if (a && a->FlgD == 1) {
    const auto subs = subAccounts(code);
    if (!subs.isEmpty()) fundSub_ = subs.first().first;
  }
}

void CashBook::setPeriod(const QDate& from, const QDate& to) {
  from_ = from;
  to_ = to;
}

QList<CashAccount> CashBook::fundAccounts() {
  QList<CashAccount> out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = 1 ORDER BY %1")
                    .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgC.sql(),
                         kamoku::FlgD.sql(), kamoku::kTable.sql(), kamoku::FlgG.sql()));
  while (q.next())
    out.append(
        {text(q.value(0)), ZenSpaceTrim(text(q.value(1))), intOr(q.value(2)), intOr(q.value(3))});
  return out;
}

QList<std::pair<QString, QString>> CashBook::subAccounts(const QString& account) {
  QList<std::pair<QString, QString>> out;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(hojo::hojo_CD.sql(), hojo::補助科目名.sql(), hojo::kTable.sql(),
                            hojo::kamoku_CD.sql()));
  q.bindAll({account}).execOrThrow();
  while (q.next()) out.append({text(q.value(0)), text(q.value(1))});
  return out;
}

std::optional<CashAccount> CashBook::account(const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 = ?")
                       .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgC.sql(),
                            kamoku::FlgD.sql(), kamoku::kTable.sql()));
  q.bindAll({code}).execOrThrow();
  if (!q.next()) return std::nullopt;
  return CashAccount{text(q.value(0)), ZenSpaceTrim(text(q.value(1))).left(kNameChars),
                     intOr(q.value(2)), intOr(q.value(3))};
}

bool CashBook::apportioned(const QString& code) {
  const QVariant v = db::scalar(
      db::AAA,
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
          .arg(core::tables::aaa::anbunwari::合計.sql(), core::tables::aaa::anbunwari::kTable.sql(),
               core::tables::aaa::anbunwari::code.sql()),
      {code});
  return intOr(v) == 1000;
}

QString CashBook::subAccountName(const QString& account, const QString& sub) {
  if (account.isEmpty() || sub.isEmpty()) return QString();
  return text(db::scalar(db::AAA,
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                             .arg(hojo::補助科目名.sql(), hojo::kTable.sql(), hojo::kamoku_CD.sql(),
                                  hojo::hojo_CD.sql()),
                         {account, sub}));
}

QString CashBook::rowName(const CashRow& row) {
  return QString::number(row.SNo) + QStringLiteral("-") + QString::number(row.Sub_No);
}

void CashBook::getdata() {
  loaded_ = false;
  unsaved_ = false;
  rows_.clear();
  hiddenRows_ = 0;
  capture_.reset();
  db::Query q(db::AAA);
  q.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND (%4 = ? OR %5 = ?) AND %6 >= ? AND "
                     "%6 <= ? ORDER BY %7, %8")
          .arg(core::tables::sqlList(std::array{den::SNo, den::Sub_No, den::hizuke, den::Lcode,
                                                den::Rcode, den::LHcode, den::RHcode, den::Lkingaku,
                                                den::Rkingaku, den::tekiyou1, den::tekiyou2,
                                                den::FlgT}),
               den::kTable.sql(), den::FlgT.sql(), den::Lcode.sql(), den::Rcode.sql(),
               den::hizuke.sql(), den::SNo.sql(), den::Sub_No.sql()));
  q.bindAll({department_, fund_, fund_, db::dateToSql(from_), db::dateToSql(to_)}).execOrThrow();
  QList<CashRow> all;
  while (q.next()) {
    const Amount l = db::moneyFromSql(q.value(7));
    const Amount r = db::moneyFromSql(q.value(8));
    if (l.rawOptional() != r.rawOptional()) continue;  // half of a compound voucher
    CashRow base;
    base.SNo = q.value(0).toInt();
    base.Sub_No = q.value(1).toInt();
    base.hizuke = db::dateFromSql(q.value(2));
    base.tekiyou1 = text(q.value(9));
    base.tekiyou2 = text(q.value(10));
    base.FlgT = q.value(11).toInt();
    const QString lcode = text(q.value(3)), rcode = text(q.value(4));
    const QString lh = text(q.value(5)), rh = text(q.value(6));
    // The fund account's side (a, ah), the counter side (b, bh) and the amount
    // as a receipt or a payment.
    const auto add = [&](const QString& a, const QString& ah, const QString& b, const QString& bh,
                         bool receiptRow) {
      CashRow row = base;
      row.ACode = a;
      row.AHCode = ah;
      row.BCode = b;
      row.BHcode = bh;
      (receiptRow ? row.Ikingaku : row.Okingaku) = l;
      all.append(row);
    };
    const auto receipt = [&] { add(lcode, lh, rcode, rh, true); };
    const auto payment = [&] { add(rcode, rh, lcode, lh, false); };
    if (lcode != rcode) {
      if (lcode == fund_)
        receipt();
      else
        payment();
    } else {
      if (lh == fundSub_) receipt();
      if (rh == fundSub_) payment();
    }
  }
  // The names, read once for each counter account and sub-account of the period.
  QHash<QString, QString> names;
  QHash<std::pair<QString, QString>, QString> subNames;
  for (CashRow& row : all) {
    if (row.AHCode != fundSub_) {
      ++hiddenRows_;
      continue;
    }
    auto name = names.constFind(row.BCode);
    if (name == names.cend()) name = names.insert(row.BCode, accountName(row.BCode));
    row.kamokumei = *name;
    const std::pair<QString, QString> sub{row.BCode, row.BHcode};
    auto subName = subNames.constFind(sub);
    if (subName == subNames.cend())
      subName = subNames.insert(sub, subAccountName(row.BCode, row.BHcode));
    row.hojomei = *subName;
    rows_.append(row);
  }
  loaded_ = true;
}

bool CashBook::putdata() {
  if (locked()) return true;
  invalidSub_ = false;
  const QDate start = fiscalStart();
  try {
    db::Transaction tx(db::AAA);
    const auto stop = [&](const CashRow& row, const QString& message) {
      tx.commit();
      core::ui().information(rowName(row) + message);
      return false;
    };
    db::Query update(db::AAA);
    update.prepareOrThrow(updateStatement());
    db::Query insert(db::AAA);
    insert.prepareOrThrow(insertStatement());
    std::optional<QHash<QString, QVariant>> classes;  // read at the first new line
    for (const CashRow& row : rows_) {
      if (row.SNo == 0 || !row.hizuke.isValid() || row.ACode.isEmpty() || row.BCode.isEmpty() ||
          (row.Ikingaku.isEmpty() && row.Okingaku.isEmpty())) {
        incomplete_ = true;
        return stop(row, QStringLiteral("は伝票が不備です。"));
      }
      incomplete_ = false;
      if (row.BHcode == kInvalidSub) {
        invalidSub_ = true;
        return stop(row, QStringLiteral("補助科目コードが不正です。"));
      }
      // The entry screen refuses these two as well.
      if (start.isValid() && row.hizuke < start) {
        incomplete_ = true;
        return stop(
            row, QStringLiteral("会計期首よりも古い年月日になっていますので、訂正してください。"));
      }
      if (department_ == 0 && !apportioned(row.BCode)) {
        incomplete_ = true;
        return stop(row, QStringLiteral("この科目は按分対象科目ではありません。"));
      }
      const bool receipt = row.Ikingaku.hasValue();
      const QString& lcode = receipt ? row.ACode : row.BCode;
      const QString& rcode = receipt ? row.BCode : row.ACode;
      const QVariantList values = lineValues(row);
      update.bindAll(values + QVariantList{row.FlgT}).execOrThrow();
      if (update.rowsAffected() == 0) {
        // A new line takes the default tax classes of its two accounts, as
        // the entry screen gives them; a stored line keeps its own.
        if (!classes) classes = defaultTaxClasses();
        insert.bindAll(values + QVariantList{classes->value(lcode), classes->value(rcode)})
            .execOrThrow();
      }
    }
    tx.commit();
    unsaved_ = false;
    return true;
  } catch (const db::DbError& e) {
    incomplete_ = true;
    core::ui().information(QStringLiteral("[エラー] ") + e.message());
    return false;
  }
}

int CashBook::numberFor() const {
  // The book's own form of the rule, moved on past a number that another
  // department's voucher already holds.
  return VoucherNumbering::firstFree(VoucherNumbering::nextCashBook(department_));
}

CashRow CashBook::newRow(int sno, int subNo, const QDate& date) const {
  CashRow row;
  row.SNo = sno;
  row.Sub_No = subNo;
  row.hizuke = date;
  row.FlgT = department_;
  row.ACode = fund_;
  row.AHCode = fundSub_;
  return row;
}

int CashBook::highestLine(int sno) {
  return intOr(db::scalar(db::AAA,
                          QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                              .arg(den::Sub_No.sql(), den::kTable.sql(), den::SNo.sql()),
                          {sno}));
}

std::optional<int> CashBook::newVoucher(const QDate& carried) {
  if (locked() || !putdata()) return std::nullopt;
  QDate date = carried;
  if (!date.isValid()) date = rows_.isEmpty() ? core::Clock::today() : rows_.last().hizuke;
  if (!date.isValid()) date = core::Clock::today();
  rows_.append(newRow(numberFor(), 1, date));
  unsaved_ = true;
  capture_.reset();
  return int(rows_.size()) - 1;
}

std::optional<int> CashBook::addLine(int current, std::optional<int> capturedSNo,
                                     QDate capturedDate) {
  if (locked()) return std::nullopt;
  const bool haveCurrent = current >= 0 && current < rows_.size();
  const int sno = capturedSNo ? *capturedSNo : (haveCurrent ? rows_[current].SNo : 0);
  const QDate date =
      capturedDate.isValid() ? capturedDate : (haveCurrent ? rows_[current].hizuke : QDate());
  if (!putdata()) return std::nullopt;
  capture_.reset();
  if (rows_.isEmpty() || sno == 0) {
    core::ui().information(
        QStringLiteral("伝票がありませんので伝票新規ボタンをクリックしてください。"));
    return std::nullopt;
  }
  const int highest = highestLine(sno);
  if (highest >= dm_.MaxGyou) {
    core::ui().information(QStringLiteral("枝番号が") + QString::number(dm_.MaxGyou) +
                           QStringLiteral("を超えますので、新規作成になります。"));
    return newVoucher();
  }
  const CashRow row = newRow(sno, highest + 1, date);
  int at = int(rows_.size());
  if (rows_.last().SNo != sno) {
    at = haveCurrent ? current + 1 : at;
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_[i].SNo == sno && rows_[i].Sub_No == highest) at = i + 1;
  }
  rows_.insert(at, row);
  unsaved_ = true;
  return at;
}

std::optional<int> CashBook::startBlankRow(int current) {
  if (rows_.isEmpty()) return std::nullopt;
  if (locked()) return std::nullopt;
  if (!capture_ && current >= 0 && current < rows_.size())
    capture_ = Capture{rows_[current].SNo, rows_[current].hizuke};
  CashRow blank;
  blank.FlgT = department_;
  rows_.append(blank);
  return int(rows_.size()) - 1;
}

void CashBook::dropRow(int index) {
  if (index >= 0 && index < rows_.size()) rows_.removeAt(index);
}

std::optional<int> CashBook::resolveBlankRow(int index, bool join) {
  const std::optional<Capture> capture = capture_;
  dropRow(index);
  if (join && capture) return addLine(-1, capture->SNo, capture->hizuke);
  return newVoucher();
}

void CashBook::deleteStored(const CashRow& row) {
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
               .arg(den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql(), den::FlgT.sql()),
           {row.SNo, row.Sub_No, row.FlgT});
}

bool CashBook::deleteRow(int index) {
  if (locked() || index < 0 || index >= rows_.size()) return false;
  if (lastSaveFailed()) {
    core::ui().information(QStringLiteral("削除処理がうまくできませんでした。"));
    return false;
  }
  const CashRow row = rows_[index];
  const bool yes = core::ui().ask({rowName(row) + QStringLiteral("の伝票を削除してもよいですか？"),
                                   core::QuestionIcon::Warning, core::Buttons::YesNo,
                                   core::Answer::No}) == core::Answer::Yes;
  if (!yes && unsaved_) {
    // Reloading would lose what was typed: the rows stay.
    incomplete_ = false;
    return false;
  }
  if (yes) {
    try {
      db::Transaction tx(db::AAA);
      deleteStored(row);
      rows_.removeAt(index);
      if (!putdata()) {
        // The rows stay unsaved in the grid, numbered as they are: the line
        // is deleted, the voucher keeps a gap.
        tx.commit();
        return true;
      }
      // The voucher's remaining lines, of every department, numbered 1, 2, 3, …
      // in line order; ascending, so a new number is always free.
      QList<int> lines;
      {
        db::Query q(db::AAA);
        q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                             .arg(den::Sub_No.sql(), den::kTable.sql(), den::SNo.sql()));
        q.bindAll({row.SNo}).execOrThrow();
        while (q.next()) lines.append(q.value(0).toInt());
      }
      for (int i = 0; i < lines.size(); ++i)
        if (lines[i] != i + 1)
          db::exec(db::AAA,
                   QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                       .arg(den::kTable.sql(), den::Sub_No.sql(), den::SNo.sql()),
                   {i + 1, row.SNo, lines[i]});
      tx.commit();
    } catch (const db::DbError& e) {
      core::ui().information(QStringLiteral("[エラー] ") + e.message());
    }
  }
  setFund(fund_);
  getdata();
  incomplete_ = false;
  return yes;
}

bool CashBook::deleteRecord(int index) {
  if (locked() || index < 0 || index >= rows_.size()) return false;
  if (core::ui().ask({QStringLiteral("この行を削除しますか？"), core::QuestionIcon::Question,
                      core::Buttons::OkCancel, core::Answer::Cancel}) != core::Answer::Ok)
    return false;
  const CashRow row = rows_[index];
  if (row.SNo != 0) deleteStored(row);
  rows_.removeAt(index);
  return true;
}

bool CashBook::post(int index) {
  if (!loaded_ || locked() || index < 0 || index >= rows_.size()) return false;
  CashRow& row = rows_[index];
  if (row.SNo == 0) return false;
  if (const std::optional<CashAccount> a = account(row.BCode)) {
    if (a->FlgD != 1 && !row.BHcode.isEmpty()) {
      core::ui().information(
          rowName(row) +
          QStringLiteral(" この科目には補助コードはありませんので、補助コードを削除します。"));
      row.BHcode.clear();
      row.hojomei.clear();
    } else if (a->FlgD == 1) {
      const auto subs = subAccounts(row.BCode);
      bool found = false;
      for (const auto& s : subs) found = found || s.first == row.BHcode;
      if (!subs.isEmpty() && !found && row.BHcode != kInvalidSub) {
        core::ui().information(
            rowName(row) +
            QStringLiteral("不正な補助コードです。もしくは補助コードがありません。"));
        row.BHcode = kInvalidSub;
        row.hojomei.clear();
      }
    }
  }
  const int stored = db::scalar(db::AAA,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(den::kTable.sql(), den::SNo.sql()),
                                {row.SNo})
                         .toInt();
  if (stored > 1) {
    const QDate first = db::dateFromSql(db::scalar(
        db::AAA,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 LIMIT 1")
            .arg(den::hizuke.sql(), den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql()),
        {row.SNo}));
    if (first.isValid() && row.hizuke != first) {
      core::ui().information(rowName(row) +
                             QStringLiteral("同じ伝票番号には同じ日付で入力してください。"));
      row.hizuke = first;
      return true;
    }
  }
  return false;
}

void CashBook::setCounter(int index, const QString& code) {
  unsaved_ = true;
  CashRow& row = rows_[index];
  row.BCode = code;
  row.kamokumei = accountName(code);
  row.hojomei = subAccountName(code, row.BHcode);
}

void CashBook::setCounterSub(int index, const QString& sub) {
  unsaved_ = true;
  CashRow& row = rows_[index];
  row.BHcode = sub;
  row.hojomei = subAccountName(row.BCode, sub);
}

CashBook::Figures CashBook::figures() const {
  namespace mk = core::tables::aaa::Mkamoku;
  namespace mh = core::tables::aaa::Mhojokamoku;
  const bool withSub = !fundSub_.isEmpty();
  QVariant opening;
  if (withSub)
    opening = db::scalar(db::AAA,
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
                             .arg(mh::期首繰越.sql(), mh::kTable.sql(), mh::B_ID.sql(),
                                  mh::kamoku_CD.sql(), mh::hojo_CD.sql()),
                         {department_, fund_, fundSub_});
  else
    opening =
        db::scalar(db::AAA,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                       .arg(mk::期首繰越.sql(), mk::kTable.sql(), mk::B_ID.sql(), mk::code.sql()),
                   {department_, fund_});
  // The four sums in one pass over the book's lines: receipts (the fund on the
  // debit side) and payments before the period, from the year's start, and
  // within it.
  const QDate k = fiscalStart();
  const auto fundOn = [&](bool left, QVariantList& binds) {
    binds << fund_;
    if (!withSub)
      return QStringLiteral("%1 = ?").arg((left ? den::Lcode : den::Rcode).sql());
    binds << fundSub_;
    return QStringLiteral("%1 = ? AND %2 = ?")
        .arg((left ? den::Lcode : den::Rcode).sql(), (left ? den::LHcode : den::RHcode).sql());
  };
  QStringList sums;
  QVariantList binds;
  const auto sum = [&](bool left, const QDate& a, const QDate& b) {
    sums << QStringLiteral("SUM(CASE WHEN %1 AND %2 >= ? AND %2 <= ? THEN %3 END)")
                .arg(fundOn(left, binds), den::hizuke.sql(),
                     (left ? den::Lkingaku : den::Rkingaku).sql());
    binds << db::dateToSql(a) << db::dateToSql(b);
  };
  sum(true, k, from_.addDays(-1));
  sum(false, k, from_.addDays(-1));
  sum(true, from_, to_);
  sum(false, from_, to_);
  binds << department_;
  const QString debit = fundOn(true, binds);
  const QString credit = fundOn(false, binds);
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND ((%4) OR (%5))")
                       .arg(sums.join(QStringLiteral(", ")), den::kTable.sql(), den::FlgT.sql(),
                            debit, credit));
  q.bindAll(binds).execOrThrow();
  const bool read = q.next();
  const auto sumAt = [&](int i) { return read ? wholeYen(q.value(i)) : 0; };
  Figures f;
  const qint64 before = k.isValid() ? checked::sub(sumAt(0), sumAt(1)) : 0;
  f.kurikoshi = checked::add(wholeYen(opening), before);
  f.receipts = sumAt(2);
  f.payments = sumAt(3);
  f.balance = checked::sub(checked::add(f.kurikoshi, f.receipts), f.payments);
  return f;
}

std::optional<CashBook::Figures> CashBook::recalc() {
  if (!putdata()) return std::nullopt;
  return figures();
}

}  // namespace vouchers
