#include "core/TDM.h"

#include <QDir>
#include <QTemporaryDir>

#include "core/DataFileCheck.h"
#include "core/DataFolder.h"
#include "core/OpeningCheck.h"
#include "core/WorkJournal.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_Regist2.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"

#include "platform/db/Db.h"

using namespace core;

namespace {

namespace head = core::tables::aaa::head;
namespace whead = core::tables::www::head;
namespace headM = core::tables::hm::HeadM;
namespace bumon = core::tables::aaa::BUMON;
namespace den = core::tables::aaa::denpyou1;

TDM* instance = nullptr;

int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

QDate dateOf(const QVariant& v) { return v.isNull() ? QDate() : v.toDate(); }

}  // namespace

TDM& DM() {
  if (!instance) qFatal("DM(): the shared data module has not been created");
  return *instance;
}

bool hasDM() { return instance != nullptr; }

TDM::TDM(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("DM"));
  if (instance) qFatal("TDM: only one shared data module may exist");
  instance = this;
  DMCreate();
}

TDM::~TDM() {
  // What runs on threads of its own for the data set ends with the module.
  core::dropOpeningCheck();
  core::dropFullCheck();
  core::WorkJournal::stopBuildAhead();
  if (instance == this) instance = nullptr;
}

void TDM::DMCreate() {
  DataLock = -1;
  KaiseiBi = QDate(2019, 10, 1);
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  db::closeConnection(db::HM);
  HomeDir = QDir::currentPath();
  // The private temporary folder, of a name no other program or user shares;
  // any error here is ignored.
  tempDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kaikei-XXXXXX"));
  TempDir = tempDir_->isValid() ? tempDir_->path() + QLatin1Char('/') : QString();
  // 'HM' follows the program folder. A failure shows when the start-up first
  // reads the program-folder tables. A file that exists but is not a sound
  // program.db is never bound, so it is not taken for a first start.
  const QString programFile = QDir(HomeDir).filePath(db::fileNameOf(db::HM));
  const core::Check check = core::inspect(programFile, headM::kTable.name());
  ProgramFileRefusal = core::refusalText(check, programFile, true);
  if (ProgramFileRefusal.isEmpty()) db::bindFolder(db::HM, HomeDir);
  Flg999Print = 1;
  CodeLen = 5;
  SumForwardF = 0;
  DispHeadFormats.clear();
  ShinnendoMode = 0;
  LoginRefused = false;
}

void TDM::DataPath() {
  db::closeConnection(db::AAA);
  QString error;
  // A relative data folder lies in the program folder, whatever the current
  // directory is.
  if (!db::bindFolder(db::AAA, core::resolve(HomeDir, DataPathName), &error))
    throw db::DbError(error);
  // The folder may come from anywhere: the schema of its file is not trusted.
  db::exec(db::AAA, QStringLiteral("PRAGMA trusted_schema=OFF"));
  db::closeConnection(db::WWW);
  if (!db::bindFolder(db::WWW, WorkDir, &error)) throw db::DbError(error);
  SeiriMode = 0;
  MikessaiMode = 0;
}

void TDM::ConstInitil() {
  const QSqlRecord head = MHead();
  ZeiMode = intOf(head.value(head::PM3.name()));
  ZeiConvF = intOf(head.value(head::PM9.name()));
  NaitoriMode = intOf(head.value(head::PM4.name()));
  MaxGyouPM5 = intOf(head.value(head::PM5.name()));
  MaxGyou = MaxGyouPM5 == 0 ? 20 : 99;

  ZeiRitu = {0, 0.05, 0.08, 0.10, 0, 0, 0};
  KanniRitu.fill(0);
  for (int c = 1; c <= 6; ++c) {
    KanniRitu[c] = c / 10.0;
    KanniRitu[c + 6] = c / 10.0;
  }

  if (ZeiMode == 0) {
    // Slots 8 and 9 are left as they are.
    const char16_t* general[] = {u"非課税",     u"課　税",     u"個別対応", u"使途特定",
                                 u"使途不特定", u"その他特定", u"その他２", u""};
    for (int i = 0; i < 8; ++i) ZeiKubunMei[i] = QString::fromUtf16(general[i]);
    ZeiKubunMei[10] = QString();
    ZeiKubunMei[11] = QStringLiteral("軽減8%");
    ZeiKubunMei[12] = QStringLiteral("個別軽減8%");
    ZeiKubunMei[13] = QStringLiteral("特定軽減8%");
  } else {
    // Slot 13 is left as it is.
    ZeiKubunMei[0] = QStringLiteral("非課税   ");
    for (int c = 1; c <= 6; ++c) {
      ZeiKubunMei[c] = QStringLiteral("率%1(8%)").arg(100 - c * 10);
      ZeiKubunMei[c + 6] = QStringLiteral("率%1(10%)").arg(100 - c * 10);
    }
    // The 2019 shift and its mark go together, so an interrupted shift is
    // never applied twice.
    // Written once: an opening that finds the mark writes nothing.
    if (ZeiConvF != 1) {
      db::Transaction tx(db::AAA);
      if (ZeiMode == 1 && ZeiConvF == 0) shiftTaxClasses2019();
      writeMHead({{head::PM9.name(), 1}});
      tx.commit();
    }
    ZeiConvF = 1;
  }

  SyohyoMei.fill(QString());
  SyohyoMei[0] = QStringLiteral("貸借対照表");
  SyohyoMei[1] = QStringLiteral("収支計算書");
  SyohyoMei[7] = QStringLiteral("貸借対照表内訳表");
  SyohyoMei[8] = QStringLiteral("収支内訳表");
  SyohyoMei[11] = QStringLiteral("当年度予算内訳表");
  SyohyoMei[14] = QStringLiteral("次年度予算内訳表");

  SumMode = 1;
}

void TDM::shiftTaxClasses2019() {
  // Journal lines from the day before the rate switch on: classes above 5 move
  // up by one, each side on its own.
  const QDate from = KaiseiBi.addDays(-1);
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 >= ? AND %2 > 5")
               .arg(den::kTable.sql(), den::LflgS.sql(), den::hizuke.sql()),
           {from});
  db::exec(db::AAA,
           QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 >= ? AND %2 > 5")
               .arg(den::kTable.sql(), den::RflgS.sql(), den::hizuke.sql()),
           {from});
}

void TDM::ConstInitil2(const QDate& Ddate) {
  if (Ddate >= KaiseiBi) {
    StdKeisu = 1.10;
    StdRitu = 0.10;
    KokuRitu = 0.078;
    ChihouHiritu = 22.0 / 78.0;
    KeigenKeisu = 1.08;
    KeigenRitu = 0.08;
    KeigenKokuRitu = 0.0624;
    KeigenChihouHiritu = 22.0 / 78.0;
  } else {
    // The reduced-rate values other than KeigenKeisu stay as they were.
    StdKeisu = 1.08;
    StdRitu = 0.08;
    KokuRitu = 0.063;
    ChihouHiritu = 17.0 / 63.0;
    KeigenKeisu = 0;
  }
  ZeiWarisu = {0, StdKeisu, StdKeisu};
}

void TDM::reki(int P) {
  const QSqlRecord head = DS_head();
  const QDate from = dateOf(head.value(whead::自期日.name()));
  const QDate to = dateOf(head.value(whead::至期日.name()));
  // A month or day below 10 gets a leading blank. An empty date counts as
  // two-digit (the engine's zero date is 30 December).
  auto part = [](int value, QChar letter) {
    return value > 9 || value == 0 ? QString(letter) : QStringLiteral(" ") + letter;
  };
  auto period = [&](const QString& year, const QDate& d, const QString& tail) {
    return year + part(d.month(), u'm') + QStringLiteral("\"月\"") + part(d.day(), u'd') + tail;
  };
  const bool western = SeirekiMode != 0;
  const QString year = western ? QStringLiteral("yyyy\"年\"") : QStringLiteral("ggee\"年\"");
  DispHeadFormats.clear();
  DispHeadFormats[whead::会計期首.name()] =
      western ? QStringLiteral("yyyy' 年度") : QStringLiteral("gg''ee' 年度");
  DispHeadFormats[whead::自期日.name()] = period(year, from, QStringLiteral("\"日から\""));
  DispHeadFormats[whead::至期日.name()] = P == 1
                                              ? (western ? QStringLiteral("yyyy'年'm'月'd'日'")
                                                         : QStringLiteral("gg''ee'年'm'月'd'日'"))
                                              : period(year, to, QStringLiteral("\"日まで\""));
}

int TDM::countBumon() {
  BumonCount =
      intOf(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM ") + bumon::kTable.sql()));
  return BumonCount;
}

// ---- one-row tables ----

namespace {

// Regist and Regist2 are keyed alike.
namespace regist = core::tables::hm::Regist;
static_assert(regist::ID.plain == core::tables::aaa::Regist2::ID.plain);

// A record with every value in its natural type (QDate, Amount, qlonglong, ...).
QSqlRecord naturalRecord(const QString& connection, const QString& table, const QSqlRecord& raw) {
  const db::TableLayout layout = db::tableLayout(connection, table);
  QSqlRecord r = raw;
  for (int i = 0; i < r.count(); ++i)
    if (const db::ColumnInfo* c = layout.find(r.fieldName(i)))
      r.setValue(i, db::fromStorage(*c, r.value(i)));
  return r;
}

QSqlRecord firstRow(const QString& connection, const QString& table) {
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(db::quoteId(table)));
  return q.next() ? naturalRecord(connection, table, q.record()) : QSqlRecord();
}

// "c1" = ?, "c2" = ? with the values converted by the columns' declared types.
QString assignments(const db::RecordWriter& w, const QVariantMap& values, QVariantList* binds) {
  QStringList sets;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    sets << db::quoteId(w.layout().find(it.key()) ? w.layout().find(it.key())->name : it.key()) +
                QStringLiteral(" = ?");
    *binds << w.convert(it.key(), it.value());
  }
  return sets.join(QStringLiteral(", "));
}

void writeFirstRow(const QString& connection, const QString& table, const QVariantMap& values) {
  db::Transaction tx(connection);
  db::RecordWriter w(connection, table);
  const QString t = db::quoteId(w.layout().table);
  if (db::scalar(connection, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t)).isNull()) {
    w.insert(values);
  } else if (!values.isEmpty()) {
    QVariantList binds;
    const QString sets = assignments(w, values, &binds);
    db::exec(
        connection,
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT MIN(rowid) FROM %1)").arg(t, sets),
        binds);
  }
  tx.commit();
}

std::optional<QSqlRecord> rowById(const QString& connection, const QString& table, int ID) {
  db::Query q(connection);
  q.prepareOrThrow(
      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(db::quoteId(table), regist::ID.sql()));
  q.addBind(ID).execOrThrow();
  if (!q.next()) return std::nullopt;
  return naturalRecord(connection, table, q.record());
}

void writeById(const QString& connection, const QString& table, int ID, const QVariantMap& values) {
  db::Transaction tx(connection);
  db::RecordWriter w(connection, table);
  const QVariantMap key{{regist::ID.name(), ID}};
  if (db::scalar(
          connection,
          QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(db::quoteId(table), regist::ID.sql()),
          {ID})
          .isNull()) {
    QVariantMap row = values;
    row.insert(key);
    w.insert(row);
  } else {
    w.update(values, key);
  }
  tx.commit();
}

}  // namespace

QSqlRecord TDM::HeadM() const { return firstRow(db::HM, headM::kTable.name()); }
QSqlRecord TDM::MHead() const { return firstRow(db::AAA, head::kTable.name()); }
QSqlRecord TDM::DS_head() const { return firstRow(db::WWW, whead::kTable.name()); }

void TDM::writeHeadM(const QVariantMap& values) {
  writeFirstRow(db::HM, headM::kTable.name(), values);
}
void TDM::writeMHead(const QVariantMap& values) {
  writeFirstRow(db::AAA, head::kTable.name(), values);
}
void TDM::writeDS_head(const QVariantMap& values) {
  writeFirstRow(db::WWW, whead::kTable.name(), values);
}

std::optional<QSqlRecord> TDM::readRegist(int ID) const {
  return rowById(db::HM, regist::kTable.name(), ID);
}
void TDM::writeRegist(int ID, const QVariantMap& values) {
  writeById(db::HM, regist::kTable.name(), ID, values);
}
std::optional<QSqlRecord> TDM::readRegist2(int ID) const {
  return rowById(db::AAA, core::tables::aaa::Regist2::kTable.name(), ID);
}
void TDM::writeRegist2(int ID, const QVariantMap& values) {
  writeById(db::AAA, core::tables::aaa::Regist2::kTable.name(), ID, values);
}

std::optional<QSqlRecord> TDM::bumonRow(int code) const {
  db::Query q(db::AAA);
  q.prepareOrThrow(
      QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(bumon::kTable.sql(), bumon::code.sql()));
  q.addBind(code).execOrThrow();
  if (!q.next()) return std::nullopt;
  return q.record();
}

QList<QSqlRecord> TDM::bumonRows() const {
  db::Query q(db::AAA);
  q.execOrThrow(
      QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(bumon::kTable.sql(), bumon::code.sql()));
  QList<QSqlRecord> rows;
  while (q.next()) rows << q.record();
  return rows;
}
