// The data-set generator: complete and consistent data sets, deterministic journals,
// and the chart-only mode.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <map>
#include <set>

#include "DataSetGenerator.h"
#include "core/storage/TemplateCharts.h"
#include "platform/db/Db.h"
#include "support/TestFolders.h"

namespace {

// Flags of one kamoku row. FlgA to FlgD keep -1 for NULL so a missing flag differs from 0, while
// FlgG and FlgH fold NULL and negatives to 0 for the numeric comparisons.
struct Account {
  int a = -1, b = -1, c = -1, d = -1, g = 0, h = 0;
  QString name;
};

// Opens the generated data folder read-only and records a failed open as a test failure carrying
// the driver's message.
db::FolderConnection openData(const datagen::Summary& s) {
  QString err;
  auto c = db::FolderConnection::open(s.dataDir, db::FolderConnection::ReadOnly, &err);
  EXPECT_TRUE(c.isOpen()) << err.toStdString();
  return c;
}

// Maps each account code to its flags and name; the helper lambda turns a NULL column into -1.
std::map<QString, Account> accounts(const QString& conn) {
  std::map<QString, Account> out;
  db::Query q(conn);
  q.execOrThrow(QStringLiteral(
      R"(SELECT "code", "FlgA", "FlgB", "FlgC", "FlgD", "FlgG", "FlgH", "科目名" FROM "kamoku")"));
  const auto i = [&](int col) { return q.value(col).isNull() ? -1 : q.value(col).toInt(); };
  while (q.next())
    out[q.value(0).toString()] = {
        i(1), i(2), i(3), i(4), qMax(0, i(5)), qMax(0, i(6)), q.value(7).toString()};
  return out;
}

// Every column of every journal line with its storage class, in key order.
QByteArray journalDigest(const QString& dataDir) {
  QString err;
  auto c = db::FolderConnection::open(dataDir, db::FolderConnection::ReadOnly, &err);
  db::Query q(c.name());
  q.execOrThrow(QStringLiteral(R"(SELECT * FROM "denpyou1" ORDER BY "SNo", "Sub_No")"));
  QCryptographicHash h(QCryptographicHash::Sha256);
  while (q.next()) {
    for (int i = 0; i < q.record().count(); ++i) {
      const QVariant v = q.value(i);
      // Prefixing each value with its type id (-1 for NULL) makes an integer 5 and a text "5" hash
      // differently. The 0x1f separator and the row newline keep neighbouring values from running
      // together.
      h.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()));
      h.addData(v.toString().toUtf8());
      h.addData("\x1f");
    }
    h.addData("\n");
  }
  return h.result();
}

qint64 count(const QString& conn, const QString& sql) { return db::scalar(conn, sql).toLongLong(); }

// Each name gets its own program folder under f, so several builds can share one TestFolders.
datagen::Summary build(const TestFolders& f, const datagen::Options& o, const char* name = "p") {
  return datagen::generate(f.folder(QString::fromLatin1(name)), o);
}

// The checks every generated journal passes, whatever the options.
void checkJournal(const datagen::Summary& s, const datagen::Options& o) {
  auto c = openData(s);
  const QString a = c.name();
  const auto chart = accounts(a);
  // Every (account, sub-account) pair that exists, so each posted sub-account can be checked
  // against it.
  std::set<std::pair<QString, QString>> subs;
  {
    db::Query q(a);
    q.execOrThrow(QStringLiteral(R"(SELECT "kamoku_CD", "hojo_CD" FROM "hojokamoku")"));
    while (q.next()) subs.insert({q.value(0).toString(), q.value(1).toString()});
  }
  std::map<QString, int> ratioTotal;
  {
    db::Query q(a);
    q.execOrThrow(QStringLiteral(R"(SELECT "code", "合計" FROM "anbunwari")"));
    while (q.next()) ratioTotal[q.value(0).toString()] = q.value(1).toInt();
  }
  // The last day of the fiscal year; a start of 2023-04-01 gives 2024-03-31.
  const QDate end = o.fiscalStart.addYears(1).addDays(-1);
  std::map<qint64, qint64> balance;  // voucher → debit − credit
  std::map<qint64, int> linesOf;
  std::map<qint64, int> departmentOf;
  // The two carry-overs the trial balance compares: the balance-sheet net
  // (assets − liabilities − mirror rows) and the income-and-expenditure net.
  qint64 bsNet = 0, plNet = 0;
  db::Query q(a);
  q.execOrThrow(QStringLiteral(R"(SELECT * FROM "denpyou1" ORDER BY "SNo", "Sub_No")"));
  qint64 lines = 0;
  while (q.next()) {
    ++lines;
    const qint64 sno = q.value(QStringLiteral("SNo")).toLongLong();
    const QDate date = QDate::fromString(q.value(QStringLiteral("hizuke")).toString(), Qt::ISODate);
    ASSERT_TRUE(date >= o.fiscalStart && date <= end) << sno;
    const int dept = q.value(QStringLiteral("FlgT")).toInt();
    ASSERT_TRUE(dept >= 0 && dept <= o.departments) << sno;
    // Every line of a voucher must carry the same department.
    if (departmentOf.count(sno)) {
      ASSERT_EQ(departmentOf[sno], dept) << sno;
    }
    departmentOf[sno] = dept;
    // Under numbering 1 the voucher number starts with the department, with 99 standing for
    // department 0. For example, 30042 belongs to department 3 and 990005 to department 0.
    if (o.numbering == 1) {
      EXPECT_EQ(sno / 10000, dept == 0 ? 99 : dept) << sno;
    }
    ++linesOf[sno];
    // Rows arrive sorted by SNo then Sub_No, so this requires Sub_No to run 1, 2, 3 and so on
    // without gaps within each voucher.
    EXPECT_EQ(q.value(QStringLiteral("Sub_No")).toInt(), linesOf[sno]);
    QString codes[2];
    qint64 amounts[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      const QString p = side == 0 ? QStringLiteral("L") : QStringLiteral("R");
      const QVariant code = q.value(p + QStringLiteral("code"));
      const QVariant sub = q.value(p + QStringLiteral("Hcode"));
      const QVariant amount = q.value(p + QStringLiteral("kingaku"));
      // A side is either fully empty or has both a code and an amount; an empty side must also
      // have no sub-account.
      ASSERT_EQ(code.isNull(), amount.isNull()) << sno;
      if (code.isNull()) {
        EXPECT_TRUE(sub.isNull());
        continue;
      }
      codes[side] = code.toString();
      amounts[side] = amount.toLongLong();
      ASSERT_TRUE(chart.count(codes[side])) << codes[side].toStdString();
      const Account& acc = chart.at(codes[side]);
      // Only what the entry screen accepts: posting rows, no linked income and
      // expenditure row, no carried balance.
      EXPECT_EQ(acc.a, 0) << codes[side].toStdString();
      EXPECT_FALSE(acc.b == 2 && acc.h > 20 && acc.h < 80) << codes[side].toStdString();
      EXPECT_FALSE(acc.g == 112 || acc.g == 119 || acc.g == 110);
      // A sub-account is posted exactly when the account has FlgD 1.
      EXPECT_EQ(acc.d == 1, !sub.isNull()) << codes[side].toStdString();
      if (!sub.isNull()) {
        EXPECT_TRUE(subs.count({codes[side], sub.toString()}));
      }
      EXPECT_GT(amounts[side], 0);
      EXPECT_EQ(amounts[side] % Amount::kScale, 0);  // whole yen
      // Left is debit and right is credit, so each balanced voucher sums to zero.
      balance[sno] += side == 0 ? amounts[side] : -amounts[side];
      if (q.value(QStringLiteral("FlgW")).toInt() == 1 && acc.b == 2) {
        EXPECT_TRUE(acc.name.contains(QStringLiteral("区分間")));
      }
    }
    for (int side = 0; side < 2; ++side) {
      if (codes[side].isEmpty()) continue;
      const Account& acc = chart.at(codes[side]);
      const qint64 x = side == 0 ? amounts[side] : -amounts[side];  // debit positive
      // Income-and-expenditure accounts (FlgB 2) feed only plNet, with the sign flipped.
      if (acc.b == 2) {
        plNet -= x;
        continue;
      }
      bsNet += x;
      // FlgG of the opposite side, or 0 when that side is empty.
      const int other = codes[1 - side].isEmpty() ? 0 : chart.at(codes[1 - side]).g;
      if (acc.g >= 2 && acc.g <= 4 && other != acc.g + 10) bsNet -= x;  // the mirror row
      if (acc.h != 0 && other == 1) plNet -= x;                         // the linked row
    }
    if (dept == 0) {
      // An apportioned line: one voucher line, equal amounts, one apportioned side.
      EXPECT_EQ(amounts[0], amounts[1]);
      // Exactly one side is apportioned. A total of 1000 on both sides, or on neither, fails.
      EXPECT_EQ((ratioTotal[codes[0]] == 1000) + (ratioTotal[codes[1]] == 1000), 1) << sno;
    }
  }
  EXPECT_EQ(lines, o.lines);
  EXPECT_EQ(lines, s.lines);
  // The number of distinct SNo values must equal the reported voucher count.
  EXPECT_EQ(qint64(linesOf.size()), s.vouchers);
  for (const auto& [sno, diff] : balance) EXPECT_EQ(diff, 0) << "voucher " << sno;
  // Apportioned vouchers never have more than one line.
  for (const auto& [sno, n] : linesOf)
    if (departmentOf[sno] == 0) {
      EXPECT_EQ(n, 1) << sno;
    }
  EXPECT_EQ(bsNet, plNet);
  if (o.lines < 300) return;  // the mix below shows in sets of some size
  EXPECT_GT(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "denpyou1" WHERE "FlgT" = 0)")), 0);
  EXPECT_GT(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "denpyou1" WHERE "FlgU" = 1)")), 0);
  EXPECT_GT(
      count(
          a,
          QStringLiteral(
              R"(SELECT COUNT(*) FROM "denpyou1" WHERE "LHcode" IS NOT NULL OR "RHcode" IS NOT NULL)")),
      0);
  // More than 11 distinct year-months means every month of the fiscal year has entries.
  EXPECT_GT(
      count(a, QStringLiteral(R"(SELECT COUNT(DISTINCT substr("hizuke", 1, 7)) FROM "denpyou1")")),
      11);
}

// Structure shared by both modes: program folder, departments, ratios, copies.
void checkStructure(const datagen::Summary& s, const datagen::Options& o) {
  const QString root = s.programDir;
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("WKData/work.db")));
  // Both template charts exist, whichever chart the set uses.
  for (int k : {1, 2})
    EXPECT_TRUE(
        QFileInfo::exists(core::TemplateCharts::folder(root, k) + QStringLiteral("data.db")));
  {
    auto hm = db::FolderConnection::open(root, db::FolderConnection::ReadOnly, nullptr,
                                         QStringLiteral("program.db"));
    ASSERT_TRUE(hm.isOpen());
    // HeadM's PathName1 is relative to the program folder, must resolve to the reported data
    // folder, and must agree with PathRec.
    const QString folder =
        db::scalar(hm.name(), QStringLiteral(R"(SELECT "PathName1" FROM "HeadM")")).toString();
    EXPECT_EQ(db::folderPath(root + folder), s.dataDir);
    EXPECT_EQ(
        db::scalar(hm.name(), QStringLiteral(R"(SELECT "データパス名" FROM "PathRec")")).toString(),
        folder);
  }
  auto c = openData(s);
  const QString a = c.name();
  // The head row carries the fixed PassWord value and the fiscal start and numbering from the
  // options.
  EXPECT_EQ(db::scalar(a, QStringLiteral(R"(SELECT "PassWord" FROM "head")")).toString(),
            QStringLiteral("zebQ3P7"));
  EXPECT_EQ(db::scalar(a, QStringLiteral(R"(SELECT "会計期首" FROM "head")")).toString(),
            o.fiscalStart.toString(Qt::ISODate));
  EXPECT_EQ(db::scalar(a, QStringLiteral(R"(SELECT "PM1" FROM "head")")).toInt(), o.numbering);
  // The chart is the template's.
  auto t = db::FolderConnection::open(core::TemplateCharts::folder(root, o.chart),
                                      db::FolderConnection::ReadOnly);
  // Joins the ten chart columns of each row with '|', so the data set and the template compare row
  // by row as strings.
  const auto rows = [](const QString& conn) {
    QStringList out;
    db::Query q(conn);
    q.execOrThrow(QStringLiteral(
        R"(SELECT "code", "科目名", "FlgA", "FlgB", "FlgC", "FlgD", "FlgE", "FlgF", "FlgG", "FlgH" FROM "kamoku" ORDER BY "code")"));
    while (q.next()) {
      QStringList r;
      for (int i = 0; i < 10; ++i) r << q.value(i).toString();
      out << r.join(u'|');
    }
    return out;
  };
  EXPECT_EQ(rows(a), rows(t.name()));
  // Departments: the total row and 1 … n input departments.
  EXPECT_EQ(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "BUMON")")), o.departments + 1);
  EXPECT_EQ(db::scalar(a, QStringLiteral(R"(SELECT "Bumonmei" FROM "BUMON" WHERE "code" = 0)"))
                .toString(),
            QStringLiteral("合　計"));
  EXPECT_EQ(
      count(a, QStringLiteral(
                   R"(SELECT COUNT(*) FROM "BUMON" WHERE "F1" = 1 AND "F4" = 1 AND "F12" = 1)")),
      o.departments);
  // Ratios: one column per department; every posting row 1000 (its shares) or 0.
  EXPECT_TRUE(
      db::hasColumn(a, QStringLiteral("anbunwari"), QStringLiteral("bumon%1").arg(o.departments)));
  EXPECT_FALSE(db::hasColumn(a, QStringLiteral("anbunwari"),
                             QStringLiteral("bumon%1").arg(o.departments + 1)));
  // One ratio row for each income-and-expenditure account.
  EXPECT_EQ(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "anbunwari")")),
            count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "kamoku" WHERE "FlgB" = 2)")));
  // For two departments this builds "0 + COALESCE("bumon1", 0) + COALESCE("bumon2", 0)".
  QString sum = QStringLiteral("0");
  for (int d = 1; d <= o.departments; ++d)
    sum += QStringLiteral(" + COALESCE(\"bumon%1\", 0)").arg(d);
  // For every posting row, the total must be 0 or 1000 and must equal the sum of its department
  // columns.
  EXPECT_EQ(
      count(
          a,
          QStringLiteral(
              R"(SELECT COUNT(*) FROM "anbunwari" WHERE "FlgA" = 0 AND ("合計" NOT IN (0, 1000) OR "合計" <> %1))")
              .arg(sum)),
      0);
  EXPECT_GT(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "anbunwari" WHERE "合計" = 1000)")), 0);
  // Per-department copies for 0 … n, 999 and 1000, of every chart row and sub-account.
  const qint64 copies = o.departments + 3;
  EXPECT_EQ(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "Mkamoku")")),
            copies * count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "kamoku")")));
  EXPECT_EQ(count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "Mhojokamoku")")),
            copies * count(a, QStringLiteral(R"(SELECT COUNT(*) FROM "hojokamoku")")));
  EXPECT_EQ(
      count(a, QStringLiteral(
                   R"(SELECT COUNT(DISTINCT "B_ID") FROM "Mkamoku" WHERE "B_ID" IN (999, 1000))")),
      2);
}

// Opening balances and budgets as the screens leave them.
void checkAmounts(const datagen::Summary& s, const datagen::Options& o) {
  auto c = openData(s);
  const QString a = c.name();
  // Reads one column, 期首繰越 unless another is given, for department dept from the Mkamoku row that
  // matches where. The department is bound as a parameter, while the column and condition are
  // spliced into the SQL.
  const auto value = [&](int dept, const QString& where, const char* column = "期首繰越") {
    return db::scalar(a,
                      QStringLiteral(R"(SELECT "%1" FROM "Mkamoku" WHERE "B_ID" = ? AND %2)")
                          .arg(QString::fromUtf8(column), where),
                      {dept})
        .toLongLong();
  };
  // Runs from 0, so the total row is checked too.
  for (int d = 0; d <= o.departments; ++d) {
    const qint64 assets = value(d, QStringLiteral(R"("FlgA" = 4 AND "FlgC" = 0)"));
    EXPECT_GT(assets, 0) << d;
    EXPECT_EQ(assets, value(d, QStringLiteral(R"("FlgA" = 5 AND "FlgB" = 1)"))) << d;
    // 次期繰越 budgeted from the top equals the budgeted carried balance plus income
    // minus expenditure.
    const qint64 net = value(d, QStringLiteral(R"("FlgG" = 111)"), "予算");
    const qint64 income = value(d, QStringLiteral(R"("FlgG" = 150)"), "予算");
    const qint64 spending = value(d, QStringLiteral(R"("FlgG" = 151)"), "予算");
    const qint64 carried = value(d, QStringLiteral(R"("FlgG" IN (112, 119))"), "予算");
    // The formula is the same for both charts; a carried 100 with income 50 and spending 30 must
    // give 120.
    EXPECT_EQ(net, (o.chart == 1 ? 0 : carried) + income - spending + (o.chart == 1 ? carried : 0))
        << d;
    EXPECT_EQ(carried, value(d, QStringLiteral(R"("FlgG" = 110)"))) << d;
  }
  // The total row holds the sums of the departments; headings stay empty.
  EXPECT_EQ(
      count(
          a,
          QStringLiteral(
              R"(SELECT COUNT(*) FROM "Mkamoku" m WHERE "B_ID" = 0 AND "FlgA" = 0 AND)"
              R"( COALESCE("期首繰越", 0) <> (SELECT COALESCE(SUM("期首繰越"), 0) FROM "Mkamoku" x)"
              R"( WHERE x."code" = m."code" AND x."B_ID" BETWEEN 1 AND %1))")
              .arg(o.departments)),
      0);
  // Heading rows (FlgA 9) stay empty, and every other row has an opening balance, possibly zero.
  EXPECT_EQ(count(a, QStringLiteral(
                         R"(SELECT COUNT(*) FROM "Mkamoku" WHERE "B_ID" <= %1 AND "FlgA" = 9 AND)"
                         R"( ("期首繰越" IS NOT NULL OR "予算" IS NOT NULL))")
                         .arg(o.departments)),
            0);
  EXPECT_EQ(count(a, QStringLiteral(
                         R"(SELECT COUNT(*) FROM "Mkamoku" WHERE "B_ID" <= %1 AND "FlgA" <> 9 AND)"
                         R"( "期首繰越" IS NULL)")
                         .arg(o.departments)),
            0);
  // An account with sub-accounts opens with their sum.
  EXPECT_EQ(count(a, QStringLiteral(
                         R"(SELECT COUNT(*) FROM "Mkamoku" m WHERE "FlgD" = 1 AND "B_ID" <= %1 AND)"
                         R"( "期首繰越" <> (SELECT SUM("期首繰越") FROM "Mhojokamoku" h)"
                         R"( WHERE h."B_ID" = m."B_ID" AND h."kamoku_CD" = m."code"))")
                         .arg(o.departments)),
            0);
}

TEST(DataSetGenerator, BuildsCompleteConsistentDataSets) {
  struct Case {
    int chart, departments, numbering;
    qint64 lines;
  };
  // Covers both charts and both numberings; the 50-line set stays below the 300 lines needed for
  // the mix checks.
  for (const Case& k : {Case{1, 3, 0, 400}, Case{2, 2, 1, 300}, Case{1, 1, 1, 50}}) {
    SCOPED_TRACE(testing::Message() << "chart " << k.chart << " departments " << k.departments
                                    << " numbering " << k.numbering);
    TestFolders f;
    datagen::Options o;
    o.seed = 11;
    o.chart = k.chart;
    o.departments = k.departments;
    o.numbering = k.numbering;
    o.lines = k.lines;
    o.fiscalStart = QDate(2023, 4, 1);
    const datagen::Summary s = build(f, o);
    checkStructure(s, o);
    checkAmounts(s, o);
    checkJournal(s, o);
  }
}

TEST(DataSetGenerator, LargeSetStaysConsistent) {
  TestFolders f;
  datagen::Options o;
  o.seed = 2024;
  o.departments = 12;
  o.lines = 25000;
  // Twelve departments and 25000 lines, with the other options left at their defaults.
  const datagen::Summary s = build(f, o);
  checkStructure(s, o);
  checkJournal(s, o);
}

TEST(DataSetGenerator, SameSeedGivesTheSameJournal) {
  TestFolders f;
  datagen::Options o;
  o.seed = 99;
  o.lines = 2000;
  const QByteArray first = journalDigest(build(f, o, "a").dataDir);
  // The same seed in a new folder must give an identical digest, types included, and a different
  // seed must change it.
  EXPECT_EQ(journalDigest(build(f, o, "b").dataDir), first);
  o.seed = 100;
  EXPECT_NE(journalDigest(build(f, o, "c").dataDir), first);
}

TEST(DataSetGenerator, ChartOnlyLeavesTheJournalAndAmountsEmpty) {
  TestFolders f;
  datagen::Options o;
  o.content = datagen::Content::ChartOnly;
  o.departments = 4;
  o.chart = 2;
  const datagen::Summary s = build(f, o);
  // checkAmounts and checkJournal are skipped, since nothing is posted.
  checkStructure(s, o);
  EXPECT_EQ(s.lines, 0);
  auto c = openData(s);
  EXPECT_EQ(count(c.name(), QStringLiteral(R"(SELECT COUNT(*) FROM "denpyou1")")), 0);
  EXPECT_EQ(
      count(
          c.name(),
          QStringLiteral(
              R"(SELECT COUNT(*) FROM "Mkamoku" WHERE "期首繰越" IS NOT NULL OR "予算" IS NOT NULL)")),
      0);
  EXPECT_EQ(
      count(c.name(),
            QStringLiteral(R"(SELECT COUNT(*) FROM "Mhojokamoku" WHERE "期首繰越" IS NOT NULL)")),
      0);
}

TEST(DataSetGenerator, FailedBuildLeavesNoDataSet) {
  TestFolders f;
  datagen::Options o;
  o.departments = 1;
  o.numbering = 1;
  o.lines = 20000;  // more than 9999 vouchers for department 1
  // The build must throw and leave no data file behind.
  EXPECT_THROW(build(f, o), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(f.folder(QStringLiteral("p")) + QStringLiteral("2024/data.db")));
  o.lines = 100;
  // The same folder then accepts a valid build, so the failed one left nothing in the way.
  const datagen::Summary s = build(f, o);
  EXPECT_EQ(s.lines, 100);
}

TEST(DataSetGenerator, RefusesToOverwriteOrToBuildFromBadOptions) {
  TestFolders f;
  datagen::Options o;
  o.lines = 10;
  const datagen::Summary s = build(f, o);
  // Building again into an existing set throws, and the first set's 10 lines stay intact.
  EXPECT_THROW(build(f, o), std::runtime_error);
  {
    auto c = openData(s);
    EXPECT_EQ(count(c.name(), QStringLiteral(R"(SELECT COUNT(*) FROM "denpyou1")")), 10);
  }
  // The unary plus turns each captureless lambda into a function pointer, so the braced list has a
  // single element type.
  for (auto bad :
       {+[](datagen::Options& x) { x.departments = 0; },
        +[](datagen::Options& x) { x.departments = 99; }, +[](datagen::Options& x) { x.chart = 3; },
        +[](datagen::Options& x) { x.lines = -1; }}) {
    // A fresh Options each time, so every build has exactly one bad field.
    datagen::Options x;
    bad(x);
    EXPECT_THROW(build(f, x, "bad"), std::runtime_error);
  }
}

}  // namespace
