#include "masters/NewYearRollover.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlRecord>

#include "aggregation/U_Calc1.h"
#include "core/DataPathChoice.h"
#include "core/FiscalYear.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "platform/db/Db.h"
#include "platform/shell/FolderCopy.h"

namespace {

// Characters a folder name of this program may not hold. The separator of
// the platform is allowed (a path of folders); the other one is not.
bool hasForbiddenCharacter(const QString& text) {
  static const QString common = QStringLiteral("*;<>?");
  for (const QChar c : text)
    if (common.contains(c)) return true;
#ifdef Q_OS_WIN
  return text.contains(QLatin1Char('/'));
#else
  return text.contains(QLatin1Char('\\'));
#endif
}

// The outermost folder of path that does not exist yet (what mkpath creates).
QString firstMissing(const QString& path) {
  QString missing;
  QDir dir(QDir::cleanPath(path));
  while (!dir.exists()) {
    missing = dir.absolutePath();
    if (!dir.cdUp()) break;
  }
  return missing;
}

class OverrideCursor {
 public:
  OverrideCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~OverrideCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QGuiApplication::restoreOverrideCursor();
  }
};

}  // namespace

QString NewYearRollover::confirmText() {
  return QStringLiteral("新年度更新処理を実行しますが、実行してもよろしいでしょうか？");
}
QString NewYearRollover::badNameText() {
  return QStringLiteral("データパス名に誤りがありますので、訂正してください。");
}
QString NewYearRollover::existsText() {
  return QStringLiteral("同名のデータフォルダが既に存在しますので、実行できません。");
}
QString NewYearRollover::badDateText() { return QStringLiteral("日付に誤りがあります。"); }

QDate NewYearRollover::proposedBoundary() const {
  return fiscalYearEnd(db::dateFromSql(dm_.MHead().value(QStringLiteral("会計期首"))));
}

QString NewYearRollover::folderOf(const QString& text) {
  if (text.trimmed().isEmpty() || hasForbiddenCharacter(text)) return QString();
  QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(text));
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return QDir::toNativeSeparators(folder);
}

bool NewYearRollover::run(const QString& newFolderText, const QDate& boundary) {
  const QString oldFolder = dm_.DataPathName;
  const QStringList files = QDir(oldFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);

  if (!confirmed(ui().ask({confirmText(), QuestionIcon::Warning, Buttons::YesNo}))) return false;
  const QString newFolder = folderOf(newFolderText);
  if (newFolder.isEmpty()) {
    ui().warning(badNameText());
    return false;
  }
  const QDate start = db::dateFromSql(dm_.MHead().value(QStringLiteral("会計期首")));
  if (!boundary.isValid() || !start.isValid() || boundary < start ||
      boundary > fiscalYearEnd(start)) {
    ui().warning(badDateText());
    return false;
  }

  OverrideCursor busy;
  const QString created = firstMissing(newFolder);
  if (created.isEmpty() || !QDir().mkpath(newFolder)) {
    ui().warning(existsText());
    return false;
  }

  // Back to the closing year; the half-made new folder goes.
  const auto undo = [&] {
    dm_.ShinnendoMode = 0;
    db::closeConnection(db::AAA);
    QDir(created).removeRecursively();
    dm_.DataPathName = oldFolder;
    try {
      dm_.DataPath();
    } catch (const std::exception&) {
      // The menu opens the data set again and reports what it finds.
    }
  };

  // Every file of the old folder; databases as checked snapshots.
  for (const QString& f : files) {
    if (!shell::copyFile(QDir(oldFolder).filePath(f), QDir(newFolder).filePath(f))) {
      undo();
      ui().error(QStringLiteral("データフォルダーをコピーできませんでした。") + QLatin1Char('\n') +
                 QDir(oldFolder).filePath(f));
      return false;
    }
  }

  try {
    dm_.DataPathName = newFolder;
    dm_.DataPath();
    rollForward(newFolder, boundary, newFolderText);
  } catch (const SilentAbort&) {
    undo();
    throw;
  } catch (const std::exception& e) {
    undo();
    ui().error(QStringLiteral("新年度更新処理を正常に実行できませんでした。") + QLatin1Char('\n') +
               QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void NewYearRollover::rollForward(const QString& newFolder, const QDate& E,
                                  const QString& yearText) {
  // A locked closing year gives an unlocked new year.
  db::exec(db::AAA, QStringLiteral("DELETE FROM \"LockF\""));
  const QSqlRecord head = dm_.MHead();
  const QDate K = db::dateFromSql(head.value(QStringLiteral("会計期首")));
  dm_.RenbanMode = head.value(QStringLiteral("PM1")).toInt();
  // The departments are counted here: no department check may have run.
  const int count = dm_.countBumon();

  TCalc1& c1 = calc1();
  dm_.ShinnendoMode = 1;
  dm_.BumonMode = 1;
  for (int d = 1; d < count; ++d) {
    if (progress) progress(d, count);
    dm_.CurBumonCode = d;
    dm_.CurBumonStr = QString::number(d);
    dm_.SelBumonCode = d;
    dm_.SeiriMode = 0;
    dm_.MikessaiMode = 0;
    const bool hasAccounts =
        db::scalar(db::AAA, QStringLiteral("SELECT 1 FROM \"Mkamoku\" WHERE \"B_ID\" = ? LIMIT 1"),
                   {d})
            .isValid();
    if (!hasAccounts) continue;
    dm_.WdenpyoMake();
    c1.CreateTable(false);
    c1.Calc1(K, K, E, false);
    c1.Calc2(false);
    c1.CalcB1();
    dm_.CopyWdataToMdata();
  }
  if (!c1.CalcB2(E, newFolder)) abortSilently();
  dm_.ShinnendoMode = 0;

  const QDate newStart = fiscalYearEnd(K).addDays(1);
  dm_.writeMHead({{QStringLiteral("会計期首"), newStart}});
  dm_.KaikeiKisyu = newStart;

  dm_.writeDS_head(
      {{QStringLiteral("自期日"), newStart}, {QStringLiteral("至期日"), fiscalYearEnd(newStart)}});

  // Only now the new folder is the one to open and a year of the list.
  PathRecList::ensureTable();
  db::Transaction tx(db::HM);
  const int no = PathRecList::add();
  PathRecList::setYear(no, yearText + QStringLiteral(" 年度会計"));
  PathRecList::setPath(no, newFolder);
  dm_.writeHeadM({{QStringLiteral("PathName1"), newFolder}});
  tx.commit();
}
