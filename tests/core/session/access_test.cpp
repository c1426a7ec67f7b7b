// The login's gate: what a login held to some departments may see of the
// journal, and the department check of a summary department over them.

#include <gtest/gtest.h>

#include "core/services/PasswordHash.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/Access.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

// Department 0 is added with false flags and departments 1 to 3 with true ones. The hash rounds
// are lowered so password checks in these tests run quickly.
class AccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::PasswordHash::setIterations(500);
    t.addDepartment(0, false, false);
    for (int code : {1, 2, 3}) t.addDepartment(code, true, true);
    // Voucher 1 of department 1 only, 2 across 1 and 2, 3 of department 0
    // (apportioned), 4 of department 3.
    for (const auto& [sno, sub, dept] : std::initializer_list<std::tuple<int, int, int>>{
             {1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 2}, {3, 1, 0}, {4, 1, 3}})
      db::exec(db::AAA, "INSERT INTO denpyou1 (SNo, Sub_No, FlgT, hizuke) VALUES (?, ?, ?, ?)",
               {sno, sub, dept, QStringLiteral("2024-05-01")});
  }
  void TearDown() override {
    // The default rounds are restored so later tests hash as the program does.
    core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations);
  }

  // Runs the WHERE fragment from sqlVoucherAllowed over denpyou1 aliased as d. DISTINCT makes a
  // voucher with several lines appear once, in number order.
  QList<int> listed(const core::Access& a) {
    db::Query q(db::AAA);
    q.execOrThrow(
        QStringLiteral("SELECT DISTINCT SNo FROM denpyou1 AS d WHERE %1 ORDER BY SNo")
            .arg(a.sqlVoucherAllowed(QStringLiteral("d.SNo"), QStringLiteral("denpyou1"))));
    QList<int> out;
    while (q.next()) out << q.value(0).toInt();
    return out;
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(AccessTest, VouchersOfOtherDepartmentsAreLeftOutAndRefused) {
  const struct {
    core::Access access;
    QList<int> vouchers;
    std::optional<int> firstRefused;  // of 1..4
  } cases[] = {
      {core::Access(), {1, 2, 3, 4}, std::nullopt},
      {core::Access::only({1}), {1}, 2},
      {core::Access::only({0, 1, 2}), {1, 2, 3}, 4},
      {core::Access::only({}), {}, 1},
  };
  // Voucher 2 has a line of department 2, so only({1}) lists voucher 1 alone. Given 4, 3, 2, 1,
  // firstVoucherRefused still returns 2, the lowest refused number; with no departments at all,
  // every voucher is refused and 1 comes first.
  for (const auto& c : cases) {
    EXPECT_EQ(listed(c.access), c.vouchers);
    EXPECT_EQ(c.access.firstVoucherRefused({4, 3, 2, 1}), c.firstRefused);
  }
  EXPECT_TRUE(core::Access::only({1}).voucherAllowed(99));  // no lines: nothing to hide
  // Department 2 is not among those allowed, so the check over both fails.
  EXPECT_FALSE(core::Access::only({1}).allowsEach({1, 2}));
  EXPECT_TRUE(core::Access::only({1}, true).viewOnly());
}

TEST_F(AccessTest, LoginOpensTheDepartmentsOfItsPassword) {
  TDM& dm = t.dm();
  dm.BumonPassF = 1;
  // The login key "12" matches the F2 of departments 0 and 1, so access holds exactly those.
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 12 WHERE code IN (1, 0)");
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 34 WHERE code IN (2, 3)");
  dm.setLoginKey(core::LoginKey(QStringLiteral("12")));
  EXPECT_EQ(dm.access(), core::Access::only({0, 1}));
  dm.setLoginKey(core::LoginKey(QStringLiteral("34")));
  EXPECT_EQ(dm.access(), core::Access::only({2, 3}));
  // The register changes: resolved again.
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 34, F2Hash = NULL WHERE code = 1");
  // Department 1's password now reads 34 with its hash cleared, and the next access() call picks
  // it up.
  EXPECT_EQ(dm.access(), core::Access::only({1, 2, 3}));
  EXPECT_EQ(dm.dataSet()->access, dm.access());
  dm.BumonPassF = 0;
  // With department passwords off, access allows everything whatever the key.
  EXPECT_TRUE(dm.access().allowsAll());
}

TEST_F(AccessTest, SummaryDepartmentNeedsEveryDepartmentItSums) {
  TDM& dm = t.dm();
  core::screens().add(QStringLiteral("Theigou"), [](QWidget*) { return 0; });
  dm.BumonPassF = 1;
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 12 WHERE code IN (0, 1)");
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 34 WHERE code IN (2, 3)");
  dm.setLoginKey(core::LoginKey(QStringLiteral("12")));
  // The total row's own password matches, but it sums departments 2 and 3.
  EXPECT_FALSE(dm.BumonChk(false, 0));
  EXPECT_EQ(ui.lastText(), "権限がないので、選択できません。");
  // Summing department 1 alone is the login's own books.
  db::exec(db::AAA, "UPDATE BUMON SET F11 = NULL WHERE code IN (2, 3)");
  EXPECT_TRUE(dm.BumonChk(false, 0));
  core::screens().remove(QStringLiteral("Theigou"));
}

}  // namespace
