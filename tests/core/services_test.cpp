/*
 * Tests for the user-interface services: a scripted UI that records messages and replays scripted
 * answers, the handler runner that turns aborts, end requests and exceptions into a false result
 * with at most one shown message, the Japanese text for database engine errors, a clock that can
 * be fixed, and the desktop UI's real message boxes, question dialogs, progress window and text
 * prompt. Each desktop test queues a zero-delay timer before making the blocking call. The timer
 * fires once the modal dialog's event loop is running, inspects the visible dialog, then accepts
 * it or clicks a button so the call returns.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "core/Clock.h"
#include "core/DesktopUi.h"
#include "core/QtTranslation.h"
#include "core/SilentAbort.h"
#include "core/U_GaugeView.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

// The answer is scripted before the question that takes it. The information and the question are
// recorded in order with their kinds, while the beep is only counted, so two messages and one beep
// are expected.
TEST(ScriptedUi, RecordsMessagesAnswersQuestionsAndCountsBeeps) {
  ScriptedUi s;
  s.answer(core::Answer::No);
  core::ui().information(QStringLiteral("書込完了"));
  EXPECT_EQ(
      core::ui().askYesNo(QStringLiteral("新しいバージョンへデータ変更してもよいでしょうか。")),
      core::Answer::No);
  core::ui().beep();
  ASSERT_EQ(s.messages().size(), 2);
  EXPECT_EQ(s.messages()[0].kind, ShownMessage::Information);
  EXPECT_EQ(s.messages()[0].text, QStringLiteral("書込完了"));
  EXPECT_EQ(s.messages()[1].kind, ShownMessage::Question);
  EXPECT_EQ(s.beeps(), 1);
}

// EXPECT_NONFATAL_FAILURE checks that the block reports a non-fatal failure whose text contains
// "unscripted question"; a question with no scripted answer must surface as a failure of the test.
TEST(ScriptedUi, UnscriptedQuestionFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUi s;
        core::ui().askYesNo(QStringLiteral("?"));
      },
      "unscripted question");
}

// failWith shows its text once and leaves the handler at that point, so the flag after it stays
// false. runHandler returns false for a handler left this way and true for one that runs to its
// end.
TEST(SilentAbort, HandlerLeavesAfterOneMessage) {
  ScriptedUi s;
  bool after = false;
  EXPECT_FALSE(core::runHandler([&] {
    core::failWith(QStringLiteral("日付に誤りがあります。"));
    after = true;
  }));
  EXPECT_FALSE(after);
  EXPECT_EQ(s.texts(), QStringList{QStringLiteral("日付に誤りがあります。")});
  EXPECT_TRUE(core::runHandler([] {}));
}

// endProgram also leaves the handler, but it shows no message and only marks the end as requested.
TEST(SilentAbort, EndProgramRequestsTheEndAndLeaves) {
  ScriptedUi s;
  EXPECT_FALSE(core::runHandler([] { core::endProgram(); }));
  EXPECT_TRUE(s.endRequested());
  EXPECT_TRUE(s.messages().isEmpty());
}

// A standard exception escaping the handler is caught by runHandler, and its what() text becomes
// the shown message.
TEST(SilentAbort, UnexpectedExceptionIsShownNotPropagated) {
  ScriptedUi s;
  EXPECT_FALSE(core::runHandler([] { throw std::runtime_error("disk full"); }));
  EXPECT_EQ(s.lastText(), QStringLiteral("disk full"));
}

// An engine error reaches the user in Japanese, with the engine's own text as
// detail (a real one: a write refused while another program holds the file).
TEST(SilentAbort, EngineErrorsAreShownInJapaneseWithTheEnginesText) {
  ScriptedUi s;
  TestFolders folders;
  // Two read-write connections to one data folder: holder takes the write lock with BEGIN
  // IMMEDIATE, and other, with busy_timeout 0, fails at once with "database is locked" instead of
  // waiting for it.
  auto holder = db::FolderConnection::open(folders.dataDir(), db::FolderConnection::ReadWrite);
  auto other = db::FolderConnection::open(folders.dataDir(), db::FolderConnection::ReadWrite);
  // The table exists before the lock, so the INSERT from other fails on the lock and not on a
  // missing table.
  db::exec(holder.name(), QStringLiteral("CREATE TABLE t (x INTEGER)"));
  db::exec(other.name(), QStringLiteral("PRAGMA busy_timeout = 0"));
  db::exec(holder.name(), QStringLiteral("BEGIN IMMEDIATE"));
  EXPECT_FALSE(core::runHandler(
      [&] { db::exec(other.name(), QStringLiteral("INSERT INTO t VALUES (1)")); }));
  // The lock is released before the assertions, so a failing check cannot leave the file held.
  db::exec(holder.name(), QStringLiteral("ROLLBACK"));
  ASSERT_EQ(s.messages().size(), 1);
  EXPECT_EQ(s.messages()[0].kind, ShownMessage::Error);
  // Expected layout: a lead line, the advice for a locked file, a blank line, then the engine's
  // text inside the detail parenthesis.
  EXPECT_TRUE(s.lastText().startsWith(QStringLiteral(
      "データベースの処理でエラーが発生しました。\n他のプログラムがデータを使用中です。"
      "しばらく待ってから、もう一度実行してください。\n\n（詳細：")))
      << s.lastText().toStdString();
  EXPECT_TRUE(s.lastText().contains(QStringLiteral("database is locked")));

  // Corruption gets its own advice line. An error with no advice, such as "no such table: x", gets
  // only the lead line, followed by "\n\n" and the detail.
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
    // The fixed date holds only while FixedClock is in scope; after the braces today() is the real
    // date again.
    FixedClock fixed(QDate(2024, 2, 29));
    EXPECT_EQ(core::Clock::today(), QDate(2024, 2, 29));
  }
  EXPECT_EQ(core::Clock::today(), QDate::currentDate());
}

TEST(DesktopUi, ShowsARealMessageBox) {
  core::DesktopUi desktop;
  QString seen;
  // The lambda runs inside error()'s modal loop. It records the box's text, checks the Critical
  // icon, and accepts the box so error() returns and seen can be compared.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        seen = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->accept();
      }
    }
  });
  desktop.error(QStringLiteral("伝票が不備ですから登録できません。"));
  EXPECT_EQ(seen, QStringLiteral("伝票が不備ですから登録できません。"));
}

TEST(DesktopUi, QuestionReturnsTheButtonPressed) {
  core::DesktopUi desktop;
  // Yes must be the default, yet No is clicked, so askYesNo's result has to come from the pressed
  // button.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->defaultButton(),
                  static_cast<QAbstractButton*>(box->button(QMessageBox::Yes)));
        box->button(QMessageBox::No)->click();
      }
    }
  });
  EXPECT_EQ(desktop.askYesNo(QStringLiteral("実行しますか。")), core::Answer::No);
}

// With Qt's Japanese translation and without it, the box shows the question's
// icon and default and its buttons read in Japanese.
TEST(DesktopUi, QuestionBoxHasItsIconDefaultAndJapaneseButtons) {
  // A missing button is recorded as an empty text, so texts always holds three entries and the
  // index checks stay in range.
  struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
    bool defaultIsNo = false;
  };
  const auto askOnce = [](const core::Question& q, core::Answer* answer) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        seen.icon = box->icon();
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
          seen.texts << (box->button(b) ? box->button(b)->text() : QString());
        seen.defaultIsNo =
            static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
        // Cancel is clicked although the question's default is No, so the returned Cancel proves
        // ask reports the pressed button.
        box->button(QMessageBox::Cancel)->click();
      }
    });
    *answer = core::DesktopUi().ask(q);
    return seen;
  };
  // The pointer may be null. The second pass removes and deletes the translator, so the Japanese
  // button texts must then come from the UI's own strings.
  QTranslator* qt = core::installJapaneseQtTranslation(*QCoreApplication::instance());
  for (bool translated : {true, false}) {
    SCOPED_TRACE(translated ? "translated" : "own texts");
    if (!translated && qt) {
      QCoreApplication::removeTranslator(qt);
      delete qt;
      qt = nullptr;
    }
    // The answer starts as Yes, so reading Cancel afterwards shows ask wrote it.
    core::Answer answer = core::Answer::Yes;
    const Seen seen =
        askOnce({QStringLiteral("カーソルポインタがあるレコードを削除します。"),
                 core::QuestionIcon::Warning, core::Buttons::YesNoCancel, core::Answer::No},
                &answer);
    EXPECT_EQ(answer, core::Answer::Cancel);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.defaultIsNo);
    ASSERT_EQ(seen.texts.size(), 3);
    // startsWith leaves room for anything the button text carries after the Japanese word.
    EXPECT_TRUE(seen.texts[0].startsWith(QStringLiteral("はい"))) << seen.texts[0].toStdString();
    EXPECT_TRUE(seen.texts[1].startsWith(QStringLiteral("いいえ"))) << seen.texts[1].toStdString();
    EXPECT_TRUE(seen.texts[2].startsWith(QStringLiteral("キャンセル")))
        << seen.texts[2].toStdString();
  }
}

TEST(DesktopUi, ProgressWindowRunsAndCloses) {
  core::DesktopUi desktop;
  // Ten steps over a total of 10; the check is only that start, step and end return.
  desktop.progressStart(QStringLiteral("計算中"), 10);
  for (int i = 1; i <= 10; ++i) desktop.progressStep(i);
  desktop.progressEnd();
  SUCCEED();
}

// The progress shows in the window the program created at start; no second
// progress window comes, and the program's stays for the next progress.
TEST(DesktopUi, ProgressShowsInTheProgramsWindow) {
  // Deletions pending from earlier tests are flushed first, so their gauge windows are not counted
  // by windows().
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto windows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<TGaugeView*>(w) != nullptr;
    return n;
  };
  TGaugeView program;
  core::DesktopUi desktop;
  // Two runs show that progressEnd hides the program's window without deleting it: after the
  // deferred deletes are flushed, instance() still points to it and the second run reuses it.
  for (int run = 0; run < 2; ++run) {
    desktop.progressStart(QStringLiteral("計算中"), 10);
    desktop.progressStep(4);
    EXPECT_TRUE(program.isVisible());
    EXPECT_EQ(program.bar()->value(), 4);
    EXPECT_EQ(windows(), 1);
    desktop.progressEnd();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(program.isVisible());
    EXPECT_EQ(TGaugeView::instance(), &program);
  }
}

TEST(DesktopUi, PromptReturnsTheTextAndShowsAJapaneseCancel) {
  core::DesktopUi desktop;
  QStringList buttons;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QInputDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      for (auto* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
      // The dialog opens on the old value; the timer replaces it and accepts, so prompt returns
      // true and writes the new text into value.
      dialog->setTextValue(QStringLiteral("2025年度会計"));
      dialog->accept();
    }
  });
  QString value = QStringLiteral("2024年度会計");
  EXPECT_TRUE(desktop.prompt(QStringLiteral("会計の登録"), QStringLiteral("年度"), value));
  EXPECT_EQ(value, QStringLiteral("2025年度会計"));
  EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(u'|').toStdString();
}
