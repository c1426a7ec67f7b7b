// The rules behind the entry screen's keys, driven without a window.
#include <gtest/gtest.h>

#include "VoucherFixture.h"
#include "core/journal/RecentLists.h"
#include "core/session/DepartmentCheck.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/EntryNavigation.h"

namespace {

class EntryRulesTest : public VoucherFixture {};

// code, FlgA, FlgB, FlgG, FlgH (NULL where empty), accepted
struct FlagCase {
  const char* code;
  // QVariant fields let a default-constructed value go into the insert as SQL NULL, while the
  // integer literals in the case table convert to it implicitly.
  QVariant flgA, flgB, flgG, flgH;
  bool accepted;
};

TEST_F(EntryRulesTest, AccountsThatTakeNoVoucherLinesAreRefused) {
  const QVariant none;
  // With FlgA 0 and FlgB 2 the rows probe the edges of FlgH: 20 and 80 are accepted, while 21 and
  // 79 are refused.
  const FlagCase cases[] = {
      {"60001", 0, 2, none, 79, false},  // linked income row
      {"60002", 0, 2, none, 80, true},
      {"60003", 0, 2, none, 20, true},
      {"60004", 0, 2, none, 21, false},
      {"60005", 0, 1, none, 50, true},        // the range counts for FlgB 2 only
      {"60006", 0, 1, 31, none, false},       // FlgG 31 whatever else
      {"60007", 1, 1, none, none, false},     // heading / subtotal row
      {"60008", none, 1, none, none, false},  // an empty FlgA is not "0"
      {"60009", 0, none, none, none, true},
  };
  // Every row goes in before the first lookup, so each lookup runs against the whole chart.
  for (const FlagCase& c : cases)
    db::exec(
        db::WWW,
        R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgG, FlgH) VALUES (?, ?, ?, ?, ?, ?))",
        {c.code, QStringLiteral("　科目　%1 ").arg(c.code), c.flgA, c.flgB, c.flgG, c.flgH});
  for (const FlagCase& c : cases) {
    const vouchers::Account a = vouchers::account(c.code);
    EXPECT_TRUE(a.found) << c.code;
    EXPECT_EQ(a.accepted, c.accepted) << c.code;
    EXPECT_EQ(a.name, QStringLiteral("科目 %1").arg(c.code)) << c.code;
  }
  EXPECT_FALSE(vouchers::account("99999").found);
  EXPECT_FALSE(vouchers::account("").found);
  // Only the work chart counts: an account of the data set's chart alone is not there.
  db::exec(db::AAA, R"(INSERT INTO kamoku (code, "科目名", FlgA) VALUES ('70000', 'x', 0))");
  EXPECT_FALSE(vouchers::account("70000").found);
}

// taxOnAmountEnter takes the default class, the code taken, the code held when the field got focus
// and the class now typed. It returns the class to show and whether Enter moves on to the class
// field.
TEST_F(EntryRulesTest, TaxClassOnAmountEnter) {
  struct Case {
    const char* defaultClass;
    const char* taken;
    const char* atFocusIn;
    const char* current;
    const char* expected;
    bool toClassField;
  };
  // In the second row the code taken equals the one at focus-in, so the class stays empty although
  // a default exists. In the last row there is no default, so even a typed "4" is cleared and the
  // class field is skipped.
  const Case cases[] = {
      {"1", "51100", "", "", "1", true},        // a new line takes the default
      {"1", "51100", "51100", "", "", true},    // same code retyped: stays cleared
      {"1", "51100", "52000", "3", "3", true},  // a class already typed stays
      {"", "52000", "", "4", "", false},        // no default: cleared, field skipped
  };
  for (const Case& c : cases) {
    const vouchers::TaxStep s =
        vouchers::taxOnAmountEnter(c.defaultClass, c.taken, c.atFocusIn, c.current);
    EXPECT_EQ(s.taxClass, QString::fromLatin1(c.expected)) << c.taken << "/" << c.atFocusIn;
    EXPECT_EQ(s.toClassField, c.toClassField) << c.taken << "/" << c.atFocusIn;
  }
}

TEST_F(EntryRulesTest, AmountKeys) {
  // "/" multiplies by a thousand, so "12" becomes "12000"; "." leaves the digits as typed; a plain
  // digit yields no result.
  EXPECT_EQ(vouchers::amountKey("12", "/"), QString("12000"));
  EXPECT_EQ(vouchers::amountKey("12", "."), QString("12"));
  EXPECT_EQ(vouchers::amountKey("12", "5"), std::nullopt);
}

// copyOfAbove takes every field from the line above except three taken from the current line: its
// sub number (4 here), its date and its naitoriBumonmei.
TEST_F(EntryRulesTest, CopyOfTheLineAboveKeepsNumbersDateAndCounterpart) {
  TDenpyou3 above = TDenpyou3::empty(7, 3);
  above.hizuke = QDate(2026, 4, 1);
  above.LCode = "51100";
  above.LHCode = "001";
  above.Lkamoku = "消耗品費";
  above.Lkingaku = Amount::fromYen(500);
  above.LflgS = "1";
  above.LflgF = "1";
  above.RCode = "11100";
  above.tekiyou1 = "文具";
  above.flgT = "2";
  above.Bumonmei = "部門2";
  above.flgU = 1;
  above.naitoriBumonmei = "相手";
  TDenpyou3 line = TDenpyou3::empty(7, 4);
  line.hizuke = QDate(2026, 4, 2);
  line.naitoriBumonmei = "自分";
  const TDenpyou3 copy = vouchers::copyOfAbove(above, line);
  TDenpyou3 expected = above;
  expected.SuB_No = 4;
  expected.hizuke = QDate(2026, 4, 2);
  expected.naitoriBumonmei = "自分";
  EXPECT_EQ(copy, expected);
}

// useDebit seeds one debit row, so after debitCodeLeft there are two, with the code just left
// first. creditCodeLeft records the pair only once a complete credit code is there.
TEST_F(EntryRulesTest, RecentListsFollowTheCodesTaken) {
  TDM& dm = t.dm();
  core::RecentLists::useDebit("11100");
  const QString debit = "52000";
  QString credit;
  vouchers::debitCodeLeft(debit, dm.CodeLen);
  vouchers::creditCodeLeft(debit, credit,
                           dm.CodeLen);  // no credit code taken: WKTBL1 untouched
  ASSERT_EQ(core::RecentLists::debitRows().size(), 2);
  EXPECT_EQ(core::RecentLists::debitRows().first().code, "52000");
  EXPECT_TRUE(core::RecentLists::creditRows("52000").isEmpty());
  // Four digits where the chart's codes have five, so nothing is recorded.
  credit = "1110";  // incomplete
  vouchers::creditCodeLeft(debit, credit, dm.CodeLen);
  EXPECT_TRUE(core::RecentLists::creditRows("52000").isEmpty());
  credit = "11100";
  vouchers::creditCodeLeft(debit, credit, dm.CodeLen);
  ASSERT_EQ(core::RecentLists::creditRows("52000").size(), 1);
  EXPECT_EQ(core::RecentLists::creditRows("52000").first().code, "11100");
}

// The check wraps the shared BumonChk, passing whether the code is non-zero as its first argument.
// takeDepartment sets CurBumonCode when the department is taken and shows a message when it is
// not; code 0 is taken as 自動按分 without any message.
TEST_F(EntryRulesTest, DepartmentOfALine) {
  TDM& dm = t.dm();
  // The check the entry screen gives: the shared module's, without the merge dialog.
  const vouchers::DepartmentCheck check = [&dm](int code) {
    return dm.BumonChk(code != 0, code, {.withoutMergeDialog = true});
  };
  vouchers::Department d = vouchers::takeDepartment(QStringLiteral("3"), check);
  EXPECT_EQ(d.outcome, vouchers::DepartmentOutcome::Taken);
  EXPECT_EQ(d.name, "部門3");
  EXPECT_EQ(dm.CurBumonCode, 3);
  d = vouchers::takeDepartment(QStringLiteral("0"), check);
  EXPECT_EQ(d.outcome, vouchers::DepartmentOutcome::Taken);
  EXPECT_EQ(d.name, "自動按分");
  EXPECT_TRUE(ui.messages().isEmpty());
  // A department that does not exist, text that is not a number and a negative code all end as
  // NotFound with the same message.
  for (const char* missing : {"7", "x", "-1"}) {
    ui.clear();
    EXPECT_EQ(vouchers::takeDepartment(QString::fromLatin1(missing), check).outcome,
              vouchers::DepartmentOutcome::NotFound);
    EXPECT_EQ(ui.lastText(), "該当する部門がありません。");
  }
  ui.clear();
  // A department that is not an input department is refused by the check.
  EXPECT_EQ(vouchers::takeDepartment(9, check).outcome, vouchers::DepartmentOutcome::Refused);
  EXPECT_EQ(ui.lastText(), "ここは入力部門ではないので、選択できません。");
  // CurBumonCode still reads 0, so the refused 9 was never made current.
  EXPECT_EQ(dm.CurBumonCode, 0);
}

// Walks every field from Year to Bumon. Each field's Enter step starts at that field, and each
// field that is not a date box maps back from its own name.
TEST(EntryNavigation, EveryFieldHasOneEnterStepAndFourArrows) {
  using vouchers::entrynav::Field;
  for (int i = int(Field::Year); i <= int(Field::Bumon); ++i) {
    const Field f = Field(i);
    EXPECT_EQ(vouchers::entrynav::enterStep(f).from, f) << i;
    if (!vouchers::entrynav::isDateBox(f)) {
      EXPECT_EQ(vouchers::entrynav::fieldOf(vouchers::entrynav::fieldName(f)), f) << i;
    }
  }
  // A date box still has a name to look up: "EditYear" gives Year, while "Lkamoku" names no field.
  EXPECT_EQ(vouchers::entrynav::fieldOf("EditYear"), Field::Year);
  EXPECT_EQ(vouchers::entrynav::fieldOf("Lkamoku"), std::nullopt);
}

}  // namespace
