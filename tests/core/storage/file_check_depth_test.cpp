// How far the opening reads a data file: the full check after an unclean end,
// the quick one otherwise, which on a large file reads whole only its header,
// its schema and its small tables, and of the large journal the paths to both
// ends of its rows and of each index.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/storage/DataFileCheck.h"
#include "platform/db/Db.h"
#include "support/TestDM.h"

namespace {

// Restores the size up to which the quick depth checks a file whole.
class WholeCheckLimit {
 public:
  explicit WholeCheckLimit(qint64 bytes) { core::setWholeCheckLimit(bytes); }
  ~WholeCheckLimit() { core::setWholeCheckLimit(0); }
  WholeCheckLimit(const WholeCheckLimit&) = delete;
  WholeCheckLimit& operator=(const WholeCheckLimit&) = delete;
};

}  // namespace

TEST(FileCheckDepth, TheQuickCheckOfALargeFileReadsItsEndsAndSmallTablesWhole) {
  TestDM env;
  const QString file = QDir(env.folders().dataDir()).filePath(QStringLiteral("data.db"));
  // A journal larger than the quick depth reads whole, and a small table.
  db::exec(db::AAA,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, tekiyou1, FlgT) SELECT i, 1, "
           "'2024-05-01', '10210', '41100', printf('摘要%06d', i), 1 FROM n");
  db::exec(db::AAA, "INSERT INTO kamoku (code, \"科目名\") VALUES ('10210', '現金')");
  // The pages to damage, found before the file is closed.
  const auto page = [](const char* sql) {
    return db::scalar(db::AAA, QString::fromUtf8(sql)).toInt();
  };
  const int pageSize = page("PRAGMA page_size");
  const int innerLeaf = page(
      "SELECT pageno FROM dbstat WHERE name = 'denpyou1' AND pagetype = 'leaf' ORDER BY path "
      "LIMIT 1 OFFSET 100");
  const int lastLeaf = page(
      "SELECT pageno FROM dbstat WHERE name = 'denpyou1' AND pagetype = 'leaf' ORDER BY path "
      "DESC LIMIT 1");
  const int dateIndexRoot =
      page("SELECT rootpage FROM sqlite_master WHERE name = 'denpyou1_hizuke'");
  const int chartRoot = page("SELECT rootpage FROM sqlite_master WHERE name = 'kamoku'");
  ASSERT_GT(innerLeaf, 0);
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  QFile original(file);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray sound = original.readAll();
  original.close();

  using core::Depth;
  using core::Verdict;
  const auto overwrite = [&](int pageNo) {
    return [=](QByteArray& bytes) {
      bytes.replace(qsizetype(pageNo - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
    };
  };
  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
    Verdict quick, full;
  };
  const Case cases[] = {
      {"sound", [](QByteArray&) {}, Verdict::Sound, Verdict::Sound},
      {"a leaf inside the journal", overwrite(innerLeaf), Verdict::Sound, Verdict::Damaged},
      {"the journal's last leaf", overwrite(lastLeaf), Verdict::Damaged, Verdict::Damaged},
      {"the root of an index of the journal", overwrite(dateIndexRoot), Verdict::Damaged,
       Verdict::Damaged},
      {"a small table", overwrite(chartRoot), Verdict::Damaged, Verdict::Damaged},
      {"cut short", [](QByteArray& b) { b.truncate(b.size() / 2); }, Verdict::Damaged,
       Verdict::Damaged},
      {"its header overwritten", [](QByteArray& b) { b.replace(0, 16, QByteArray(16, 'x')); },
       Verdict::Damaged, Verdict::Damaged},
  };
  WholeCheckLimit everyFileIsLarge(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = sound;
    c.damage(bytes);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    EXPECT_EQ(core::inspect(file, QStringLiteral("head"), Depth::Quick).verdict, c.quick);
    EXPECT_EQ(core::inspect(file, QStringLiteral("head"), Depth::Full).verdict, c.full);
    // The quick depth checks a file up to the limit whole.
    core::setWholeCheckLimit(qint64(1) << 30);
    EXPECT_EQ(core::inspect(file, QStringLiteral("head"), Depth::Quick).verdict, c.full);
    core::setWholeCheckLimit(1);
    // Nothing was written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
  }
}

// Of a large work file the quick depth reads whole what the user keeps in it;
// a computed table of many rows only at its ends.
TEST(FileCheckDepth, TheQuickCheckOfALargeWorkFileReadsTheUsersTablesWhole) {
  TestDM env;
  const QString work = env.folders().workDir();
  const QString file = work + QStringLiteral("work.db");
  db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1, F) VALUES (1, '10210', 0)");
  db::exec(db::WWW, "CREATE TABLE computed (x TEXT)");
  db::exec(db::WWW,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
           "INSERT INTO computed SELECT printf('%0100d', i) FROM n");
  const auto page = [](const char* sql) {
    return db::scalar(db::WWW, QString::fromUtf8(sql)).toInt();
  };
  const int pageSize = page("PRAGMA page_size");
  const int innerLeaf = page(
      "SELECT pageno FROM dbstat WHERE name = 'computed' AND pagetype = 'leaf' ORDER BY path "
      "LIMIT 1 OFFSET 5");
  const int keptRoot = page("SELECT rootpage FROM sqlite_master WHERE name = 'WKTBL0'");
  ASSERT_GT(innerLeaf, 0);
  db::closeConnection(db::WWW);
  QFile original(file);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray sound = original.readAll();
  original.close();

  using core::Depth;
  const struct {
    const char* what;
    int pageNo;
    bool asideQuick, asideFull;
  } cases[] = {
      {"a leaf inside a computed table", innerLeaf, false, true},
      {"the user's own table", keptRoot, true, true},
  };
  WholeCheckLimit everyFileIsLarge(1);
  for (const auto& c : cases) {
    for (const Depth depth : {Depth::Quick, Depth::Full}) {
      SCOPED_TRACE(testing::Message() << c.what << (depth == Depth::Full ? " full" : " quick"));
      for (const QString& f : QDir(work).entryList({QStringLiteral("work.db*")}, QDir::Files))
        QFile::remove(work + f);
      QByteArray bytes = sound;
      bytes.replace(qsizetype(c.pageNo - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
      f.close();
      const bool aside = !core::setAsideDamagedWorkFile(work, depth).isEmpty();
      EXPECT_EQ(aside, depth == Depth::Full ? c.asideFull : c.asideQuick);
    }
  }
}
