#pragma once
// The program as main() builds it, over a generated data set: the main window,
// the long-lived modules (TDM, the computation modules, the period dialogs,
// the budget pop-up, …) and every registered screen. Tests click the menu's
// entries and drive the modal windows that come with a ModalScript, so that a
// path through several screens runs exactly as it runs for the treasurer.
//
// Set `options` before start() to shape the data set (departments, lines,
// numbering, content).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>
#include <optional>

#include "DataSetGenerator.h"
#include "app/LongLivedModules.h"
#include "app/MainMenu.h"
#include "app/MenuEntries.h"
#include "app/U_main.h"
#include "core/services/PasswordHash.h"
#include "corescreens/U_PassChk.h"
#include "platform/db/Db.h"
#include "support/ModalScript.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"
#include "widgets/LibBtBtn.h"
#include "widgets/ScreenFit.h"

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() {
    options.departments = 3;
    options.lines = 400;
  }

  void SetUp() override {
    core::PasswordHash::setIterations(500);
    previousDir_ = QDir::currentPath();
  }

  void TearDown() override {
    if (window && window->isVisible()) window->close();
    modules.reset();
    window.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previousDir_);
  }

  // Generates the data set, then starts the program over it as main() does.
  void start() {
    summary = datagen::generate(folders.programDir(), options);
    QDir::setCurrent(summary.programDir);
    QFile exe(summary.programDir + app::MainMenu::executableFileName());
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    widgets::install(*qApp);
    startProgram();
  }

  // The folders as generated, before the program first starts on them.
  virtual void prepare() {}

  // The program closed (as the user closes it) and started again on the same
  // program folder.
  void restart() {
    window->close();
    modules.reset();
    window.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    startProgram();
  }

  // The window, the modules and the start-up, as main() runs them.
  void startProgram() {
    window = std::make_unique<Tmain>();
    modules = std::make_unique<app::LongLivedModules>(*window);
    modules->passChk().askPassword = [this](bool) { return password; };
    window->runStartup();
    ASSERT_FALSE(ui.endRequested()) << ui.texts().join(u'|').toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Clicks a menu entry with `department` chosen in the menu's list; returns
  // when the entry's screens have closed (the script drives them meanwhile).
  void clickEntry(app::Entry entry, int department) {
    ASSERT_TRUE(window->locateDepartment(department)) << department;
    window->setCurrentTab(app::menuEntry(entry).tab);
    TLibBtBtn* b = window->button(entry);
    ASSERT_TRUE(b && b->isEnabled()) << app::menuEntry(entry).objectName.toStdString();
    b->click();
    QApplication::processEvents();
  }

  // No modal window is left open and the main window answers again.
  void expectMenuAnswers() {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isEnabled());
  }

  // The script's steps all ran and none failed.
  static void expectFinished(const ModalScript& script) {
    EXPECT_TRUE(script.finished()) << script.pending().join(u',').toStdString();
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'|').toStdString();
  }

  datagen::Options options;
  datagen::Summary summary;
  QString password = QStringLiteral("5174");
  // A day of the generated year.
  FixedClock clock{QDate(2025, 3, 31)};
  TestFolders folders;
  ScriptedUi ui;
  std::unique_ptr<Tmain> window;
  std::unique_ptr<app::LongLivedModules> modules;

 private:
  QString previousDir_;
};
