/*
 * Checks the department tree. make fills each row's parent columns and marks, and sets F11 on the
 * rows chosen under the current department. The first tests use in-memory rows; the rest go
 * through DepartmentTree on the data set's BUMON table. Those cover clearing, making, marking from
 * F12, the flag checks, renaming, and a view-only access that makes every write throw SilentAbort
 * after showing the view-only text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/services/SilentAbort.h"
#include "masters/DepartmentTree.h"
#include "platform/db/Db.h"
#include "support/BoundDataSet.h"

namespace {

using Opt = std::optional<int>;
constexpr Opt none;

masters::DepartmentTreeRow row(int code, Opt F1, Opt F4, Opt F12 = none) {
  masters::DepartmentTreeRow r;
  r.code = code;
  r.F1 = F1;
  r.F4 = F4;
  r.F12 = F12;
  // Leftovers of an earlier run are always cleared.
  r.F5to10.fill(99);
  // F11 starts at 1, so any row that make does not clear would be counted as chosen.
  r.F11 = 1;
  r.S.fill(QStringLiteral("x"));
  return r;
}

// "code:F5,F6,F7,F8|S1,S2,S3,S4|F11" per row; empty values as "-".
QStringList marks(const QList<masters::DepartmentTreeRow>& rows) {
  QStringList out;
  // Prints an empty optional as "-", so both empty and filled values appear in the text.
  const auto o = [](Opt v) { return v ? QString::number(*v) : QStringLiteral("-"); };
  for (const masters::DepartmentTreeRow& r : rows) {
    QStringList f, s;
    // parent(1) to parent(4) give the F5 to F8 part of the text.
    for (int k = 1; k <= 4; ++k) f << o(r.parent(k));
    for (int k = 0; k < 4; ++k) s << (r.S[k].isEmpty() ? QStringLiteral("-") : r.S[k]);
    out << QStringLiteral("%1:%2|%3|%4").arg(r.code).arg(f.join(','), s.join(','), o(r.F11));
    // F9, F10 and S5 (indices 4, 5 and 4) were filled by row(), so every row is also checked for
    // being cleared.
    EXPECT_FALSE(r.F5to10[4] || r.F5to10[5] || !r.S[4].isEmpty()) << "F9, F10, S5 stay empty";
  }
  return out;
}

TEST(BumonTreeMake, ParentsAreTheNearestPrecedingSummaryDepartmentOfEachLevel) {
  QList<masters::DepartmentTreeRow> rows{row(0, none, none), row(1, none, 1), row(2, none, 2),
                                         row(3, 1, 3),       row(4, none, 1), row(5, 1, 3),
                                         row(6, 2, 3),       row(7, 1, 1),    row(8, 1, none)};
  // No row has code 99, so no row is chosen, every F11 is expected empty, and only the parent
  // columns and marks are compared.
  masters::make(rows, 99);
  EXPECT_EQ(marks(rows), (QStringList{
                             "0:-,-,-,-|-,-,-,-|-",
                             "1:-,-,-,-|10,-,-,-|-",
                             "2:-,-,-,-|-,20,-,-|-",
                             "3:1,2,-,-|1,1,-,-|-",
                             "4:-,-,-,-|10,-,-,-|-",
                             "5:4,2,-,-|1,1,-,-|-",  // B is still the nearest level 2
                             "6:-,-,-,-|-,-,-,-|-",  // F1 neither 1 nor empty: no marks
                             "7:-,-,-,-|-,-,-,-|-",
                             "8:-,-,-,-|-,-,-,-|-",
                         }));
}

TEST(BumonTreeMake, ChoiceWalksTheSubtreeOfTheCurrentDepartment) {
  struct Case {
    const char* name;
    int current;
    QList<int> chosen;
  };
  // 1 (sum L1), 2 (L2, F12 1), 3 (L2, F12 empty), 4 (L2, F12 1), 5 (sum L1), 6 (sum L2,
  // F12 1), 7 (L3, F12 0), 8 (L2, F12 1), 9 (sum L1), 10 (sum L1)
  const QList<masters::DepartmentTreeRow> base{
      row(0, none, none), row(1, none, 1),    row(2, 1, 2, 1),    row(3, 1, 2),
      row(4, 1, 2, 1),    row(5, none, 1),    row(6, none, 2, 1), row(7, 1, 3, 0),
      row(8, 1, 2, 1),    row(9, none, 1, 1), row(10, none, 1, 1)};
  const Case cases[] = {
      {"skips an input department without F12 and walks on", 1, {1, 2, 4}},
      {"a summary department inside the range is marked too; F12 0 is not 1", 5, {5, 6, 8}},
      {"deeper rows are walked until a row of the same level", 6, {6}},
      {"next row of the same level: only itself", 9, {9}},
      {"an input department alone", 3, {3}},
      {"the total row (level empty) walks every row that has a level", 0, {0, 2, 4, 6, 8, 9, 10}},
      {"a code between rows starts at the next row", -5, {0, 2, 4, 6, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    // Each case starts from the same rows, because make rewrites them.
    QList<masters::DepartmentTreeRow> rows = base;
    masters::make(rows, c.current);
    QList<int> chosen;
    for (const masters::DepartmentTreeRow& r : rows)
      if (r.F11 == 1) chosen << r.code;
    EXPECT_EQ(chosen, c.chosen) << c.name;
  }
}

class DepartmentTreeDb : public BoundDataSetTest {};

TEST_F(DepartmentTreeDb, MakeWritesTheMarksAndKeyPressesFollowF12) {
  addBumon(0, "合　計", none, none);
  addBumon(1, "A", none, 1);
  addBumon(2, "a", 1, 2, 1);
  addBumon(3, "b", 1, 2);
  addBumon(4, "B", none, 1);
  addBumon(5, "c", 1, 2);
  // Fills F9, F10, S5 and F11 on every row, so the clearing done by clearChoice and make can be
  // seen.
  sql(db::AAA, "UPDATE BUMON SET F9 = 1, F10 = 1, S5 = 'x', F11 = 1");
  masters::DepartmentTree tree(db::AAA);
  tree.clearChoice();
  EXPECT_EQ(value(db::AAA, "SELECT COUNT(*) FROM BUMON WHERE F11 IS NOT NULL").toInt(), 0);
  tree.make(1);
  // Row 3 has no F12, so department 1's choice is only itself and row 2.
  EXPECT_EQ(value(db::AAA, "SELECT group_concat(code) FROM BUMON WHERE F11 = 1").toString(), "1,2");
  // The F5 of row 5 is 4 (department B) and its S1 is 1, and the concatenation gives "41".
  EXPECT_EQ(value(db::AAA, "SELECT F5 || S1 FROM BUMON WHERE code = 5").toString(), "41");
  EXPECT_EQ(value(db::AAA,
                  "SELECT COUNT(*) FROM BUMON WHERE F9 IS NULL AND F10 IS NULL AND S5 "
                  "IS NULL AND S4 IS NULL")
                .toInt(),
            6);

  // F12 0 counts as a value; an empty F12 takes the mark away; more than 1 is refused.
  EXPECT_TRUE(tree.setFlag(3, "F12", 0));
  tree.markFromF12(3);
  EXPECT_FALSE(tree.setFlag(2, "F12", 2));
  EXPECT_TRUE(tree.setFlag(2, "F12", none));
  tree.markFromF12(2);
  // Row 3 is now marked by its F12 of 0, and row 2 lost its mark when F12 was emptied.
  EXPECT_EQ(value(db::AAA, "SELECT group_concat(code) FROM BUMON WHERE F11 = 1").toString(), "1,3");
  // F11 cannot be set directly; only make and markFromF12 set it.
  EXPECT_FALSE(tree.setFlag(2, "F11", 1));

  // With department passwords in force a row outside the range stays unmarked.
  EXPECT_TRUE(tree.setFlag(5, "F12", 1));
  tree.markFromF12(5, 1);
  EXPECT_TRUE(value(db::AAA, "SELECT F11 FROM BUMON WHERE code = 5").isNull());
  tree.markFromF12(5);
  EXPECT_EQ(value(db::AAA, "SELECT F11 FROM BUMON WHERE code = 5").toInt(), 1);

  // A missing code (42) is refused instead of creating a row.
  EXPECT_TRUE(tree.rename(0, "全体"));
  EXPECT_FALSE(tree.rename(42, "なし"));
  EXPECT_EQ(value(db::AAA, "SELECT Bumonmei FROM BUMON WHERE code = 0").toString(), "全体");
}

TEST_F(DepartmentTreeDb, AViewOnlyAccessWritesNothingAndReadsWhetherTheStoredChoiceFits) {
  addBumon(0, "合　計", none, none);
  addBumon(1, "A", none, 1);
  addBumon(2, "a", 1, 2, 1);
  addBumon(3, "b", 1, 2, 1);
  addBumon(4, "B", none, 1);
  addBumon(5, "c", 1, 2, 1);
  // A writable tree stores the total's choice first, so the view-only tree has something to read.
  masters::DepartmentTree(db::AAA).make(0);
  const QString stored =
      "SELECT group_concat(code || ':' || IFNULL(F11, '-') || "
      "IFNULL(F12, '-') || IFNULL(Bumonmei, '-')) FROM BUMON";
  const QString before = value(db::AAA, stored).toString();

  // This is const, so only reading methods can be called on it.
  const masters::DepartmentTree tree(db::AAA, core::Access::all(true));
  // The choice stored is the total's: it fits the total, not department A.
  EXPECT_TRUE(tree.storedChoiceIs(0));
  EXPECT_FALSE(tree.storedChoiceIs(1));
  masters::DepartmentTree writer(db::AAA, core::Access::all(true));
  // Every write method is tried in turn. Each must throw SilentAbort after showing the view-only
  // text, and the stored columns must end unchanged.
  for (const auto& write : std::initializer_list<std::function<void()>>{
           [&] { writer.clearChoice(); }, [&] { writer.make(1); }, [&] { writer.markFromF12(2); },
           [&] { writer.setFlag(3, "F12", none); }, [&] { writer.rename(0, "全体"); }}) {
    ui.clear();
    EXPECT_THROW(write(), core::SilentAbort);
    EXPECT_EQ(ui.lastText(), core::Access::viewOnlyText());
  }
  EXPECT_EQ(value(db::AAA, stored).toString(), before);
}

}  // namespace
