/*
 * Tests for core::RecentLists, which keeps ranked lists of recent choices on the work connection:
 * debit accounts in WKTBL0, credit accounts per debit account in WKTBL1, and descriptions per
 * account pair in tekiyou. Each test seeds rows straight into these tables, calls one RecentLists
 * method, and reads the result back as one comma-joined string in rank order. The rule throughout
 * is that a used entry goes to rank 1, the entries it passes move down one, and a removal closes
 * its gap, so ranks always read 1 to n.
 */
#include <gtest/gtest.h>

#include "core/journal/RecentLists.h"
#include "platform/db/Db.h"
#include "support/TestDM.h"

namespace {

// Comma-joined debit codes in rank order, so one comparison checks both which codes are present
// and their order.
QString debitCodes() {
  return db::scalar(db::WWW,
                    "SELECT group_concat(code1, ',') FROM "
                    "(SELECT code1 FROM WKTBL0 ORDER BY renNo)")
      .toString();
}
// After every change the ranks must read 1,2,…,n with no gap or duplicate.
QString debitRanks() {
  return db::scalar(
             db::WWW,
             "SELECT group_concat(renNo, ',') FROM (SELECT renNo FROM WKTBL0 ORDER BY renNo)")
      .toString();
}
// code(7) is "10007"; seeded rank i holds code(i), so each code names its starting rank.
QString code(int i) { return QString::number(10000 + i); }

class RecentListsTest : public ::testing::Test {
 protected:
  // WKTBL0 with n rows: rank i holds code 10000 + i.
  void seedDebits(int n) {
    // Only rank 3 gets F = 7 and the rest NULL, so the test can see F follow its code when ranks
    // shift.
    for (int i = 1; i <= n; ++i)
      db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (?, ?, ?)",
               {i, code(i), i == 3 ? QVariant(7) : QVariant()});
  }
  // Writes a description row straight to tekiyou, not through RecentLists; a default QVariant
  // bumon stores NULL, meaning no department.
  void addDescription(const char* c1, const char* c2, int rank, const char* text, QVariant bumon) {
    db::exec(db::WWW,
             "INSERT INTO tekiyou (code1, code2, RenNo, 摘要名, BMNFlg) VALUES (?, ?, ?, ?, ?)",
             {QString(c1), QString(c2), rank, QString::fromUtf8(text), bumon});
  }
  // Renders a pair's rows as "rank:text@department" in rank order, with NULL text or department
  // shown empty, e.g. "1:水道代／@1".
  static QString pairTexts(const char* c1, const char* c2) {
    return db::scalar(db::WWW,
                      "SELECT group_concat(RenNo || ':' || ifnull(摘要名, '') || '@' || "
                      "ifnull(BMNFlg, ''), ',') FROM (SELECT * FROM tekiyou WHERE code1 = ? AND "
                      "code2 = ? ORDER BY RenNo)",
                      {QString(c1), QString(c2)})
        .toString();
  }
  TestDM t;
};

TEST_F(RecentListsTest, UsedDebitAccountMovesToRankOneAndTheOthersFollow) {
  seedDebits(10);
  // 10007 goes from rank 7 to rank 1; ranks 1 to 6 each move down one, and ranks 8 to 10 keep
  // their place.
  core::RecentLists::useDebit(code(7));
  EXPECT_EQ(debitCodes(), "10007,10001,10002,10003,10004,10005,10006,10008,10009,10010");
  EXPECT_EQ(debitRanks(), "1,2,3,4,5,6,7,8,9,10");
  // The untouched column F travels with its row.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT F FROM WKTBL0 WHERE code1 = '10003'").toInt(), 7);
  core::RecentLists::useDebit(code(7));  // already first: nothing moves
  EXPECT_EQ(debitCodes().left(11), "10007,10001");
}

TEST_F(RecentListsTest, NewDebitAccountDropsTheLastRankOnlyAboveTwentyRows) {
  struct Case {
    int rows;
    int after;
    bool lastKept;
  } cases[] = {{0, 1, true}, {5, 6, true}, {20, 21, true}, {21, 21, false}, {30, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    db::exec(db::WWW, "DELETE FROM WKTBL0");
    seedDebits(c.rows);
    core::RecentLists::useDebit("50100");
    EXPECT_EQ(db::scalar(db::WWW, "SELECT count(*) FROM WKTBL0").toInt(), c.after);
    EXPECT_EQ(db::scalar(db::WWW, "SELECT code1 FROM WKTBL0 WHERE renNo = 1").toString(), "50100");
    EXPECT_EQ(db::scalar(db::WWW, "SELECT max(renNo) FROM WKTBL0").toInt(), c.after);
    if (c.rows > 0) {
      EXPECT_EQ(db::scalar(db::WWW, "SELECT count(*) FROM WKTBL0 WHERE code1 = ?", {code(c.rows)})
                        .toInt() == 1,
                c.lastKept);
    }
  }
}

TEST_F(RecentListsTest, CreditAccountsRankPerDebitAccountWithoutLimit) {
  // Each call puts its credit code at rank 1, so code(25) ends first and code(1) 25th; no cap
  // applies, unlike the debit list.
  for (int i = 1; i <= 25; ++i) core::RecentLists::useCredit("11100", code(i));
  core::RecentLists::useCredit("52000", "11100");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT count(*) FROM WKTBL1 WHERE code1 = '11100'").toInt(), 25);
  core::RecentLists::useCredit("11100", code(3));
  const auto rows = core::RecentLists::creditRows("11100");
  ASSERT_EQ(rows.size(), 25);
  EXPECT_EQ(rows[0].code, code(3));
  EXPECT_EQ(rows[1].code, code(25));
  EXPECT_EQ(rows[24].code, code(1));
  for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].renNo, i + 1);
  EXPECT_EQ(core::RecentLists::creditRows("52000").size(), 1);

  // Deleting a rank closes the gap, for that debit account only.
  core::RecentLists::removeCredit("11100", 2);
  // Removing rank 2, code(25), leaves ranks 1 to 24, and code(24) moves up to rank 2.
  EXPECT_EQ(
      db::scalar(db::WWW,
                 "SELECT count(*) FROM WKTBL1 WHERE code1 = '11100' AND renNo BETWEEN 1 AND 24")
          .toInt(),
      24);
  EXPECT_EQ(core::RecentLists::creditRows("11100")[1].code, code(24));
}

TEST_F(RecentListsTest, AccountNamesComeFromTheWorkChart) {
  db::exec(db::WWW, "INSERT INTO kamoku (code, 科目名) VALUES ('11100', '現金')");
  // 99999 has no work-chart row, so its name is empty; 11100, used last, takes rank 1.
  core::RecentLists::useDebit("99999");
  core::RecentLists::useDebit("11100");
  const auto rows = core::RecentLists::debitRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].name, "現金");
  EXPECT_EQ(rows[1].name, "");
  core::RecentLists::removeDebit(1);
  EXPECT_EQ(debitCodes(), "99999");
  EXPECT_EQ(debitRanks(), "1");
}

TEST_F(RecentListsTest, StoredDescriptionEndsAtTheFirstFullWidthSlash) {
  // Text is kept up to and including the first full-width slash; a half-width slash does not cut.
  const std::pair<const char*, const char*> cases[] = {
      {"水道代／６月分", "水道代／"},     {"水道代", "水道代"},         {"／６月分", "／"},
      {"電話代／４月／５月", "電話代／"}, {"half/width", "half/width"}, {"", ""}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(core::RecentLists::storedDescription(QString::fromUtf8(in)),
              QString::fromUtf8(out))
        << in;
}

TEST_F(RecentListsTest, ChosenDescriptionIsStoredCutAndRanksOverEveryDepartment) {
  addDescription("52000", "11100", 1, "電話代", 2);
  addDescription("52000", "11100", 2, "切手代", 1);
  addDescription("52000", "11100", 3, "電気代", 1);
  // Department 1 sees its own rows only, with the ranks over all departments.
  const auto own = core::RecentLists::descriptions("52000", "11100", 1);
  ASSERT_EQ(own.size(), 2);
  EXPECT_EQ(own[0].text, "切手代");
  EXPECT_EQ(own[0].renNo, 2);
  EXPECT_EQ(core::RecentLists::descriptions("52000", "11100", std::nullopt).size(), 3);

  // With no rank the text is stored cut, as "水道代／", at a new rank 1 with the chooser's department,
  // and ranks 1 to 3 become 2 to 4.
  core::RecentLists::choose("52000", "11100", std::nullopt, "水道代／６月分", 1);
  EXPECT_EQ(pairTexts("52000", "11100"), "1:水道代／@1,2:電話代@2,3:切手代@1,4:電気代@1");
  core::RecentLists::choose("52000", "11100", 4, "電気代", 1);
  EXPECT_EQ(pairTexts("52000", "11100"), "1:電気代@1,2:水道代／@1,3:電話代@2,4:切手代@1");
  // A row without a department takes the chooser's.
  addDescription("52000", "11100", 5, "会議費", {});
  // Rank 5 moves to the top and its NULL department becomes 3.
  core::RecentLists::choose("52000", "11100", 5, "会議費", 3);
  EXPECT_EQ(pairTexts("52000", "11100").section(u',', 0, 0), "1:会議費@3");

  // Rank 2 holds 電気代 here; removing it moves ranks 3 to 5 up one.
  core::RecentLists::removeDescription("52000", "11100", 2);
  EXPECT_EQ(pairTexts("52000", "11100"), "1:会議費@3,2:水道代／@1,3:電話代@2,4:切手代@1");
  // Other pairs are left alone.
  addDescription("52000", "12000", 7, "別", 1);
  core::RecentLists::choose("52000", "11100", 3, "電話代", 2);
  EXPECT_EQ(pairTexts("52000", "12000"), "7:別@1");
}

TEST_F(RecentListsTest, EmptyDescriptionOnAnEmptyPairIsStored) {
  core::RecentLists::choose("52000", "11100", std::nullopt, "", 1);
  EXPECT_EQ(pairTexts("52000", "11100"), "1:@1");
}

TEST_F(RecentListsTest, SearchMatchesTheTypedTextLiterally) {
  addDescription("52000", "11100", 1, "100%還元", 1);
  addDescription("52000", "11100", 2, "100円", 1);
  addDescription("52000", "11100", 3, "O'Brien様", 2);
  addDescription("52000", "11100", 4, "a_b", 1);
  addDescription("52000", "11100", 5, "axb", 1);
  addDescription("52000", "11100", 6, "c:\\tmp", 1);
  // bumon nullopt searches every department.
  const auto texts = [](const char* typed, std::optional<int> bumon = std::nullopt) {
    QStringList out;
    for (const auto& d :
         core::RecentLists::search("52000", "11100", QString::fromUtf8(typed), bumon))
      out << d.text;
    return out.join(u',');
  };
  EXPECT_EQ(texts("%"), "100%還元");
  EXPECT_EQ(texts("'"), "O'Brien様");
  EXPECT_EQ(texts("_"), "a_b");
  EXPECT_EQ(texts("\\"), "c:\\tmp");
  EXPECT_EQ(texts("100"), "100%還元,100円");
  // Department 1 hides the department 2 row; an empty text matches every row of department 2.
  EXPECT_EQ(texts("'", 1), "");
  EXPECT_EQ(texts("", 2), "O'Brien様");
}

TEST_F(RecentListsTest, InsertedBlankRowTakesRankOne) {
  addDescription("52000", "11100", 1, "電話代", 2);
  // The blank row takes rank 1 with department 1, its rank is returned, and 電話代 moves to rank 2.
  EXPECT_EQ(core::RecentLists::insertBlank("52000", "11100", 1), 1);
  EXPECT_EQ(pairTexts("52000", "11100"), "1:@1,2:電話代@2");
  core::RecentLists::setText("52000", "11100", 1, "郵便代／速達");
  EXPECT_EQ(pairTexts("52000", "11100"), "1:郵便代／@1,2:電話代@2");
}

}  // namespace
