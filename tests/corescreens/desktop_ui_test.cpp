// The desktop message service: real message boxes, questions and prompts with
// Japanese buttons, and the progress window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "core/services/QtTranslation.h"
#include "corescreens/DesktopUi.h"
#include "corescreens/U_GaugeView.h"
#include "support/ScriptedUi.h"

// The program installs it at start (so do the test programs): it is the
// service in use whenever no other is installed, and comes back when one that
// was installed for a while leaves.
TEST(DesktopUi, IsTheProgramsServiceWhileNoOtherIsInstalled) {
  // core::ui() gives the installed service. A ScriptedUi takes its place while it lives, and the
  // desktop one returns once it is destroyed.
  EXPECT_NE(dynamic_cast<core::DesktopUi*>(&core::ui()), nullptr);
  {
    ScriptedUi scripted;
    EXPECT_EQ(&core::ui(), &scripted);
  }
  EXPECT_NE(dynamic_cast<core::DesktopUi*>(&core::ui()), nullptr);
}

TEST(DesktopUi, ShowsARealMessageBox) {
  core::DesktopUi desktop;
  QString seen;
  // The box is modal, so the check runs from the event loop it starts: a zero timer fires once the
  // box shows, records it and accepts it so error returns.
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
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        // Yes is the default, yet clicking No decides the returned answer.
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
  struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
    bool defaultIsNo = false;
  };
  // Records the shown box's icon, the text of each of the three buttons (empty when absent) and
  // whether No is the default, then presses Cancel so ask returns.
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
        box->button(QMessageBox::Cancel)->click();
      }
    });
    *answer = core::DesktopUi().ask(q);
    return seen;
  };
  // The first pass runs with Qt's installed translation and the second after it is removed and
  // deleted; the buttons must read in Japanese either way. When qt is null there is nothing to
  // remove.
  QTranslator* qt = core::installJapaneseQtTranslation(*QCoreApplication::instance());
  for (bool translated : {true, false}) {
    SCOPED_TRACE(translated ? "translated" : "own texts");
    if (!translated && qt) {
      QCoreApplication::removeTranslator(qt);
      delete qt;
      qt = nullptr;
    }
    core::Answer answer = core::Answer::Yes;
    const Seen seen =
        askOnce({QStringLiteral("カーソルポインタがあるレコードを削除します。"),
                 core::QuestionIcon::Warning, core::Buttons::YesNoCancel, core::Answer::No},
                &answer);
    EXPECT_EQ(answer, core::Answer::Cancel);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.defaultIsNo);
    ASSERT_EQ(seen.texts.size(), 3);
    // startsWith lets the button text carry more after the Japanese word.
    EXPECT_TRUE(seen.texts[0].startsWith(QStringLiteral("はい"))) << seen.texts[0].toStdString();
    EXPECT_TRUE(seen.texts[1].startsWith(QStringLiteral("いいえ"))) << seen.texts[1].toStdString();
    EXPECT_TRUE(seen.texts[2].startsWith(QStringLiteral("キャンセル")))
        << seen.texts[2].toStdString();
  }
}

TEST(DesktopUi, ProgressWindowRunsAndCloses) {
  core::DesktopUi desktop;
  desktop.progressStart(QStringLiteral("計算中"), 10);
  for (int i = 1; i <= 10; ++i) desktop.progressStep(i);
  desktop.progressEnd();
  SUCCEED();
}

// The progress shows in the window the program created at start; no second
// progress window comes, and the program's stays for the next progress.
TEST(DesktopUi, ProgressShowsInTheProgramsWindow) {
  // Pending deferred deletes are run first so gauge windows left by earlier tests are not counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto windows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<TGaugeView*>(w) != nullptr;
    return n;
  };
  // This window becomes TGaugeView::instance(). Both runs must show progress in it, hide it at the
  // end, and keep it as the instance after deferred deletes run.
  TGaugeView program;
  core::DesktopUi desktop;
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
  // The timer replaces the prompt's text and accepts it, gathering the button texts to find a
  // Japanese Cancel.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QInputDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      for (auto* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
      dialog->setTextValue(QStringLiteral("2025年度会計"));
      dialog->accept();
    }
  });
  QString value = QStringLiteral("2024年度会計");
  EXPECT_TRUE(desktop.prompt(QStringLiteral("会計の登録"), QStringLiteral("年度"), value));
  EXPECT_EQ(value, QStringLiteral("2025年度会計"));
  EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(u'|').toStdString();
}
