#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

TEST(ScriptedUi, RecordsMessagesAnswersQuestionsAndCountsBeeps) {
  ScriptedUi s;
  // The answer must be queued before the question is asked; an unscripted question fails the test,
  // as the next test shows.
  s.answer(core::Answer::No);
  core::ui().information(QStringLiteral("書込完了"));
  EXPECT_EQ(
      core::ui().askYesNo(QStringLiteral("新しいバージョンへデータ変更してもよいでしょうか。")),
      core::Answer::No);
  core::ui().beep();
  // The beep is counted separately, so only the information and the question are messages.
  ASSERT_EQ(s.messages().size(), 2);
  EXPECT_EQ(s.messages()[0].kind, ShownMessage::Information);
  EXPECT_EQ(s.messages()[0].text, QStringLiteral("書込完了"));
  EXPECT_EQ(s.messages()[1].kind, ShownMessage::Question);
  EXPECT_EQ(s.beeps(), 1);
}

TEST(ScriptedUi, UnscriptedQuestionFailsTheTest) {
  // EXPECT_NONFATAL_FAILURE from gtest-spi passes only if the block records a failure whose text
  // contains "unscripted question".
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUi s;
        core::ui().askYesNo(QStringLiteral("?"));
      },
      "unscripted question");
}

TEST(SilentAbort, HandlerLeavesAfterOneMessage) {
  ScriptedUi s;
  bool after = false;
  // failWith leaves the handler at once, so the line after it never runs. A handler that completes
  // makes runHandler return true.
  EXPECT_FALSE(core::runHandler([&] {
    core::failWith(QStringLiteral("日付に誤りがあります。"));
    after = true;
  }));
  EXPECT_FALSE(after);
  EXPECT_EQ(s.texts(), QStringList{QStringLiteral("日付に誤りがあります。")});
  EXPECT_TRUE(core::runHandler([] {}));
}

TEST(SilentAbort, EndProgramRequestsTheEndAndLeaves) {
  ScriptedUi s;
  // Ending the program shows no message; it only sets the end request.
  EXPECT_FALSE(core::runHandler([] { core::endProgram(); }));
  EXPECT_TRUE(s.endRequested());
  EXPECT_TRUE(s.messages().isEmpty());
}

TEST(SilentAbort, UnexpectedExceptionIsShownNotPropagated) {
  ScriptedUi s;
  EXPECT_FALSE(core::runHandler([] { throw std::runtime_error("disk full"); }));
  EXPECT_EQ(s.lastText(), QStringLiteral("disk full"));
}

// An engine error reaches the user in Japanese. A write refused while another
// program holds the file (a real one) names that cause and the file, without
// the engine's own text; other errors keep it as detail.
TEST(SilentAbort, EngineErrorsAreShownInJapaneseWithTheEnginesText) {
  ScriptedUi s;
  TestFolders folders;
  // Two connections open the same data folder. BEGIN IMMEDIATE on the holder takes the write lock,
  // and busy_timeout 0 makes the other connection's insert fail at once instead of waiting.
  auto holder = db::FolderConnection::open(folders.dataDir(), db::FolderConnection::ReadWrite);
  auto other = db::FolderConnection::open(folders.dataDir(), db::FolderConnection::ReadWrite);
  db::exec(holder.name(), QStringLiteral("CREATE TABLE t (x INTEGER)"));
  db::exec(other.name(), QStringLiteral("PRAGMA busy_timeout = 0"));
  db::exec(holder.name(), QStringLiteral("BEGIN IMMEDIATE"));
  EXPECT_FALSE(core::runHandler(
      [&] { db::exec(other.name(), QStringLiteral("INSERT INTO t VALUES (1)")); }));
  // The lock is released before the checks, so a failed expectation cannot leave the file held.
  db::exec(holder.name(), QStringLiteral("ROLLBACK"));
  ASSERT_EQ(s.messages().size(), 1);
  EXPECT_EQ(s.messages()[0].kind, ShownMessage::Error);
  EXPECT_EQ(s.lastText(), QStringLiteral("データベースの処理でエラーが発生しました。\n"
                                         "他のプログラムが使用中のため書き込めません：") +
                              QDir::toNativeSeparators(
                                  QDir(folders.dataDir()).filePath(QStringLiteral("data.db"))));
  EXPECT_FALSE(s.lastText().contains(QStringLiteral("locked")));

  // A corrupt file gets a recovery instruction before the detail; other errors get only the
  // engine's text as detail.
  const struct {
    const char* detail;
    QString text;
  } cases[] = {
      {"database disk image is malformed",
       QStringLiteral("データベースの処理でエラーが発生しました。\nデータファイルが破損しています。"
                      "バックアップコピーのデータで復旧してください。\n\n"
                      "（詳細：database disk image is malformed）")},
      {"no such table: x",
       QStringLiteral("データベースの処理でエラーが発生しました。\n\n（詳細：no such table: x）")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::engineErrorText(QString::fromLatin1(c.detail)), c.text) << c.detail;
}

TEST(Clock, CanBeFixed) {
  {
    // The fixed date lasts only for this block; after it, today is the real date again.
    FixedClock fixed(QDate(2024, 2, 29));
    EXPECT_EQ(core::Clock::today(), QDate(2024, 2, 29));
  }
  EXPECT_EQ(core::Clock::today(), QDate::currentDate());
}
