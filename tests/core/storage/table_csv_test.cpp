/*
 * Exercises CSV export and import of database tables, the copy from one table to another, and the
 * float and date text conversions these depend on. Each fixture test binds the AAA connection to a
 * fresh data folder, creates an eight-column kamoku table and inserts four rows. Results are read
 * back through rows(), which turns every row into pipe-joined text with NULL shown as <null>.
 * Files are written and compared as CP932 bytes. A ScriptedUi records every message and supplies
 * scripted answers. Refused imports and copies run inside core::runHandler, and the tests expect
 * it to return false for them.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/services/FieldText.h"
#include "core/services/SilentAbort.h"
#include "core/storage/TableCsv.h"
#include "platform/db/Columns.h"
#include "platform/db/Cp932.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

// The columns cover every conversion under test: INTEGER key, VARCHAR texts, SMALLINT, MONEY,
// DATE, BOOLEAN and FLOAT. The non-ASCII column names must also come through as identifiers and as
// CSV labels.
const char* kChart =
    "CREATE TABLE kamoku (code INTEGER NOT NULL, \"科目名\" VARCHAR(20), FlgA SMALLINT, "
    "\"予算\" MONEY, \"期日\" DATE, \"使用\" BOOLEAN, \"比\" FLOAT, \"摘要\" VARCHAR(40), "
    "PRIMARY KEY (code))";

class TableCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db::bindFolder(db::AAA, folders.dataDir()));
    db::exec(db::AAA, QString::fromUtf8(kChart));
    const auto add = [](const QVariantList& row) {
      db::exec(db::AAA, QStringLiteral("INSERT INTO kamoku VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), row);
    };
    const QVariant null;
    // Row 101 fills every column. Its 摘要 holds both a quote and a comma, so the export has to
    // escape the quote and keep the comma inside the quoted field.
    add({101, QStringLiteral("現金"), 1, 12345000, QStringLiteral("2024-04-01"), 1, 0.1,
         QStringLiteral("A\"B,C")});
    // Row 102 is NULL everywhere except its key, so it shows how each type writes an empty value.
    add({102, null, null, null, null, null, null, null});
    // -1 is the smallest MONEY step and comes out as -0.0001. 1e20 is a float too large for plain
    // notation.
    add({103, QStringLiteral("預金"), 2, -1, QStringLiteral("2024-12-31"), 0, 1e20, null});
    // Row 105 has FlgA 9 and no date, so both the code < 105 filter and the FlgA 1/2 filter leave
    // it out.
    add({105, QStringLiteral("除外"), 9, 0, null, null, null, null});
  }
  void TearDown() override { db::closeConnection(db::AAA); }

  QString file(const QString& name) const { return folders.folder(QStringLiteral("csv")) + name; }

  static QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file fails the byte
    // comparison instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Fixture files are written in CP932, the encoding the importer reads.
    f.write(cp932::encode(text));
  }
  // Every row as text, NULL shown as "<null>".
  static QStringList rows(
      const QString& connection = db::AAA,
      const QString& sql = QStringLiteral("SELECT * FROM kamoku ORDER BY code")) {
    db::Query q(connection);
    q.execOrThrow(sql);
    QStringList out;
    while (q.next()) {
      QStringList cells;
      // The column count comes from the result record, so this helper works for any table or
      // column list.
      for (int i = 0; i < q.record().count(); ++i) {
        cells.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
      }
      out.append(cells.join(u'|'));
    }
    return out;
  }

  TestFolders folders;
  // A whole-table reference with no fields, filter or hooks; tests copy it and fill in what they
  // need. The aggregate order used below is connection, table, fields, filter, filter values, and
  // then the creation script in the sixth slot.
  core::TableRef chart{db::AAA, QStringLiteral("kamoku"), {}, {}, {}, {}, {}};
};

}  // namespace

// The expected texts show the rule. At most fifteen significant digits are kept, so 1/3 gives
// fifteen 3s. Plain notation is used from 0.0001 up to fifteen integer digits, and everything else
// gets an E form with no plus sign and no zero padding, so 1e15 becomes 1E15 while 123456789012345
// stays plain.
TEST(FieldText, FloatsHaveFifteenSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {0.1, "0.1"},
      {100, "100"},
      {-2.5, "-2.5"},
      {1e20, "1E20"},
      {1e15, "1E15"},
      {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.5e-6, "-1.5E-6"},
      {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(core::floatToStr(value), QString::fromLatin1(text)) << value;
  }
}

// A date in a file is year/month/day split on slashes, and each part is read as a whole number, so
// leading zeros, a plus sign and surrounding spaces are accepted. The result must be a real
// calendar date: 2024/2/29 is stored, 2023/2/29 is refused. Hyphenated text, a missing or extra
// part, trailing letters, full-width digits and an overflowing day all fail.
TEST(FieldText, DatesReadFromFilesAsTheirNumbersMakeThem) {
  db::ColumnInfo date;
  date.name = QStringLiteral("hizuke");
  date.declaredType = QStringLiteral("DATE");
  date.kind = db::ColumnKind::Date;
  const struct {
    const char* text;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"2024/04/01", "2024-04-01"},
      {"2024/4/1", "2024-04-01"},
      {" 2024/4/1 ", "2024-04-01"},
      {"0002024/004/001", "2024-04-01"},
      {"2024/+4/1", "2024-04-01"},  // as a whole number reads it
      {"2024/2/29", "2024-02-29"},
      {"2023/2/29", nullptr},
      {"2024/13/1", nullptr},
      {"2024/4", nullptr},
      {"2024/4/1/1", nullptr},
      {"2024//1", nullptr},
      {"/4/1", nullptr},
      {"2024/4/", nullptr},
      {"2024/4/1x", nullptr},
      {"2024-04-01", nullptr},
      {"2024/4/9999999999", nullptr},
      {"２０２４/4/1", nullptr},
  };
  for (const auto& c : cases) {
    QString error;
    // error is filled only when the value is refused; the message quotes the input text and names
    // the column hizuke.
    const auto stored = core::fromString(date, QString::fromUtf8(c.text), &error);
    ASSERT_EQ(stored.has_value(), c.stored != nullptr) << c.text;
    if (stored) {
      EXPECT_EQ(stored->toString(), QString::fromLatin1(c.stored)) << c.text;
    } else {
      EXPECT_EQ(error, QStringLiteral("'%1' は日付として正しくありません（項目 hizuke）。")
                           .arg(QString::fromUtf8(c.text)));
    }
  }
}

TEST_F(TableCsvTest, WritesCp932WithLabelsBareNumbersAndQuotedTexts) {
  ScriptedUi ui;
  core::TableRef ref = chart;
  // The filter code < ? with 105 leaves row 105 out of the export.
  ref.filter = QStringLiteral("code < ?");
  ref.filterValues = {105};
  for (const char* name : {"code", "科目名", "FlgA", "予算", "期日", "使用", "比", "摘要"}) {
    ref.fields.append({QString::fromUtf8(name), QString()});
  }
  // Field 2 gets the label 区分, which replaces FlgA in the header line; the other columns keep
  // their own names as labels.
  ref.fields[2].label = QStringLiteral("区分");
  const QString path = file(QStringLiteral("kamoku.CSV"));
  TableToCsv(ref, path);

  // Numbers are written bare; texts, dates and booleans are quoted. MONEY is the stored integer
  // divided by 10000 (12345000 gives 1234.5, -1 gives -0.0001). Dates use slashes and booleans are
  // True/False. A NULL number writes nothing, while a NULL text, date or boolean writes "". Every
  // line ends in CRLF.
  const QString expected = QStringLiteral(
      "\"code\",\"科目名\",\"区分\",\"予算\",\"期日\",\"使用\",\"比\",\"摘要\"\r\n"
      "101,\"現金\",1,1234.5,\"2024/04/01\",\"True\",0.1,\"A\"\"B,C\"\r\n"
      "102,\"\",,,\"\",\"\",,\"\"\r\n"
      "103,\"預金\",2,-0.0001,\"2024/12/31\",\"False\",1E20,\"\"\r\n");
  EXPECT_EQ(readFile(path), cp932::encode(expected));
  // The file did not exist yet, so no overwrite question was asked.
  EXPECT_TRUE(ui.messages().isEmpty());

  // An existing file is replaced only after Yes.
  writeFile(path, QStringLiteral("old"));
  // Both No and Cancel leave the old content in place.
  for (core::Answer a : {core::Answer::No, core::Answer::Cancel}) {
    ui.answer(a);
    TableToCsv(ref, path);
    EXPECT_EQ(readFile(path), QByteArray("old"));
  }
  ui.answer(core::Answer::Yes);
  TableToCsv(ref, path);
  EXPECT_EQ(readFile(path), cp932::encode(expected));
  // The last message is the question asked before the Yes run.
  EXPECT_EQ(ui.messages().last().text,
            QStringLiteral("同名のファイルがあります。上書をしてもよいですか？"));
}

TEST_F(TableCsvTest, RoundTripKeepsAmountsDatesFlagsAndNulls) {
  ScriptedUi ui;
  const QStringList before = rows();
  const QString path = file(QStringLiteral("kamoku.CSV"));
  TableToCsv(chart, path);
  // Every row is changed after the export, so matching before proves the import restored 予算 and 使用
  // from the file, including the NULLs read back from empty fields.
  db::exec(db::AAA, QStringLiteral("UPDATE kamoku SET \"予算\" = 1, \"使用\" = NULL"));
  CsvToTable(path, chart, 0);

  QStringList expected = before;
  // Commas inside a quoted value are dropped on reading; the quote survives
  // and nothing shifts.
  expected[0].replace(QStringLiteral("A\"B,C"), QStringLiteral("A\"BC"));
  EXPECT_EQ(rows(), expected);
  EXPECT_TRUE(ui.messages().isEmpty());
}

// A text holding a line break is written quoted and read back whole; a
// malformed file is refused with its line before the table is emptied.
TEST_F(TableCsvTest, LineBreaksRoundTripAndMalformedFilesWriteNothing) {
  ScriptedUi ui;
  // Row 103's name gets a CRLF, so the written file holds a quoted value spread over two lines.
  db::exec(db::AAA, QStringLiteral("UPDATE kamoku SET \"科目名\" = ? WHERE code = 103"),
           {QStringLiteral("預金\r\n普通口座")});
  const QStringList before = rows();
  const QString path = file(QStringLiteral("kamoku.CSV"));
  TableToCsv(chart, path);
  CsvToTable(path, chart, 0);
  QStringList expected = before;
  expected[0].replace(QStringLiteral("A\"B,C"), QStringLiteral("A\"BC"));
  EXPECT_EQ(rows(), expected);
  // On failure, the recorded message texts are printed.
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.texts().join(u'|').toStdString();

  const struct {
    const char* name;
    QByteArray bytes;
    QString message;
  } bad[] = {
      {"unterminated quote", "h\r\n201,\"a\r\n202,\"b\"\r\n",
       QStringLiteral("2 行目：ダブルクォーテーション（\"）が閉じていません。")},
      {"not CP932", "h\r\n201,\"a\"\r\n202,\"\x81\x7f\"\r\n",
       QStringLiteral("3 行目：シフトJISの文字として読めないバイトがあります。")},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The raw bytes are written unencoded, so the second case keeps exactly the bytes it lists.
    f.write(c.bytes);
    f.close();
    ui.clear();
    EXPECT_FALSE(core::runHandler([&] { CsvToTable(path, chart, 0); }));
    EXPECT_EQ(ui.texts(), QStringList{c.message});
    // The table still holds the round-tripped rows, so none of the file's earlier lines were
    // written either.
    EXPECT_EQ(rows(), expected);
  }
}

TEST_F(TableCsvTest, ModeOneUpdatesOnTheKeyAndAFilteredTableGetsNoNewRows) {
  ScriptedUi ui;
  const QString path = file(QStringLiteral("科目選択設定.CSV"));
  // The first line is skipped whatever it says. 103's line has only two values, so its third
  // field, FlgA, is not touched.
  writeFile(path, QStringLiteral("\"header\",\"is\",\"ignored\"\r\n"
                                 "101,\"現金X\",1\r\n"
                                 "104,\"新規\",1\r\n"
                                 "105,\"除外X\",2\r\n"
                                 "103,\"預金Y\"\r\n"));
  core::TableRef ref = chart;
  ref.fields = {
      {QStringLiteral("code"), {}}, {QStringLiteral("科目名"), {}}, {QStringLiteral("FlgA"), {}}};
  // Only rows with FlgA 1 or 2 belong to this view. 105 (FlgA 9) is left alone, and the file's new
  // code 104 is not inserted even though its FlgA is 1.
  ref.filter = QStringLiteral("FlgA = ? OR FlgA = ?");
  ref.filterValues = {1, 2};
  QStringList expected = rows();
  CsvToTable(path, ref, 1);

  expected[0].replace(QStringLiteral("現金"), QStringLiteral("現金X"));
  expected[2].replace(QStringLiteral("預金"), QStringLiteral("預金Y"));  // FlgA kept
  // 104 is missing and 105 is filtered out: neither is written.
  EXPECT_EQ(rows(), expected);

  // Without the filter, the same file inserts 104 with NULL in the unlisted columns and updates
  // 105, which keeps its 予算 of 0.
  ref.filter.clear();
  ref.filterValues.clear();
  CsvToTable(path, ref, 1);
  EXPECT_EQ(rows().size(), 5);
  EXPECT_EQ(rows()[3], QStringLiteral("104|新規|1|<null>|<null>|<null>|<null>|<null>"));
  EXPECT_TRUE(rows()[4].startsWith(QStringLiteral("105|除外X|2|0|")));
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(TableCsvTest, AFailingLineLeavesTheTableAsItWas) {
  ScriptedUi ui;
  const QStringList before = rows();
  const QString path = file(QStringLiteral("kamoku.CSV"));

  writeFile(path,
            QStringLiteral("\"code\",\"科目名\",\"FlgA\"\r\n201,\"a\",1\r\n202,\"b\",abc\r\n"));
  EXPECT_FALSE(core::runHandler([&] { CsvToTable(path, chart, 0); }));
  EXPECT_EQ(rows(), before);
  ASSERT_EQ(ui.messages().size(), 1);
  // The single message is shown as an error, and its text starts with the line number and then the
  // refused text.
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Error);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("3 行目：'abc'")))
      << ui.lastText().toStdString();

  // A SMALLINT out of its range.
  ui.clear();
  writeFile(path, QStringLiteral("h\r\n201,\"a\",99999\r\n"));
  EXPECT_FALSE(core::runHandler([&] { CsvToTable(path, chart, 0); }));
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("2 行目：'99999'")))
      << ui.lastText().toStdString();

  // A duplicate key refused by the database.
  ui.clear();
  writeFile(path, QStringLiteral("h\r\n201,\"a\"\r\n201,\"b\"\r\n"));
  EXPECT_FALSE(core::runHandler([&] { CsvToTable(path, chart, 0); }));
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("3 行目："))) << ui.lastText().toStdString();

  // The table's own check refuses a row: its message, nothing written.
  ui.clear();
  core::TableRef checked = chart;
  // The hook returns an empty string to accept a row and a message to refuse it. Row 202 has no
  // FlgA value, so it is refused.
  checked.beforePost = [](const QVariantMap& row) {
    return row.value(QStringLiteral("FlgA")).isNull()
               ? QStringLiteral("連番がありませんので確認してください。")
               : QString();
  };
  writeFile(path, QStringLiteral("h\r\n201,\"a\",1\r\n202,\"b\"\r\n"));
  EXPECT_FALSE(core::runHandler([&] { CsvToTable(path, checked, 0); }));
  EXPECT_EQ(rows(), before);
  // Only the hook's own message is shown, with no line-number prefix.
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("連番がありませんので確認してください。")});

  // A missing file changes nothing and says nothing.
  ui.clear();
  // Called without runHandler, since a missing file returns normally.
  CsvToTable(file(QStringLiteral("none.CSV")), chart, 0);
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(TableCsvTest, AnAutoIncrementFirstFieldIsNotWritten) {
  ScriptedUi ui;
  db::exec(db::AAA, QStringLiteral("CREATE TABLE found (SNo INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "memo VARCHAR(10), n INTEGER)"));
  const QString path = file(QStringLiteral("found.CSV"));
  // SNo is AUTOINCREMENT, so the 77 on both lines is dropped and the database numbers the rows 1
  // and 2. The remaining two values go into memo and n.
  writeFile(path, QStringLiteral("h\r\n77,\"x\",1\r\n77,\"y\",2\r\n"));
  CsvToTable(path, core::TableRef{db::AAA, QStringLiteral("found"), {}, {}, {}, {}, {}}, 0);
  EXPECT_EQ(rows(db::AAA, QStringLiteral("SELECT * FROM found ORDER BY SNo")),
            (QStringList{QStringLiteral("1|x|1"), QStringLiteral("2|y|2")}));
}

TEST_F(TableCsvTest, QueryToCsvWritesAmountsInYenWithoutAsking) {
  ScriptedUi ui;
  const QString path = file(QStringLiteral("denpyou.CSV"));
  writeFile(path, QStringLiteral("old"));
  // The existing file is replaced without asking, unlike TableToCsv. MONEY and dates are formatted
  // as in the table export, and only rows with code up to 103 are selected.
  QueryToCsv(
      core::QueryRef{
          db::AAA,
          QStringLiteral(
              "SELECT code, \"予算\", \"期日\" FROM kamoku WHERE code <= ? ORDER BY code"),
          {103},
          {QStringLiteral("kamoku")}},
      path);
  EXPECT_EQ(readFile(path), cp932::encode(QStringLiteral("\"code\",\"予算\",\"期日\"\r\n"
                                                         "101,1234.5,\"2024/04/01\"\r\n"
                                                         "102,,\"\"\r\n"
                                                         "103,-0.0001,\"2024/12/31\"\r\n")));
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(TableCsvTest, TableCopyMatchesColumnsByName) {
  ScriptedUi ui;
  QString error;
  // A second database in another folder, opened read-write, is the copy's destination.
  db::FolderConnection other = db::FolderConnection::open(folders.folder(QStringLiteral("2005nen")),
                                                          db::FolderConnection::ReadWrite, &error);
  ASSERT_TRUE(other.isOpen()) << error.toStdString();
  // The other folder's chart: another column order, a column of its own.
  db::exec(other.name(),
           QStringLiteral("CREATE TABLE kamoku (\"摘要\" VARCHAR(4), \"期日\" DATE, "
                          "extra VARCHAR(10), \"予算\" MONEY, \"科目名\" VARCHAR(20), "
                          "\"使用\" BOOLEAN, \"比\" FLOAT, FlgA SMALLINT, code INTEGER NOT NULL, "
                          "PRIMARY KEY (code))"));
  db::exec(
      other.name(),
      QStringLiteral("INSERT INTO kamoku (code, \"科目名\", extra) VALUES (101, '旧', 'keep')"));

  const core::TableRef dest{other.name(), QStringLiteral("kamoku"), {}, {}, {}, {}, {}};
  // Mode 1 matches on the key. Row 101 already exists, so it is updated column by column and keeps
  // its extra value 'keep'. Rows 102, 103 and 105 are inserted.
  TableCopy(chart, dest, 1);
  const QString sql = QStringLiteral(
      "SELECT code, \"科目名\", FlgA, \"予算\", \"期日\", \"使用\", \"比\", "
      "\"摘要\", extra FROM kamoku ORDER BY code");
  // 摘要 arrives cut to the destination's width of 4 (A"B,). The FLOAT reads back as 1e+20 through
  // toString.
  EXPECT_EQ(
      rows(other.name(), sql),
      (QStringList{QStringLiteral("101|現金|1|12345000|2024-04-01|1|0.1|A\"B,|keep"),
                   QStringLiteral("102|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                   QStringLiteral("103|預金|2|-1|2024-12-31|0|1e+20|<null>|<null>"),
                   QStringLiteral("105|除外|9|0|<null>|<null>|<null>|<null>|<null>")}));
  EXPECT_TRUE(ui.messages().isEmpty());

  // Mode 0: the destination's one row takes the last source row; an empty
  // destination gets one row.
  const QString head = QStringLiteral("CREATE TABLE head (\"法人名\" VARCHAR(40), PM1 INTEGER)");
  db::exec(db::AAA, head);
  db::exec(db::AAA, QStringLiteral("INSERT INTO head VALUES ('甲', 1), ('乙', 2)"));
  const core::TableRef src{db::AAA, QStringLiteral("head"), {}, {}, {}, {}, {}};
  // The sixth member is the creation script, used here because the other folder has no head table
  // yet.
  core::TableRef dst{other.name(), QStringLiteral("head"), {}, {}, {}, head, {}};
  TableCopy(src, dst, 0);  // created from our script
  EXPECT_EQ(rows(other.name(), QStringLiteral("SELECT * FROM head")),
            QStringList{QStringLiteral("乙|2")});
  db::exec(db::AAA, QStringLiteral("UPDATE head SET PM1 = PM1 + 10"));
  // A second mode-0 copy replaces the single row instead of adding one.
  TableCopy(src, dst, 0);
  EXPECT_EQ(rows(other.name(), QStringLiteral("SELECT * FROM head")),
            QStringList{QStringLiteral("乙|12")});

  // Mode 2 on a two-column key.
  db::exec(db::AAA, QStringLiteral("CREATE TABLE Mkamoku (B_ID INTEGER, code INTEGER, kin MONEY, "
                                   "PRIMARY KEY (B_ID, code))"));
  db::exec(other.name(),
           QStringLiteral("CREATE TABLE Mkamoku (kin MONEY, code INTEGER, B_ID INTEGER, "
                          "PRIMARY KEY (B_ID, code))"));
  db::exec(db::AAA, QStringLiteral("INSERT INTO Mkamoku VALUES (1, 101, 5), (2, 101, 6)"));
  // The destination's column order is kin, code, B_ID, so (9, 101, 1) means kin 9, code 101, B_ID
  // 1.
  db::exec(other.name(), QStringLiteral("INSERT INTO Mkamoku VALUES (9, 101, 1), (9, 101, 3)"));
  // The filter B_ID = 1 sends only (1, 101, 5). The destination row with key (1, 101) gets kin 5
  // and the row (3, 101) is untouched, even though the two tables list their columns in different
  // orders.
  TableCopy(
      core::TableRef{
          db::AAA, QStringLiteral("Mkamoku"), {}, QStringLiteral("B_ID = ?"), {1}, {}, {}},
      core::TableRef{other.name(), QStringLiteral("Mkamoku"), {}, {}, {}, {}, {}}, 2);
  EXPECT_EQ(rows(other.name(), QStringLiteral("SELECT B_ID, code, kin FROM Mkamoku ORDER BY B_ID")),
            (QStringList{QStringLiteral("1|101|5"), QStringLiteral("3|101|9")}));

  // No table and no script: the failure is shown.
  EXPECT_FALSE(core::runHandler([&] {
    // The other folder has no BUMON table and dst has no script, so the copy fails with a message
    // naming the table.
    TableCopy(src, core::TableRef{other.name(), QStringLiteral("BUMON"), {}, {}, {}, {}, {}}, 1);
  }));
  EXPECT_EQ(ui.lastText(), QStringLiteral("テーブル BUMON がありません。"));
}

// A key column declared INTEGER PRIMARY KEY is the row's rowid itself, and the
// departments' total row has code 0: it is found and updated like any other.
TEST_F(TableCsvTest, TableCopyFindsTheRowWhoseIntegerKeyIsZero) {
  ScriptedUi ui;
  const QString bumon = QStringLiteral(
      "CREATE TABLE IF NOT EXISTS BUMON (code INTEGER, Bumonmei VARCHAR(40), PRIMARY KEY (code));");
  // IF NOT EXISTS lets the same script serve as the destination's creation script.
  db::exec(db::AAA, bumon);
  db::exec(db::AAA, QStringLiteral("INSERT INTO BUMON VALUES (0, '合　計'), (1, '一般会計')"));
  db::FolderConnection other = db::FolderConnection::open(folders.folder(QStringLiteral("other")),
                                                          db::FolderConnection::ReadWrite);
  ASSERT_TRUE(other.isOpen());
  const core::TableRef src{db::AAA, QStringLiteral("BUMON"), {}, {}, {}, {}, {}};
  const core::TableRef dst{other.name(), QStringLiteral("BUMON"), {}, {}, {}, bumon, {}};
  // The first copy creates BUMON in the other folder from the script and inserts both rows.
  TableCopy(src, dst, 1);
  db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET Bumonmei = Bumonmei || '2'"));
  EXPECT_TRUE(core::runHandler([&] { TableCopy(src, dst, 1); }));
  // Two rows afterwards show that code 0 was matched and updated, not inserted again.
  EXPECT_EQ(rows(other.name(), QStringLiteral("SELECT * FROM BUMON ORDER BY code")),
            (QStringList{QStringLiteral("0|合　計2"), QStringLiteral("1|一般会計2")}));
  EXPECT_TRUE(ui.messages().isEmpty());
}
