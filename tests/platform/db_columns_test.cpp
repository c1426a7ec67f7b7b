/*
 * Tests the column-type layer: how declared SQL types map to kinds and widths, how introspection
 * reports tables, columns and keys, and how RecordWriter, BatchInsert and the
 * toStorage/fromStorage conversions turn application values into stored values and back. The
 * tables that sql() creates are looked up through the AAA connection. The shared kamoku schema has
 * one column of each kind, so the writer tests can check every conversion. Conversion follows the
 * declared type of the target column: money is stored as integer ten-thousandths, dates as ISO
 * text and booleans as 1. Text longer than its width is cut at a character boundary.
 */
#include "DbFixture.h"
#include "platform/db/Columns.h"
#include "platform/db/Convert.h"
#include "platform/db/Cp932.h"
#include "platform/db/RecordWriter.h"

namespace {

// The column names include non-ASCII ones, and the primary key is on code, which the writer and
// batch tests use to pick rows.
const QString kKamoku = QStringLiteral(
    "CREATE TABLE kamoku (code VARCHAR(5), 科目名 VARCHAR(40), FlgA SMALLINT, 予算 MONEY, "
    "比 FLOAT, 会計期首 DATE, chk0 BOOLEAN, zeimei CHAR(20), image1 BLOB, PRIMARY KEY (code))");

}  // namespace

TEST(ColumnKinds, DeclaredTypesMapToKinds) {
  struct Case {
    const char* declared;
    db::ColumnKind kind;
    int width;
  };
  // Type names match regardless of case and of spaces inside the parentheses. The width is the
  // parenthesised length, or 0 when there is none. An empty or unrecognised type becomes Other.
  const Case cases[] = {
      {"VARCHAR(40)", db::ColumnKind::Text, 40},
      {"char( 5 )", db::ColumnKind::Text, 5},
      {"TEXT", db::ColumnKind::Text, 0},
      {"SMALLINT", db::ColumnKind::Integer, 0},
      {"Integer", db::ColumnKind::Integer, 0},
      {"MONEY", db::ColumnKind::Money, 0},
      {"FLOAT", db::ColumnKind::Float, 0},
      {"DATE", db::ColumnKind::Date, 0},
      {"BOOLEAN", db::ColumnKind::Boolean, 0},
      {"BLOB", db::ColumnKind::Blob, 0},
      {"", db::ColumnKind::Other, 0},
      {"GEOMETRY", db::ColumnKind::Other, 0},
  };
  for (const Case& c : cases) {
    const db::ColumnType t = db::parseColumnType(QString::fromLatin1(c.declared));
    EXPECT_EQ(t.kind, c.kind) << c.declared;
    EXPECT_EQ(t.width, c.width) << c.declared;
  }
}

TEST_F(DbTest, IntrospectionReportsTypesWidthsAndKeys) {
  sql(QStringLiteral("CREATE TABLE Head (法人名 VARCHAR(40), PM1 INTEGER)"));
  sql(
      QStringLiteral("CREATE TABLE Mkamoku (B_ID SMALLINT, code VARCHAR(5), 予算 MONEY, "
                     "PRIMARY KEY (B_ID, code))"));
  // Table and column lookups ignore case, while storedTableName returns the name as it was
  // created.
  EXPECT_TRUE(db::tableExists(db::AAA, u"head"));
  EXPECT_EQ(db::storedTableName(db::AAA, u"HEAD"), QStringLiteral("Head"));
  EXPECT_FALSE(db::tableExists(db::AAA, u"kamoku"));
  EXPECT_EQ(db::columnWidth(db::AAA, u"head", u"法人名"), 40);
  EXPECT_TRUE(db::hasColumn(db::AAA, u"head", u"pm1"));
  EXPECT_FALSE(db::hasColumn(db::AAA, u"head", u"PM6"));

  // The layout keeps columns in declared order and the primary key in key order, along with each
  // column's kind and its declared type text.
  const db::TableLayout m = db::tableLayout(db::AAA, u"mkamoku");
  ASSERT_TRUE(m.exists());
  EXPECT_EQ(m.names(), (QStringList{"B_ID", "code", "予算"}));
  EXPECT_EQ(m.primaryKey(), (QStringList{"B_ID", "code"}));
  ASSERT_NE(m.find(u"予算"), nullptr);
  EXPECT_EQ(m.find(u"予算")->kind, db::ColumnKind::Money);
  EXPECT_EQ(m.find(u"予算")->declaredType, QStringLiteral("MONEY"));
  EXPECT_FALSE(db::tableLayout(db::AAA, u"missing").exists());
  EXPECT_EQ(db::tableNames(db::AAA), (QStringList{"Head", "Mkamoku"}));

  // Every table of the file at once, each as read alone; a virtual table left
  // out (its module may be unknown to the connection).
  sql(kKamoku);
  // This name needs quoting because of its space and apostrophe, and column y has no declared
  // type, so the bulk read must handle both.
  sql(QStringLiteral("CREATE TABLE \"odd 'name\" (x NOT NULL, y)"));
  sql(QStringLiteral("CREATE VIRTUAL TABLE v USING rtree(id, a, b)"));
  QStringList seen;
  for (const db::TableLayout& all : db::mainTableLayouts(db::AAA)) {
    if (all.table.startsWith(QLatin1String("v_"))) continue;  // the virtual table's own
    seen << all.table;
    const db::TableLayout alone = db::tableLayout(db::AAA, all.table);
    // The bulk read must match the single-table read field by field, so either can be used for the
    // same table.
    ASSERT_EQ(all.columns.size(), alone.columns.size()) << all.table.toStdString();
    for (qsizetype i = 0; i < all.columns.size(); ++i) {
      const db::ColumnInfo &a = all.columns[i], &b = alone.columns[i];
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.declaredType, b.declaredType);
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.notNull, b.notNull);
      EXPECT_EQ(a.primaryKeyOrder, b.primaryKeyOrder);
    }
  }
  // The virtual table itself is absent from the bulk read, and its v_ tables were skipped by the
  // prefix check above.
  EXPECT_EQ(seen, (QStringList{"Head", "Mkamoku", "kamoku", "odd 'name"}));
}

TEST_F(DbTest, RecordWriterConvertsByDeclaredType) {
  sql(kKamoku);
  db::RecordWriter w(db::AAA, QStringLiteral("kamoku"));
  const QString a39 = QString(39, QLatin1Char('a'));
  // 39 ASCII bytes plus two kanji exceed the 40-byte width, and cutting must not split the first
  // kanji, so only the 39 a's are stored.
  w.insert({{"code", "100"},
            {"科目名", a39 + QStringLiteral("漢字")},
            {"予算", QVariant::fromValue(Amount::fromYen(1234))},
            {"会計期首", QDate(2024, 4, 1)},
            {"chk0", true},
            {"比", 0.5}});
  w.insert({{"code", "200"}, {"予算", 0}, {"FlgA", 0}, {"chk0", false}});  // zero amount: yen
  // Empty text and a null variant are both stored as NULL, unlike the zeros in the row above.
  w.insert({{"code", "300"}, {"科目名", ""}, {"予算", QVariant()}, {"FlgA", QVariant()}});
  // Money and date text are parsed and normalised: "-1,234" becomes -12340000 and "2024/3/9"
  // becomes 2024-03-09.
  w.insert({{"code", "400"}, {"予算", "-1,234"}, {"会計期首", "2024/3/9"}});

  // typeof shows that money is stored as an integer of ten-thousandths, not as text or real.
  EXPECT_EQ(value(QStringLiteral("SELECT typeof(予算) || ':' || 予算 FROM kamoku WHERE code='100'"))
                .toString(),
            QStringLiteral("integer:12340000"));
  const QString name =
      value(QStringLiteral("SELECT 科目名 FROM kamoku WHERE code='100'")).toString();
  EXPECT_EQ(name, a39);
  EXPECT_EQ(cp932::byteLength(name), 39);
  EXPECT_EQ(value(QStringLiteral("SELECT 会計期首 FROM kamoku WHERE code='100'")).toString(),
            QStringLiteral("2024-04-01"));
  EXPECT_EQ(value(QStringLiteral("SELECT chk0 FROM kamoku WHERE code='100'")).toInt(), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT 会計期首 FROM kamoku WHERE code='400'")).toString(),
            QStringLiteral("2024-03-09"));

  // NULL and 0 stay distinct through the write and the read.
  const db::TableLayout l = w.layout();
  const db::ColumnInfo& money = *l.find(u"予算");
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral("SELECT code, 予算, FlgA, 科目名 FROM kamoku ORDER BY code"))
      .execOrThrow();
  QMap<QString, Amount> amounts;
  QMap<QString, std::optional<qint64>> flags;
  while (q.next()) {
    // moneyFromSql turns NULL into an empty Amount and 0 into zero yen, and intFromSql turns NULL
    // into nullopt.
    amounts[q.value(QStringLiteral("code")).toString()] =
        db::moneyFromSql(q.value(QStringLiteral("予算")));
    flags[q.value(QStringLiteral("code")).toString()] =
        db::intFromSql(q.value(QStringLiteral("FlgA")));
    if (q.value(QStringLiteral("code")).toString() == QLatin1String("300")) {
      EXPECT_TRUE(q.isNull(QStringLiteral("科目名")));
    }
  }
  EXPECT_EQ(amounts["200"], Amount::fromYen(0));
  EXPECT_FALSE(amounts["200"].isEmpty());
  EXPECT_TRUE(amounts["300"].isEmpty());
  EXPECT_EQ(amounts["400"].display(Amount::Negative::Triangle), QStringLiteral("△1,234"));
  EXPECT_EQ(flags["200"], std::optional<qint64>(0));
  EXPECT_EQ(flags["300"], std::nullopt);
  EXPECT_EQ(db::fromStorage(money, QVariant()).isNull(), true);
  // fromStorage applies the same rule given only the column, returning a null variant for NULL and
  // a zero Amount for 0.
  EXPECT_EQ(db::fromStorage(money, QVariant(qlonglong(0))).value<Amount>(), Amount::fromYen(0));

  // Updates convert too; a refused value names its column and changes nothing.
  EXPECT_EQ(w.update({{"予算", QVariant::fromValue(Amount::fromYen(5))}}, {{"code", "300"}}), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT 予算 FROM kamoku WHERE code='300'")).toLongLong(), 50000);
  try {
    // The refused date throws before anything is written, and the message names the column.
    w.update({{"会計期首", "not a date"}}, {{"code", "300"}});
    FAIL() << "expected DbError";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("会計期首")));
  }
  EXPECT_THROW(w.insert({{"nosuch", 1}}), db::DbError);
  // A null criterion matches NULL columns. Rows 200 and 400 never set the name, and row 300's
  // empty text was stored as NULL, which makes 3 rows.
  EXPECT_EQ(w.remove({{"科目名", QVariant()}}), 3);
}

TEST_F(DbTest, BatchInsertAndNamedBinding) {
  sql(kKamoku);
  // The column list is fixed when the BatchInsert is built, and each add must supply one value per
  // column.
  db::BatchInsert ins(db::AAA, QStringLiteral("kamoku"), {"code", "予算"});
  db::resetStatementCount();
  for (int i = 1; i <= 3; ++i)
    ins.add({QString::number(i), QVariant::fromValue(Amount::fromYen(i))});
  // Each add executes exactly one statement, so the count grows by 3 for three adds.
  EXPECT_EQ(db::statementCount(), 3);
  // A row with fewer values than columns is refused with DbError.
  EXPECT_THROW(ins.add({"9"}), db::DbError);

  db::Query q(db::AAA);
  // The bound name omits the colon. Code is text, so code >= '2' selects codes 2 and 3, and 2 + 3
  // = 5 yen.
  q.prepareOrThrow(QStringLiteral("SELECT SUM(予算) AS total FROM kamoku WHERE code >= :from"))
      .bind(QStringLiteral("from"), "2")
      .execOrThrow();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(db::moneyFromSql(q.value(QStringLiteral("total"))), Amount::fromYen(5));
  // Result columns are found regardless of the case of the alias.
  EXPECT_EQ(db::moneyFromSql(q.value(QStringLiteral("TOTAL"))), Amount::fromYen(5));
}

TEST(Conversions, RefusedAndBlankValuesByKind) {
  auto col = [](const char* type) {
    db::ColumnInfo c;
    c.declaredType = QString::fromLatin1(type);
    const db::ColumnType t = db::parseColumnType(c.declaredType);
    c.kind = t.kind;
    c.width = t.width;
    return c;
  };
  struct Case {
    const char* type;
    QVariant in;
    std::optional<QVariant> out;  // nullopt = refused
  };
  const QVariant null;
  // SMALLINT refuses 40000 as too large, and INTEGER refuses a fraction. Blank text, an invalid
  // QDate, an empty string and an empty Amount all become NULL. MONEY scales a double, so 1.5
  // becomes 15000. FLOAT accepts thousands separators. VARCHAR(3) turns a number into text and
  // keeps its first three bytes.
  const Case cases[] = {
      {"SMALLINT", "12", QVariant(12LL)},
      {"SMALLINT", 40000, std::nullopt},
      {"INTEGER", "1.5", std::nullopt},
      {"INTEGER", "  ", null},
      {"MONEY", "abc", std::nullopt},
      {"MONEY", 1.5, QVariant(15000LL)},
      {"DATE", "2024-02-30", std::nullopt},
      {"DATE", QDate(), null},
      {"BOOLEAN", "True", QVariant(1)},
      {"BOOLEAN", "x", std::nullopt},
      {"FLOAT", "1,234.5", QVariant(1234.5)},
      {"VARCHAR(3)", 12345, QVariant("123")},
      {"VARCHAR(3)", "", null},
      {"MONEY", QVariant::fromValue(Amount()), null},
  };
  for (const Case& c : cases) {
    const auto out = db::toStorage(col(c.type), c.in);
    ASSERT_EQ(out.has_value(), c.out.has_value()) << c.type << " " << c.in.toString().toStdString();
    if (out) {
      // Nulls are compared by isNull alone, so the expected value does not have to match the
      // null's type.
      EXPECT_EQ(out->isNull(), c.out->isNull()) << c.type;
      if (!out->isNull()) {
        EXPECT_EQ(*out, *c.out) << c.type << " " << c.in.toString().toStdString();
      }
    }
  }
}
