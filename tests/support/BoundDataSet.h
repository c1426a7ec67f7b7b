#pragma once
// A data set for tests: 'AAA' and 'WWW' bound to temporary folders with every
// table of both created, and small helpers to fill departments, ratios and
// journal lines. Closes both connections at the end.

#include <gtest/gtest.h>

#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "platform/db/RecordWriter.h"

#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

class BoundDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A BUMON row: F1 1 = input department, empty = summary department.
  void addBumon(int code, const QString& name, std::optional<int> F1, std::optional<int> F4 = {},
                std::optional<int> F12 = {});
  // anbunwari with one "bumon<k>" column for k = 1..departments, each an
  // input department of BUMON.
  void addRatioColumns(int departments);
  // An anbunwari row: its ratios (per mille, in department order) and 合計
  // (their sum unless given).
  void addRatios(const QString& code, const QList<int>& ratios, std::optional<int> total = {});
  // A journal line of 'AAA' (amounts in yen; credit amount = debit amount unless given).
  void addLine(int SNo, int Sub_No, int FlgT, const QString& Lcode, const QString& Rcode,
               qint64 yen, std::optional<qint64> Ryen = {}, int FlgW = 1);

  // Runs SQL, failing the test on error.
  void sql(const QString& connection, const QString& statement, const QVariantList& binds = {});
  QVariant value(const QString& connection, const QString& statement,
                 const QVariantList& binds = {});

  TestFolders folders;
  std::unique_ptr<db::BatchInsert> lines_;
  ScriptedUi ui;
};
