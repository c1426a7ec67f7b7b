// The work tables of both tax methods, as the computations make them, have
// the columns and declared types their headers list: the result forms and
// screens read them through those headers.

#include <span>

#include "TaxFixture.h"
#include "core/tables/Work_WTBL9B_simplified.h"
#include "core/tables/Work_WTBL9_general.h"
#include "core/tables/Work_WTBL9_simplified.h"
#include "core/tables/Work_WTBL9a.h"
#include "core/tables/Work_WTBL9b_general.h"
#include "platform/db/Db.h"
#include "tax/SimplifiedTax.h"
#include "tax/TaxWorkTables.h"

using namespace taxtest;

namespace {

namespace t = core::tables;

QStringList layoutOf(const QString& table) {
  QStringList out;
  for (const db::ColumnInfo& c : db::tableLayout(db::WWW, table).columns)
    out << c.name + u' ' + c.declaredType;
  return out;
}

// The header's statement, run on a scratch table, gives the declared types.
QStringList layoutOf(const t::Statement& create, const t::Table& table) {
  db::dropTable(db::WWW, table.name());
  db::exec(db::WWW, create.sql());
  const QStringList out = layoutOf(table.name());
  db::dropTable(db::WWW, table.name());
  return out;
}

}  // namespace

TEST_F(TaxTest, WorkTablesOfBothMethodsHaveTheirHeadersLayouts) {
  namespace w = t::work;
  const auto check = [](const t::Table& table, const t::Statement& create,
                        std::span<const t::Column> columns) {
    SCOPED_TRACE(table.name().toStdString());
    const QStringList made = layoutOf(table.name());
    EXPECT_EQ(made.size(), qsizetype(columns.size()));
    EXPECT_EQ(layoutOf(create, table), made);
  };
  addLine({QDate(2019, 10, 1), "50100", 1, "10100", {}, 110});
  runGeneral(QDate(2019, 4, 1), QDate(2020, 3, 31));
  check(w::WTBL9a::kTable, w::WTBL9a::kCreate, w::WTBL9a::kColumns);
  check(w::WTBL9b_general::kTable, w::WTBL9b_general::kCreate, w::WTBL9b_general::kColumns);
  check(w::WTBL9_general::kTable, w::WTBL9_general::kCreate, w::WTBL9_general::kColumns);

  tax::SimplifiedTax::create(QDate(2019, 4, 1), QDate(2020, 3, 31));
  check(w::WTBL9_simplified::kTable, w::WTBL9_simplified::kCreate, w::WTBL9_simplified::kColumns);
  check(w::WTBL9B_simplified::kTable, w::WTBL9B_simplified::kCreate,
        w::WTBL9B_simplified::kColumns);
}
