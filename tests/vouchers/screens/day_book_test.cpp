// The journal day book: the line filters, day groups and totals, the period
// and number texts, the apportioned lines of a summary department, and the
// option form.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>

#include "aggregation/DepartmentComputations.h"
#include "books/ReportItems.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/FormLayout.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "vouchers/print/DayBook.h"
#include "vouchers/print/DayBookTexts.h"
#include "vouchers/print/VoucherFormPrint.h"
#include "vouchers/screens/U_Input3Pform.h"
#include "vouchers/screens/U_Input3Pform2.h"
#include "widgets/RadioGroup.h"

using reportitems::printed;

namespace {

// The fixture puts the same three accounts into both the AAA and WWW connections, adds departments
// 0 to 3 (0 with different flags), writes a head row with the organisation names, and sets the
// session to department 1 with the western calendar.
class DayBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each literal is split on the comma into the code and the name.
    for (const char* row : {"11100,現　金", "41100,組合費収入", "51100,会議費"}) {
      const QStringList v = QString::fromUtf8(row).split(u',');
      for (const QString& c : {db::AAA, db::WWW})
        db::exec(c, R"(INSERT INTO kamoku (code, "科目名", FlgA) VALUES (?, ?, 0))", {v[0], v[1]});
    }
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
    t.addDepartment(3, true, true);
    // The facility name holds spaces; the expected memoShisetu text "第1支部" shows the report drops
    // them.
    db::exec(db::WWW, R"(INSERT INTO head ("法人名", "施設名", "職印１")
                         VALUES ('テスト労働組合', '第 1　支部', '委員長'))");
    // Department 1 matches request()'s default department and the form's initially chosen entry.
    t.dm().CurBumonCode = 1;
    t.dm().BumonMode = 1;
    // SeirekiMode 1 gives the western year in the period texts; setting it to 0 later gives the
    // era form.
    t.dm().SeirekiMode = 1;
  }
  // Clears the previewer and the Theigou entry that some tests register, so neither carries into
  // the next test.
  void TearDown() override {
    report::setPreviewer({});
    core::screens().remove(QStringLiteral("Theigou"));
  }

  // A journal line; marks empty (NULL) unless given.
  static void put(const QString& connection, int sno, int sub, int flgT, qint64 yen,
                  const char* date = "2023-05-03", QVariant flgU = {}, QVariant flgV = {},
                  QVariant lflgS = {}) {
    // Every line debits 51100 and credits 11100 with the same yen on both sides; its description
    // is "摘要sno-sub", and the department goes in FlgT.
    db::exec(connection,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
             "tekiyou1, LflgS, FlgT, FlgU, FlgV) VALUES (?, ?, ?, '51100', '11100', ?, ?, ?, ?, ?, "
             "?, ?)",
             {sno, sub, QString::fromUtf8(date), db::moneyToSql(Amount::fromYen(yen)),
              db::moneyToSql(Amount::fromYen(yen)), QStringLiteral("摘要%1-%2").arg(sno).arg(sub),
              lflgS, flgT, flgU, flgV});
  }
  // The period is the fiscal year from 2023-04-01 to 2024-03-31; mode 0 with department 0 is how
  // the apportion test asks for the total.
  static vouchers::daybook::Request request(int mode = 1, int department = 1) {
    vouchers::daybook::Request r;
    r.from = QDate(2023, 4, 1);
    r.to = QDate(2024, 3, 31);
    r.mode = mode;
    r.department = department;
    return r;
  }
  // Collects the denpyoNo column, which the day book fills with the padded "SNo-sub" text.
  static QStringList numbers(const report::DataSet& rows) {
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i) out << rows.value(i, "denpyoNo").toString();
    return out;
  }

  TestDM t;
  ScriptedUi ui;
  // The computation module the program creates at start (the merge of a
  // summary department runs on it).
  TCalc5 calc5_;
};

}  // namespace

// The sub-number is padded to three characters after the hyphen: 12 and 3 give "12-  3".
TEST(DayBookTexts, VoucherNumberOfALine) {
  EXPECT_EQ(vouchers::daybook::voucherNumberText(12, 3), QStringLiteral("12-  3"));
}

TEST_F(DayBookTest, AdjustingAndUnsettledChoicesKeepTheirLines) {
  // Marks (FlgU, FlgV): none, adjusting, unsettled, both, stored zeros.
  const QVariant null;
  put(db::WWW, 1, 1, 1, 100, "2023-05-03", null, null);
  put(db::WWW, 2, 1, 1, 100, "2023-05-03", 1, null);
  put(db::WWW, 3, 1, 1, 100, "2023-05-03", null, 1);
  put(db::WWW, 4, 1, 1, 100, "2023-05-03", 1, 1);
  // Stored zeros are kept exactly like NULL marks in every case below.
  put(db::WWW, 5, 1, 1, 100, "2023-05-03", 0, 0);
  struct Case {
    int adjusting, unsettled;
    QStringList kept;
  };
  // Choice 0 keeps all lines, 1 drops marked lines and 2 keeps only marked ones. Two 1-or-2
  // choices combine with AND, except that 2 and 2 keep lines with either mark: {1,2} keeps only 3,
  // while {2,2} keeps 2, 3 and 4.
  const QList<Case> cases = {
      {0, 0, {"1", "2", "3", "4", "5"}},
      {1, 0, {"1", "3", "5"}},  // 整理伝票を除く: an empty mark is no adjusting mark
      {2, 0, {"2", "4"}},
      {0, 1, {"1", "2", "5"}},
      {0, 2, {"3", "4"}},
      {2, 2, {"2", "3", "4"}},  // either mark
      {1, 2, {"3"}},
      {2, 1, {"2"}},
  };
  for (const Case& c : cases) {
    vouchers::daybook::Request r = request();
    r.options.adjusting = c.adjusting;
    r.options.unsettled = c.unsettled;
    const report::DataSet rows = vouchers::daybook::lines(*t.dm().dataSet(), r);
    QStringList kept;
    for (int i = 0; i < rows.rowCount(); ++i) kept << rows.value(i, "SNo").toString();
    EXPECT_EQ(kept, c.kept) << c.adjusting << c.unsettled;
  }
}

TEST_F(DayBookTest, EachDayHasItsTotalAndThePeriodOneTotal) {
  put(db::AAA, 12, 3, 1, 1000, "2023-05-03", {}, {}, 5);
  put(db::AAA, 12, 4, 1, 234, "2023-05-03");
  put(db::AAA, 13, 1, 1, 50000, "2023-05-04");
  put(db::AAA, 14, 1, 2, 7, "2023-05-04");  // another department
  vouchers::daybook::Request r = request();
  int previews = 0;
  // run hands the built report to the previewer instead of showing it; prepare lays out the pages
  // so the printed texts can be read.
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare()) << rep.errorString().toStdString();
    ++previews;
    EXPECT_EQ(printed(rep, "memoTitle").first(), QStringLiteral("仕訳日記帳（仕訳伝票）"));
    EXPECT_EQ(printed(rep, "memoDayTotal"),
              (QStringList{QStringLiteral("日　合　計"), QStringLiteral("日　合　計")}));
    // 1,234 is 1,000 + 234 on 3 May; 50,000 stands alone on 4 May, with department 2's 7 yen left
    // out; their sum is the 51,234 total.
    EXPECT_EQ(printed(rep, "memoDayL"), (QStringList{"1,234", "50,000"}));
    EXPECT_EQ(printed(rep, "memoDayR"), (QStringList{"1,234", "50,000"}));
    EXPECT_EQ(printed(rep, "memoGrandTotal"), QStringList{QStringLiteral("合　 　 計")});
    EXPECT_EQ(printed(rep, "memoTotalL"), QStringList{"51,234"});
    EXPECT_EQ(printed(rep, "memoNo"), (QStringList{"12-  3", "12-  4", "13-  1"}));
    EXPECT_EQ(printed(rep, "memoDate").first(), "2023-05-03");
    EXPECT_EQ(printed(rep, "memoLtax"), QStringList{"税5"});
    EXPECT_EQ(printed(rep, "memoFrom").first(), QStringLiteral("2023年 4月 1日から"));
    EXPECT_EQ(printed(rep, "memoTo").first(), QStringLiteral("2024年 3月31日まで"));
    EXPECT_EQ(printed(rep, "memoShisetu").first(), QStringLiteral("第1支部"));
    EXPECT_EQ(printed(rep, "memoBumonmei").first(), QStringLiteral("部門1"));
    // "日次改ページ": each date on its own page.
    EXPECT_EQ(rep.prepared().pageCount(), 2);
    EXPECT_EQ(printed(rep, "memoPage"), (QStringList{"1 / 2", "2 / 2"}));
    EXPECT_TRUE(printed(rep, "rectNoMask").isEmpty());
  });
  // run returns the count of lines kept: 12-3, 12-4 and 13-1.
  EXPECT_EQ(vouchers::daybook::run(*t.dm().dataSet(), r, nullptr), 3);
  EXPECT_EQ(previews, 1);
  // After the run, the head data set's 自期日 holds the request's start date.
  EXPECT_EQ(t.dm().DS_head().value("自期日").toDate(), QDate(2023, 4, 1));

  // "連続印刷" runs the days on; no page numbers, masked numbers, no
  // department names; the era form of the period.
  r.options.pageBreak = 1;
  r.options.pageNumbers = 1;
  r.options.numberPrint = 1;
  r.options.departmentName = 1;
  // With SeirekiMode 0 the period shows the era year zero-padded: 2023 prints as 令和05年.
  t.dm().SeirekiMode = 0;
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare());
    EXPECT_EQ(rep.prepared().pageCount(), 1);
    EXPECT_TRUE(printed(rep, "memoPage").isEmpty());
    // One mask is printed over each of the three voucher numbers.
    EXPECT_EQ(printed(rep, "rectNoMask").size(), 3);
    EXPECT_TRUE(printed(rep, "memoBumonmei").isEmpty());
    EXPECT_EQ(printed(rep, "memoFrom").first(), QStringLiteral("令和05年 4月 1日から"));
    // The day totals still print for both days even though the days run on without a page break.
    EXPECT_EQ(printed(rep, "memoDayTotal").size(), 2);
  });
  vouchers::daybook::run(*t.dm().dataSet(), r, nullptr);
}

TEST_F(DayBookTest, ASharedLinePrintsOnceOrAsItsShares) {
  // The merged work journal of the total: the department-0 row and the shares
  // of departments 1, 2 and 3 of one apportioned line.
  put(db::WWW, 990005, 1, 0, 900);
  put(db::WWW, 990005, 1, 1, 300);
  put(db::WWW, 990005, 1, 2, 300);
  put(db::WWW, 990005, 1, 3, 300);
  vouchers::daybook::Request r = request(0, 0);
  r.apportionOffered = true;
  r.options.apportion = 1;  // 按分表示しない
  report::DataSet rows = vouchers::daybook::lines(*t.dm().dataSet(), r);
  // With shares hidden, only the department-0 row (FlgT 0) is left and carries the whole amount.
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.value(0, "FlgT").toInt(), 0);
  // The column holds the raw stored value, so 900 yen reads as 900 × 10000 = 9,000,000.
  EXPECT_EQ(rows.value(0, "Lkingaku").toLongLong(), 900 * 10000);
  r.options.apportion = 0;  // 按分表示する
  rows = vouchers::daybook::lines(*t.dm().dataSet(), r);
  // With shares shown, the three department rows replace the department-0 row, and each keeps the
  // same voucher number.
  ASSERT_EQ(rows.rowCount(), 3);
  EXPECT_EQ(rows.value(2, "部門名").toString(), "部門3");
  EXPECT_EQ(numbers(rows), (QStringList{"990005-  1", "990005-  1", "990005-  1"}));
}

TEST_F(DayBookTest, PdfPage) {
  // This makes sixteen vouchers, four on each of 3 to 6 May, each for 1000·k + d yen (voucher 42
  // is 2,004), with tax class 5 on every second one.
  for (int d = 3; d <= 6; ++d)
    for (int k = 1; k <= 4; ++k)
      put(db::AAA, d * 10 + k, 1, 1, 1000 * k + d, qPrintable(QStringLiteral("2023-05-0%1").arg(d)),
          {}, {}, k == 2 ? QVariant(5) : QVariant());
  // Every voucher has a single line numbered 1, so every line gets this second description.
  db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou2 = '第3回定期大会　会場費' WHERE Sub_No = 1");
  // KAIKEI_DAYBOOK_PDF chooses the output folder; without it, the file goes to the test's data
  // folder.
  const QString folder = qEnvironmentVariable("KAIKEI_DAYBOOK_PDF", t.folders().dataDir());
  const QString path = QDir(folder).filePath("daybook.pdf");
  vouchers::daybook::Request r = request();
  r.options.pageBreak = 1;
  report::setPreviewer([&](report::Report& rep, QWidget*) { EXPECT_TRUE(rep.exportPdf(path)); });
  vouchers::daybook::run(*t.dm().dataSet(), r, nullptr);
  // A file over 1,000 bytes is taken as a PDF that holds pages.
  EXPECT_GT(QFileInfo(path).size(), 1000);
}

TEST_F(DayBookTest, FormOffersApportionForTheTotalAndSharesP2WithTheVoucherForm) {
  // Registers a stub Theigou screen that returns 0; TearDown removes it again.
  core::screens().add(QStringLiteral("Theigou"), [](QWidget*) { return 0; });
  t.dm().writeDS_head({{"自期日", QDate(2023, 4, 1)}, {"至期日", QDate(2023, 9, 30)}});
  {
    TInput3Pform2 form;
    form.show();
    if (qEnvironmentVariableIsSet("KAIKEI_SCREENSHOT_DAYBOOK"))
      form.grab().save(qEnvironmentVariable("KAIKEI_SCREENSHOT_DAYBOOK"));
    auto* list = form.findChild<QComboBox*>("ComboBox1");
    auto* apportion = form.findChild<widgets::RadioGroup*>("RadioGroup4");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("仕訳日記帳の集計期間"));
    EXPECT_EQ(list->currentIndex(), 2);  // department 1
    // The expected 9 matches the month of the 至期日 just written.
    EXPECT_EQ(form.findChild<QSpinBox*>("SpinEdit5")->value(), 9);
    EXPECT_FALSE(apportion->isVisible());
    list->setCurrentIndex(1);  // 合　　計
    EXPECT_TRUE(apportion->isVisible());
    list->setCurrentIndex(0);  // 自動按分: the option is not for this entry
    EXPECT_FALSE(apportion->isVisible());
    list->setCurrentIndex(1);
    apportion->setItemIndex(1);
    form.findChild<widgets::RadioGroup*>("RadioGroup1")->setItemIndex(1);
    form.findChild<widgets::RadioGroup*>("RadioGroup2")->setItemIndex(1);  // 部門名の表示: しない
    form.findChild<widgets::RadioGroup*>("RadioGroup3")->setItemIndex(1);
    // BitBtn2 writes the choices to regist row 1, which the checks below read back.
    form.findChild<QPushButton*>("BitBtn2")->click();
  }
  const auto row = t.dm().readRegist(1);
  ASSERT_TRUE(row.has_value());
  // Each of the four fields holds 1, from the radio groups set to item 1.
  EXPECT_EQ(row->value("P3").toInt(), 1);
  EXPECT_EQ(row->value("P2").toInt(), 1);
  EXPECT_EQ(row->value("P6").toInt(), 1);
  EXPECT_EQ(row->value("P7").toInt(), 1);
  // The voucher print form reads the same field as its "整列順": 伝票番号順.
  EXPECT_EQ(vouchers::voucherprint::loadOptions().order, 1);
  const vouchers::daybook::Options o = vouchers::daybook::loadOptions();
  EXPECT_EQ(o.pageBreak, 1);
  // adjusting was not touched on the form and reads back as 0.
  EXPECT_EQ(o.adjusting, 0);
}

// The voucher print forms keep their layout whatever the options and the
// department chosen: no button moves under the pointer.
TEST_F(DayBookTest, PrintFormsKeepTheirLayoutWhateverTheOptionsAndDepartment) {
  core::screens().add(QStringLiteral("Theigou"), [](QWidget*) { return 0; });
  t.dm().writeDS_head({{"自期日", QDate(2023, 4, 1)}, {"至期日", QDate(2023, 9, 30)}});
  // Records every widget's place, then steps through each department entry; showing or hiding
  // RadioGroup4 must not shift any widget.
  const auto departments = [](QWidget& form) {
    const QMap<QString, QRect> start = formlayout::places(form);
    auto* list = form.findChild<QComboBox*>("ComboBox1");
    for (int i = 0; i < list->count(); ++i) {
      list->setCurrentIndex(i);
      EXPECT_EQ(formlayout::places(form), start) << "department entry " << i;
    }
  };
  {
    SCOPED_TRACE("仕訳日記帳");
    TInput3Pform2 form;
    form.show();
    formlayout::expectFixedLayout(form);
    departments(form);
  }
  {
    SCOPED_TRACE("仕訳伝票");
    TInput3Pform form;
    form.show();
    formlayout::expectFixedLayout(form);
    departments(form);
  }
}
