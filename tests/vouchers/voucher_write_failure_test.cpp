// A voucher the data set refuses to take says why after "書込み時のエラーB…":
// its file has no room left, or another program holds it. Nothing is stored,
// and the voucher goes in once the file takes it.

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>

#include "VoucherFixture.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherWriter.h"

namespace {

class VoucherWriteFailureTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    t.dm().KaikeiKisyu = QDate(2026, 4, 1);
    entry.setDataSet(*t.dm().dataSet());
    entry.recreateWorkTable();
    entry.setDepartment(1);
    entry.DataGet();
    db::Transaction tx(db::WWW);
    for (int n = 1; n <= 20; ++n) entry.putWorkRow(TDenpyou3::empty(entry.voucherNo(), n));
    TDenpyou3 e = TDenpyou3::empty(entry.voucherNo(), 1);
    e.LCode = QStringLiteral("52000");
    e.RCode = QStringLiteral("11100");
    e.Lkingaku = Amount::fromYen(100);
    e.Rkingaku = Amount::fromYen(100);
    e.flgT = QStringLiteral("1");
    e.tekiyou1 = QStringLiteral("電話代");
    entry.putWorkRow(e);
    tx.commit();
  }
  // The grid's voucher dated 2026-05-01.
  vouchers::Voucher mayFirst() const {
    vouchers::Voucher v;
    v.date = QDate(2026, 5, 1);
    v.lines = entry.workRows();
    return v;
  }
  static QString dataFolder() { return QDir::cleanPath(db::folderOf(db::AAA)); }
  static QString dataFile() { return QDir(dataFolder()).filePath(db::fileNameOf(db::AAA)); }
  static int journalLines() { return db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(); }
  // Refused with the write error's text followed by the cause.
  void expectRefusedWith(const QString& causeLine) {
    const int before = journalLines();
    EXPECT_EQ(writer.put(mayFirst(), false), vouchers::VoucherWriter::Outcome::Failed);
    EXPECT_EQ(ui.lastText(), vouchers::VoucherWriter::writeErrorText() + u'\n' + causeLine);
    EXPECT_EQ(journalLines(), before);
    EXPECT_FALSE(db::inTransaction(db::AAA));
  }

  vouchers::VoucherEntry entry{*t.dm().dataSet()};
  vouchers::VoucherWriter writer{entry, [this](const QString& typed) {
                                   return vouchers::departmentRefusal(*t.dm().dataSet(), typed);
                                 }};
};

TEST_F(VoucherWriteFailureTest, AFileWithoutRoomIsNamedByItsFolder) {
  // Lines of the same day fill the file up to its size limit: the voucher's
  // line, next in every order of the journal, needs a new page as the last of
  // them did.
  const int pages = db::scalar(db::AAA, "PRAGMA page_count").toInt();
  db::exec(db::AAA, QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
  QString error;
  for (int sno = 1; sno < 100000; ++sno) {
    if (!db::tryExec(db::AAA,
                     "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, "
                     "Rkingaku, tekiyou1, FlgT) VALUES (?, 1, '2026-05-01', '52000', '11100', "
                     "1000000, 1000000, '電話代', 1)",
                     {sno}, &error))
      break;
  }
  ASSERT_TRUE(error.contains(QStringLiteral("full"))) << error.toStdString();
  expectRefusedWith(QStringLiteral("ディスクの空き容量が足りません：") +
                    QDir::toNativeSeparators(dataFolder()));
  db::exec(db::AAA, QStringLiteral("PRAGMA max_page_count = 1073741823"));
  EXPECT_EQ(writer.put(mayFirst(), false), vouchers::VoucherWriter::Outcome::Written);
}

TEST_F(VoucherWriteFailureTest, AFileAnotherProgramWritesIsNamed) {
  const QString holder = QStringLiteral("another program");
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
    d.setDatabaseName(dataFile());
    ASSERT_TRUE(d.open());
  }
  db::exec(holder, QStringLiteral("BEGIN IMMEDIATE"));
  db::exec(holder, QStringLiteral("DELETE FROM denpyou1 WHERE SNo = -1"));
  db::exec(db::AAA, QStringLiteral("PRAGMA busy_timeout = 50"));
  expectRefusedWith(QStringLiteral("他のプログラムが使用中のため書き込めません：") +
                    QDir::toNativeSeparators(dataFile()));
  db::exec(holder, QStringLiteral("ROLLBACK"));
  QSqlDatabase::database(holder, false).close();
  QSqlDatabase::removeDatabase(holder);
  EXPECT_EQ(writer.put(mayFirst(), false), vouchers::VoucherWriter::Outcome::Written);
}

}  // namespace
