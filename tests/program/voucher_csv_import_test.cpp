// The voucher CSV imports reached from the entry screen's tools, in the
// program as main() builds it: a voucher longer than the entry screen holds
// is refused with its line, and nothing is stored.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "ProgramFixture.h"
#include "platform/db/Cp932.h"
#include "vouchers/screens/U_CSV_Out.h"
#include "vouchers/screens/U_CSV_denpyo.h"
#include "widgets/RadioGroup.h"

namespace {

using VoucherCsvImport = ProgramFixture;

template <typename T>
T* child(QWidget* w, const char* name) {
  T* found = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

void write(const QString& path, const QStringList& lines) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

TEST_F(VoucherCsvImport, AVoucherOfTwentyFiveLinesIsRefusedWithItsLineByBothImports) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  // Two accounts of department 1 that take lines without sub-accounts, as
  // its journal uses them.
  db::Query q(db::AAA);
  q.execOrThrow(
      "SELECT Lcode, Rcode FROM denpyou1 WHERE FlgT = 1 AND COALESCE(Lcode, '') <> '' "
      "AND COALESCE(Rcode, '') <> '' AND COALESCE(LHcode, '') = '' "
      "AND COALESCE(RHcode, '') = '' AND Lcode IN (SELECT code FROM Mkamoku WHERE B_ID = 1 "
      "AND CAST(COALESCE(FlgD, 0) AS INTEGER) <> 1) AND Rcode IN (SELECT code FROM Mkamoku "
      "WHERE B_ID = 1 AND CAST(COALESCE(FlgD, 0) AS INTEGER) <> 1) LIMIT 1");
  ASSERT_TRUE(q.next());
  const QString debit = q.value(0).toString();
  const QString credit = q.value(1).toString();
  q.finish();

  // One voucher of 25 lines dated 2024/05/01, each line balanced.
  const QString office = QDir(folders.programDir()).filePath(QStringLiteral("office.csv"));
  QStringList lines{
      QStringLiteral("部門,部門名,日付,借方,借方名,借方金額,貸方,貸方名,貸方金額,摘要,読込")};
  for (int i = 1; i <= 25; ++i)
    lines << QStringLiteral("1,,2024/05/01,%1,,100,%2,,100,会費%3,").arg(debit, credit).arg(i);
  write(office, lines);
  const QString system = QDir(folders.programDir()).filePath(QStringLiteral("system.csv"));
  lines =
      QStringList{QStringLiteral(R"("SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode",)"
                                 R"("Lkingaku","Rkingaku","tekiyou1","tekiyou2","LflgS","RflgS",)"
                                 R"("FlgT","FlgU","FlgV","FlgW")")};
  for (int i = 1; i <= 25; ++i)
    lines << QStringLiteral(R"(1,%3,"2024/05/01","%1","%2","","",100,100,"会費%3","",,,1,,,)")
                 .arg(debit, credit)
                 .arg(i);
  write(system, lines);
  const int stored = db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt();

  QString officeMessage, systemMessage;
  ModalScript script;
  script.on(QStringLiteral("Input3"), [](QWidget* w) {
    child<QPushButton>(w, "BtnWork")->click();
    w->close();
  });
  script.on(QStringLiteral("Input_Work2"), [](QWidget* w) {
    // The outside office's button shows on a double click of its hidden spot.
    QWidget* spot = child<QWidget>(w, "HiddenSpot");
    QTest::mouseDClick(spot, Qt::LeftButton);
    QPushButton* officeButton = child<QPushButton>(w, "BtnOffice");
    EXPECT_TRUE(officeButton->isVisible());
    officeButton->click();
    child<QPushButton>(w, "BtnCsv")->click();
    child<QPushButton>(w, "BtnClose")->click();
  });
  script.on(QStringLiteral("CSV_denpyo"), [&](QWidget* w) {
    auto* form = qobject_cast<TCSV_denpyo*>(w);
    ASSERT_NE(form, nullptr);
    form->chooseOpenFile = [&] { return office; };
    child<QPushButton>(w, "BitBtn1")->click();  // imports, then closes
    officeMessage = ui.lastText();
  });
  script.on(QStringLiteral("CSV_Out"), [&](QWidget* w) {
    auto* form = qobject_cast<TCSV_Out*>(w);
    ASSERT_NE(form, nullptr);
    form->RadioGroup1->setItemIndex(1);  // new numbers
    form->chooseOpenFile = [&] { return system; };
    child<QPushButton>(w, "BtnImport")->click();
    systemMessage = ui.lastText();
    child<QPushButton>(w, "BtnClose")->click();
  });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();

  // The 21st line of the voucher is file line 22.
  EXPECT_EQ(officeMessage.toStdString(),
            "22 行目：2024/05/01 の伝票が 20 行を超えています。伝票入力画面で扱える伝票は 1 枚 "
            "20 行までですので、伝票を分けてください。");
  EXPECT_EQ(systemMessage.toStdString(),
            "22 行目：伝票番号 1 の伝票が 20 行を超えています。伝票入力画面で扱える伝票は 1 枚 "
            "20 行までですので、伝票を分けてください。");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(), stored);
}

}  // namespace
