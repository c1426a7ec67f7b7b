// The journal's exchanges under the login's restrictions, in the program as
// main() builds it: the voucher CSV export and both imports, the loading of a
// period's vouchers from another folder, and the department data exchange.
// A login opening department 1 (and the total row) reads and writes only
// vouchers all of whose lines are of those; a view-only login writes nothing.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "RestrictedLogin.h"
#include "core/services/CsvReader.h"
#include "core/session/TDM.h"
#include "masters/DepartmentExchange.h"
#include "platform/db/Cp932.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvTexts.h"
#include "vouchers/VoucherImporter.h"
#include "vouchers/screens/U_CSV_Out.h"
#include "vouchers/screens/U_CSV_denpyo.h"
#include "widgets/RadioGroup.h"

namespace {

namespace texts = vouchers::csvtexts;

const QString kHeader = QStringLiteral(
    R"("SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku",)"
    R"("Rkingaku","tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV","FlgW")");

// Looks up a named descendant of any depth; when it is missing, the failure is recorded with the
// name but the test goes on, and the caller gets nullptr.
template <typename T>
T* child(QWidget* w, const char* name) {
  T* found = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Writes the lines as one file, each ended by CRLF (the last one too), encoded in code page 932.
// The ASSERT only leaves this helper, so the caller carries on after an open failure.
void write(const QString& path, const QStringList& lines) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Adds file, digest, voucher and screen-script helpers to the restricted login, for the exchange
// tests that follow.
class RestrictedExchange : public RestrictedLogin {
 protected:
  // Every department marked for the department exchange, as another
  // treasurer may have left them.
  void prepare() override {
    // The base preparation runs first so the data folder exists before the department table is
    // updated.
    RestrictedLogin::prepare();
    if (mode == Mode::Departments)
      execOn(summary.dataDir + QStringLiteral("data.db"),
             QStringLiteral("UPDATE BUMON SET F15 = 1"));
  }

  // Files the tests write or read live in the program folder, apart from the data folder whose
  // digest some tests compare.
  QString path(const QString& name) const { return QDir(folders.programDir()).filePath(name); }

  // The lines of these departments, every column, as one digest.
  static QByteArray digestOf(const QString& connection, const QString& where) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    db::Query q(connection);
    // `where` is pasted into the SQL as it stands, so callers pass a whole condition such as the
    // `others` strings below.
    q.execOrThrow(
        QStringLiteral("SELECT * FROM denpyou1 WHERE %1 ORDER BY SNo, Sub_No").arg(where));
    while (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) h.addData(r.value(i).toString().toUtf8() + '\x1f');
      h.addData(QByteArrayView("\x1e"));
    }
    return h.result().toHex();
  }

  // A copy of the data folder's data set in a folder of its own (the program
  // writes nothing meanwhile): another year's folder to load or import from.
  QString copyOfDataSet(const QString& name) const {
    // The trailing slash lets callers append a file name directly, as in `source + "data.db"`.
    const QString folder = path(name) + u'/';
    EXPECT_TRUE(QDir().mkpath(folder));
    // QFile::copy does not overwrite an existing file, so each test passes a folder name of its
    // own.
    EXPECT_TRUE(QFile::copy(summary.dataDir + QStringLiteral("data.db"),
                            folder + QStringLiteral("data.db")));
    return folder;
  }

  // A line of department `department` added to voucher `sno` (a description
  // only): the voucher then holds a line of a department the login does not
  // open.
  static void addLineOf(int sno, int department) {
    // The new line copies the voucher number and date from the voucher's lowest line and takes
    // Sub_No 99; only the description and FlgT are set. If `sno` has no lines, the SELECT yields
    // nothing and nothing is inserted.
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, tekiyou1, FlgT) "
                            "SELECT SNo, 99, hizuke, '他部門', ? FROM denpyou1 WHERE SNo = ? "
                            "AND Sub_No = (SELECT MIN(Sub_No) FROM denpyou1 WHERE SNo = ?)"),
             {department, sno, sno});
  }

  // A system-layout line of voucher sno, line subNo, for department flgT on
  // the voucher's own date: its description only (the other cells kept).
  static QString descriptionLine(int sno, int subNo, int flgT, const QString& text) {
    // The date is the voucher's earliest, with dashes turned into slashes, e.g. 2024-04-01 becomes
    // 2024/04/01.
    const QString date =
        db::scalar(db::AAA, QStringLiteral("SELECT MIN(hizuke) FROM denpyou1 WHERE SNo = ?"), {sno})
            .toString()
            .replace(u'-', u'/');
    // Fills the 17 columns of kHeader by position: accounts empty, amounts blank, description in
    // tekiyou1 and the department in FlgT. For example, (5, 1, 1, "x") with that date gives
    // 5,1,"2024/04/01","","","","",,,"x","",,,1,,,
    return QStringLiteral(R"(%1,%2,"%3","","","","",,,"%4","",,,%5,,,)")
        .arg(sno)
        .arg(subNo)
        .arg(date, text)
        .arg(flgT);
  }

  // The steps to the entry screen's tools; `atTools` runs in the tools
  // screen (the steps of the screens it opens follow).
  static void toTools(ModalScript& script, const std::function<void(QWidget*)>& atTools) {
    script.on(QStringLiteral("Input3"), [](QWidget* w) {
      child<QPushButton>(w, "BtnWork")->click();
      w->close();
    });
    script.on(QStringLiteral("Input_Work2"), [atTools](QWidget* w) {
      atTools(w);
      child<QPushButton>(w, "BtnClose")->click();
    });
  }
};

// own[0] gets a line of department 2, so it must be missing from the export as a whole, while
// own[1], which only has department-1 lines, must be present.
TEST_F(RestrictedExchange, CsvExportWritesOnlyTheVouchersTheLoginOpens) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // A voucher of department 1 that also holds a line of department 2.
  const QList<int> own = vouchersOf(kOwn, 2);
  ASSERT_EQ(own.size(), 2);
  addLineOf(own[0], 2);
  const QString file = path(QStringLiteral("export.csv"));
  ModalScript script;
  toTools(script, [](QWidget* w) { child<QPushButton>(w, "BtnCsv")->click(); });
  script.on(QStringLiteral("CSV_Out"), [&](QWidget* w) {
    auto* form = qobject_cast<TCSV_Out*>(w);
    ASSERT_NE(form, nullptr);
    form->Edit1->setText(QStringLiteral("1"));
    form->Edit2->setText(QStringLiteral("999999"));
    // Replaces the save dialog so the export goes to `file` with no modal file chooser.
    form->chooseSaveFile = [&] { return file; };
    form->BtnExport->click();
    form->BtnClose->click();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();

  QString error;
  const auto records = core::readCsvRecords(file, core::CsvOptions::voucherCsv(), &error);
  ASSERT_TRUE(records.has_value()) << error.toStdString();
  QSet<int> departments, numbers;
  // Starts at 1 to skip the header record. Column 13 is FlgT and column 0 is SNo in kHeader's
  // order.
  for (qsizetype i = 1; i < records->size(); ++i) {
    departments.insert(records->at(i).values.at(13).toInt());
    numbers.insert(records->at(i).values.at(0).toInt());
  }
  EXPECT_TRUE(departments.contains(kOwn));
  for (int d : departments) EXPECT_TRUE(DM().access().allows(d)) << d;
  EXPECT_FALSE(numbers.contains(own[0]));  // left out whole
  EXPECT_TRUE(numbers.contains(own[1]));
  const core::Access access = DM().access();
  // The data records (header left out) must equal the number of journal lines whose voucher passes
  // the login's voucher filter, so the export holds no more and no fewer lines than that.
  EXPECT_EQ(records->size() - 1,
            db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE ") +
                                    access.sqlVoucherAllowed(QStringLiteral("denpyou1.SNo"),
                                                             QStringLiteral("denpyou1")))
                .toLongLong());
}

TEST_F(RestrictedExchange, CsvImportTouchesNoVoucherOfAnotherDepartment) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // value(0) gives 0 on an empty list, which the ASSERT_GT below catches.
  const int other = vouchersOf(2, 1).value(0);
  const QList<int> own = vouchersOf(kOwn, 2);
  ASSERT_GT(other, 0);
  ASSERT_EQ(own.size(), 2);
  addLineOf(own[0], 3);  // a voucher of department 1 holding a line of department 3
  const Journal before = journal();
  // A balanced line of department 1's accounts.
  db::Query accounts(db::AAA);
  // Picks department-1 account codes with no sub-account codes, both found among B_ID 1's accounts
  // whose FlgD is not 1. With these, the balanced lines below can only be refused for their
  // voucher or department.
  accounts.prepareOrThrow(
      "SELECT Lcode, Rcode FROM denpyou1 WHERE FlgT = 1 AND COALESCE(Lcode, '') <> '' "
      "AND COALESCE(Rcode, '') <> '' AND COALESCE(LHcode, '') = '' AND COALESCE(RHcode, '') = '' "
      "AND Lcode IN (SELECT code FROM Mkamoku WHERE B_ID = 1 AND CAST(COALESCE(FlgD, 0) AS "
      "INTEGER) <> 1) AND Rcode IN (SELECT code FROM Mkamoku WHERE B_ID = 1 AND "
      "CAST(COALESCE(FlgD, 0) AS INTEGER) <> 1) LIMIT 1");
  accounts.execOrThrow();
  ASSERT_TRUE(accounts.next());
  const QString debit = accounts.value(0).toString();
  const QString credit = accounts.value(1).toString();
  // Ends the read before the same connection runs further statements.
  accounts.finish();
  const QString date =
      db::scalar(db::AAA, QStringLiteral("SELECT MIN(hizuke) FROM denpyou1 WHERE SNo = ?"), {other})
          .toString()
          .replace(u'-', u'/');
  const auto balanced = [&](int sno, int subNo, int flgT) {
    return QStringLiteral(R"(%1,%2,"%3","%4","%5","","",100,100,"会費","",,,%6,,,)")
        .arg(sno)
        .arg(subNo)
        .arg(date, debit, credit)
        .arg(flgT);
  };
  const auto at = [](int line, const QString& text) { return texts::atLine(line, text); };
  struct Case {
    const char* what;
    QStringList lines;
    int mode;
    QString message;
  };
  // The first three cases must be refused on the voucher they touch, and the last two on the
  // department of the new line, in whichever numbering mode is chosen.
  const QList<Case> cases = {
      {"a line of another department's voucher rewritten as department 1's",
       {descriptionLine(other, 1, kOwn, QStringLiteral("書換"))},
       vouchers::KeepNumbers,
       at(2, texts::voucherNotAllowed(other))},
      {"a line added to another department's voucher",
       {balanced(other, 99, kOwn)},
       vouchers::KeepNumbers,
       at(2, texts::voucherNotAllowed(other))},
      {"a line of a voucher holding a line of another department",
       {descriptionLine(own[0], 1, kOwn, QStringLiteral("書換"))},
       vouchers::KeepNumbers,
       at(2, texts::voucherNotAllowed(own[0]))},
      {"a line of another department, new numbers",
       {balanced(1, 1, 2)},
       vouchers::NewNumbers,
       at(2, texts::departmentNotAllowed(QStringLiteral("2")))},
      {"a line of another department, kept numbers",
       {balanced(888888, 1, 3)},
       vouchers::KeepNumbers,
       at(2, texts::departmentNotAllowed(QStringLiteral("3")))},
  };
  const QString file = path(QStringLiteral("import.csv"));
  ModalScript script;
  toTools(script, [](QWidget* w) { child<QPushButton>(w, "BtnCsv")->click(); });
  script.on(QStringLiteral("CSV_Out"), [&](QWidget* w) {
    auto* form = qobject_cast<TCSV_Out*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->BtnImport->isEnabled());
    form->chooseOpenFile = [&] { return file; };
    for (const Case& c : cases) {
      write(file, QStringList{kHeader} + c.lines);
      form->RadioGroup1->setItemIndex(c.mode);
      // Cleared before each click so lastText is this import's message alone.
      ui.clear();
      form->BtnImport->click();
      EXPECT_EQ(ui.lastText().toStdString(), c.message.toStdString()) << c.what;
      // The whole journal is compared after every refused case, so a refused file must leave no
      // line written, not even part of it.
      EXPECT_EQ(journal(), before) << c.what;
    }
    // The login's own voucher is rewritten.
    write(file, {kHeader, descriptionLine(own[1], 1, kOwn, QStringLiteral("書換"))});
    form->RadioGroup1->setItemIndex(vouchers::KeepNumbers);
    form->BtnImport->click();
    EXPECT_EQ(ui.lastText(), texts::imported(1));
    form->BtnClose->click();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  // The description was rewritten and the line count is unchanged, so the import replaced the line
  // rather than adding one.
  EXPECT_EQ(db::scalar(db::AAA,
                       QStringLiteral("SELECT tekiyou1 FROM denpyou1 WHERE SNo = ? AND Sub_No = 1"),
                       {own[1]})
                .toString(),
            QStringLiteral("書換"));
  EXPECT_EQ(journalRows(), before.rows);
}

TEST_F(RestrictedExchange, OutsideOfficeImportOffersAndTakesOnlyTheLoginsDepartments) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  QList<int> offered;
  ModalScript script;
  toTools(script, [](QWidget* w) {
    QTest::mouseDClick(child<QWidget>(w, "HiddenSpot"), Qt::LeftButton);
    child<QPushButton>(w, "BtnOffice")->click();
  });
  script.on(QStringLiteral("CSV_denpyo"), [&](QWidget* w) {
    auto* list = child<QComboBox>(w, "ComboBox1");
    // Collects the department codes offered; only the total row (0) and the login's department may
    // appear.
    for (int i = 0; i < list->count(); ++i) offered << list->itemData(i).toInt();
    EXPECT_EQ(list->currentData().toInt(), kOwn);
    child<QPushButton>(w, "BtnClose")->click();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(offered, (QList<int>{0, kOwn}));

  // The writer refuses a department the login does not open.
  const Journal before = journal();
  const QString office = path(QStringLiteral("office.csv"));
  // The journal's earliest date, so the line falls inside the data set's dates.
  const QString date = db::scalar(db::AAA, QStringLiteral("SELECT MIN(hizuke) FROM denpyou1"))
                           .toString()
                           .replace(u'-', u'/');
  write(office,
        {QStringLiteral("部門,部門名,日付,借方,借方名,借方金額,貸方,貸方名,貸方金額,摘要,読込"),
         QStringLiteral("2,,%1,x,,1,y,,1,a,").arg(date)});
  ui.clear();
  // Called directly with department 2, past the combo box. The writer itself must refuse with -1
  // and the no-right text.
  EXPECT_EQ(vouchers::importOutsideOffice(*DM().dataSet(), office, 2), -1);
  EXPECT_EQ(ui.lastText(), core::Access::noRightText());
  EXPECT_EQ(journal(), before);
}

TEST_F(RestrictedExchange, LoadingAPeriodTakesOnlyTheVouchersTheLoginOpens) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QString source = copyOfDataSet(QStringLiteral("other-year"));
  // FlgT NOT IN (0, 1) is NULL, not true, for a NULL FlgT, so lines without a department need the
  // explicit IS NULL to be counted among the others.
  const QString others = QStringLiteral("FlgT IS NULL OR FlgT NOT IN (0, 1)");
  const QByteArray othersBefore = digestOf(db::AAA, others);
  const qint64 ownBefore = linesOfDepartment(kOwn);
  ASSERT_GT(ownBefore, 0);
  // Queues a Yes for the confirmation the load asks for.
  ui.answer(core::Answer::Yes);
  const int loaded = vouchers::VoucherImporter::load(*DM().dataSet(), source, QDate(2024, 4, 1),
                                                     QDate(2025, 3, 31));
  EXPECT_GT(loaded, 0);
  EXPECT_EQ(digestOf(db::AAA, others), othersBefore);
  // The source is a copy of this same data set, so the count of department-1 lines is expected to
  // double. The digest above shows that no line of another department was touched.
  EXPECT_EQ(linesOfDepartment(kOwn), 2 * ownBefore);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("権限のない部門")))
      << ui.lastText().toStdString();
}

class RestrictedDepartmentExchange : public RestrictedExchange {
 protected:
  RestrictedDepartmentExchange() { options.numbering = 1; }  // the entry needs it
};

TEST_F(RestrictedDepartmentExchange, ExportWritesOnlyTheLoginsDepartments) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QString target = path(QStringLiteral("exchange-out")) + u'/';
  int shown = 0;
  ModalScript script;
  script.on(QStringLiteral("BumonInOut"), [&](QWidget* w) {
    shown = child<QTableView>(w, "DBGrid1")->model()->rowCount();
    child<QLineEdit>(w, "Edit1")->setText(target);
    ui.answer(core::Answer::Yes);  // the export
    ui.answer(core::Answer::Yes);  // the folder made
    child<QPushButton>(w, "Button2")->click();
  });
  clickEntry(app::Entry::BumonInOut, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(shown, 1);  // department 1 only

  // Opened read-only, so the checks cannot change the exported folder.
  db::FolderConnection exported =
      db::FolderConnection::open(target, db::FolderConnection::ReadOnly, nullptr);
  ASSERT_TRUE(exported.isOpen());
  // Reads the first column of each row as an integer, in the query's order.
  const auto codes = [&](const QString& sql) {
    QList<int> out;
    db::Query q(exported.name());
    q.execOrThrow(sql);
    while (q.next()) out << q.value(0).toInt();
    return out;
  };
  EXPECT_EQ(codes(QStringLiteral("SELECT DISTINCT FlgT FROM denpyou1 ORDER BY 1")),
            QList<int>{kOwn});
  EXPECT_EQ(
      db::scalar(exported.name(), QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong(),
      linesOfDepartment(kOwn));
  // The balances and sub-accounts of department 1 only (Mkamoku2 may hold none).
  for (const char* table : {"Mkamoku", "Mkamoku2", "Mhojokamoku"}) {
    // For each table, the expected set of B_ID values is {kOwn} when the data set has rows of B_ID
    // 1, otherwise empty.
    const QList<int> exportedCodes =
        codes(QStringLiteral("SELECT DISTINCT B_ID FROM %1 ORDER BY 1").arg(table));
    const QList<int> expected = db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM %1 "
                                                                   "WHERE B_ID = 1")
                                                        .arg(table))
                                            .toInt() > 0
                                    ? QList<int>{kOwn}
                                    : QList<int>{};
    EXPECT_EQ(exportedCodes, expected) << table;
  }
  // Mkamoku must hold rows, so for it the empty expectation above cannot pass with an empty
  // export.
  EXPECT_GT(db::scalar(exported.name(), QStringLiteral("SELECT COUNT(*) FROM Mkamoku")).toInt(), 0);
  // Only the total row and the login's department may keep a name in the exported department
  // table.
  EXPECT_EQ(codes(QStringLiteral("SELECT code FROM BUMON WHERE Bumonmei IS NOT NULL ORDER BY 1")),
            (QList<int>{0, kOwn}));
}

TEST_F(RestrictedDepartmentExchange, ImportOverwritesOnlyTheLoginsDepartments) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // Another folder whose lines of every department say where they came from.
  const QString source = copyOfDataSet(QStringLiteral("exchange-in"));
  // Marks every line of the source, so the lines that were overwritten can be told from those that
  // were not.
  execOn(source + QStringLiteral("data.db"),
         QStringLiteral("UPDATE denpyou1 SET tekiyou2 = '入力元'"));
  // Unlike the load test, department-0 lines count among the others here, so the import must leave
  // them untouched too.
  const QString others = QStringLiteral("FlgT IS NULL OR FlgT <> 1");
  const QByteArray othersBefore = digestOf(db::AAA, others);
  ModalScript script;
  script.on(QStringLiteral("BumonInOut"), [&](QWidget* w) {
    child<QLineEdit>(w, "Edit1")->setText(source);
    ui.answer(core::Answer::Yes);
    child<QPushButton>(w, "Button3")->click();
  });
  clickEntry(app::Entry::BumonInOut, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(digestOf(db::AAA, others), othersBefore);
  // Every department-1 line now carries the source's mark, and their number equals the
  // department's lines.
  EXPECT_EQ(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 1 AND "
                                               "tekiyou2 = '入力元'"))
                .toLongLong(),
            linesOfDepartment(kOwn));

  // The writer refuses a department the login does not open, and a voucher of
  // its own department holding a line of another.
  masters::DepartmentExchange exchange(*DM().dataSet());
  const Journal before = journal();
  ui.clear();
  ui.answer(core::Answer::Yes);
  // A request that includes department 2 is refused as a whole, and the journal stays as it was.
  EXPECT_EQ(exchange.importDepartments(source, {kOwn, 2}),
            masters::DepartmentExchange::Result::Refused);
  EXPECT_TRUE(ui.lastText().startsWith(core::Access::noRightText())) << ui.lastText().toStdString();
  EXPECT_EQ(journal(), before);
  const int mixed = vouchersOf(kOwn, 1).value(0);
  // This voucher now holds a line of department 2. Both the import and the export of department 1
  // must be refused and must name its number.
  addLineOf(mixed, 2);
  const Journal withMixed = journal();
  ui.answer(core::Answer::Yes);
  EXPECT_EQ(exchange.importDepartments(source, {kOwn}),
            masters::DepartmentExchange::Result::Refused);
  EXPECT_TRUE(ui.lastText().contains(QString::number(mixed))) << ui.lastText().toStdString();
  EXPECT_EQ(journal(), withMixed);
  ui.answer(core::Answer::Yes);
  // The export asks two questions, as in the export test above, so two answers are queued.
  ui.answer(core::Answer::Yes);
  EXPECT_EQ(exchange.exportDepartments(path(QStringLiteral("exchange-mixed")), {kOwn}),
            masters::DepartmentExchange::Result::Refused);
  EXPECT_TRUE(ui.lastText().contains(QString::number(mixed))) << ui.lastText().toStdString();
}

TEST_F(RestrictedExchange, ViewOnlyLoginImportsNothingAndKeepsNoSetting) {
  mode = Mode::ViewOnly;
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(DM().access().viewOnly());
  const QString source = copyOfDataSet(QStringLiteral("view-source"));
  // Digests of the data and program files are taken before any step, and both are compared at the
  // end.
  const QByteArray data = dataFileDigest();
  const QByteArray program = programFileDigest();
  const QString viewOnly = core::Access::viewOnlyText();

  // The exchange form: nothing to import, no mode kept.
  {
    // Built in its own block so it is destroyed before the next form opens. aBID and aBBID are set
    // directly because no entry screen opens it.
    TCSV_Out form(window.get());
    form.aBID = QStringLiteral("1");
    form.aBBID = 1;
    form.show();
    EXPECT_FALSE(form.BtnImport->isEnabled());
    form.BtnClose->click();
  }
  TCSV_denpyo office(window.get());
  office.show();
  EXPECT_FALSE(child<QPushButton>(&office, "BitBtn1")->isEnabled());
  office.close();

  // The writers refuse, saying why.
  const QString file = path(QStringLiteral("view.csv"));
  write(file, {kHeader, descriptionLine(vouchersOf(kOwn, 1).value(0), 1, kOwn, "x")});
  // Both numbering modes must be refused.
  for (const int mode : {vouchers::KeepNumbers, vouchers::NewNumbers}) {
    ui.clear();
    EXPECT_EQ(vouchers::importSystem(*DM().dataSet(), file, mode, {"1", 1}), -1);
    EXPECT_EQ(ui.lastText(), viewOnly);
  }
  ui.clear();
  EXPECT_EQ(vouchers::importOutsideOffice(*DM().dataSet(), file, 1), -1);
  EXPECT_EQ(ui.lastText(), viewOnly);
  ui.clear();
  EXPECT_EQ(vouchers::VoucherImporter::load(*DM().dataSet(), source, QDate(2024, 4, 1),
                                            QDate(2025, 3, 31)),
            -1);
  EXPECT_EQ(ui.lastText(), viewOnly);
  masters::DepartmentExchange exchange(*DM().dataSet());
  ui.clear();
  ui.answer(core::Answer::Yes);
  // A view-only login gets Locked, not Refused, together with the view-only text.
  EXPECT_EQ(exchange.importDepartments(source, {1}), masters::DepartmentExchange::Result::Locked);
  EXPECT_EQ(ui.lastText(), viewOnly);
  // Return values are not checked here; the final digests show these calls wrote nothing.
  exchange.markTotalRow();
  exchange.saveFolder(source);

  EXPECT_EQ(dataFileDigest(), data);
  EXPECT_EQ(programFileDigest(), program);
}

}  // namespace
