#include "core/session/TDM.h"

#include "core/session/AccessResolve.h"

#include <QDir>
#include <QTemporaryDir>

#include "core/journal/WorkJournal.h"
#include "core/session/OpeningCheck.h"
#include "core/storage/DataFileCheck.h"
#include "core/storage/DataFolder.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "platform/db/Db.h"

using namespace core;

namespace {

namespace head = core::tables::aaa::head;
namespace headM = core::tables::hm::HeadM;
namespace bumon = core::tables::aaa::BUMON;
namespace den = core::tables::aaa::denpyou1;

TDM* instance = nullptr;

int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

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
  {
    auto d = std::make_shared<core::OpenDataSet>(dataSet_ ? *dataSet_ : core::OpenDataSet());
    d->kaiseiBi = QDate(2019, 10, 1);  // the rate switch
    dataSet_ = std::move(d);
  }
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  db::closeConnection(db::HM);
  HomeDir = QDir::currentPath();
  // The private temporary folder, of a name no other program or user shares;
  // any error here is ignored.
  tempDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kaikei-XXXXXX"));
  // 'HM' follows the program folder. A failure shows when the start-up first
  // reads the program-folder tables. A file that exists but is not a sound
  // program.db is never bound, so it is not taken for a first start.
  const QString programFile = QDir(HomeDir).filePath(db::fileNameOf(db::HM));
  const core::Check check = core::inspect(programFile, headM::kTable.name());
  programFileRefusal_ = core::refusalText(check, programFile, true);
  if (programFileRefusal_.isEmpty()) db::bindFolder(db::HM, HomeDir);
  Flg999Print = 1;
  CodeLen = 5;
  dispHeadFormats_.clear();
  ShinnendoMode = 0;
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

QString TDM::tempDir() const {
  return tempDir_ && tempDir_->isValid() ? tempDir_->path() + QLatin1Char('/') : QString();
}

void TDM::ConstInitil() {
  const QSqlRecord head = MHead();
  ZeiMode = intOf(head.value(head::PM3.name()));
  // 1: the 2019 tax-class shift is done.
  const int zeiConvF = intOf(head.value(head::PM9.name()));
  NaitoriMode = intOf(head.value(head::PM4.name()));
  MaxGyou = intOf(head.value(head::PM5.name())) == 0 ? 20 : 99;

  core::OpenDataSet d = *dataSet_;
  d.zeiRitu = {0, 0.05, 0.08, 0.10, 0, 0, 0};
  d.kanniRitu.fill(0);
  for (int c = 1; c <= 6; ++c) {
    d.kanniRitu[c] = c / 10.0;
    d.kanniRitu[c + 6] = c / 10.0;
  }

  if (ZeiMode == 0) {
    // Slots 8 and 9 are left as they are.
    const char16_t* general[] = {u"非課税",     u"課　税",     u"個別対応", u"使途特定",
                                 u"使途不特定", u"その他特定", u"その他２", u""};
    for (int i = 0; i < 8; ++i) d.zeiKubunMei[i] = QString::fromUtf16(general[i]);
    d.zeiKubunMei[10] = QString();
    d.zeiKubunMei[11] = QStringLiteral("軽減8%");
    d.zeiKubunMei[12] = QStringLiteral("個別軽減8%");
    d.zeiKubunMei[13] = QStringLiteral("特定軽減8%");
  } else {
    // Slot 13 is left as it is.
    d.zeiKubunMei[0] = QStringLiteral("非課税   ");
    for (int c = 1; c <= 6; ++c) {
      d.zeiKubunMei[c] = QStringLiteral("率%1(8%)").arg(100 - c * 10);
      d.zeiKubunMei[c + 6] = QStringLiteral("率%1(10%)").arg(100 - c * 10);
    }
    // The 2019 shift and its mark go together, so an interrupted shift is
    // never applied twice.
    // Written once: an opening that finds the mark writes nothing.
    if (zeiConvF != 1) {
      db::Transaction tx(db::AAA);
      if (ZeiMode == 1 && zeiConvF == 0) shiftTaxClasses2019(d.kaiseiBi);
      writeMHead({{head::PM9.name(), 1}});
      tx.commit();
    }
  }

  d.syohyoMei.fill(QString());
  d.syohyoMei[0] = QStringLiteral("貸借対照表");
  d.syohyoMei[1] = QStringLiteral("収支計算書");
  d.syohyoMei[7] = QStringLiteral("貸借対照表内訳表");
  d.syohyoMei[8] = QStringLiteral("収支内訳表");
  d.syohyoMei[11] = QStringLiteral("当年度予算内訳表");
  d.syohyoMei[14] = QStringLiteral("次年度予算内訳表");
  dataSet_ = std::make_shared<const core::OpenDataSet>(std::move(d));
}

void TDM::shiftTaxClasses2019(const QDate& switchDate) {
  // Journal lines from the day before the rate switch on: classes above 5 move
  // up by one, each side on its own.
  const QDate from = switchDate.addDays(-1);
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
  amendDataSet([&](core::OpenDataSet& d) { d.rates = d.ratesOn(Ddate); });
}

std::shared_ptr<const core::OpenDataSet> TDM::dataSet() const {
  const core::OpenDataSet& held = *dataSet_;
  const core::Access now = access();
  const bool locked = DataLock == 1;
  const bool viewOnly = ViewOnly != 0;
  if (held.homeDir != HomeDir || held.dataPath != DataPathName || held.workDir != WorkDir ||
      held.houjinMei != HoujinMei || held.renbanMode != RenbanMode ||
      held.seirekiMode != SeirekiMode || held.naitoriMode != NaitoriMode ||
      held.maxGyou != MaxGyou || held.kaikeiKisyu != KaikeiKisyu || held.bumonF1Tbl != BumonF1Tbl ||
      held.locked != locked || held.viewOnly != viewOnly || held.access != now) {
    // A new value: the one held may still be in a screen's hands.
    auto d = std::make_shared<core::OpenDataSet>(held);
    d->homeDir = HomeDir;
    d->dataPath = DataPathName;
    d->workDir = WorkDir;
    d->houjinMei = HoujinMei;
    d->renbanMode = RenbanMode;
    d->seirekiMode = SeirekiMode;
    d->naitoriMode = NaitoriMode;
    d->maxGyou = MaxGyou;
    d->kaikeiKisyu = KaikeiKisyu;
    d->bumonF1Tbl = BumonF1Tbl;
    d->locked = locked;
    d->viewOnly = viewOnly;
    d->access = now;
    dataSet_ = std::move(d);
  }
  return dataSet_;
}

void TDM::amendDataSet(const std::function<void(core::OpenDataSet&)>& change) {
  auto d = std::make_shared<core::OpenDataSet>(*dataSet());
  change(*d);
  dataSet_ = std::move(d);
}

void TDM::setLoginKey(core::LoginKey key) {
  loginKey_ = std::move(key);
  ++loginGeneration_;
  access_.reset();
}

core::Access TDM::access() const {
  // Without department passwords every department is open: nothing to read.
  if (BumonPassF != 1 || !db::isOpen(db::AAA)) return core::Access::all(ViewOnly != 0);
  const QString of = QString::number(BumonPassF) + u'|' + QString::number(ViewOnly) + u'|' +
                     QString::number(loginGeneration_) + u'|' + db::folderOf(db::AAA) + u'|' +
                     core::accessStamp();
  if (!access_ || of != accessOf_) {
    access_ = core::resolveAccess(BumonPassF == 1, loginKey_, ViewOnly != 0);
    accessOf_ = of;
  }
  return *access_;
}

core::Scope TDM::scope() const {
  core::Scope s;
  s.department.code = CurBumonCode;
  s.department.str = CurBumonStr;
  s.department.name = CurBumonName;
  s.department.mode = BumonMode;
  s.department.f1 = BumonF1;
  s.department.level = BumonLevel;
  s.department.selected = SelBumonCode;
  // No period: the print head keeps the last one chosen for what prints it
  // and for the period dialogs' fields, not for the runs.
  s.seiri = SeiriMode;
  s.mikessai = MikessaiMode;
  // The internal-transaction option is a period dialog's choice (NaitoriMode
  // is the data set's marking, not the option): included until a dialog says.
  s.naitori = 0;
  s.flg999Print = Flg999Print;
  s.shinnendoMode = ShinnendoMode;
  return s;
}

int TDM::countBumon() {
  BumonCount =
      intOf(db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM ") + bumon::kTable.sql()));
  return BumonCount;
}

// ---- shared tables (core/storage/SharedRows.h) ----

QSqlRecord TDM::HeadM() const { return core::programHead(); }
QSqlRecord TDM::MHead() const { return core::dataHead(); }
QSqlRecord TDM::DS_head() const { return core::printHead(); }
void TDM::writeHeadM(const QVariantMap& values) { core::writeProgramHead(values); }
void TDM::writeMHead(const QVariantMap& values) { core::writeDataHead(values); }
void TDM::writeDS_head(const QVariantMap& values) { core::writePrintHead(values); }
std::optional<QSqlRecord> TDM::readRegist(int ID) const {
  std::optional<QSqlRecord> row = core::readRegist(ID);
  // What a view-only login chose in this run stands over what is stored.
  if (row && keptRegist_.contains(ID)) {
    const QVariantMap& kept = keptRegist_[ID];
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (row->contains(it.key())) row->setValue(it.key(), it.value());
  }
  return row;
}
void TDM::writeRegist(int ID, const QVariantMap& values) {
  // A view-only login stores no setting of the program folder: its choices
  // are kept for this run only.
  if (ViewOnly != 0) {
    QVariantMap& kept = keptRegist_[ID];
    for (auto it = values.begin(); it != values.end(); ++it) kept.insert(it.key(), it.value());
    return;
  }
  core::writeRegist(ID, values);
}
std::optional<QSqlRecord> TDM::readRegist2(int ID) const { return core::readRegist2(ID); }
void TDM::writeRegist2(int ID, const QVariantMap& values) {
  // Nor of the data set.
  if (ViewOnly != 0) return;
  core::writeRegist2(ID, values);
}
std::optional<QSqlRecord> TDM::bumonRow(int code) const { return core::departmentRow(code); }
QList<QSqlRecord> TDM::bumonRows() const { return core::departmentRows(); }
