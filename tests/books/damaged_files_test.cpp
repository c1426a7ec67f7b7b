// Damaged files of the three folders, as users meet them (a copy cut short on
// a USB stick, a file overwritten): program.db and data.db are refused with a
// message naming the file and are left exactly as they are; a damaged work.db
// is set aside and made afresh, after which the data set opens and the trial
// balance is computed.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <map>
#include <memory>

#include "CalcSteps.h"
#include "DataSetGenerator.h"
#include "aggregation/AggregationRun.h"
#include "core/session/DataSetOpen.h"
#include "core/session/TDM.h"
#include "core/storage/DataFileCheck.h"
#include "platform/db/Db.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "support/TestFolders.h"

namespace {

class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

enum class Damage { ZeroBytes, Truncated, RandomBytes, PageOverwritten };

const char* nameOf(Damage d) {
  switch (d) {
    case Damage::ZeroBytes:
      return "ZeroBytes";
    case Damage::Truncated:
      return "Truncated";
    case Damage::RandomBytes:
      return "RandomBytes";
    case Damage::PageOverwritten:
      return "PageOverwritten";
  }
  return "";
}

QByteArray randomBytes(qsizetype size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  for (char& b : bytes) b = char(random.bounded(256));
  return bytes;
}

void damage(const QString& file, Damage d) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const qint64 size = f.size();
  switch (d) {
    case Damage::ZeroBytes:
      ASSERT_TRUE(f.resize(0));
      break;
    case Damage::Truncated:
      ASSERT_TRUE(f.resize(size / 2));
      break;
    case Damage::RandomBytes:
      ASSERT_TRUE(f.seek(0));
      f.write(randomBytes(size, 7));
      break;
    case Damage::PageOverwritten: {
      // The second page: the first table's root, always in use.
      const QByteArray header = f.read(18);
      qint64 pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
      if (pageSize == 1) pageSize = 65536;
      ASSERT_GT(size, 2 * pageSize);
      ASSERT_TRUE(f.seek(pageSize));
      f.write(randomBytes(pageSize, 11));
      break;
    }
  }
}

// Every file below a folder with a digest of its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    files[QDir(folder).relativeFilePath(path)] =
        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
  }
  return files;
}

struct Case {
  const char* file;  // program.db, data.db or work.db
  Damage damage;
};

class DamagedFileTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    previousDir_ = QDir::currentPath();
    datagen::Options o;
    o.departments = 2;
    o.lines = 300;
    summary_ = datagen::generate(folders_.programDir(), o);
    QDir::setCurrent(summary_.programDir);
    // Something the user keeps in the work file.
    auto work = db::FolderConnection::open(workDir(), db::FolderConnection::ReadWrite, nullptr,
                                           db::fileNameOf(db::WWW));
    ASSERT_TRUE(work.isOpen());
    db::exec(work.name(), QStringLiteral("CREATE TABLE IF NOT EXISTS \"WKTBL0\" (\"renNo\" "
                                         "SMALLINT, \"code1\" VARCHAR(5), \"F\" SMALLINT, "
                                         "PRIMARY KEY (\"renNo\"))"));
    db::exec(work.name(),
             QStringLiteral("INSERT INTO \"WKTBL0\" (\"renNo\", \"code1\") VALUES (1, '10210')"));
  }
  void TearDown() override {
    dm_.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previousDir_);
  }

  QString workDir() const { return summary_.programDir + QStringLiteral("WKData/"); }
  QString fileOf(const QString& name) const {
    if (name == QStringLiteral("program.db")) return summary_.programDir + name;
    if (name == QStringLiteral("data.db")) return summary_.dataDir + name;
    return workDir() + name;
  }

  // The program's start up to the open data set; false when it ended.
  bool openDataSet() {
    dm_ = std::make_unique<TDM>();
    if (!dm_->programFileRefusal().isEmpty()) {
      ui_.error(dm_->programFileRefusal());
      return false;
    }
    dm_->DataPathName = summary_.dataDir;
    try {
      core::DataSetOpener(*dm_).open();
      return true;
    } catch (const core::DataFolderRefused&) {
      return false;
    }
  }

  TestFolders folders_;
  ScriptedUi ui_;
  datagen::Summary summary_;
  QString previousDir_;
  std::unique_ptr<TDM> dm_;
};

TEST_P(DamagedFileTest, IsRefusedOrSetAsideWithItsMessage) {
  const Case c = GetParam();
  const QString name = QString::fromLatin1(c.file);
  const QString file = fileOf(name);
  damage(file, c.damage);
  const auto before = snapshot(summary_.programDir);
  const QByteArray damagedDigest = before.at(QDir(summary_.programDir).relativeFilePath(file));

  // An empty data file alone in its folder is offered a new data set first;
  // No leaves it refused.
  const bool offered = c.damage == Damage::ZeroBytes && name == QStringLiteral("data.db");
  if (offered) ui_.answer(core::Answer::No);
  const bool opened = openDataSet();

  const QString shown = QDir::toNativeSeparators(file);
  if (name != QStringLiteral("work.db")) {
    // Refused: one message naming the file, and not a byte changed anywhere.
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui_.messages().size(), offered ? 2 : 1) << ui_.texts().join(u'|').toStdString();
    if (offered) {
      EXPECT_EQ(ui_.messages()[0].kind, ShownMessage::Question);
    }
    const QString text = ui_.lastText();
    const bool program = name == QStringLiteral("program.db");
    if (c.damage == Damage::ZeroBytes) {
      EXPECT_EQ(text, core::refusalText({core::Verdict::NotOurs, {}, {}}, file, program));
    } else {
      EXPECT_EQ(ui_.messages()[0].kind, ShownMessage::Error);
      EXPECT_TRUE(text.startsWith(
          program ? QStringLiteral("「%1」が破損していますので、終了します。").arg(shown)
                  : QStringLiteral("データファイル「%1」が破損しています").arg(shown)))
          << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("バックアップコピー")));
      if (!program) {
        EXPECT_TRUE(text.contains(QStringLiteral("「破損ファイルの修復」")));
      }
    }
    EXPECT_FALSE(db::isOpen(db::AAA));
    EXPECT_EQ(program, !db::isOpen(db::HM));
    dm_.reset();
    for (const QString& con : {db::AAA, db::WWW, db::HM}) db::closeConnection(con);
    EXPECT_EQ(snapshot(summary_.programDir), before);
    return;
  }

  // The work file: set aside under a time-stamped name, made afresh, the
  // user's lists carried over as far as they could be read; one message.
  ASSERT_TRUE(opened) << ui_.texts().join(u'|').toStdString();
  ASSERT_EQ(ui_.messages().size(), 1) << ui_.texts().join(u'|').toStdString();
  EXPECT_TRUE(ui_.lastText().startsWith(
      QStringLiteral("作業フォルダのファイル「%1」が破損していましたので、").arg(shown)))
      << ui_.lastText().toStdString();
  const QStringList aside =
      QDir(workDir()).entryList({QStringLiteral("work.db.*.damaged")}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_TRUE(ui_.lastText().contains(aside[0]));
  QFile asideFile(workDir() + aside[0]);
  ASSERT_TRUE(asideFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(QCryptographicHash::hash(asideFile.readAll(), QCryptographicHash::Sha1), damagedDigest);
  EXPECT_EQ(db::integrityCheck(db::WWW), QStringList{QStringLiteral("ok")});
  EXPECT_EQ(db::folderOf(db::WWW), QDir::toNativeSeparators(workDir()));
  // The program folder's settings are untouched.
  const auto after = snapshot(summary_.programDir);
  EXPECT_EQ(after.at(QStringLiteral("program.db")), before.at(QStringLiteral("program.db")));

  // The trial balance of the whole organisation is computed again.
  CalcSteps steps;
  NoProgress progress;
  aggregation::AggregationRun::ledgerTrial(
      runScope(departmentOfRun(0, 0), QDate(2024, 4, 1), QDate(2025, 3, 31)), dm_->NaitoriMode,
      QDate(2024, 4, 1), steps, progress);
  const QString cash = QStringLiteral("10210");
  const auto work = [&](const char* column) {
    return db::scalar(db::WWW,
                      QStringLiteral("SELECT %1 FROM \"kamoku\" WHERE \"code\" = ?")
                          .arg(db::quoteId(QString::fromUtf8(column))),
                      {cash})
        .toLongLong();
  };
  EXPECT_NE(work("借方"), 0);
  EXPECT_EQ(work("残高合計"), work("前残高") + work("借方") - work("貸方"));
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const char* file : {"program.db", "data.db", "work.db"})
    for (Damage d :
         {Damage::ZeroBytes, Damage::Truncated, Damage::RandomBytes, Damage::PageOverwritten})
      cases.push_back({file, d});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           QString file = QString::fromLatin1(i.param.file);
                           file.replace(u'.', u'_');
                           return file.toStdString() + "_" + nameOf(i.param.damage);
                         });

}  // namespace
