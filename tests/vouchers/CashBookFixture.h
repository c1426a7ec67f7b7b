#pragma once
// The voucher data set with two fund accounts: 現金 (11100, no sub-accounts)
// and 普通預金 (11300, sub-accounts 001 and 002); the counter account 51100 has
// the sub-account 001 文具. 会計期首 is 2026-04-01.

#include "VoucherFixture.h"
#include "core/services/Clock.h"
#include "vouchers/CashBook.h"
#include "vouchers/VoucherEntry.h"

class CashBookFixture : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    db::exec(db::AAA, R"(UPDATE kamoku SET FlgG = 1 WHERE code IN ('11100', '11300'))");
    db::exec(db::AAA, R"(UPDATE kamoku SET FlgD = 1, FlgC = 0 WHERE code = '11300')");
    db::exec(db::AAA, R"(UPDATE kamoku SET FlgC = 1 WHERE code = '51100')");
    for (const char* row : {"11300,001,みずほ", "11300,002,ゆうちょ", "51100,001,文具"}) {
      const QStringList v = QString::fromUtf8(row).split(u',');
      db::exec(db::AAA,
               R"(INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "補助科目名") VALUES (?, ?, ?))",
               {v[0], v[1], v[2]});
    }
    db::exec(db::AAA, R"(DELETE FROM head)");
    db::exec(db::AAA, R"(INSERT INTO head ("会計期首", PM1, PM5) VALUES ('2026-04-01', 0, 0))");
    t.dm().KaikeiKisyu = QDate(2026, 4, 1);
    core::Clock::setFixed(QDateTime(QDate(2026, 5, 31), QTime(12, 0)));
  }
  void TearDown() override { core::Clock::setFixed(QDateTime()); }

  // A journal line with both sides' sub-accounts; amounts in yen, < 0 NULL.
  static void jline(int sno, int sub, int flgT, const char* date, const char* lcode, const char* lh,
                    const char* rcode, const char* rh, qint64 lyen, qint64 ryen) {
    const auto money = [](qint64 yen) {
      return yen < 0 ? QVariant() : db::moneyToSql(Amount::fromYen(yen));
    };
    const auto s = [](const char* t) { return db::textToSql(QString::fromUtf8(t)); };
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, RHcode, Lkingaku, "
             "Rkingaku, FlgT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {sno, sub, QString::fromLatin1(date), s(lcode), s(lh), s(rcode), s(rh), money(lyen),
              money(ryen), flgT});
  }
  // The book as the cash book screen makes it: its writes told to the entry
  // screen's kept voucher list.
  vouchers::CashBook book(int department, const char* fund, const char* sub = "") {
    vouchers::CashBook b([this](const db::ChangeStamp& before, const QList<int>& numbers) {
      vouchers::VoucherEntry::journalWritten(t.dm().RenbanMode, before, numbers);
    });
    b.setDepartment(department);
    b.setFund(QString::fromLatin1(fund));
    b.setFundSub(QString::fromLatin1(sub));
    b.setPeriod(QDate(2026, 4, 1), QDate(2026, 5, 31));
    return b;
  }
  // The data set as it stands now (lock and all), as the screen hands it to each call.
  core::OpenDataSet ds() { return *t.dm().dataSet(); }
  static QString stored(int sno, int sub) {
    db::Query q(db::AAA);
    q.prepareOrThrow(
        "SELECT hizuke, Lcode, LHcode, Rcode, RHcode, Lkingaku, Rkingaku, FlgT FROM denpyou1 "
        "WHERE SNo = ? AND Sub_No = ?");
    q.bindAll({sno, sub}).execOrThrow();
    if (!q.next()) return QStringLiteral("none");
    QStringList parts;
    for (int i = 0; i < 5; ++i) parts << q.value(i).toString();
    parts << QString::number(db::moneyFromSql(q.value(5)).yen())
          << QString::number(db::moneyFromSql(q.value(6)).yen()) << q.value(7).toString();
    return parts.join(u' ');
  }
  static int journalLines() { return db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(); }
};
