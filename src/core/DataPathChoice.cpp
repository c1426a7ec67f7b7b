/*
 * Validates and records the data folder the user chooses. acceptDataFolder runs the shared checks
 * in this order: the unfinished-year marker, the head table, the file inspection, the table format
 * and the edition stamp in head. DataPathLogic keeps the single PathName1 setting and may create a
 * missing folder, while PathRecList edits the numbered PathRec rows in HM and selects only folders
 * that exist. Both store the typed name with a trailing separator, and they set dm_.DataPathName
 * to it only after the checks pass.
 */
#include "core/DataPathChoice.h"

#include <QDir>
#include <QFileInfo>

#include "core/Clock.h"
#include "core/DataFileCheck.h"
#include "core/DataFolder.h"
#include "core/FileUtils.h"
#include "core/FiscalYear.h"
#include "core/SilentAbort.h"
#include "core/U_MakeTable.h"
#include "core/Ui.h"
#include "core/UnfinishedYear.h"
#include "platform/db/Db.h"

namespace core {

namespace {

const QString kHead = QStringLiteral("head");

QString storedPathName1(const TDM& dm) {
  return dm.HeadM().value(QStringLiteral("PathName1")).toString();
}

void storePathName1(TDM& dm, const QString& name) {
  dm.writeHeadM({{QStringLiteral("PathName1"), name}});
}

QString notADataFolderText() {
  return QStringLiteral("この会計のデータディレクトリではありませんので、ご確認ください。");
}

// Writes the edition code into the first head row, or inserts a row holding only that code when
// head is empty.
void writeStamp(const QString& connection, bool hasRow) {
  if (hasRow)
    db::exec(connection,
             QStringLiteral("UPDATE \"head\" SET \"PassWord\" = ? WHERE rowid = "
                            "(SELECT min(rowid) FROM \"head\")"),
             {core::kEditionCode});
  else
    db::exec(connection, QStringLiteral("INSERT INTO \"head\" (\"PassWord\") VALUES (?)"),
             {core::kEditionCode});
}

bool checkStamp(const QString& connection, FolderChooser who) {
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT \"PassWord\" FROM \"head\" ORDER BY rowid LIMIT 1"));
  const bool hasRow = q.next();
  const QString stamp = hasRow ? q.value(0).toString() : QString();
  q.finish();
  // An empty stamp is claimed for this edition. The former edition's stamp is rewritten only
  // through the DataPath chooser, so through PathRec it is refused like any other stamp.
  if (stamp.isEmpty()) {
    writeStamp(connection, hasRow);
    return true;
  }
  if (stamp.compare(core::kEditionCode, Qt::CaseInsensitive) == 0) return true;
  if (who == FolderChooser::DataPath &&
      stamp.compare(core::kFormerEditionCode, Qt::CaseInsensitive) == 0) {
    writeStamp(connection, true);
    return true;
  }
  ui().warning(
      QStringLiteral("「ぬらぽて会計」のデータですが、他の会計のデータですので実行できません。"));
  return false;
}

}  // namespace

bool acceptDataFolder(const QString& absoluteFolder, FolderChooser who) {
  // The writable connection below is opened only after the marker, head-table and inspection
  // checks pass.
  if (core::isMarked(absoluteFolder)) {
    ui().warning(unfinishedYearText());
    return false;
  }
  if (!core::hasHeadTable(absoluteFolder)) {
    ui().warning(notADataFolderText());
    return false;
  }
  // Nothing is written to a damaged file or to one whose triggers would fire.
  const QString file = QDir(absoluteFolder).filePath(db::fileNameOf(db::AAA));
  const core::Check check = core::inspect(file, QStringLiteral("head"));
  if (check.verdict != core::Verdict::Sound) {
    ui().warning(core::refusalText(check, file, false));
    return false;
  }
  try {
    QString error;
    auto folder =
        db::FolderConnection::open(absoluteFolder, db::FolderConnection::ReadWrite, &error);
    if (!folder.isOpen()) throw db::DbError(error);
    const QString c = folder.name();
    db::exec(c, QStringLiteral("PRAGMA trusted_schema=OFF"));
    // An old-format head table is converted in place. The DataPath chooser asks first, and No
    // refuses the folder; the PathRec chooser converts without asking.
    if (db::tableFormatVersion(c, kHead) == db::kOldTableFormat) {
      if (who == FolderChooser::DataPath &&
          !confirmed(ui().ask({QStringLiteral("新しいバージョンへデータ変更してもよいでしょうか。"),
                               QuestionIcon::Warning, Buttons::YesNo})))
        return false;
      db::setTableFormat(c, kHead, db::kCurrentTableFormat);
    }
    return checkStamp(c, who);
  } catch (const db::DbError& e) {
    ui().error(engineErrorText(e.message()));
    return false;
  }
}

QString unfinishedYearText() {
  return QStringLiteral(
      "このデータフォルダは新年度更新処理の途中で中断されたものですので、使用できません。\n"
      "新年度更新処理をもう一度実行してください。");
}

// --- TDataPath ---

int DataPathLogic::exampleYear(const QDate& today) { return defaultFiscalYear(today).year; }

QStringList DataPathLogic::examples(int year, const QString& computer) {
  const QString y = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
  const QChar sep = QDir::separator();
#ifdef Q_OS_WIN
  const QString drive = QStringLiteral("C:\\");
  const QString share = QStringLiteral("\\\\") + computer + QStringLiteral("\\C\\");
#else
  const QString drive = db::folderPath(QDir::homePath());
  const QString share = QStringLiteral("/mnt/") + computer + sep;
#endif
  return {QStringLiteral("(例１) ") + y + sep, QStringLiteral("(例２) ") + drive + y + sep,
          share + y + sep};
}

QString DataPathLogic::stored() const { return storedPathName1(dm_); }

QString DataPathLogic::activate() {
  QString name = storedPathName1(dm_);
  // An empty setting is replaced at once, and stored, with the folder of today's default fiscal
  // year, for example 2024 followed by the separator.
  if (name.isEmpty()) {
    name = QStringLiteral("%1").arg(exampleYear(Clock::today()), 4, 10, QLatin1Char('0')) +
           QDir::separator();
    storePathName1(dm_, name);
  }
  return name;
}

QString DataPathLogic::browsed(const QString& chosen) const {
  return core::relativeToProgramFolder(dm_.HomeDir, chosen);
}

bool DataPathLogic::execute(const QString& text) {
  // Empty text clears the stored name and reports that nothing was chosen.
  if (text.isEmpty()) {
    storePathName1(dm_, QString());
    return false;
  }
  const QString name = core::withTrailingSeparator(core::normalised(text));
  const QString folder = core::resolve(dm_.HomeDir, name);
  // An existing folder must pass acceptDataFolder. A missing folder is created only after the user
  // confirms, and No, Cancel or a failed creation leaves the setting as it was.
  if (QFileInfo(folder).isDir()) {
    if (!acceptDataFolder(folder, FolderChooser::DataPath)) return false;
  } else {
    if (!confirmed(ui().ask({QStringLiteral("新規にデータフォルダを作成しますがよろしいですか。"),
                             QuestionIcon::Warning, Buttons::YesNoCancel})))
      return false;
    if (!MakeDirAll(folder)) {
      ui().warning(
          QStringLiteral("データパス名が不正ですので、新規にデータフォルダの作成が出来ません。"));
      return false;
    }
  }
  // The typed form is stored, relative or absolute as it was entered, while the checks were run on
  // its resolved folder.
  storePathName1(dm_, name);
  dm_.DataPathName = name;
  return true;
}

// --- TPathRec ---

void PathRecList::ensureTable() {
  // Creates PathRec by running only those statements of the HeadM creation script whose table is
  // PathRec (compared without case), so no other HM table is touched.
  if (db::tableExists(db::HM, u"PathRec")) return;
  for (const QString& statement : db::splitScript(TMakeTable::MakeHeadM())) {
    const db::StatementInfo info = db::analyzeStatement(statement);
    if (info.table.compare(QStringLiteral("PathRec"), Qt::CaseInsensitive) == 0)
      db::runScript(db::HM, statement);
  }
}

QList<PathRecRow> PathRecList::rows() {
  QList<PathRecRow> result;
  db::Query q(db::HM);
  q.execOrThrow(QStringLiteral("SELECT \"No\", %1, %2 FROM \"PathRec\" ORDER BY \"No\"")
                    .arg(db::quoteId(u"会計年度"), db::quoteId(u"データパス名")));
  while (q.next())
    result.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
  return result;
}

// Picks the row whose path equals DataPathName exactly, and otherwise the last row, which is -1
// for an empty list.
int PathRecList::initialRow(const QList<PathRecRow>& list) const {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].path == dm_.DataPathName) return int(i);
  return int(list.size()) - 1;
}

int PathRecList::add() {
  const QVariant last = db::scalar(
      db::HM, QStringLiteral("SELECT \"No\" FROM \"PathRec\" ORDER BY \"No\" DESC LIMIT 1"));
  // Numbers follow the highest No and start at 1; a deleted number comes back only if it was the
  // highest.
  const int no = last.isNull() ? 1 : last.toInt() + 1;
  db::exec(db::HM, QStringLiteral("INSERT INTO \"PathRec\" (\"No\") VALUES (?)"), {no});
  return no;
}

void PathRecList::remove(int no) {
  db::exec(db::HM, QStringLiteral("DELETE FROM \"PathRec\" WHERE \"No\" = ?"), {no});
}

void PathRecList::setYear(int no, const QString& text) {
  db::exec(db::HM,
           QStringLiteral("UPDATE \"PathRec\" SET %1 = ? WHERE \"No\" = ?")
               .arg(db::quoteId(u"会計年度")),
           {db::textToSql(text, 50), no});
}

void PathRecList::setPath(int no, const QString& text) {
  db::exec(db::HM,
           QStringLiteral("UPDATE \"PathRec\" SET %1 = ? WHERE \"No\" = ?")
               .arg(db::quoteId(u"データパス名")),
           {db::textToSql(text, 100), no});
}

bool PathRecList::select(const QString& path) {
  // Unlike DataPathLogic::execute, an empty path or a missing folder is refused rather than
  // created, and nothing is stored.
  if (path.isEmpty()) return false;
  const QString name = core::withTrailingSeparator(core::normalised(path));
  const QString folder = core::resolve(dm_.HomeDir, name);
  if (!QFileInfo(folder).isDir()) {
    ui().warning(QStringLiteral("データパス名が不正ですので、選択できません。"));
    return false;
  }
  if (!acceptDataFolder(folder, FolderChooser::PathRec)) return false;
  storePathName1(dm_, name);
  dm_.DataPathName = name;
  return true;
}

}  // namespace core
