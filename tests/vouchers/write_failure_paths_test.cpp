// Every write path says why the data set did not take its write, after its own
// message and in the words the voucher save uses, naming the file or folder:
// another program holding the file, a file at its size limit, a data folder
// the user cannot write. The engine's English text is never shown, and
// nothing of the write stays.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "core/session/TDM.h"
#include "masters/ApportionRatios.h"
#include "masters/ChartPropagation.h"
#include "masters/DepartmentExchange.h"
#include "masters/SubAccounts.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "platform/shell/FolderCopy.h"
#include "support/Unprivileged.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvTexts.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherImporter.h"
#include "vouchers/VoucherTemplateStore.h"

namespace {

const QString kReadOnly = QStringLiteral("読み取り専用のため書き込めません：");
const QString kNoSpace = QStringLiteral("ディスクの空き容量が足りません：");
const QString kInUse = QStringLiteral("他のプログラムが使用中のため書き込めません：");
const QString kEngine = QStringLiteral("データベースの処理でエラーが発生しました。");

const char* const kHeader =
    R"("SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku","Rkingaku",)"
    R"("tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV","FlgW")";
const char* const kOfficeHeader =
    "部門,部門名,日付,借方,借方名,借方金額,貸方,貸方名,貸方金額,摘要,読込";

QString native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// A connection of another program to a file, holding a write on it.
class OtherProgram {
 public:
  explicit OtherProgram(const QString& file) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    db_.setDatabaseName(file);
    EXPECT_TRUE(db_.open()) << file.toStdString();
    db::exec(kName, QStringLiteral("BEGIN IMMEDIATE"));
  }
  ~OtherProgram() {
    db::tryExec(kName, QStringLiteral("ROLLBACK"));
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(kName);
  }

 private:
  inline static const QString kName = QStringLiteral("another program");
  QSqlDatabase db_;
};

enum class Cause { InUse, Full, ReadOnlyFolder };

class WriteFailurePaths : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    core::Clock::setFixed(QDateTime(QDate(2023, 6, 30), QTime(9, 0)));
    t.dm().writeMHead({{"会計期首", QDate(2023, 4, 1)}});
    for (int department : {0, 1, 2, 3, 9}) {
      for (const char* row : {"11100,現金,0,0", "51100,消耗品費,0,0"}) {
        const QStringList v = QString::fromUtf8(row).split(u',');
        db::exec(db::AAA,
                 R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgA, FlgD) VALUES (?, ?, ?, ?, ?))",
                 {department, v[0], v[1], v[2].toInt(), v[3].toInt()});
      }
    }
    db::exec(db::AAA, R"(INSERT INTO anbunwari (code, "合計") VALUES ('51100', 1000), )"
                      R"(('11100', 0))");
    db::exec(
        db::AAA,
        R"(INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "補助科目名") VALUES ('11100', '001', '金庫'))");
    vouchers::VoucherTemplateStore::ensureTables();
    // Another year's folder with vouchers of May, for the loading tool.
    other_ = QDir(t.folders().root()).filePath(QStringLiteral("other"));
    QDir().mkpath(other_);
    for (int v = 1; v <= 400; ++v) line(v, 1, 1, "51100", "11100", 100, 100);
    db::exec(db::AAA, "UPDATE denpyou1 SET hizuke = '2023-05-01'");
    ASSERT_TRUE(shell::copyFile(dataFile(), QDir(other_).filePath("data.db")));
    db::exec(db::AAA, "DELETE FROM denpyou1");
    writeFiles();
    db::exec(db::AAA, QStringLiteral("PRAGMA busy_timeout = 50"));
    db::exec(db::WWW, QStringLiteral("PRAGMA busy_timeout = 50"));
  }
  void TearDown() override { core::Clock::setFixed(QDateTime()); }

  static QString dataFolder() { return QDir::cleanPath(db::folderOf(db::AAA)); }
  static QString dataFile() { return QDir(dataFolder()).filePath("data.db"); }
  static QString workFile() {
    return QDir(QDir::cleanPath(db::folderOf(db::WWW))).filePath("work.db");
  }
  static int journalLines() { return db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(); }
  QString file(const char* name) const { return QDir(t.folders().root()).filePath(name); }

  static void write(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  // Files large enough that their lines need new pages of the data set: 2,000
  // lines in vouchers of eight lines a day from April on.
  void writeFiles() {
    QStringList system{QString::fromLatin1(kHeader)};
    QStringList office{QString::fromUtf8(kOfficeHeader)};
    for (int i = 0; i < 2000; ++i) {
      const QDate day = QDate(2023, 4, 1).addDays(i / 8);
      system << QStringLiteral(R"(%1,%2,"%3","51100","11100","","",100,100,"摘要%4","",,,1,,,)")
                    .arg(i / 8 + 1)
                    .arg(i % 8 + 1)
                    .arg(day.toString("yyyy/MM/dd"))
                    .arg(i);
      office << QStringLiteral("1,,%1,51100,,100,11100,,100,会費%2,")
                    .arg(day.toString("yyyy/MM/dd"))
                    .arg(i);
    }
    write(file("system.csv"), system);
    write(file("office.csv"), office);
  }

  struct Path {
    const char* name;
    std::function<void()> run;  // one write through the path's own code
    QString message;            // its own message, the cause's line follows
    bool journal;               // the path writes journal lines (none may stay)
    bool large;                 // writes enough to need new pages of the file
    QString (*file)();          // the database file it writes
  };
  QList<Path> paths() {
    const core::OpenDataSet ds = *t.dm().dataSet();
    const auto handled = [](std::function<void()> body) {
      return [body] { core::runHandler(body); };
    };
    return {
        {"CSV import, system layout",
         [this, ds] {
           EXPECT_EQ(vouchers::importSystem(ds, file("system.csv"), vouchers::NewNumbers, {"1", 1}),
                     -1);
         },
         vouchers::csvtexts::kNotStored, true, true, &dataFile},
        {"CSV import, outside office",
         [this, ds] { EXPECT_EQ(vouchers::importOutsideOffice(ds, file("office.csv"), 1), -1); },
         vouchers::csvtexts::kNotStored, true, true, &dataFile},
        {"loading vouchers of another year",
         [this, ds] {
           ui.answer(core::Answer::Yes);
           EXPECT_EQ(
               vouchers::VoucherImporter::load(ds, other_, QDate(2023, 4, 1), QDate(2024, 3, 31)),
               -1);
         },
         QStringLiteral("伝票を読み込めませんでした。仕訳は登録されていません。"), true, true,
         &dataFile},
        {"department import",
         [this, ds] {
           ui.answer(core::Answer::Yes);
           EXPECT_EQ(masters::DepartmentExchange(ds).importDepartments(other_, {1}),
                     masters::DepartmentExchange::Result::Failed);
         },
         kEngine, true, true, &dataFile},
        {"sub-account editor",
         [] {
           core::ui().error(
               masters::SubAccounts(db::AAA, false).post("11100", "", {"002", "手提金庫"}));
         },
         QStringLiteral("補助科目を保存できませんでした。"), false, false, &dataFile},
        {"apportionment ratios", [] { EXPECT_FALSE(masters::ApportionRatios(false).recalc()); },
         QStringLiteral("配分比率を保存できませんでした。"), false, false, &dataFile},
        {"chart propagation",
         [] {
           EXPECT_EQ(masters::ChartPropagation(false).run(false),
                     masters::ChartPropagation::Result::Failed);
         },
         masters::ChartPropagation::failureMessage(), false, false, &dataFile},
        {"templates", handled([] {
           vouchers::VoucherTemplateStore::addHeader({QVariant(), 7, QStringLiteral("会費")});
         }),
         kEngine, false, false, &workFile},
    };
  }

  // The path's last message: its own, then the cause's line.
  void expectNamed(const Path& p, const QString& causeLine) {
    SCOPED_TRACE(p.name);
    ui.clear();
    const int before = journalLines();
    p.run();
    EXPECT_EQ(ui.lastText(), p.message + u'\n' + causeLine);
    for (const char* english : {"database", "disk", "readonly", "locked"})
      EXPECT_FALSE(ui.lastText().contains(QLatin1String(english))) << english;
    EXPECT_EQ(journalLines(), before);
    EXPECT_FALSE(db::inTransaction(db::AAA));
  }

  QString other_;
};

TEST_F(WriteFailurePaths, AFileAnotherProgramWritesIsNamed) {
  for (const Path& p : paths()) {
    const OtherProgram holder(p.file());
    expectNamed(p, kInUse + native(p.file()));
  }
}

TEST_F(WriteFailurePaths, AFileAtItsSizeLimitIsNamedByItsFolder) {
  // No free pages left for the lines: the file must grow to take them.
  db::exec(db::AAA, QStringLiteral("VACUUM"));
  const int pages = db::scalar(db::AAA, "PRAGMA page_count").toInt();
  db::exec(db::AAA, QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
  for (const Path& p : paths())
    if (p.large) expectNamed(p, kNoSpace + native(dataFolder()));
}

TEST_F(WriteFailurePaths, ADataFolderTheUserCannotWriteIsNamed) {
  if (rerunUnprivileged()) return;  // root writes every folder
  // A folder shared read-only: neither it nor its data file may be written.
  const ReadOnlyFolder readOnly(dataFolder());
  ASSERT_TRUE(
      QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  // The data set opened again: SQLite opens a file it may not write for
  // reading.
  ASSERT_TRUE(db::bindFolder(db::AAA, dataFolder()));
  for (const Path& p : paths())
    if (p.file == &dataFile) expectNamed(p, kReadOnly + native(dataFolder()));
}

}  // namespace
