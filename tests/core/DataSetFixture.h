// Test fixture for the data-set opening and the data-folder choice: a program
// folder bound to 'HM' with its tables, the scripted UI, and the shared state
// pointing at the data folder "data/" (relative to the program folder).
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "core/DataSetOpen.h"
#include "core/DataSetState.h"
#include "core/SilentAbort.h"
#include "core/U_MakeTable.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db::bindFolder(db::HM, folders.programDir()));
    TMakeTable().MkheadM();
    state.HomeDir = folders.programDir();
    state.DataPathName = QStringLiteral("data/");
  }
  void TearDown() override {
    db::closeConnection(db::AAA);
    db::closeConnection(db::WWW);
    db::closeConnection(db::HM);
  }

  OpenedDataSet open() { return DataSetOpener(state).open(); }
  // Opens and expects the program to end with the message.
  void openEnds(const QString& message) {
    EXPECT_THROW(open(), SilentAbort);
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

  TestFolders folders;
  ScriptedUi ui;
  DataSetState state;
};
