#include "app/CoreSteps.h"

#include <QDir>

#include "core/DataLockStore.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/U_MakeTable.h"
#include "core/Ui.h"
#include "platform/db/Db.h"

// INTERIM: the opening and the department check of the core's own issues
// replace the bodies below when they land.

QString dataFolderPath(const QString& stored) {
  QString s = stored;
  s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(QDir(DM().HomeDir).absoluteFilePath(s)) + QLatin1Char('/');
}

DataSetView openDataSetFolders() {
  TDM& dm = DM();
  try {
    dm.WorkDir = QDir(dm.HomeDir).filePath(QStringLiteral("WKData")) + QLatin1Char('/');
    QString error;
    if (!db::bindFolder(db::AAA, dataFolderPath(dm.DataPathName), &error) ||
        !db::bindFolder(db::WWW, dm.WorkDir, &error))
      throw db::DbError(error);
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm.CurBumonCode = -1;
    dm.ConstInitil();
    const QSqlRecord head = dm.MHead();
    dm.RenbanMode = head.value(QStringLiteral("PM1")).toInt();
    dm.SeirekiMode = head.value(QStringLiteral("PM2")).toInt();
    dm.KaikeiKisyu = head.value(QStringLiteral("会計期首")).toDate();
  } catch (const db::DbError&) {
    ui().error(QStringLiteral(
        "予期しないエラーが発生しましたので、終了します。\nもう一度起動してください。"));
    endProgram();
  }
  DataSetView v;
  v.caption = QStringLiteral("データパス名【") + dm.DataPathName + QStringLiteral("】");
  const DataLockStore::State lock = DataLockStore(db::AAA).read();
  dm.DataLock = lock.locked ? 1 : -1;
  v.locked = lock.locked;
  if (lock.locked)
    v.lockText = QStringLiteral("このデータはロックされています。\nロック期日：") +
                 lock.date.toString(QStringLiteral("yyyy/MM/dd"));
  return v;
}

bool runDepartmentCheck(bool inputOnly) {
  TDM& dm = DM();
  dm.countBumon();
  const std::optional<QSqlRecord> row = dm.bumonRow(dm.BumonTBCode);
  if (!row) return false;
  const int f1 = row->value(QStringLiteral("F1")).toInt();
  if (inputOnly && f1 != 1) {
    ui().information(QStringLiteral("ここは入力部門ではないので、選択できません。"));
    return false;
  }
  dm.BumonF1 = f1;
  dm.BumonMode = f1 == 1 ? 1 : 0;
  dm.CurBumonCode = dm.BumonTBCode;
  dm.CurBumonStr = QString::number(dm.BumonTBCode);
  dm.CurBumonName = row->value(QStringLiteral("Bumonmei")).toString().trimmed();
  dm.SelBumonCode = dm.CurBumonCode;
  return true;
}
