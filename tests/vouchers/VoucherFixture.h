/*
 * Builds a small journal data set for the voucher tests. SetUp writes four accounts to both the
 * data chart (AAA) and the work chart (WWW), adds departments 0–3 and 9, and sets the session
 * fields the voucher code reads, with department 1 current. The static helpers then store or count
 * journal lines directly in denpyou1. perDepartment switches the set to per-department numbering
 * and is meant to be called after SetUp.
 */
#pragma once
// A data set for the voucher tests: a few accounts in the chart and the work
// chart, departments 0–3, and helpers that store journal lines.

#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>
#include <QWidget>

#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

class VoucherFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each row holds code, name, FlgD and FlgF; the work chart gets only the code and name, so
    // those two flags exist in the AAA chart alone.
    for (const char* row :
         {"11100,現金,0,0", "11300,普通預金,0,1", "51100,消耗品費,1,1", "52000,通信費,0,1"}) {
      const QStringList v = QString::fromUtf8(row).split(u',');
      db::exec(db::AAA,
               R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgD, FlgF) VALUES (?, ?, 0, ?, ?))",
               {v[0], v[1], v[2].toInt(), v[3].toInt()});
      db::exec(db::WWW, R"(INSERT INTO kamoku (code, "科目名", FlgA) VALUES (?, ?, 0))",
               {v[0], v[1]});
    }
    // This sub-account is written to the work chart only, not to AAA's hojokamoku.
    db::exec(
        db::WWW,
        R"(INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "補助科目名") VALUES ('51100', '001', '文具'))");
    t.addDepartment(0, true, false);
    t.addDepartment(1, true, false);
    t.addDepartment(2, true, false);
    t.addDepartment(3, true, false);
    t.addDepartment(9, false, false);
    TDM& dm = t.dm();
    dm.MaxGyou = 20;
    dm.RenbanMode = 0;
    dm.DataLock = -1;
    dm.CurBumonCode = 1;
    dm.CurBumonStr = "1";
    dm.amendDataSet([](core::OpenDataSet& d) {
      // Fills the names of classes 0 to 50, so class 3, for example, is named "区分3".
      for (int i = 0; i < 51; ++i) d.zeiKubunMei[std::size_t(i)] = QStringLiteral("区分%1").arg(i);
    });
  }

  // One journal line; an invalid amount argument (< 0) stores NULL.
  static void line(int sno, int sub, int flgT, const char* lcode, const char* rcode, qint64 lyen,
                   qint64 ryen, QVariant flgU = {}, const char* lh = "") {
    // A negative yen amount stores NULL, while 0 stores a zero amount.
    const auto money = [](qint64 yen) {
      return yen < 0 ? QVariant() : db::moneyToSql(Amount::fromYen(yen));
    };
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku, "
             "tekiyou1, "
             "FlgT, FlgU) VALUES (?, ?, '2026-04-10', ?, ?, ?, ?, ?, ?, ?, ?)",
             {sno, sub, db::textToSql(QString::fromUtf8(lcode)),
              db::textToSql(QString::fromUtf8(rcode)), db::textToSql(QString::fromUtf8(lh)),
              money(lyen), money(ryen), QStringLiteral("摘要%1").arg(sub), flgT, flgU});
  }
  static int linesOf(int sno) {
    return db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE SNo = ?", {sno}).toInt();
  }
  // A component of a screen by its objectName (a failure when missing).
  template <typename T>
  static T* find(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    // EXPECT_NE records the failure but does not stop the test, so callers can still receive
    // nullptr.
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void perDepartment() {
    // Both the stored PM1 head setting and the session's RenbanMode are changed.
    t.dm().writeMHead({{"PM1", 1}});
    t.dm().RenbanMode = 1;
  }

  TestDM t;
  ScriptedUi ui;
};
