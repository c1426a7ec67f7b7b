/*
 * Checks text and file helpers. Space removal and trimming are compared on the same inputs, and a
 * byte-limited cut is verified against cp932::byteLength. Folder creation reports whether it made
 * anything, and a wait is shown to let pending events run. Copying is checked against small
 * databases whose row counts show which copy is present. ScriptedUi answers the overwrite question
 * that folder copying asks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "core/services/FileUtils.h"
#include "core/services/TextUtils.h"
#include "platform/db/Cp932.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ScriptedUi.h"

TEST(TextUtils, SpaceRemovalAndTrimming) {
  struct Case {
    QString in, delSpace, zenSpaceTrim;
  };
  // DelSpace and DelSpace2 remove half- and full-width spaces anywhere but keep tabs and line
  // breaks. ZenSpaceTrim turns full-width spaces into half-width ones and trims the ends, tab and
  // CRLF included. Input that is all spaces gives an empty string.
  const Case cases[] = {
      {QStringLiteral("会費　収入 分"), QStringLiteral("会費収入分"),
       QStringLiteral("会費 収入 分")},
      {QStringLiteral("　会費　収入　"), QStringLiteral("会費収入"), QStringLiteral("会費 収入")},
      {QStringLiteral("\t 科目\r\n"), QStringLiteral("\t科目\r\n"), QStringLiteral("科目")},
      {QStringLiteral("　 　"), QString(), QString()},
      {QString(), QString(), QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DelSpace(c.in), c.delSpace) << c.in.toStdString();
    EXPECT_EQ(DelSpace2(c.in), c.delSpace) << c.in.toStdString();
    EXPECT_EQ(ZenSpaceTrim(c.in), c.zenSpaceTrim) << c.in.toStdString();
  }
}

TEST(TextUtils, LeftByteStrCutsBetweenCharactersOfTheCodePage) {
  const QString a39(39, QLatin1Char('a'));
  struct Case {
    QString in;
    int n;
    QString out;
  };
  // The wave dash, like ～, takes 2 bytes, so three of them need 6 bytes and a limit of 5 keeps
  // two. Worked example: 39 'a' plus 会 would need 41 bytes, over the limit of 40, while 38 'a'
  // plus 会 fits exactly.
  const Case cases[] = {
      {a39 + QStringLiteral("会費"), 40, a39},  // byte 40 is a lead byte
      {a39.left(38) + QStringLiteral("会費"), 40, a39.left(38) + QStringLiteral("会")},
      {QStringLiteral("会費収入"), 40, QStringLiteral("会費収入")},  // shorter: whole
      {QStringLiteral("ｶｲﾋ会費"), 4, QStringLiteral("ｶｲﾋ")},         // half-width kana: 1 byte
      {QStringLiteral("ｶｲﾋ会費"), 5, QStringLiteral("ｶｲﾋ会")},
      {QStringLiteral("〜〜〜"), 5, QStringLiteral("〜〜")},  // wave dash counts as ～
      {QStringLiteral("a😀b"), 2, QStringLiteral("a😀")},       // a surrogate pair stays whole
  };
  for (const Case& c : cases) {
    const QString cut = LeftByteStr(c.in, c.n);
    EXPECT_EQ(cut, c.out) << c.in.toStdString() << " " << c.n;
    // Each result stays within the limit as the code page counts bytes.
    EXPECT_LE(cp932::byteLength(cut), c.n);
  }
}

// MakeDirAll returns true when it created at least one folder. It returns false when every folder
// already exists or when none could be made.
TEST(FileUtils, MakeDirAllCreatesOnlyComponentsFollowedByASeparator) {
  QTemporaryDir tmp;
  const QString root = tmp.path();
  EXPECT_FALSE(MakeDirAll(root + QLatin1Char('/')));  // everything exists

  EXPECT_TRUE(MakeDirAll(root + QStringLiteral("/$$/")));
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/$$")).isDir());
  EXPECT_FALSE(MakeDirAll(root + QStringLiteral("/$$/")));

  // The last component has no trailing separator, so only Data is created.
  EXPECT_TRUE(MakeDirAll(root + QStringLiteral("/Data/Sub")));
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Data")).isDir());
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data/Sub")));

  // The first component is created even though a later one cannot be.
  const QString tooLong(300, QLatin1Char('x'));
  // The 300-character component cannot be created, yet the call returns true because 会計保存 was made
  // first.
  EXPECT_TRUE(MakeDirAll(root + QStringLiteral("/会計保存/") + tooLong + QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/会計保存")).isDir());

  QFile blocker(root + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  EXPECT_FALSE(MakeDirAll(root + QStringLiteral("/file/x/")));  // none could be created
}

// WaitMsec(0) returns without processing events, while a 5 ms wait runs the pending zero-delay
// timer.
TEST(FileUtils, WaitMsecLetsPendingEventsThrough) {
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  WaitMsec(0);
  EXPECT_FALSE(fired);  // returns at once
  WaitMsec(5);
  EXPECT_TRUE(fired);
}

namespace {

// The table is cleared before inserting, so the row count alone tells which write a copy came
// from.
void writeDatabase(const QString& folder, int rows) {
  auto c = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
  db::exec(c.name(), QStringLiteral("CREATE TABLE IF NOT EXISTS \"t\" (\"x\" INTEGER)"));
  db::exec(c.name(), QStringLiteral("DELETE FROM \"t\""));
  for (int i = 0; i < rows; ++i)
    db::exec(c.name(), QStringLiteral("INSERT INTO \"t\" VALUES (?)"), {i});
}

// It returns -1 when the folder cannot be opened, which separates a missing copy from an empty
// table.
int rowsIn(const QString& folder) {
  auto c = db::FolderConnection::open(folder, db::FolderConnection::ReadOnly);
  return c.isOpen() ? db::scalar(c.name(), QStringLiteral("SELECT COUNT(*) FROM \"t\"")).toInt()
                    : -1;
}

}  // namespace

// CopyFolder copies the data folder into the root under its last component, 2024, showing progress
// as it goes. An existing copy triggers one question: No keeps the old copy and returns false, and
// Yes replaces it. The two recorded texts are those two questions.
TEST(FileUtils, CopyFolderAsksOnceBeforeOverwritingAnEarlierCopy) {
  ScriptedUi s;
  QTemporaryDir tmp;
  const QString data = tmp.path() + QStringLiteral("/2024/");
  const QString root = tmp.path() + QStringLiteral("/会計保存");
  writeDatabase(data, 2);
  ASSERT_TRUE(CopyFolder(data, root));  // destination without a trailing separator
  EXPECT_TRUE(s.messages().isEmpty());
  EXPECT_GT(s.progressSteps(), 0);
  EXPECT_EQ(rowsIn(root + QStringLiteral("/2024")), 2);

  writeDatabase(data, 5);
  s.answer(core::Answer::No);
  EXPECT_FALSE(CopyFolder(data, root + QLatin1Char('/')));
  EXPECT_EQ(rowsIn(root + QStringLiteral("/2024")), 2);
  s.answer(core::Answer::Yes);
  EXPECT_TRUE(CopyFolder(data, root + QLatin1Char('/')));
  EXPECT_EQ(rowsIn(root + QStringLiteral("/2024")), 5);
  EXPECT_EQ(s.texts().size(), 2);
  EXPECT_EQ(s.unansweredQuestions(), 0);

  // The backup root is the data folder itself: refused, nothing created.
  EXPECT_FALSE(CopyFolder(data, data));
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("2024")));
}

// The copy overwrites an existing target while a read-write connection on the source stays open.
// The second call passes paths without trailing separators and a target folder that does not yet
// exist, and the folder is created.
TEST(FileUtils, CopyOneFileReplacesTheTargetAndCreatesTheFolder) {
  QTemporaryDir tmp;
  const QString from = tmp.path() + QStringLiteral("/a/");
  const QString to = tmp.path() + QStringLiteral("/b/c/");
  writeDatabase(from, 3);
  auto open = db::FolderConnection::open(from, db::FolderConnection::ReadWrite);  // stays open
  QDir().mkpath(to);
  QFile old(to + QStringLiteral("data.db"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  CopyOneFile(from, to, QStringLiteral("data.db"));
  EXPECT_EQ(rowsIn(to), 3);

  QFile note(from + QStringLiteral("cyuki.txt"));
  ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  note.write("x");
  note.close();
  CopyOneFile(from.chopped(1), tmp.path() + QStringLiteral("/new"), QStringLiteral("cyuki.txt"));
  EXPECT_TRUE(QFileInfo::exists(tmp.path() + QStringLiteral("/new/cyuki.txt")));
}
