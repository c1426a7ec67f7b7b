// Test fixture for the data-set opening and the data-folder choice: the shared
// data module on a program folder with its tables, the scripted UI, and the
// data folder "data/" (relative to the program folder, while the current
// directory is another one).
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "core/services/SilentAbort.h"
#include "core/session/DataSetOpen.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

class OpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir::setCurrent(folders.folder(QStringLiteral("elsewhere")));
    TMakeTable().MkheadM();
    dm.DataPathName = QStringLiteral("data/");
  }
  void TearDown() override {
    db::closeConnection(db::AAA);
    db::closeConnection(db::WWW);
    db::closeConnection(db::HM);
  }

  core::OpenedDataSet open() { return core::DataSetOpener(dm).open(); }
  // Opens and expects the program to end with the message.
  void openEnds(const QString& message) {
    EXPECT_THROW(open(), core::SilentAbort);
    EXPECT_TRUE(ui.endRequested());
    EXPECT_EQ(ui.lastText(), message);
  }

  QString dataFolder() const { return folders.programDir() + QStringLiteral("data/"); }
  QVariant value(const QString& sql, const QVariantList& binds = {}) {
    return db::scalar(db::AAA, sql, binds);
  }
  void sql(const QString& statement, const QVariantList& binds = {}) {
    QString error;
    ASSERT_TRUE(db::tryExec(db::AAA, statement, binds, &error)) << error.toStdString();
  }
  QString pathName1() {
    return db::scalar(db::HM, QStringLiteral("SELECT \"PathName1\" FROM \"HeadM\"")).toString();
  }
  void setPathName1(const QString& v) {
    db::exec(db::HM, QStringLiteral("DELETE FROM \"HeadM\""));
    db::exec(db::HM, QStringLiteral("INSERT INTO \"HeadM\" (\"PathName1\") VALUES (?)"), {v});
  }

  struct CurrentDir {
    explicit CurrentDir(const QString& dir) { QDir::setCurrent(dir); }
    ~CurrentDir() { QDir::setCurrent(previous); }
    QString previous = QDir::currentPath();
  };

  TestFolders folders;
  ScriptedUi ui;
  CurrentDir cwd{folders.programDir()};
  TDM dm;  // the program folder is the current directory when it is created
};
