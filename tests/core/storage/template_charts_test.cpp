// The template charts KM/Data1 and KM/Data2: how they are made in the program folder,
// and a lint of their content against what the totalling walks, the statements and
// the other screens look up by value.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

#include "core/storage/TemplateCharts.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

// One kamoku row: its code and name, plus FlgA to FlgH in a to h, each left empty when the column
// is NULL, as readTemplate fills them.
struct Row {
  QString code, name;
  std::optional<int> a, b, c, d, e, f, g, h;
};

struct Template {
  std::vector<Row> rows;                          // code order
  std::vector<std::pair<QString, QString>> subs;  // (kamoku_CD, 補助科目名) with hojo_CD in codes
  // The hojo_CD of each sub-account, at the same index as its entry in subs.
  QStringList subCodes;
};

std::optional<int> opt(const QVariant& v) {
  return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// Opens template chart 1 or 2 read-only in the program folder. It loads kamoku in code order and
// hojokamoku ordered by kamoku_CD and then hojo_CD.
Template readTemplate(const QString& programDir, int chart) {
  Template t;
  QString err;
  auto conn = db::FolderConnection::open(core::TemplateCharts::folder(programDir, chart),
                                         db::FolderConnection::ReadOnly, &err);
  // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function; a failed
  // open still reports its error text.
  EXPECT_TRUE(conn.isOpen()) << err.toStdString();
  db::Query q(conn.name());
  q.execOrThrow(QStringLiteral(R"(SELECT "code", "科目名", "FlgA", "FlgB", "FlgC", "FlgD", "FlgE",)"
                               R"( "FlgF", "FlgG", "FlgH" FROM "kamoku" ORDER BY "code")"));
  while (q.next())
    t.rows.push_back({q.value(0).toString(), q.value(1).toString(), opt(q.value(2)),
                      opt(q.value(3)), opt(q.value(4)), opt(q.value(5)), opt(q.value(6)),
                      opt(q.value(7)), opt(q.value(8)), opt(q.value(9))});
  db::Query h(conn.name());
  h.execOrThrow(QStringLiteral(
      R"(SELECT "kamoku_CD", "hojo_CD", "補助科目名" FROM "hojokamoku" ORDER BY 1, 2)"));
  while (h.next()) {
    t.subs.push_back({h.value(0).toString(), h.value(2).toString()});
    t.subCodes << h.value(1).toString();
  }
  return t;
}

// True when FlgA is set and equals one of levels; an empty FlgA matches nothing.
bool level(const Row& r, std::initializer_list<int> levels) {
  if (!r.a) return false;
  for (int l : levels)
    if (*r.a == l) return true;
  return false;
}

// The number of leading full-width spaces a name should carry. FlgA 0 with FlgE 1 gives 3, and is
// tested first because level 0 alone gives 2. FlgA 1 also gives 2, FlgA 2 to 4 give 1, and
// everything else gives 0.
int expectedIndent(const Row& r) {
  if (r.a == 0 && r.e == 1) return 3;
  if (level(r, {0, 1})) return 2;
  if (level(r, {2, 3, 4})) return 1;
  return 0;
}

// Everything wrong with a chart, one line per finding; empty for a sound chart.
QStringList lint(const Template& t) {
  // Per-row checks come first, then passes over the whole list. Rows must already be in code
  // order, because several checks compare a row with its neighbours.
  QStringList out;
  const auto& rows = t.rows;
  const auto fail = [&](const Row& r, const QString& what) { out << r.code + u' ' + what; };
  // Five digits with no leading zero, so text order on codes equals numeric order and comparisons
  // such as code >= "90000" can work on text.
  const QRegularExpression fiveDigits(QStringLiteral("^[1-9][0-9]{4}$"));

  QSet<QString> codes;
  QString lastBsPosting, firstPl;
  int fundAccounts = 0;
  std::vector<size_t> net, plNet, carry, eights, g150, g151;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (!fiveDigits.match(r.code).hasMatch()) fail(r, QStringLiteral("code is not 5 digits"));
    if (codes.contains(r.code)) fail(r, QStringLiteral("duplicate code"));
    codes.insert(r.code);
    if (i > 0 && rows[i - 1].code >= r.code) fail(r, QStringLiteral("rows out of code order"));
    if (r.code >= QLatin1String("90000")) fail(r, QStringLiteral("code 90000 or above"));
    // An empty value fails here as well, because an empty optional equals neither 1 nor 2; the
    // same holds for FlgC.
    if (r.b != 1 && r.b != 2) fail(r, QStringLiteral("FlgB not 1 or 2"));
    if (r.c != 0 && r.c != 1) fail(r, QStringLiteral("FlgC not 0 or 1"));
    if (r.d && *r.d != 1) fail(r, QStringLiteral("FlgD neither empty nor 1"));
    if (r.e && *r.e != 1 && *r.e != 10) fail(r, QStringLiteral("FlgE neither empty, 1 nor 10"));
    // An empty FlgA is reported as unknown, because level() is false for it.
    if (!level(r, {0, 1, 2, 3, 4, 5, 51, 6, 7, 8, 9})) fail(r, QStringLiteral("unknown FlgA"));
    if (r.f && (*r.f < 0 || *r.f > 15)) fail(r, QStringLiteral("FlgF out of 0-15"));
    // The first digit decides which side of the accounts the row belongs to, as the three checks
    // below spell out.
    const QChar side = r.code.isEmpty() ? QChar() : r.code[0];
    if (side == u'1' && (r.b != 1 || r.c != 0))
      fail(r, QStringLiteral("assets need FlgB 1, FlgC 0"));
    if ((side == u'2' || side == u'3') && (r.b != 1 || r.c != 1))
      fail(r, QStringLiteral("liabilities and net assets need FlgB 1, FlgC 1"));
    if (side >= u'4' && r.b != 2)
      fail(r, QStringLiteral("codes from 40000 are income and expenditure"));
    // Because of code order, these end up as the highest B/S posting code and the lowest FlgB 2
    // code, which are compared after the loop.
    if (r.b == 1 && r.a == 0) lastBsPosting = r.code;
    if (r.b == 2 && firstPl.isEmpty()) firstPl = r.code;
    if (r.g == 1) {
      ++fundAccounts;
      if (r.a != 0 || r.b != 1) fail(r, QStringLiteral("fund account must be a B/S posting row"));
    }
    if (r.g == 110) net.push_back(i);
    if (r.g == 111) plNet.push_back(i);
    if (r.g == 112 || r.g == 119) carry.push_back(i);
    if (r.g == 150) g150.push_back(i);
    if (r.g == 151) g151.push_back(i);
    if (r.a == 8) eights.push_back(i);
    if (r.g && (*r.g == 11 || *r.g == 920 || (*r.g >= 901 && *r.g <= 926)))
      fail(r, QStringLiteral("redirect rows need sub-accounts that set-up does not copy"));

    // Names are measured in CP932 bytes: two full-width spaces and twenty kanji make 22 characters
    // but 44 bytes, over the limit of 40.
    const QByteArray bytes = cp932::encode(r.name);
    if (bytes.size() > 40) fail(r, QStringLiteral("name longer than 40 bytes"));
    // Encoding to CP932 and decoding again, then comparing with the normalised name, catches
    // characters the encoding cannot hold.
    if (cp932::decode(bytes) != cp932::normalize(r.name))
      fail(r, QStringLiteral("name not representable in CP932"));
    if (r.name.contains(QStringLiteral("建物貸借料")))
      fail(r, QStringLiteral("name rewritten at opening"));
    // Counts leading U+3000 full-width spaces to compare with expectedIndent.
    int indent = 0;
    while (indent < r.name.size() && r.name[indent] == u'　') ++indent;
    if (indent != expectedIndent(r)) fail(r, QStringLiteral("indentation against the convention"));
  }
  if (fundAccounts == 0) out << QStringLiteral("no fund account (FlgG 1)");
  if (!firstPl.isEmpty() && firstPl <= lastBsPosting)
    out << QStringLiteral("income and expenditure code below a balance-sheet posting code");

  // Minor items follow their FlgA 1 row without a gap.
  for (size_t i = 0; i < rows.size(); ++i) {
    // A FlgE 1 row must be a posting row placed right after a FlgA 1 row or after another FlgE 1
    // row, so a run of minor items chains back to its FlgA 1 row.
    if (rows[i].e == 1 && !(rows[i].a == 0 && i > 0 && (rows[i - 1].a == 1 || rows[i - 1].e == 1)))
      fail(rows[i], QStringLiteral("minor item not directly under a FlgA 1 row"));
    // A FlgA 1 row must be directly followed by a FlgE 1 row.
    if (rows[i].a == 1 && !(i + 1 < rows.size() && rows[i + 1].e == 1))
      fail(rows[i], QStringLiteral("FlgA 1 row without minor items"));
  }
  // Level 2 and 3 rows stand before at least one posting row of their group.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!level(rows[i], {2, 3})) continue;
    bool posting = false;
    // The scan stops at the first posting row, which counts as success, or at a boundary: a row of
    // level 3 to 8 or 51, or, for a level-2 row, the next level-2 row. Hitting a boundary first
    // leaves posting false.
    for (size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[j].a == 0) posting = true;
      if (posting || level(rows[j], {3, 4, 5, 51, 6, 7, 8}) || (rows[i].a == 2 && rows[j].a == 2))
        break;
    }
    if (!posting) fail(rows[i], QStringLiteral("subtotal row without posting rows"));
  }
  // The walks pass over FlgA 4/5 (opening balances) and 51 (level totals) without
  // closing a group, so postings after such a row need a FlgA 3 row of their own.
  bool open = false;
  for (const Row& r : rows) {
    if (level(r, {4, 5, 51})) open = true;
    if (level(r, {3, 6, 7, 8})) open = false;
    if (r.a == 0 && open) fail(r, QStringLiteral("posting row after a total without a FlgA 3 row"));
  }
  // Differences: one FlgA 8, every 7 before it, no 7/8 between two 6 rows.
  if (eights.size() != 1) out << QStringLiteral("not exactly one FlgA 8 row");
  bool afterSix = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Only the first FlgA 8 row is compared, so this still works when eights holds more than one
    // entry.
    if (rows[i].a == 7 && !eights.empty() && i > eights.front())
      fail(rows[i], QStringLiteral("FlgA 7 after the FlgA 8 row"));
    if (rows[i].a == 6) afterSix = true;
    // Once any FlgA 6 row has been seen, a 7 or 8 row is reported once for every FlgA 6 row that
    // comes later.
    if (level(rows[i], {7, 8}) && afterSix) {
      for (size_t j = i + 1; j < rows.size(); ++j)
        if (rows[j].a == 6) fail(rows[i], QStringLiteral("FlgA 7/8 between FlgA 6 rows"));
    }
  }
  // Balance-sheet skeleton.
  std::vector<size_t> assetTotal, liabilityTotal, sideTotal;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (r.b != 1) continue;
    // FlgA 4 with FlgC 0 is the asset total, FlgA 4 with FlgC 1 below 30000 is a liability total,
    // and FlgA 5 is the side total.
    if (r.a == 4 && r.c == 0) assetTotal.push_back(i);
    if (r.a == 4 && r.c == 1 && r.code < QLatin1String("30000")) liabilityTotal.push_back(i);
    if (r.a == 5) sideTotal.push_back(i);
  }
  // Index of the last posting row whose code starts with the given digit; 0 when there is none,
  // which lets any total pass the position test.
  const auto lastWith = [&](QChar first) {
    size_t last = 0;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].a == 0 && rows[i].code.startsWith(first)) last = i;
    return last;
  };
  // Exactly one asset total, placed after the last 1xxxx posting row and coded below 20000.
  if (assetTotal.size() != 1 || assetTotal.front() < lastWith(u'1') ||
      rows[assetTotal.front()].code >= QLatin1String("20000"))
    out << QStringLiteral("not one asset total (FlgA 4, FlgC 0) after the assets, below 20000");
  // Several liability totals are allowed; only the last one must come after the last 2xxxx posting
  // row.
  if (liabilityTotal.empty() || liabilityTotal.back() < lastWith(u'2'))
    out << QStringLiteral("no liability total (FlgA 4, FlgC 1) after the liabilities, below 30000");
  // Exactly one FlgA 5 row, with FlgC 1 and a 3xxxx code, and the row after it, if there is one,
  // must not be FlgB 1.
  if (sideTotal.size() != 1 || rows[sideTotal.front()].c != 1 ||
      !rows[sideTotal.front()].code.startsWith(u'3') ||
      (sideTotal.front() + 1 < rows.size() && rows[sideTotal.front() + 1].b == 1))
    out << QStringLiteral("not one FlgA 5 credit total closing the balance sheet in 3xxxx");
  if (net.size() != 1) {
    out << QStringLiteral("not exactly one FlgG 110 row");
  } else {
    // The FlgG 110 row must be a 3xxxx credit posting row, followed at once by a FlgA 4, FlgC 1
    // total. It must also be the last B/S posting row, and exactly one FlgG 112 or 119 row must
    // come after it.
    const size_t n = net.front();
    const Row& r = rows[n];
    if (r.a != 0 || r.b != 1 || r.c != 1 || !r.code.startsWith(u'3'))
      fail(r, QStringLiteral("FlgG 110 must be a 3xxxx credit posting row"));
    if (n + 1 >= rows.size() || rows[n + 1].a != 4 || rows[n + 1].c != 1)
      fail(r, QStringLiteral("FlgG 110 not followed by the net-assets total"));
    if (r.code != lastBsPosting) fail(r, QStringLiteral("B/S posting rows after FlgG 110"));
    if (carry.size() != 1 || carry.front() < n)
      out << QStringLiteral("not one FlgG 112/119 row after the FlgG 110 row");
  }
  // Exactly one FlgG 111 row, and it must carry FlgA 8.
  if (plNet.size() != 1 || rows[plNet.front()].a != 8)
    out << QStringLiteral("not one FlgG 111 row of FlgA 8");
  for (size_t i : carry)
    if (rows[i].a != 0 || rows[i].b != 2 || rows[i].c != 1)
      fail(rows[i], QStringLiteral("carried balance must be an income posting row"));
  if (g150.size() != 1 || g151.size() != 1) out << QStringLiteral("not one FlgG 150 and one 151");
  // Code 88888 must carry FlgG 152 and stand two rows after the FlgG 151 row and one row after the
  // FlgG 111 row; i < 2 keeps the look-back inside the list.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].code != QLatin1String("88888")) continue;
    if (i < 2 || rows[i - 2].g != 151 || rows[i - 1].g != 111 || rows[i].g != 152)
      fail(rows[i], QStringLiteral("88888 must follow the 151 and 111 rows and carry 152"));
  }
  // Links: a B/S account with a link code reaches an expenditure row with that code;
  // an account mirrored by FlgG 2-4 has its mirror row 12-14; linked I&E rows use 21-79.
  for (const Row& r : rows) {
    // A B/S row with a nonzero FlgH needs some FlgB 2, FlgC 0 row with the same FlgH; an empty
    // FlgH or 0 means no link.
    if (r.b == 1 && r.h && *r.h != 0) {
      bool target = false;
      for (const Row& x : rows) target |= x.b == 2 && x.c == 0 && x.h == r.h;
      if (!target) fail(r, QStringLiteral("link code without an expenditure row"));
    }
    // Any FlgH set on an I&E row must lie between 21 and 79, so FlgH 0 is reported there while an
    // empty FlgH passes.
    if (r.b == 2 && r.h && (*r.h <= 20 || *r.h >= 80))
      fail(r, QStringLiteral("I&E link code outside 21-79"));
    // FlgG 2 to 4 needs a B/S posting row whose FlgG is ten higher; for example, FlgG 3 needs a
    // row with FlgG 13.
    if (r.g && *r.g >= 2 && *r.g <= 4) {
      bool mirror = false;
      for (const Row& x : rows) mirror |= x.b == 1 && x.a == 0 && x.g == *r.g + 10;
      if (!mirror) fail(r, QStringLiteral("mirrored account without its mirror row"));
    }
  }
  // Sub-accounts: only under FlgD 1 posting rows, which all have some.
  for (const Row& r : rows) {
    // Counts the sub-accounts filed under this code. FlgD 1 needs a posting row with at least one,
    // and any other FlgD must have none.
    int n = 0;
    for (const auto& s : t.subs) n += s.first == r.code;
    if (r.d == 1 && (r.a != 0 || n == 0))
      fail(r, QStringLiteral("FlgD 1 needs a posting row with sub-accounts"));
    if (r.d != 1 && n > 0) fail(r, QStringLiteral("sub-accounts without FlgD 1"));
  }
  // Three digits from 001 to 899, so 000 and every 9xx fail.
  const QRegularExpression subCode(QStringLiteral("^(00[1-9]|0[1-9][0-9]|[1-8][0-9][0-9])$"));
  // subs and subCodes share an index, so each finding names the parent account code; names are
  // limited to 20 CP932 bytes.
  for (qsizetype i = 0; i < t.subCodes.size(); ++i) {
    if (!subCode.match(t.subCodes[i]).hasMatch())
      out << t.subs[size_t(i)].first + QStringLiteral(" sub-account code not 001-899");
    if (cp932::byteLength(t.subs[size_t(i)].second) > 20)
      out << t.subs[size_t(i)].first + QStringLiteral(" sub-account name longer than 20 bytes");
  }
  return out;
}

// Runs once per chart, 1 and 2, against one program folder made for the whole suite.
class TemplateChartTest : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    // A static pointer, because SetUpTestSuite is static; TearDownTestSuite deletes it again.
    folders_ = new TestFolders;
    QString err;
    ASSERT_TRUE(core::TemplateCharts::ensure(folders_->programDir(), &err)) << err.toStdString();
  }
  static void TearDownTestSuite() {
    delete folders_;
    folders_ = nullptr;
  }
  // Reads the chart afresh on every call, so a test can change its copy without affecting the next
  // one.
  Template chart() const { return readTemplate(folders_->programDir(), GetParam()); }
  static TestFolders* folders_;
};
TestFolders* TemplateChartTest::folders_ = nullptr;

TEST_P(TemplateChartTest, PassesTheLint) {
  const Template t = chart();
  // Requiring more than 50 rows stops a nearly empty chart from passing a lint that mostly checks
  // rows one at a time.
  ASSERT_GT(t.rows.size(), 50u);
  EXPECT_EQ(lint(t), QStringList());
}

// The lint itself must notice the faults it is there for.
TEST_P(TemplateChartTest, LintReportsBrokenCharts) {
  struct Case {
    const char* what;
    std::function<void(Template&)> breakIt;
  };
  // Finds a row by code; if the chart lacks that code, it throws logic_error carrying the code,
  // which fails the test.
  const auto at = [](Template& t, const char* code) -> Row& {
    for (Row& r : t.rows)
      if (r.code == QLatin1String(code)) return r;
    throw std::logic_error(code);
  };
  // Each case breaks one rule the lint checks; for example, FlgD 0 trips the "neither empty nor 1"
  // check and 7401 fails the five-digit pattern. The test only needs some finding to appear.
  const std::vector<Case> cases = {
      {"FlgD 0", [&](Template& t) { at(t, "10210").d = 0; }},
      {"empty FlgB", [&](Template& t) { at(t, "74010").b = std::nullopt; }},
      {"empty FlgC on a total", [&](Template& t) { at(t, "19000").c = std::nullopt; }},
      {"long name",
       [&](Template& t) { at(t, "74010").name = QStringLiteral("　　") + QString(20, u'費'); }},
      {"rewritten name",
       [&](Template& t) { at(t, "74060").name = QStringLiteral("　　建物貸借料"); }},
      {"no fund",
       [&](Template& t) {
         for (Row& r : t.rows)
           if (r.g == 1) r.g = std::nullopt;
       }},
      {"second 110", [&](Template& t) { at(t, "30110").g = 110; }},
      {"no 111",
       [&](Template& t) {
         for (Row& r : t.rows)
           if (r.g == 111) r.g = std::nullopt;
       }},
      {"income row among balance-sheet codes",
       [&](Template& t) { at(t, "41010").code = QStringLiteral("30950"); }},
      {"7 after 8",
       [&](Template& t) {
         t.rows.push_back(
             {QStringLiteral("89000"), QStringLiteral("差額"), 7, 2, 1, {}, {}, {}, {}, {}});
       }},
      {"posting after 4 without header",
       [&](Template& t) {
         at(t, "30100").a = 9;
         at(t, "30100").name = QStringLiteral("正味財産");
       }},
      {"short code", [&](Template& t) { at(t, "74010").code = QStringLiteral("7401"); }},
  };
  for (const Case& c : cases) {
    Template t = chart();
    c.breakIt(t);
    // Sorting by code puts changed or added rows where readTemplate would have placed them, so the
    // order-based checks see a chart that could actually be stored.
    std::sort(t.rows.begin(), t.rows.end(),
              [](const Row& x, const Row& y) { return x.code < y.code; });
    EXPECT_FALSE(lint(t).isEmpty()) << c.what;
  }
}

// Test names end in Data1 and Data2, taken from the parameter.
INSTANTIATE_TEST_SUITE_P(Charts, TemplateChartTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Data" + std::to_string(info.param); });

TEST(TemplateCharts, CarriedBalanceStandsWhereEachFormWantsIt) {
  TestFolders f;
  ASSERT_TRUE(core::TemplateCharts::ensure(f.programDir()));
  // Returns the first index matching pred, or rows.size() when none matches, so EXPECT_EQ against
  // the size means the row is absent.
  const auto index = [](const Template& t, auto pred) {
    for (size_t i = 0; i < t.rows.size(); ++i)
      if (pred(t.rows[i])) return i;
    return t.rows.size();
  };
  // 貸借型: 前期繰越 (112) inside the income section, before 収入合計(A) and the expenditure;
  // 88888 is the grand total after 支出合計 and 次期繰越収支差額.
  const Template d1 = readTemplate(f.programDir(), 1);
  const size_t c1 = index(d1, [](const Row& r) { return r.g == 112; });
  const size_t income1 = index(d1, [](const Row& r) { return r.g == 150; });
  const size_t seven1 = index(d1, [](const Row& r) { return r.a == 7; });
  const size_t spend1 = index(d1, [](const Row& r) { return r.b == 2 && r.c == 0 && r.a == 0; });
  EXPECT_LT(income1, c1);
  EXPECT_LT(c1, seven1);
  EXPECT_LT(seven1, spend1);
  EXPECT_LT(index(d1, [](const Row& r) { return r.code == QLatin1String("88888"); }),
            d1.rows.size());
  EXPECT_EQ(index(d1, [](const Row& r) { return r.g == 119; }), d1.rows.size());
  // 報告型: 前期繰越 (119) after the 収支差額 (FlgA 7) and right before 次期繰越 (111).
  const Template d2 = readTemplate(f.programDir(), 2);
  const size_t c2 = index(d2, [](const Row& r) { return r.g == 119; });
  // c2 must be found before its neighbours at c2 - 1 and c2 + 1 are read.
  ASSERT_LT(c2, d2.rows.size());
  EXPECT_EQ(d2.rows[c2 - 1].a, 7);
  EXPECT_EQ(d2.rows[c2 + 1].g, 111);
  EXPECT_EQ(index(d2, [](const Row& r) { return r.g == 112; }), d2.rows.size());
  EXPECT_EQ(index(d2, [](const Row& r) { return r.code == QLatin1String("88888"); }),
            d2.rows.size());
  // Both share the balance sheet.
  std::vector<QString> bs1, bs2;
  // The code plus name of every FlgB 1 row, in code order, must be the same in both charts.
  for (const Row& r : d1.rows)
    if (r.b == 1) bs1.push_back(r.code + r.name);
  for (const Row& r : d2.rows)
    if (r.b == 1) bs2.push_back(r.code + r.name);
  EXPECT_EQ(bs1, bs2);
}

TEST(TemplateCharts, EnsureMakesMissingTemplatesAndKeepsEditedOnes) {
  TestFolders f;
  const QString program = f.programDir();
  ASSERT_TRUE(core::TemplateCharts::ensure(program));
  for (int k : {1, 2}) {
    const QString dir = core::TemplateCharts::folder(program, k);
    // Each template folder holds data.db and no leftover data.db.new.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("data.db")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("data.db.new")));
    QFile csv(dir + QStringLiteral("kamoku.CSV"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    // The kamoku.CSV next to it is byte for byte the shipped text.
    EXPECT_EQ(text, core::TemplateCharts::shippedText(k, QStringLiteral("kamoku.CSV")));
    // One row per line of the shipped text, header excluded.
    EXPECT_EQ(qsizetype(readTemplate(program, k).rows.size()), text.count("\r\n") - 1);
  }
  // A template edited by the treasurer survives the next start; a missing one comes back.
  {
    // Scoped, so the read-write connection object is gone before ensure runs again.
    auto c = db::FolderConnection::open(core::TemplateCharts::folder(program, 1),
                                        db::FolderConnection::ReadWrite);
    db::exec(c.name(), QStringLiteral(R"(UPDATE "kamoku" SET "科目名" = ? WHERE "code" = ?)"),
             {QStringLiteral("　　組合費"), QStringLiteral("41010")});
  }
  // Template 2 loses its database and must be rebuilt, while template 1 keeps its edit because its
  // database is still there.
  ASSERT_TRUE(QFile::remove(core::TemplateCharts::folder(program, 2) + QStringLiteral("data.db")));
  ASSERT_TRUE(core::TemplateCharts::ensure(program));
  const Template edited = readTemplate(program, 1);
  const auto it = std::find_if(edited.rows.begin(), edited.rows.end(),
                               [](const Row& r) { return r.code == QLatin1String("41010"); });
  ASSERT_NE(it, edited.rows.end());
  EXPECT_EQ(it->name, QStringLiteral("　　組合費"));
  EXPECT_TRUE(lint(readTemplate(program, 2)).isEmpty());
}

TEST(TemplateCharts, MadeFromTheFolderFilesAndNeverLeftHalfMade) {
  ScriptedUi ui;
  TestFolders f;
  const QString program = f.programDir();
  const QString dir1 = core::TemplateCharts::folder(program, 1);
  // Files laid out beside the program (or exported by the chart editor) are the source.
  QDir().mkpath(dir1);
  {
    QFile csv(dir1 + QStringLiteral("kamoku.CSV"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // UTF-8 with a byte-order mark, a quoted code, and a header that names fewer columns than the
    // row carries.
    csv.write(QStringLiteral("\uFEFF\"code\",\"科目名\"\r\n\"10100\",\"現金\",0,1,0\r\n").toUtf8());
  }
  // This ensure also makes template 2, which is why its data.db can be removed below.
  ASSERT_TRUE(core::TemplateCharts::ensure(program));
  const Template t = readTemplate(program, 1);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].name, QStringLiteral("現金"));
  EXPECT_EQ(t.rows[0].b, 1);
  EXPECT_TRUE(ui.messages().isEmpty());

  // A file the table refuses: the reason is shown, and no data.db is left to be
  // taken for a finished template at the next start.
  const QString dir2 = core::TemplateCharts::folder(program, 2);
  ASSERT_TRUE(QFile::remove(dir2 + QStringLiteral("data.db")));
  {
    QFile csv(dir2 + QStringLiteral("kamoku.CSV"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Plain bytes with no mark; the third value is not a number, so the import is refused.
    csv.write("\"code\"\r\n\"10100\",\"x\",notanumber\r\n");
  }
  QString err;
  EXPECT_FALSE(core::TemplateCharts::ensure(program, &err));
  EXPECT_FALSE(err.isEmpty());
  // The refusal shows exactly one message and also fills err.
  EXPECT_EQ(ui.messages().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(dir2 + QStringLiteral("data.db")));
  EXPECT_FALSE(QFileInfo::exists(dir2 + QStringLiteral("data.db.new")));
}

TEST(TemplateCharts, ShippedTextIsTheTableCsvOfTheChartEditor) {
  for (int k : {1, 2}) {
    const QByteArray text = core::TemplateCharts::shippedText(k, QStringLiteral("kamoku.CSV"));
    ASSERT_TRUE(text.startsWith("\xEF\xBB\xBF"));  // UTF-8 marked by its byte-order mark
    // The header line is the bytes after the three-byte mark, up to the first CRLF.
    const QString header = QString::fromUtf8(text.mid(3, text.indexOf("\r\n") - 3));
    QStringList expected;
    // Every kamokuFields name, quoted and joined with commas in order, makes up the expected
    // header.
    for (const QString& f : core::TemplateCharts::kamokuFields()) expected << u'"' + f + u'"';
    EXPECT_EQ(header, expected.join(u','));
  }
}

}  // namespace
