// Sub-account codes on a generated data set: a change of code, the code
// generator and a deletion keep a sub-account's journal lines and every
// department's row (opening balance, budget, previous-year figures) together,
// all or nothing, also across the chart editor's propagation on close.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "core/session/TDM.h"
#include "masters/ChartEditor.h"
#include "masters/ChartPropagation.h"
#include "masters/SubAccounts.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"

namespace {

using masters::SubAccounts;

class SubAccountCodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    datagen::Options o;
    o.departments = 3;
    o.lines = 400;
    year_ = std::make_unique<GeneratedYear>(o);
    // Budgets and previous-year figures too, so that whole rows are seen to move.
    db::exec(db::AAA,
             "UPDATE Mhojokamoku SET 予算 = (B_ID + 1) * 70000, 前残高 = (B_ID + 1) * 30000");
    // The account whose sub-account has the most journal lines among those with
    // an opening balance in a department.
    db::Query q(db::AAA);
    q.execOrThrow(
        "SELECT m.kamoku_CD, m.hojo_CD, (SELECT count(*) FROM denpyou1 d WHERE (d.Lcode = "
        "m.kamoku_CD AND d.LHcode = m.hojo_CD) OR (d.Rcode = m.kamoku_CD AND d.RHcode = "
        "m.hojo_CD)) AS n FROM Mhojokamoku m WHERE m.B_ID BETWEEN 1 AND 3 AND IFNULL(m.期首繰越, "
        "0) <> 0 AND (SELECT count(*) FROM hojokamoku h WHERE h.kamoku_CD = m.kamoku_CD) >= 2 "
        "GROUP BY 1, 2 ORDER BY n DESC, 1, 2 LIMIT 1");
    ASSERT_TRUE(q.next());
    account = q.value(0).toString();
    code = q.value(1).toString();
    ASSERT_GT(q.value(2).toInt(), 3);
    for (const SubAccounts::Row& r : SubAccounts(db::AAA, year_->dm().DataLock == 1).rows(account))
      codes << r.code;
    ASSERT_GE(codes.size(), 2);
    free = "777";
    ASSERT_FALSE(codes.contains(free));
  }
  void TearDown() override { year_.reset(); }

  // The journal lines naming the account's sub-account, each as number, line
  // and side.
  QString lines(const QString& c) const {
    return db::scalar(db::AAA,
                      "SELECT group_concat(x, ' ') FROM (SELECT SNo || '/' || Sub_No || 'L' AS x "
                      "FROM denpyou1 WHERE Lcode = ? AND LHcode = ? UNION ALL SELECT SNo || '/' "
                      "|| Sub_No || 'R' FROM denpyou1 WHERE Rcode = ? AND RHcode = ? ORDER BY 1)",
                      {account, c, account, c})
        .toString();
  }
  // Every department's row of the sub-account without its code.
  QString departmentRows(const QString& c) const {
    return db::scalar(db::AAA,
                      "SELECT group_concat(x, ' ') FROM (SELECT B_ID || ':' || IFNULL(期首繰越, "
                      "'-') || ':' || IFNULL(予算, '-') || ':' || IFNULL(前残高, '-') AS x FROM "
                      "Mhojokamoku WHERE kamoku_CD = ? AND hojo_CD = ? ORDER BY B_ID)",
                      {account, c})
        .toString();
  }
  // Everything a failed change must leave as it was.
  static QString everything() {
    QString out;
    for (const char* sql :
         {"SELECT group_concat(x, ' ') FROM (SELECT SNo || '/' || Sub_No || ':' || IFNULL(LHcode, "
          "'') || '/' || IFNULL(RHcode, '') AS x FROM denpyou1 ORDER BY SNo, Sub_No, rowid)",
          "SELECT group_concat(x, ' ') FROM (SELECT kamoku_CD || hojo_CD || IFNULL(補助科目名, '') "
          "AS x FROM hojokamoku ORDER BY 1)",
          "SELECT group_concat(x, ' ') FROM (SELECT B_ID || kamoku_CD || hojo_CD || ':' || "
          "IFNULL(期首繰越, '') || ':' || IFNULL(予算, '') AS x FROM Mhojokamoku ORDER BY B_ID, "
          "kamoku_CD, hojo_CD)"})
      out += db::scalar(db::AAA, QString::fromUtf8(sql)).toString() + '\n';
    return out;
  }
  QString name(const QString& c) const {
    return db::scalar(db::AAA,
                      "SELECT 補助科目名 FROM hojokamoku WHERE kamoku_CD = ? AND hojo_CD = ?",
                      {account, c})
        .toString();
  }

  ScriptedUi ui;
  std::unique_ptr<GeneratedYear> year_;
  QString account, code, free;
  QStringList codes;
};

TEST_F(SubAccountCodesTest, AChangeCarriesTheLinesAndEveryDepartmentsRowThroughTheClose) {
  const QString linesBefore = lines(code);
  const QString rowsBefore = departmentRows(code);
  ASSERT_FALSE(linesBefore.isEmpty());
  ASSERT_EQ(rowsBefore.count(' '), 5);  // departments 0 … 3, 999 and 1000
  const QString subName = name(code);

  EXPECT_EQ(SubAccounts(db::AAA, year_->dm().DataLock == 1).post(account, code, {free, subName}),
            "");
  EXPECT_EQ(lines(free), linesBefore);
  EXPECT_EQ(lines(code), "");
  EXPECT_EQ(departmentRows(free), rowsBefore);
  EXPECT_EQ(departmentRows(code), "");
  EXPECT_EQ(name(free), subName);

  // Closing the chart editor keeps them.
  ASSERT_EQ(masters::ChartPropagation(false).run(year_->dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);
  EXPECT_EQ(lines(free), linesBefore);
  EXPECT_EQ(departmentRows(free), rowsBefore);

  // A change to a code the account already has is refused, and so is any
  // change while the data set is locked.
  const QString other = codes.first() == code ? codes.last() : codes.first();
  const QString state = everything();
  EXPECT_EQ(SubAccounts(db::AAA, year_->dm().DataLock == 1).post(account, free, {other, subName}),
            QStringLiteral("補助科目コード %1 は既にあります。").arg(other));
  year_->dm().DataLock = 1;
  EXPECT_EQ(SubAccounts(db::AAA, year_->dm().DataLock == 1).post(account, free, {code, subName}),
            masters::ChartEditor::lockedMessage());
  EXPECT_EQ(SubAccounts(db::AAA, year_->dm().DataLock == 1).changeCodes(account, {{free, code}}),
            masters::ChartEditor::lockedMessage());
  EXPECT_EQ(everything(), state);
}

TEST_F(SubAccountCodesTest, AFailureMidwayLeavesEverythingAsItWas) {
  const QString before = everything();
  // The department rows are written last; one of them fails.
  db::exec(db::AAA,
           "CREATE TRIGGER fail_midway BEFORE UPDATE ON Mhojokamoku WHEN NEW.B_ID = 2 BEGIN "
           "SELECT RAISE(ABORT, 'disk I/O error'); END");
  const QString message =
      SubAccounts(db::AAA, year_->dm().DataLock == 1).post(account, code, {free, name(code)});
  db::exec(db::AAA, "DROP TRIGGER fail_midway");
  EXPECT_EQ(message, QStringLiteral("補助科目コードを変更できませんでしたので、元に戻しました。"));
  EXPECT_EQ(everything(), before);
  EXPECT_FALSE(db::inTransaction(db::AAA));
}

TEST_F(SubAccountCodesTest, ASubAccountInUseIsNotDeleted) {
  const SubAccounts s(db::AAA, year_->dm().DataLock == 1);
  // One with an opening balance only, one with a journal line only (on the
  // credit side), one with neither.
  ASSERT_EQ(s.post(account, "", {"771", "残高だけ"}), "");
  ASSERT_EQ(s.post(account, "", {"772", "仕訳だけ"}), "");
  ASSERT_EQ(s.post(account, "", {"773", "未使用"}), "");
  db::exec(db::AAA,
           "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 期首繰越) VALUES (2, ?, '771', "
           "50000), (3, ?, '773', 0)",
           {account, account});
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, RHcode, Lkingaku, Rkingaku, "
           "FlgT) VALUES (99999, 1, '2024-05-01', '10210', ?, '772', 10000, 10000, 1)",
           {account});
  struct Case {
    QString code;
    bool deleted;
  };
  for (const Case& c :
       {Case{code, false}, Case{"771", false}, Case{"772", false}, Case{"773", true}}) {
    const QString before = everything();
    const QString message = s.remove(account, c.code);
    if (c.deleted) {
      EXPECT_EQ(message, "") << c.code.toStdString();
      EXPECT_EQ(name(c.code), "");
      EXPECT_FALSE(s.inUse(account, c.code));
    } else {
      EXPECT_EQ(message,
                QStringLiteral("この補助科目は仕訳または繰越金に使われているので削除できません。"))
          << c.code.toStdString();
      EXPECT_EQ(everything(), before) << c.code.toStdString();
      EXPECT_TRUE(s.inUse(account, c.code));
    }
  }
}

TEST_F(SubAccountCodesTest, TheGeneratorCarriesTheLinesAndBalancesOfTheCodesItRenumbers) {
  const SubAccounts s(db::AAA, year_->dm().DataLock == 1);
  // The sub-account with lines moves to the end of the list, and an unused one
  // comes after it: the generator renumbers them in their order.
  ASSERT_EQ(s.changeCodes(account, {{code, "900"}}), "");
  ASSERT_EQ(s.post(account, "", {"950", "未使用"}), "");
  QStringList present;
  for (const SubAccounts::Row& r : s.rows(account)) present << r.code;
  const int n = int(present.size()) - 1;  // 950 goes
  ASSERT_EQ(present[n - 1], "900");
  QStringList linesBefore, rowsBefore;
  for (const QString& c : present) {
    linesBefore << lines(c);
    rowsBefore << departmentRows(c);
  }
  ASSERT_FALSE(linesBefore[n - 1].isEmpty());

  // A count that would delete a used sub-account is refused.
  const QString before = everything();
  EXPECT_EQ(
      s.generate(account, QString::number(n - 1)),
      QStringLiteral("補助科目コード 900 は仕訳または繰越金に使われているので削除できません。"));
  EXPECT_EQ(everything(), before);

  ASSERT_EQ(s.generate(account, QString::number(n)), "");
  QStringList after;
  for (const SubAccounts::Row& r : s.rows(account)) {
    after << r.code;
    EXPECT_EQ(r.name, "");
  }
  ASSERT_EQ(after.size(), n);
  for (int i = 0; i < n; ++i) {
    const QString generated = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(after[i], generated);
    EXPECT_EQ(lines(generated), linesBefore[i]) << present[i].toStdString();
    EXPECT_EQ(departmentRows(generated), rowsBefore[i]) << present[i].toStdString();
  }
  EXPECT_EQ(lines("900"), "");
  EXPECT_EQ(departmentRows("900"), "");

  // The propagation on close keeps them.
  ASSERT_EQ(masters::ChartPropagation(false).run(year_->dm().DataLock == 1),
            masters::ChartPropagation::Result::Done);
  EXPECT_EQ(lines(after[n - 1]), linesBefore[n - 1]);
  EXPECT_EQ(departmentRows(after[n - 1]), rowsBefore[n - 1]);
}

TEST_F(SubAccountCodesTest, TwoCodesSwapBothInOneGoAndThroughAThirdCode) {
  const QString a = code;
  const QString b = codes.first() == code ? codes.last() : codes.first();
  const QString linesA = lines(a), linesB = lines(b);
  const QString rowsA = departmentRows(a), rowsB = departmentRows(b);
  const QString nameA = name(a), nameB = name(b);
  ASSERT_NE(linesA, linesB);

  // As the editor does it: a → free, b → a, free → b.
  const SubAccounts s(db::AAA, year_->dm().DataLock == 1);
  ASSERT_EQ(s.post(account, a, {free, nameA}), "");
  ASSERT_EQ(s.post(account, b, {a, nameB}), "");
  ASSERT_EQ(s.post(account, free, {b, nameA}), "");
  EXPECT_EQ(lines(a), linesB);
  EXPECT_EQ(lines(b), linesA);
  EXPECT_EQ(departmentRows(a), rowsB);
  EXPECT_EQ(departmentRows(b), rowsA);
  EXPECT_EQ(name(a), nameB);
  EXPECT_EQ(name(b), nameA);
  EXPECT_EQ(lines(free), "");

  // Both at once, back again.
  ASSERT_EQ(s.changeCodes(account, {{a, b}, {b, a}}), "");
  EXPECT_EQ(lines(a), linesA);
  EXPECT_EQ(lines(b), linesB);
  EXPECT_EQ(departmentRows(a), rowsA);
  EXPECT_EQ(departmentRows(b), rowsB);
  EXPECT_EQ(name(a), nameA);
  EXPECT_EQ(name(b), nameB);
}

// The voucher templates of the work folder name sub-accounts as journal lines
// do: each follows a change of code, a swap and the generator as the line it
// was taken from. Lines of other accounts keep their codes.
TEST_F(SubAccountCodesTest, TheVoucherTemplatesFollowEveryChangeOfCodeAsTheJournalDoes) {
  ASSERT_TRUE(db::tableExists(db::WWW, QStringLiteral("DMem")));
  db::exec(db::WWW, "DELETE FROM DMem");
  // Template lines copied from journal lines of the account (either side),
  // each remembering its line's rowid; and one of another account with the
  // same sub-account codes.
  db::Query q(db::AAA);
  q.prepareOrThrow(
      "SELECT rowid, Lcode, LHcode, Rcode, RHcode FROM denpyou1 WHERE (Lcode = ? AND LHcode IS "
      "NOT NULL) OR (Rcode = ? AND RHcode IS NOT NULL) ORDER BY rowid LIMIT 40");
  q.bindAll({account, account}).execOrThrow();
  int n = 0;
  bool left = false, right = false;
  while (q.next()) {
    ++n;
    left = left || q.value(1).toString() == account;
    right = right || q.value(3).toString() == account;
    db::exec(db::WWW,
             "INSERT INTO DMem (GID, SNo, Sub_No, Lcode, LHcode, Rcode, RHcode, tekiyou1) VALUES "
             "(1, 1, ?, ?, ?, ?, ?, ?)",
             {n, q.value(1), q.value(2), q.value(3), q.value(4), q.value(0).toString()});
  }
  ASSERT_TRUE(left && right) << n;
  db::exec(db::WWW,
           "INSERT INTO DMem (GID, SNo, Sub_No, Lcode, LHcode, Rcode, RHcode) VALUES (2, 1, 1, "
           "'99999', ?, '99998', ?)",
           {code, code});
  const auto templates = [] {
    QStringList out;
    db::Query t(db::WWW);
    t.execOrThrow(
        "SELECT tekiyou1, Lcode || '/' || IFNULL(LHcode, '') || ' ' || Rcode || '/' || "
        "IFNULL(RHcode, '') FROM DMem WHERE GID = 1 ORDER BY Sub_No");
    while (t.next()) out << t.value(0).toString() + ' ' + t.value(1).toString();
    return out;
  };
  const auto journalLines = [](const QStringList& rows) {
    QStringList out;
    for (const QString& r : rows) {
      const QString rowid = r.section(' ', 0, 0);
      out << rowid + ' ' +
                 db::scalar(db::AAA,
                            "SELECT Lcode || '/' || IFNULL(LHcode, '') || ' ' || Rcode || '/' || "
                            "IFNULL(RHcode, '') FROM denpyou1 WHERE rowid = ?",
                            {rowid.toLongLong()})
                     .toString();
    }
    return out;
  };
  const auto otherAccount = [] {
    return db::scalar(db::WWW, "SELECT LHcode || RHcode FROM DMem WHERE GID = 2").toString();
  };

  const SubAccounts s(db::AAA, year_->dm().DataLock == 1);
  const QString other = codes.first() == code ? codes.last() : codes.first();
  const QStringList before = templates();
  ASSERT_EQ(journalLines(before), before);
  struct Step {
    const char* what;
    std::function<QString()> run;
  };
  const Step steps[] = {
      {"change",
       [&] {
         return s.post(account, code, {free, name(code)});
       }},
      {"swap",
       [&] {
         return s.changeCodes(account, {{free, other}, {other, free}});
       }},
      {"generator", [&] { return s.generate(account, QString::number(codes.size())); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(step.run(), "");
    const QStringList now = templates();
    EXPECT_EQ(now, journalLines(now));
    EXPECT_EQ(otherAccount(), code + code);
  }
  EXPECT_NE(templates(), before);
}

}  // namespace
