// Test fixture: 'AAA' bound to a fresh temporary folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "platform/db/Query.h"

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(db::bindFolder(db::AAA, dir.path(), &error)) << error.toStdString();
  }
  void TearDown() override { db::closeConnection(db::AAA); }

  // Runs SQL on 'AAA', failing the test on error.
  void sql(const QString& statement, const QVariantList& binds = {}) {
    QString error;
    ASSERT_TRUE(db::tryExec(db::AAA, statement, binds, &error)) << error.toStdString();
  }
  QVariant value(const QString& statement, const QVariantList& binds = {}) {
    return db::scalar(db::AAA, statement, binds);
  }

  QTemporaryDir dir;
};
