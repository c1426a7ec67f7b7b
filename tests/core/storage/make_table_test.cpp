/*
 * Checks the table maker TMakeTable against a golden list of each table's columns, declared types,
 * primary key and indexes on the HM, AAA and WWW connections. Golden entries hold layouts in a
 * compact form that expand, columnsOf, describe and goldenIndexes turn into the same text forms
 * that actualColumns and actualIndexes read from the database, so one comparison covers a whole
 * layout. The upgrade cases build an older table by removing or retyping golden columns and fill
 * it with a distinct value per cell. They then run the maker and require both the golden layout
 * and every old value. MakeTableTest binds the three connections to empty folders and catches
 * shown messages through ScriptedUi.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

// ---------------------------------------------------------------------------
// The layouts, written compactly: "name TYPE" items where TYPE is V<n> VARCHAR,
// C<n> CHAR, I INTEGER, SI SMALLINT, M MONEY, F FLOAT, D DATE, B BOOLEAN,
// BL BLOB, and "X1..X5" / "A00..A25" / "FlgA..FlgL" stand for ranges.

struct Golden {
  // Connection name as text (HM, AAA or WWW); it is compared with the db:: connection constants,
  // so the two must be equal strings.
  QString db;
  QString table;
  // Items separated by a comma and a space, each a name or a name range followed by one type code
  // from the list above.
  QString columns;
  QString key;      // "SNo, Sub_No"; empty for the rowid tables
  QString indexes;  // "hizuke(hizuke SNo Sub_No); CCode(FlgC code)"
  // Compared with the length of the expanded column list, so a mistyped range shows up as a count
  // mismatch.
  int count;        // number of columns
};

// Shared by the AAA and WWW head tables; it expands to 50 columns: 11 up to PM5, 3 dates, 3
// password and path columns, 5 seals, 8 start and end codes, 4 K columns, 6 chk, 5 images and 5
// more PM columns.
const QString kHead =
    "法人名 V100, 施設名 V40, 代表者 V20, 郵便番号 V10, 住所 V40, 電話 V15, PM1..PM5 I, "
    "会計期首 D, 自期日 D, 至期日 D, PassWord V10, PathName1 V30, PathName2 V30, 職印１..職印５ "
    "V12, 開始科目code V5, 開始科目名 V40, 終了科目code V5, 終了科目名 V40, 開始補助code1 V5, "
    "開始補助code2 V3, 終了補助code1 V5, 終了補助code2 V3, K1 V40, K2 V20, K3 V40, K4 V20, "
    "chk0..chk5 B, image1..image5 BL, PM6..PM10 I";
// 3 single columns, 15 F columns and 5 S columns make 23.
const QString kBumon = "code I, Bumonmei V40, Path V200, F1..F15 I, S1..S5 V10";
// Shared by the journal and by the work tables built on it; it has 17 columns.
const QString kDen =
    "SNo I, Sub_No I, hizuke D, Lcode V5, Rcode V5, LHcode V3, RHcode V3, Lkingaku M, "
    "Rkingaku M, tekiyou1 V40, tekiyou2 V40, LflgS SI, RflgS SI, FlgT SI, FlgU SI, FlgV SI, "
    "FlgW SI";
// FlgA to FlgL gives 12 columns, and FlgAN makes 13.
const QString kFlg = "FlgA..FlgL SI, FlgAN SI";
const QString kMNP = "FlgM I, FlgN I, FlgP I";
// 19 columns: 当初予算, five 補正額 columns and 13 more.
const QString kMoney =
    "当初予算 M, 補正額１..補正額５ M, 予算 M, 前年度予算 M, 予算増減額 M, 期首繰越 M, "
    "前残高 M, 借方 M, 貸方 M, 残高 M, 残高合計 M, 差異 M, 比 F, 次年度予算 M, 予算増減額２ M";
// 2 + 13 + 19 + 6 = 40 columns, so WWW kamoku, which adds kMNP, has 43.
const QString kMk = "code V5, 科目名 V40, " + kFlg + ", " + kMoney +
                    ", 注記 V40, 注記２ V40, 前年実績 M, 差異２ M, 実績比 F, SNo I";
// 2 + 13 + 19 + 3 = 37 columns, and 40 with kMNP as on WWW kamoku2.
const QString kMk2 =
    "SNo I, 科目名 V40, " + kFlg + ", " + kMoney + ", 注記 V40, 注記２ V40, code V5";
// 12 columns, and 13 once B_ID is prefixed for Mhojokamoku.
const QString kMh =
    "kamoku_CD V5, hojo_CD V3, 補助科目名 V20, 予算 M, 期首繰越 M, 前残高 M, 借方 M, 貸方 M, "
    "残高 M, 残高合計 M, 差異 M, 比 F";

const QList<Golden>& golden() {
  // Built on the first call and kept. WWW denpyou1 is listed like the others but checked apart in
  // EmptyFoldersGetEveryTableInItsLayout, and its count is not compared there.
  static const QList<Golden> g = {
      {"HM", "HeadM",
       "法人名 V100, 施設名 V100, 代表者 V20, 郵便番号 V15, 住所 V100, 電話 V15, PM1..PM15 I, "
       "PassWord V10, PassWord1 V10, PassWord2 V10, PassCheck B, PathName1 V4096, "
       "PathName2 V4096, PathName3 V4096, UserPassHash V200, ViewPassHash V200, "
       "MasterPassHash V200, DefUserPassHash V200, DefViewPassHash V200",
       "", "", 33},
      {"HM", "PathRec", "No I, 会計年度 V50, データパス名 V4096", "No", "", 3},
      {"HM", "Regist", "ID I, S1..S10 V100, P1..P20 I, F1..F10 F, D1..D10 D", "ID", "", 51},

      {"AAA", "head", kHead, "", "", 50},
      {"AAA", "BUMON", kBumon, "code", "", 23},
      {"AAA", "denpyou1", kDen, "SNo, Sub_No",
       "hizuke(hizuke SNo Sub_No); FlgT(FlgT SNo hizuke); SNo(SNo hizuke)", 17},
      {"AAA", "kamoku",
       "code V5, 科目名 V40, " + kFlg + ", A00..A25 SI, B00..B25 I, SNo I, " + kMNP, "code",
       "FlgCBcode(FlgC FlgB code); FlgCBH(FlgC FlgB FlgH)", 71},
      {"AAA", "kamoku2", "SNo I, 科目名 V40, " + kFlg + ", A00..A25 SI, code V5, " + kMNP, "SNo",
       "CCode(FlgC code); FlgCBcode(FlgC FlgB SNo)", 45},
      {"AAA", "hojokamoku", "kamoku_CD V5, hojo_CD V3, 補助科目名 V20", "kamoku_CD, hojo_CD", "",
       3},
      {"AAA", "Mkamoku", "B_ID SI, " + kMk + ", " + kMNP, "B_ID, code",
       "FlgCBcode(B_ID FlgC FlgB code)", 44},
      {"AAA", "Mkamoku2", "B_ID SI, " + kMk2 + ", " + kMNP, "B_ID, SNo",
       "FlgCBcode(B_ID FlgC FlgB SNo); CCode(B_ID FlgC code)", 41},
      {"AAA", "Mhojokamoku", "B_ID SI, " + kMh, "B_ID, kamoku_CD, hojo_CD", "", 13},
      {"AAA", "anbunwari", "code V5, 科目名 V40, FlgA I, FlgB I, FlgC I, 合計 I", "code", "", 6},
      {"AAA", "zaisan",
       "code V5, 科目名 V40, FlgA I, FlgB I, FlgC I, 残高 M, 注記 V100, kin0 M, kin1 M, kin2 M",
       "code", "", 10},
      {"AAA", "Regist2", "ID I, S1..S20 V50, P1..P20 I, F1..F10 F, D1..D10 D", "ID", "", 61},
      {"AAA", "LockF", "Fkey I, Fdate D", "Fkey", "", 2},
      {"AAA", "syohizei", "zeiID I, zeimei C20, zeiritu F, kubun I, P1..P5 F, S1..S3 C20", "zeiID",
       "", 12},

      {"WWW", "head", kHead, "", "", 50},
      {"WWW", "BUMON", kBumon, "code", "", 23},
      {"WWW", "denpyou1", kDen, "SNo, Sub_No, FlgT", "hizuke(hizuke SNo Sub_No)", 17},
      {"WWW", "kamoku", kMk + ", " + kMNP, "code",
       "FlgCBcode(FlgC FlgB code); FlgCBH(FlgC FlgB FlgH)", 43},
      {"WWW", "kamoku2", kMk2 + ", " + kMNP, "SNo",
       "FlgCBcode(FlgC FlgB SNo); CCode(FlgC code); FlgH(FlgH)", 40},
      {"WWW", "hojokamoku", kMh, "kamoku_CD, hojo_CD", "", 12},
      {"WWW", "Mkamoku", "B_ID SI, " + kMk, "B_ID, code", "FlgCBcode(B_ID FlgC FlgB code)", 41},
      {"WWW", "Mkamoku2", "B_ID SI, " + kMk2, "B_ID, SNo",
       "FlgCBcode(B_ID FlgC FlgB SNo); CCode(B_ID FlgC code)", 38},
      {"WWW", "Mhojokamoku", "B_ID SI, " + kMh, "B_ID, kamoku_CD, hojo_CD", "", 13},
      {"WWW", "TEKIYOU", "code1 V5, code2 V5, RenNo SI, 摘要名 V60, BMNFlg SI",
       "code1, code2, RenNo", "", 5},
      {"WWW", "WKTBL0", "renNo SI, code1 V5, F SI", "renNo", "", 3},
      {"WWW", "WKTBL1", "code1 V5, renNo SI, code2 V5, F SI", "code1, renNo", "", 4},
      {"WWW", "DMemH", "GID I, ID I, Name V20", "GID, ID", "", 3},
      {"WWW", "DMem",
       "GID I, " + kDen + ", Lkamoku V40, Rkamoku V40, LHkamoku V20, RHkamoku V20, Bumonmei V20",
       "GID, SNo, Sub_No", "hizuke(hizuke)", 23},
      {"WWW", "InputMoto",
       "SNo I, Sub_No I, hizuke D, ACode V5, AHCode V3, BCode V5, BHcode V3, Okingaku M, "
       "Ikingaku M, tekiyou1 V40, tekiyou2 V40, LflgS SI, RflgS SI, FlgT SI, FlgU SI, FlgV SI, "
       "FlgW SI",
       "SNo, Sub_No", "", 17},
      {"WWW", "wdenpyo",
       kDen + ", Lkamokumei V40, Rkamokumei V40, LHkamokumei V20, RHkamokumei V20, chkmdy B",
       "SNo, Sub_No", "hizuke(hizuke SNo Sub_No)", 22},
      {"WWW", "wkdenpyo",
       "SNo I, Sub_No F, Hizuke D, Lcode C5, Rcode C5, LHcode C3, RHcode C3, Lkamoku C40, "
       "Rkamoku C40, LHkamoku C20, RHkamoku C20, LKingaku M, RKingaku M, tekiyou1 C40, "
       "tekiyou2 C40, LflgF I, RflgF I, LflgS I, RflgS I, LkubunS C10, RkubunS C10, flgT I, "
       "flgU I, flgV I, flgW I, flgBumon I, Bumonmei C20, naitoriBumonmei C20",
       "SNo, Sub_No", "", 28},
  };
  return g;
}

// Linear search by connection and table name; a pair not in the list throws std::logic_error,
// which gtest reports as an exception in the calling test.
const Golden& goldenOf(const QString& conn, const QString& table) {
  for (const Golden& g : golden())
    if (g.db == conn && g.table == table) return g;
  throw std::logic_error("no golden layout");
}

// V and C carry their width in the rest of the code, so V40 gives VARCHAR(40) and C20 gives
// CHAR(20); other codes are looked up, and an unknown code gives an empty type name. The V and C
// tests come first, and no other code starts with those letters.
QString typeName(const QString& code) {
  if (code.startsWith('V')) return QStringLiteral("VARCHAR(%1)").arg(code.mid(1));
  if (code.startsWith('C')) return QStringLiteral("CHAR(%1)").arg(code.mid(1));
  static const QHash<QString, QString> names = {
      {"I", "INTEGER"}, {"SI", "SMALLINT"}, {"M", "MONEY"}, {"F", "FLOAT"},
      {"D", "DATE"},    {"B", "BOOLEAN"},   {"BL", "BLOB"}};
  return names.value(code);
}

// "PM1..PM5" → PM1 … PM5; "A00..A25" keeps the padding; "FlgA..FlgL" and
// "職印１..職印５" step by character.
QStringList expand(const QString& item) {
  // An item without ".." is a single name.
  const int dots = item.indexOf(QStringLiteral(".."));
  if (dots < 0) return {item};
  const QString from = item.left(dots), to = item.mid(dots + 2);
  // Finds the common prefix of both ends; for PM1..PM15 it first reaches "PM1", because the second
  // end also starts with PM1.
  int p = 0;
  while (p < from.size() && p < to.size() && from[p] == to[p]) ++p;
  while (p > 0 && from[p - 1] >= QLatin1Char('0') && from[p - 1] <= QLatin1Char('9')) --p;
  const QString prefix = from.left(p), a = from.mid(p), b = to.mid(p);
  bool numeric = false;
  // A start that parses as a number makes a numeric range; otherwise the range steps through
  // characters.
  a.toInt(&numeric);
  QStringList out;
  if (numeric) {
    // Padding is kept only for a start with a leading zero and more than one digit: A00 gives
    // width 2, so 5 prints as A05, while PM6 gives width 0 and PM6..PM10 prints PM10 unpadded.
    const int width = a.startsWith('0') && a.size() > 1 ? int(a.size()) : 0;
    for (int i = a.toInt(); i <= b.toInt(); ++i)
      out << prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
  } else {
    // Steps by UTF-16 code unit from the first character of one end to the first character of the
    // other, e.g. FlgA..FlgL gives the twelve names FlgA to FlgL.
    for (char16_t c = a[0].unicode(); c <= b[0].unicode(); ++c) out << prefix + QChar(c);
  }
  return out;
}

struct Column {
  QString name;
  QString type;
};

// Splits the item list on a comma and a space, then each item on one space into name and type
// code; a name must therefore contain no space.
QList<Column> columnsOf(const Golden& g) {
  QList<Column> out;
  for (const QString& item : g.columns.split(QStringLiteral(", "))) {
    const QStringList parts = item.split(' ');
    for (const QString& name : expand(parts[0])) out << Column{name, typeName(parts[1])};
  }
  return out;
}

// Builds "name TYPE" strings in column order, the same form actualColumns reads back, so the two
// lists compare element by element.
QStringList describe(const QList<Column>& columns) {
  QStringList out;
  for (const Column& c : columns) out << c.name + ' ' + c.type;
  return out;
}

// A table without a key gives an empty list, which is also what primaryKey() of a keyless table
// must return.
QStringList keyOf(const Golden& g) {
  return g.key.isEmpty() ? QStringList() : g.key.split(QStringLiteral(", "));
}

// Turns "hizuke(hizuke SNo Sub_No)" on denpyou1 into "denpyou1_hizuke(hizuke SNo Sub_No)", the
// form actualIndexes reads back, and sorts the list so the order written in Golden does not
// matter.
QStringList goldenIndexes(const Golden& g) {
  QStringList out;
  if (g.indexes.isEmpty()) return out;
  for (QString ix : g.indexes.split(QStringLiteral("; "))) {
    // Replacing '(' with '|' and dropping ')' gives "hizuke|hizuke SNo Sub_No", split below into
    // index name and column list.
    ix.replace('(', QStringLiteral("|")).remove(')');
    const QStringList parts = ix.split('|');
    out << g.table + '_' + parts[0] + '(' + parts[1] + ')';
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The same three descriptions read back from a database.
QStringList actualColumns(const QString& conn, const QString& table) {
  QStringList out;
  // Uses the declared type text, so VARCHAR(100) and VARCHAR(4096) differ even where the stored
  // values would not.
  for (const db::ColumnInfo& c : db::tableLayout(conn, table).columns)
    out << c.name + ' ' + c.declaredType;
  return out;
}

// Index names with their columns joined by spaces, sorted the same way as goldenIndexes.
QStringList actualIndexes(const QString& conn, const QString& table) {
  QStringList out;
  for (const db::IndexInfo& ix : db::indexes(conn, table))
    out << ix.name + '(' + ix.columns.join(' ') + ')';
  std::sort(out.begin(), out.end());
  return out;
}

// Columns with types and order first, then the key, then the indexes; the trace names the
// connection and table in any failure.
void expectGoldenLayout(const Golden& g) {
  SCOPED_TRACE((g.db + ' ' + g.table).toStdString());
  EXPECT_EQ(actualColumns(g.db, g.table), describe(columnsOf(g)));
  EXPECT_EQ(db::tableLayout(g.db, g.table).primaryKey(), keyOf(g));
  EXPECT_EQ(actualIndexes(g.db, g.table), goldenIndexes(g));
}

// ---------------------------------------------------------------------------
// Fixtures of old layouts: a golden table with columns removed or retyped,
// created with its key and indexes and filled with a distinct value per cell.

void createTable(const QString& conn, const QString& table, const QList<Column>& columns,
                 const QStringList& key, const QStringList& indexSpecs) {
  // Writes the fixture's DDL directly rather than through the maker, so the maker later finds it
  // as an existing older table; key columns become one table-level PRIMARY KEY clause.
  QStringList defs;
  for (const Column& c : columns) defs << db::quoteId(c.name) + ' ' + c.type;
  if (!key.isEmpty()) {
    QStringList quoted;
    for (const QString& k : key) quoted << db::quoteId(k);
    defs << QStringLiteral("PRIMARY KEY (%1)").arg(quoted.join(QStringLiteral(", ")));
  }
  db::exec(conn, QStringLiteral("CREATE TABLE %1 (%2)").arg(db::quoteId(table), defs.join(", ")));
  for (const QString& indexDef : indexSpecs) {  // "table_name(c1 c2)"
    // Everything before the first '(' is used unchanged as the index name, and the text after it
    // minus its last character is split on spaces, so each spec must end with ')'.
    const int open = indexDef.indexOf('(');
    QStringList cols;
    for (const QString& c : indexDef.mid(open + 1).chopped(1).split(' ')) cols << db::quoteId(c);
    db::exec(conn, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(db::quoteId(indexDef.left(open)), db::quoteId(table), cols.join(", ")));
  }
}

// Every cell gets its own number n = row * 100 + column, e.g. row 1, column 3 gives 103; the two
// rows and fewer than 100 columns keep every n distinct.
QVariant sample(const QString& type, int row, int column) {
  const int n = row * 100 + column;
  const db::ColumnType t = db::parseColumnType(type);
  switch (t.kind) {
    case db::ColumnKind::Text:
      // Columns at least 6 wide get a prefix character before the number, which also makes a lost
      // non-ASCII character visible; narrower ones get the bare number, at most three digits for
      // two rows.
      return t.width >= 6 ? QStringLiteral("値%1").arg(n) : QString::number(n);
    case db::ColumnKind::Integer:
      return n;
    case db::ColumnKind::Money:
      return qint64(n) * 10000 + 1234;  // fractions of a yen
    case db::ColumnKind::Float:
      return n / 3.0 + 0.1;  // no short decimal form
    case db::ColumnKind::Date:
      // Dates are written as ISO text, and sameValue later compares them as text.
      return QDate(2024, 1, 1).addDays(n).toString(Qt::ISODate);
    case db::ColumnKind::Boolean:
      return n % 2;
    case db::ColumnKind::Blob:
      // The explicit length 6 keeps the leading zero byte, which would otherwise end the literal.
      return QByteArray("\0\1seal", 6) + QByteArray::number(n);
    default:
      // An unknown kind gives a null value, which sameValue never accepts, so a column of an
      // unrecognised type fails the value check.
      return QVariant();
  }
}

// Float values must come back as a double equal to the one written; blobs compare byte for byte;
// every other kind compares as text and must not be null, so a value lost to NULL always fails.
bool sameValue(const QString& type, const QVariant& expected, const QVariant& actual) {
  switch (db::parseColumnType(type).kind) {
    case db::ColumnKind::Float:
      return actual.typeId() == QMetaType::Double && actual.toDouble() == expected.toDouble();
    case db::ColumnKind::Blob:
      return actual.toByteArray() == expected.toByteArray();
    default:
      return !actual.isNull() && actual.toString() == expected.toString();
  }
}

// Two rows per fixture; expectValuesKept requires exactly this many back.
constexpr int kRows = 2;

// One INSERT per row with the values bound in column order, so each sample is stored with its
// QVariant type instead of as SQL literal text.
void fill(const QString& conn, const QString& table, const QList<Column>& columns) {
  QStringList names, marks;
  // The comma operator appends to both lists in one statement: quoted names and one placeholder
  // per column.
  for (const Column& c : columns) names << db::quoteId(c.name), marks << QStringLiteral("?");
  for (int row = 0; row < kRows; ++row) {
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) values << sample(columns[i].type, row, i);
    db::exec(conn,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(db::quoteId(table), names.join(", "), marks.join(", ")),
             values);
  }
}

// Every value of the fixture is found again under its column name.
void expectValuesKept(const QString& conn, const QString& table, const QList<Column>& old) {
  // Rows are read in rowid order, so row r is compared with sample(type, r, i) as fill wrote it;
  // values are looked up by column name, so the rebuilt table may have columns the fixture lacked
  // or a different order.
  db::Query q(conn);
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteId(table)));
  int row = 0;
  for (; q.next(); ++row) {
    for (int i = 0; i < old.size(); ++i) {
      const QVariant expected = sample(old[i].type, row, i);
      EXPECT_TRUE(sameValue(old[i].type, expected, q.value(old[i].name)))
          << table.toStdString() << " row " << row << " " << old[i].name.toStdString() << ": "
          << q.value(old[i].name).toString().toStdString();
    }
  }
  // A rebuild that lost or duplicated a row fails here even when every row read matched.
  EXPECT_EQ(row, kRows);
}

int count(const QString& conn, const QString& sql, const QVariantList& binds = {}) {
  return db::scalar(conn, sql, binds).toInt();
}

class MakeTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each connection is bound to its own empty folder before any maker call; TearDown closes all
    // three so that the next test binds afresh.
    ASSERT_TRUE(db::bindFolder(db::HM, folders.programDir()));
    ASSERT_TRUE(db::bindFolder(db::AAA, folders.dataDir()));
    ASSERT_TRUE(db::bindFolder(db::WWW, folders.workDir()));
  }
  void TearDown() override {
    for (const QString& c : {db::HM, db::AAA, db::WWW}) db::closeConnection(c);
  }
  void run(const QString& conn) {
    if (conn == db::HM) maker.MkheadM();
    if (conn == db::AAA) maker.MkTableA();
    if (conn == db::WWW) maker.MkTableW();
  }
  void runAll() {
    for (const QString& c : {db::HM, db::AAA, db::WWW}) run(c);
  }
  // Schema and row counts of a database, for comparing two runs.
  QStringList snapshot(const QString& conn) {
    QStringList out;
    db::Query q(conn);
    // Includes every table and index with its SQL text, so a rebuild or an added index shows up as
    // a difference.
    q.execOrThrow(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    while (q.next()) out << q.value(0).toString() + ' ' + q.value(2).toString();
    // Row counts per table, so a reseeded or emptied table also shows up.
    for (const QString& t : db::tableNames(conn))
      out << t + ' ' + QString::number(count(conn, "SELECT COUNT(*) FROM " + db::quoteId(t)));
    return out;
  }

  TestFolders folders;
  ScriptedUi ui;
  TMakeTable maker;
};

}  // namespace

// One run of all three steps must create exactly the golden tables on each connection, each with
// its layout, format version 4.00 and one __table_format row. WWW denpyou1 is checked apart: it is
// left out of the names listed for the work connection and is found in the journal schema instead.
TEST_F(MakeTableTest, EmptyFoldersGetEveryTableInItsLayout) {
  runAll();
  for (const QString& c : {db::HM, db::AAA, db::WWW}) {
    QStringList expected;
    for (const Golden& g : golden())
      if (g.db == c && c == db::WWW && g.table == QLatin1String("denpyou1")) {
        // The work journal lives in the work folder's journal file, found by its
        // bare name on the work connection; its key is a unique index there.
        EXPECT_EQ(actualColumns(g.db, g.table), describe(columnsOf(g)));
        EXPECT_EQ(actualIndexes(g.db, g.table), (QStringList{"denpyou1_hizuke(hizuke SNo Sub_No)",
                                                             "denpyou1_key(SNo Sub_No FlgT)"}));
        for (const db::IndexInfo& ix : db::indexes(g.db, g.table))
          EXPECT_EQ(ix.unique, ix.name == QLatin1String("denpyou1_key"));
        EXPECT_FALSE(db::scalar(c,
                                "SELECT 1 FROM journal.sqlite_master WHERE type = 'table' AND "
                                "name = 'denpyou1'")
                         .isNull());
      } else if (g.db == c) {
        expected << g.table;
        EXPECT_EQ(columnsOf(g).size(), g.count) << g.table.toStdString();
        expectGoldenLayout(g);
        EXPECT_EQ(db::tableFormatVersion(c, g.table), QStringLiteral("4.00"));
        EXPECT_EQ(count(c, "SELECT COUNT(*) FROM __table_format WHERE tbl = ?", {g.table}), 1);
      }
    QStringList actual = db::tableNames(c);
    // Both sides are sorted case-insensitively, so the comparison does not depend on the order
    // tableNames returns.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    std::sort(actual.begin(), actual.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(actual, expected) << c.toStdString();
  }
  // A clean creation shows no message at all.
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(MakeTableTest, RunningAgainChangesNothingButTheWorkAccounts) {
  runAll();
  // The rows make a second run's effect on each table visible.
  db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名) VALUES ('1000', '現金')");
  db::exec(db::WWW, "INSERT INTO kamoku (code, 科目名) VALUES ('1000', '現金')");
  db::exec(db::WWW, "INSERT INTO kamoku2 (SNo, 科目名) VALUES (1, '収入')");
  db::exec(db::WWW, "INSERT INTO head (法人名) VALUES ('組合')");
  const QStringList hm = snapshot(db::HM), aaa = snapshot(db::AAA);
  // The second run leaves HM and AAA unchanged in schema and row counts; on WWW it empties kamoku
  // and kamoku2 but keeps head's row.
  runAll();
  EXPECT_EQ(snapshot(db::HM), hm);
  EXPECT_EQ(snapshot(db::AAA), aaa);
  EXPECT_EQ(count(db::WWW, "SELECT COUNT(*) FROM kamoku"), 0);
  EXPECT_EQ(count(db::WWW, "SELECT COUNT(*) FROM kamoku2"), 0);
  EXPECT_EQ(count(db::WWW, "SELECT COUNT(*) FROM head"), 1);
  expectGoldenLayout(goldenOf("WWW", "kamoku2"));
  EXPECT_TRUE(ui.messages().isEmpty());
}

// An AAA journal whose FlgT and SNo indexes were dropped gets them back from MkTableA, and its row
// stays.
TEST_F(MakeTableTest, AJournalFromBeforeItsListIndexesGetsThem) {
  runAll();
  db::exec(db::AAA, "INSERT INTO denpyou1 (SNo, Sub_No, FlgT) VALUES (20001, 1, 2)");
  db::exec(db::AAA, R"(DROP INDEX "denpyou1_FlgT")");
  db::exec(db::AAA, R"(DROP INDEX "denpyou1_SNo")");
  maker.MkTableA();
  EXPECT_TRUE(db::indexExists(db::AAA, QStringLiteral("denpyou1_FlgT")));
  EXPECT_TRUE(db::indexExists(db::AAA, QStringLiteral("denpyou1_SNo")));
  EXPECT_EQ(count(db::AAA, "SELECT COUNT(*) FROM denpyou1"), 1);
  EXPECT_TRUE(ui.messages().isEmpty());
}

// Two runs of MkTableA must still leave exactly 15 rows: three blocks of five with zeiID bases 0,
// 10 and 20, each repeating the five names with kubun 0 to 4.
TEST_F(MakeTableTest, SyohizeiHoldsItsFifteenSeedRowsOnce) {
  maker.MkTableA();
  maker.MkTableA();
  const QStringList names = {"非課税科目", "課税科目", "課税個別対応科目", "使途特定の特定収入",
                             "使途不特定の特定収入"};
  struct Rate {
    int base;
    double zeiritu, p1, p2, p3, p4;
  };
  // Each entry holds one block's values: the block with base 10 expects, e.g., zeiID 12 with
  // zeiritu 1.08, P1 108, P2 6.3, P3 17 and P4 63.
  const Rate rates[] = {
      {0, 1.05, 105, 4, 25, 100}, {10, 1.08, 108, 6.3, 17, 63}, {20, 1.1, 110, 7.8, 22, 78}};
  db::Query q(db::AAA);
  q.execOrThrow("SELECT * FROM syohizei ORDER BY zeiID");
  for (const Rate& r : rates) {
    for (int k = 0; k < 5; ++k) {
      ASSERT_TRUE(q.next());
      SCOPED_TRACE(r.base + k);
      EXPECT_EQ(q.value("zeiID").toInt(), r.base + k);
      EXPECT_EQ(q.value("zeimei").toString(), names[k]);
      EXPECT_EQ(q.value("zeiritu").toDouble(), r.zeiritu);
      EXPECT_EQ(q.value("kubun").toInt(), k);
      EXPECT_EQ(q.value("P1").toDouble(), r.p1);
      EXPECT_EQ(q.value("P2").toDouble(), r.p2);
      EXPECT_EQ(q.value("P3").toDouble(), r.p3);
      EXPECT_EQ(q.value("P4").toDouble(), r.p4);
      for (const char* empty : {"P5", "S1", "S2", "S3"}) EXPECT_TRUE(q.isNull(empty)) << empty;
    }
  }
  // No row beyond the fifteen, so the second run added nothing.
  EXPECT_FALSE(q.next());
}

// ---------------------------------------------------------------------------
// Upgrade rules: each fixture holds a table of an older layout; afterwards the
// table has the current layout and every value of the fixture.

struct UpgradeCase {
  // Used both for printing and as the parameterised test's name.
  const char* name;
  QString db;
  QString table;
  QStringList removed;                     // columns the old layout lacks
  QList<QPair<QString, QString>> retyped;  // columns the old layout declares otherwise
};

// Lets gtest print a case by its name instead of its raw bytes in failure messages.
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class UpgradeRule : public MakeTableTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeRule, BringsTheTableToItsLayoutKeepingEveryValue) {
  const UpgradeCase& c = GetParam();
  const Golden& g = goldenOf(c.db, c.table);
  QList<Column> old;
  // Walks the golden columns in order, drops the removed ones and overrides the type of retyped
  // ones, so the old table keeps the golden column order.
  for (Column col : columnsOf(g)) {
    if (c.removed.contains(col.name)) continue;
    for (const auto& [name, type] : c.retyped)
      if (name == col.name) col.type = type;
    old << col;
  }
  // The old table already has the current key and indexes, so only its columns differ from the
  // golden layout.
  createTable(c.db, c.table, old, keyOf(g), goldenIndexes(g));
  fill(c.db, c.table, old);

  run(c.db);

  expectGoldenLayout(g);
  expectValuesKept(c.db, c.table, old);
  // A successful upgrade must leave no table named XXXX behind.
  EXPECT_FALSE(db::tableExists(c.db, u"XXXX"));
  EXPECT_EQ(db::tableFormatVersion(c.db, c.table), QStringLiteral("4.00"));
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.texts().join('\n').toStdString();
}

// Space-separated names, each possibly a range: "SNo FlgM FlgN FlgP" stays four names, while
// "PM6..PM10" becomes five.
QStringList cols(const QString& list) {
  QStringList out;
  for (const QString& item : list.split(' ')) out << expand(item);
  return out;
}

// Pairs every expanded name with the same old type, e.g. S1..S10 with VARCHAR(50) gives ten pairs.
QList<QPair<QString, QString>> widths(const QString& list, const QString& type) {
  QList<QPair<QString, QString>> out;
  for (const QString& name : cols(list)) out << qMakePair(name, type);
  return out;
}

// Each case's test name is its name field, so names must be unique and use only letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Rules, UpgradeRule,
    ::testing::Values(
        UpgradeCase{"HeadMWithoutPathName3", "HM", "HeadM", cols("PathName3"), {}},
        UpgradeCase{
            "HeadMWithoutPasswordHashes",
            "HM",
            "HeadM",
            cols("UserPassHash ViewPassHash MasterPassHash DefUserPassHash DefViewPassHash"),
            {}},
        UpgradeCase{
            "HeadMPathNames100", "HM", "HeadM", {}, widths("PathName1..PathName3", "VARCHAR(100)")},
        UpgradeCase{"PathRecPath100", "HM", "PathRec", {}, widths("データパス名", "VARCHAR(100)")},
        UpgradeCase{"RegistS50", "HM", "Regist", {}, widths("S1..S10", "VARCHAR(50)")},
        UpgradeCase{"MkamokuWithoutSNo", "AAA", "Mkamoku", cols("SNo FlgM FlgN FlgP"), {}},
        UpgradeCase{"KamokuWithoutSNo", "AAA", "kamoku", cols("SNo FlgM FlgN FlgP"), {}},
        UpgradeCase{"Kamoku2WithoutFlgI", "AAA", "kamoku2", cols("FlgI FlgM FlgN FlgP"), {}},
        UpgradeCase{"HeadSeal6", "AAA", "head", {}, widths("職印１..職印５", "VARCHAR(6)")},
        UpgradeCase{"HeadSeal8", "AAA", "head", {}, widths("職印１..職印５", "VARCHAR(8)")},
        UpgradeCase{"BumonWithoutS5", "AAA", "BUMON", cols("S5"), {}},
        UpgradeCase{"ZaisanWithoutKin1", "AAA", "zaisan", cols("kin1 kin2"), {}},
        UpgradeCase{"HeadName40", "AAA", "head", {}, widths("法人名", "VARCHAR(40)")},
        UpgradeCase{"HeadWithoutImages", "AAA", "head", cols("image1..image5 PM6..PM10"), {}},
        UpgradeCase{"HeadWithoutPM6", "AAA", "head", cols("PM6..PM10"), {}},
        UpgradeCase{"KamokuWithoutFlgM", "AAA", "kamoku", cols("FlgM FlgN FlgP"), {}},
        UpgradeCase{"Kamoku2WithoutFlgM", "AAA", "kamoku2", cols("FlgM FlgN FlgP"), {}},
        UpgradeCase{"MkamokuWithoutFlgM", "AAA", "Mkamoku", cols("FlgM FlgN FlgP"), {}},
        UpgradeCase{"Mkamoku2WithoutFlgM", "AAA", "Mkamoku2", cols("FlgM FlgN FlgP"), {}},
        UpgradeCase{"WorkTekiyouWithoutBMNFlg", "WWW", "TEKIYOU", cols("BMNFlg"), {}},
        UpgradeCase{"WorkHeadSeal6", "WWW", "head", {}, widths("職印１", "VARCHAR(6)")},
        UpgradeCase{"WorkHeadName40", "WWW", "head", {}, widths("法人名", "VARCHAR(40)")},
        UpgradeCase{"WorkHeadWithoutImages", "WWW", "head", cols("image1..image5"), {}},
        UpgradeCase{"WorkMkamokuWithoutSNo", "WWW", "Mkamoku", cols("SNo"), {}},
        UpgradeCase{"WorkBumonWithoutS5", "WWW", "BUMON", cols("S5"), {}},
        UpgradeCase{"WorkHeadWithoutPM6", "WWW", "head", cols("PM6..PM10"), {}}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

// A Regist that already has the wide S columns, plus one extra column: if that column is still
// there after MkheadM, the table was left as it was.
TEST_F(MakeTableTest, RegistAlreadyHundredWideIsNotRebuilt) {
  const Golden& g = goldenOf("HM", "Regist");
  QList<Column> layout = columnsOf(g);
  layout << Column{"kept", "INTEGER"};  // a rebuild would drop it
  // Created without indexes; the check only needs the key and columns.
  createTable(db::HM, "Regist", layout, keyOf(g), {});
  maker.MkheadM();
  EXPECT_TRUE(db::hasColumn(db::HM, u"Regist", u"kept"));
}

// A leftover XXXX next to an old AAA head with two narrow columns and one row: MkTableA removes
// XXXX, brings head to the golden layout and keeps both values of the row.
TEST_F(MakeTableTest, LeftoverXXXXIsDeletedByTheNextRebuild) {
  db::exec(db::AAA, "CREATE TABLE XXXX (a INTEGER)");
  db::exec(db::AAA, "CREATE TABLE head (法人名 VARCHAR(40), 施設名 VARCHAR(40))");
  db::exec(db::AAA, "INSERT INTO head VALUES ('全国一般労働組合', '本部')");
  maker.MkTableA();
  EXPECT_FALSE(db::tableExists(db::AAA, u"XXXX"));
  expectGoldenLayout(goldenOf("AAA", "head"));
  EXPECT_EQ(db::scalar(db::AAA, "SELECT 法人名 || '/' || 施設名 FROM head").toString(),
            QStringLiteral("全国一般労働組合/本部"));
}

TEST_F(MakeTableTest, FailedRebuildKeepsTheOldTableAndIsShown) {
  // An old fund-flow table without a key holds two lines with the same number,
  // which the current layout's key refuses.
  const Golden& g = goldenOf("AAA", "kamoku2");
  QList<Column> old = columnsOf(g);
  old.removeIf([](const Column& c) { return c.name == "FlgI"; });
  // Created without a key but with the golden indexes, so the rebuild only fails on the duplicate
  // key.
  createTable(db::AAA, "kamoku2", old, {}, goldenIndexes(g));
  db::exec(db::AAA, "INSERT INTO kamoku2 (SNo, 科目名, FlgC, code) VALUES (1, '会費', 1, '100')");
  db::exec(db::AAA, "INSERT INTO kamoku2 (SNo, 科目名, FlgC, code) VALUES (1, '寄付', 1, '200')");

  maker.MkTableA();

  // The failed rebuild leaves kamoku2 exactly as it was: no FlgI, no key, the same indexes and
  // both rows.
  EXPECT_FALSE(db::hasColumn(db::AAA, u"kamoku2", u"FlgI"));
  EXPECT_TRUE(db::tableLayout(db::AAA, u"kamoku2").primaryKey().isEmpty());
  EXPECT_EQ(actualIndexes(db::AAA, "kamoku2"), goldenIndexes(g));
  EXPECT_EQ(db::scalar(db::AAA, "SELECT group_concat(科目名, ',') FROM kamoku2").toString(),
            QStringLiteral("会費,寄付"));
  EXPECT_FALSE(db::tableExists(db::AAA, u"XXXX"));
  // One error message that names the table; MkTableA then goes on with the other tables, as the
  // checks after it show.
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Error);
  EXPECT_TRUE(ui.lastText().contains("kamoku2"));
  // The opening goes on with the other tables.
  EXPECT_EQ(count(db::AAA, "SELECT COUNT(*) FROM syohizei"), 15);
  expectGoldenLayout(goldenOf("AAA", "kamoku"));
}

TEST_F(MakeTableTest, FailedHeadColumnsAreShownAndAddNothing) {
  struct Case {
    QString db;
    QString message;
  };
  for (const Case& c : {Case{"AAA", "AAA"}, Case{"WWW", "WWW 2017-07-23"}}) {
    SCOPED_TRACE(c.db.toStdString());
    // Clearing the collected messages checks each connection's message alone.
    ui.clear();
    // PM7 is there already, so adding PM6 to PM10 fails half way.
    QList<Column> old = columnsOf(goldenOf(c.db, "head"));
    old.removeIf([](const Column& col) { return col.name == "PM6"; });
    // No key and no indexes; the failure comes from the column additions alone.
    createTable(c.db, "head", old, {}, {});
    run(c.db);
    EXPECT_FALSE(db::hasColumn(c.db, u"head", u"PM6"));
    EXPECT_EQ(ui.texts(), QStringList{c.message});
  }
}

// In kamoku and kamoku2 the next MkTableA rewrites the first two names and leaves the other three,
// including one already in the target form, unchanged; Mkamoku rows keep every name as inserted.
TEST_F(MakeTableTest, BuildingRentIsRenamedOnlyWhereTheNameSaysSo) {
  maker.MkTableA();
  const QList<QPair<QString, QString>> names = {
      {"建物貸借料・貸借料", "建物賃借料・賃借料"},
      {"建物貸借料（本部）", "建物賃借料（本部）"},
      {"貸借料", "貸借料"},
      {"機器貸借料", "機器貸借料"},
      {"建物賃借料", "建物賃借料"},
  };
  int n = 0;
  for (const auto& [before, after] : names) {
    ++n;
    // code and SNo both take the running number n, so each name can be found again by n
    // afterwards.
    db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名) VALUES (?, ?)", {n, before});
    db::exec(db::AAA, "INSERT INTO kamoku2 (SNo, 科目名) VALUES (?, ?)", {n, before});
    db::exec(db::AAA, "INSERT INTO Mkamoku (B_ID, code, 科目名) VALUES (0, ?, ?)", {n, before});
  }
  // The second run finds the tables current, so only the name rewrite has anything to change.
  maker.MkTableA();
  n = 0;
  for (const auto& [before, after] : names) {
    ++n;
    SCOPED_TRACE(before.toStdString());
    EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM kamoku WHERE code = ?", {n}).toString(),
              after);
    EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM kamoku2 WHERE SNo = ?", {n}).toString(),
              after);
    // Only the chart itself is corrected.
    EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM Mkamoku WHERE code = ?", {n}).toString(),
              before);
  }
}
