/*
 * Checks the table descriptions in core::tables against the tables the creation routines actually
 * make. The fixture binds the HM, AAA and WWW connections to the program, data and work folders
 * and has TMakeTable create their tables. Each description's column list can then be compared, in
 * order, with the database's own layout. One test runs each work-table statement twice, and a
 * plain test checks how descriptions compose into quoted SQL text.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <span>

#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_LockF.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_Mkamoku2.h"
#include "core/tables/AAA_Regist2.h"
#include "core/tables/AAA_anbunwari.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_kamoku2.h"
#include "core/tables/AAA_syohizei.h"
#include "core/tables/AAA_zaisan.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_PathRec.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/WWW_BUMON.h"
#include "core/tables/WWW_DMem.h"
#include "core/tables/WWW_DMemH.h"
#include "core/tables/WWW_InputMoto.h"
#include "core/tables/WWW_Mhojokamoku.h"
#include "core/tables/WWW_Mkamoku.h"
#include "core/tables/WWW_Mkamoku2.h"
#include "core/tables/WWW_TEKIYOU.h"
#include "core/tables/WWW_WKTBL0.h"
#include "core/tables/WWW_WKTBL1.h"
#include "core/tables/WWW_head.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "core/tables/WWW_wdenpyo.h"
#include "core/tables/WWW_wkdenpyo.h"
#include "core/tables/WorkTables.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

namespace t = core::tables;

// One entry of the check list: the connection whose database should hold the table, the table's
// description and a view of its column descriptions.
struct TableHeader {
  QString connection;
  t::Table table;
  std::span<const t::Column> columns;
};

class TableHeadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db::bindFolder(db::HM, folders.programDir()));
    ASSERT_TRUE(db::bindFolder(db::AAA, folders.dataDir()));
    ASSERT_TRUE(db::bindFolder(db::WWW, folders.workDir()));
    maker.MkheadM();
    maker.MkTableA();
    maker.MkTableW();
  }
  void TearDown() override {
    for (const QString& c : {db::HM, db::AAA, db::WWW}) db::closeConnection(c);
  }

  TestFolders folders;
  ScriptedUi ui;
  TMakeTable maker;
};

}  // namespace

// Every table header names the columns of the table the scripts create, in
// their order, and quotes them as SQL text needs.
TEST_F(TableHeadersTest, EveryHeaderListsItsTablesColumnsInOrder) {
  // journal::denpyou1 is looked up through the WWW connection, like the www tables.
  const TableHeader headers[] = {
      {db::AAA, t::aaa::BUMON::kTable, t::aaa::BUMON::kColumns},
      {db::AAA, t::aaa::LockF::kTable, t::aaa::LockF::kColumns},
      {db::AAA, t::aaa::Mhojokamoku::kTable, t::aaa::Mhojokamoku::kColumns},
      {db::AAA, t::aaa::Mkamoku::kTable, t::aaa::Mkamoku::kColumns},
      {db::AAA, t::aaa::Mkamoku2::kTable, t::aaa::Mkamoku2::kColumns},
      {db::AAA, t::aaa::Regist2::kTable, t::aaa::Regist2::kColumns},
      {db::AAA, t::aaa::anbunwari::kTable, t::aaa::anbunwari::kColumns},
      {db::AAA, t::aaa::denpyou1::kTable, t::aaa::denpyou1::kColumns},
      {db::AAA, t::aaa::head::kTable, t::aaa::head::kColumns},
      {db::AAA, t::aaa::hojokamoku::kTable, t::aaa::hojokamoku::kColumns},
      {db::AAA, t::aaa::kamoku::kTable, t::aaa::kamoku::kColumns},
      {db::AAA, t::aaa::kamoku2::kTable, t::aaa::kamoku2::kColumns},
      {db::AAA, t::aaa::syohizei::kTable, t::aaa::syohizei::kColumns},
      {db::AAA, t::aaa::zaisan::kTable, t::aaa::zaisan::kColumns},
      {db::HM, t::hm::HeadM::kTable, t::hm::HeadM::kColumns},
      {db::HM, t::hm::PathRec::kTable, t::hm::PathRec::kColumns},
      {db::HM, t::hm::Regist::kTable, t::hm::Regist::kColumns},
      {db::WWW, t::journal::denpyou1::kTable, t::journal::denpyou1::kColumns},
      {db::WWW, t::www::BUMON::kTable, t::www::BUMON::kColumns},
      {db::WWW, t::www::DMem::kTable, t::www::DMem::kColumns},
      {db::WWW, t::www::DMemH::kTable, t::www::DMemH::kColumns},
      {db::WWW, t::www::InputMoto::kTable, t::www::InputMoto::kColumns},
      {db::WWW, t::www::Mhojokamoku::kTable, t::www::Mhojokamoku::kColumns},
      {db::WWW, t::www::Mkamoku::kTable, t::www::Mkamoku::kColumns},
      {db::WWW, t::www::Mkamoku2::kTable, t::www::Mkamoku2::kColumns},
      {db::WWW, t::www::TEKIYOU::kTable, t::www::TEKIYOU::kColumns},
      {db::WWW, t::www::WKTBL0::kTable, t::www::WKTBL0::kColumns},
      {db::WWW, t::www::WKTBL1::kTable, t::www::WKTBL1::kColumns},
      {db::WWW, t::www::head::kTable, t::www::head::kColumns},
      {db::WWW, t::www::hojokamoku::kTable, t::www::hojokamoku::kColumns},
      {db::WWW, t::www::kamoku::kTable, t::www::kamoku::kColumns},
      {db::WWW, t::www::kamoku2::kTable, t::www::kamoku2::kColumns},
      {db::WWW, t::www::wdenpyo::kTable, t::www::wdenpyo::kColumns},
      {db::WWW, t::www::wkdenpyo::kTable, t::www::wkdenpyo::kColumns},
  };
  for (const TableHeader& h : headers) {
    SCOPED_TRACE((h.connection + ' ' + h.table.name()).toStdString());
    QStringList actual;
    // tableLayout lists the table's columns in their stored order, which the comparison below
    // relies on.
    for (const db::ColumnInfo& c : db::tableLayout(h.connection, h.table.name()).columns)
      actual << c.name;
    // This check stops a description with no columns from passing by matching an empty layout.
    EXPECT_FALSE(actual.isEmpty());
    EXPECT_EQ(t::names(h.columns), actual);
    // Table and column names must both render exactly as db::quoteId quotes them.
    EXPECT_EQ(h.table.sql(), db::quoteId(h.table.name()));
    for (const t::Column& c : h.columns) EXPECT_EQ(c.sql(), db::quoteId(c.name()));
  }
}

// Each work table's statement makes the table its header describes, and makes
// it only once (it may run again while the table is there).
TEST_F(TableHeadersTest, EveryWorkTableIsMadeWithItsHeadersColumns) {
  // kAll pairs each work table with its column list and its create statement.
  for (const t::work::WorkTable& w : t::work::kAll) {
    SCOPED_TRACE(w.table.name().toStdString());
    db::exec(db::WWW, w.create.sql());
    db::exec(db::WWW, w.create.sql());
    QStringList actual;
    for (const db::ColumnInfo& c : db::tableLayout(db::WWW, w.table.name()).columns)
      actual << c.name;
    EXPECT_EQ(t::names(w.columns), actual);
    // Dropping the table puts WWW back as SetUp left it before the next work table is tried.
    db::dropTable(db::WWW, w.table.name());
  }
}

TEST(TableHeaders, ComposeIntoSqlText) {
  namespace den = t::aaa::denpyou1;
  // first(3) takes the first three denpyou1 columns; sqlList quotes each one and joins them with a
  // comma and a space.
  EXPECT_EQ(t::sqlList(std::span(den::kColumns).first(3)),
            QStringLiteral("\"SNo\", \"Sub_No\", \"hizuke\""));
  // An empty list gives an empty string, not a pair of quotes.
  EXPECT_EQ(t::sqlList({}), QString());
  EXPECT_EQ(QStringLiteral("SELECT %1 FROM %2")
                .arg(t::aaa::kamoku::科目名.sql(), t::aaa::kamoku::kTable.sql()),
            QStringLiteral("SELECT \"科目名\" FROM \"kamoku\""));
  // The qualified form quotes the schema and the table separately and joins them with a dot.
  EXPECT_EQ(t::journal::denpyou1::kQualified.sql(), QStringLiteral("\"journal\".\"denpyou1\""));
}
