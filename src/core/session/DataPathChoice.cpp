/*
 * Checks behind choosing a data folder, either by a typed or browsed name (DataPathLogic) or from
 * the program folder's year list PathRec (PathRecList). Both paths normalise the name, resolve it
 * against the program folder and check its length, then pass an existing folder through
 * acceptDataFolder. That function inspects the data file, may move the head table to the current
 * format, and checks or writes the edition stamp. Only after all of that is HeadM.PathName1
 * written and chosen_ set. PathRecList also keeps the list's rows: numbering, year labels sized
 * for their column, and entering the open folder once.
 */
#include "core/session/DataPathChoice.h"

#include <QDir>
#include <QFileInfo>

#include "core/services/Clock.h"
#include "core/services/FileUtils.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/FiscalYear.h"
#include "core/session/UnfinishedYear.h"
#include "core/storage/DataFileCheck.h"
#include "core/storage/DataFolder.h"
#include "core/storage/OpenFailure.h"
#include "core/storage/SharedRows.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_PathRec.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"

namespace core {

namespace {

// A data folder's head, and the program folder's list of data folders.
namespace head = core::tables::aaa::head;
namespace headM = core::tables::hm::HeadM;
namespace pathRec = core::tables::hm::PathRec;

const QString kHead = head::kTable.name();

QString storedPathName1() { return programHead().value(headM::PathName1.name()).toString(); }

void storePathName1(const QString& name) { writeProgramHead({{headM::PathName1.name(), name}}); }

QString notADataFolderText() {
  return QStringLiteral("この会計のデータディレクトリではありませんので、ご確認ください。");
}

// The stamp goes into the first row of head (lowest rowid); a head with no row gets a new row
// holding only the stamp.
void writeStamp(const QString& connection, bool hasRow) {
  if (hasRow)
    db::exec(connection,
             QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT min(rowid) FROM %1)")
                 .arg(head::kTable.sql(), head::PassWord.sql()),
             {core::kEditionCode});
  else
    db::exec(connection,
             QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                 .arg(head::kTable.sql(), head::PassWord.sql()),
             {core::kEditionCode});
}

// Accepts an empty stamp (writing one now), this edition's stamp in any case, or the former
// edition's through TDataPath (re-stamped). Every other stamp, including the former edition's
// through TPathRec, is warned about and refused.
bool checkStamp(const QString& connection, FolderChooser who) {
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                    .arg(head::PassWord.sql(), head::kTable.sql()));
  const bool hasRow = q.next();
  const QString stamp = hasRow ? q.value(0).toString() : QString();
  // The read statement is finished before writeStamp writes on the same connection.
  q.finish();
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

// Checks run in this order: path length, then the unfinished roll-over mark, then the data file's
// verdict, and only then anything that writes.
bool acceptDataFolder(const QString& absoluteFolder, FolderChooser who) {
  if (!core::dataFolderPathFitsOrSay(absoluteFolder)) return false;
  if (core::isMarked(absoluteFolder)) {
    ui().warning(unfinishedYearText());
    return false;
  }
  // Nothing is written to a damaged file or to one whose triggers would fire.
  // A file that cannot be read is named with its cause, not taken for one
  // that holds no data set.
  const QString file = QDir(absoluteFolder).filePath(db::fileNameOf(db::AAA));
  const core::Check check = core::inspect(file, kHead);
  // A folder holding only an empty data file is offered a new data set in place, and that offer's
  // answer decides.
  if (check.verdict == core::Verdict::NotOurs && core::holdsOnlyAnEmptyDataFile(absoluteFolder))
    return core::offerNewDataSet(absoluteFolder);
  // A Missing verdict on a file that cannot be reached names the folder and its cause, instead of
  // calling the folder not a data folder.
  if (const QString denied = core::noAccessLine(file);
      check.verdict == core::Verdict::Missing && !denied.isEmpty()) {
    ui().warning(QStringLiteral("データフォルダ「%1」を開けません。\n")
                     .arg(QDir::toNativeSeparators(absoluteFolder)) +
                 denied);
    return false;
  }
  if (check.verdict == core::Verdict::Missing || check.verdict == core::Verdict::NotOurs) {
    ui().warning(notADataFolderText());
    return false;
  }
  // Any verdict other than Sound still left here, such as a damaged file, gets its own refusal
  // text.
  if (check.verdict != core::Verdict::Sound) {
    ui().warning(core::refusalText(check, file, false));
    return false;
  }
  try {
    QString error;
    auto folder =
        db::FolderConnection::open(absoluteFolder, db::FolderConnection::ReadWrite, &error);
    // A failed open becomes a DbError, so the catch shows the engine's message through
    // engineErrorText.
    if (!folder.isOpen()) throw db::DbError(error);
    const QString c = folder.name();
    db::exec(c, QStringLiteral("PRAGMA trusted_schema=OFF"));
    // An old table format is upgraded: TDataPath asks first and No returns false with no further
    // message, while TPathRec upgrades without asking.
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
  // The year is padded to four digits: 987 gives "0987".
  const QString y = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
  const QChar sep = QDir::separator();
#ifdef Q_OS_WIN
  const QString drive = QStringLiteral("C:\\");
  const QString share = QStringLiteral("\\\\") + computer + QStringLiteral("\\C\\");
#else
  // Outside Windows, the home folder takes the place of the C: drive in the second example.
  const QString drive = db::folderPath(QDir::homePath());
  const QString share = QStringLiteral("/mnt/") + computer + sep;
#endif
  // For 2024 and computer "PC1" on Windows, this gives "(例１) 2024\", "(例２) C:\2024\" and an
  // unlabelled "\\PC1\C\2024\".
  return {QStringLiteral("(例１) ") + y + sep, QStringLiteral("(例２) ") + drive + y + sep,
          share + y + sep};
}

QString DataPathLogic::stored() const { return storedPathName1(); }

QString DataPathLogic::activate() {
  QString name = storedPathName1();
  // An empty stored name becomes the example year's folder, such as "2024/". It is stored only
  // when writing is allowed, and otherwise only shown.
  if (name.isEmpty()) {
    name = QStringLiteral("%1").arg(exampleYear(Clock::today()), 4, 10, QLatin1Char('0')) +
           QDir::separator();
    if (access_.mayWrite()) storePathName1(name);
  }
  return name;
}

QString DataPathLogic::browsed(const QString& chosen) const {
  return core::relativeToProgramFolder(homeDir_, chosen);
}

bool DataPathLogic::execute(const QString& text) {
  // Cleared first, so any refusal below leaves chosen() empty.
  chosen_.clear();
  if (!access_.mayWrite()) {
    ui().information(Access::viewOnlyText());
    return false;
  }
  // An empty text empties PathName1 and returns false without a message.
  if (text.isEmpty()) {
    storePathName1(QString());
    return false;
  }
  // Normalising and adding a trailing separator makes "2024" and "2024/" store alike.
  const QString name = core::withTrailingSeparator(core::normalised(text));
  if (!dataFolderNameFits(name)) return false;
  // The name's stored width is checked above, and the resolved absolute path's length here.
  const QString folder = core::resolve(homeDir_, name);
  if (!dataFolderPathFitsOrSay(folder)) return false;
  // An existing folder must pass acceptDataFolder. A missing one is created only on Yes, since No
  // and Cancel both stop.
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
  // Stored only after every check has passed.
  storePathName1(name);
  chosen_ = name;
  return true;
}

// --- TPathRec ---

void PathRecList::ensureTable() {
  // Creates PathRec alone by running only the statements of HeadM's script whose table is PathRec,
  // compared case-insensitively. Statements for the script's other tables are skipped.
  if (db::tableExists(db::HM, pathRec::kTable.name())) return;
  for (const QString& statement : db::splitScript(TMakeTable::MakeHeadM())) {
    const db::StatementInfo info = db::analyzeStatement(statement);
    if (info.table.compare(pathRec::kTable.name(), Qt::CaseInsensitive) == 0)
      db::runScript(db::HM, statement);
  }
}

QList<PathRecRow> PathRecList::rows() {
  QList<PathRecRow> result;
  db::Query q(db::HM);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                    .arg(pathRec::No.sql(), pathRec::会計年度.sql(), pathRec::データパス名.sql(),
                         pathRec::kTable.sql()));
  while (q.next())
    result.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
  return result;
}

int PathRecList::initialRow(const QList<PathRecRow>& list, const QString& dataFolder) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].path == dataFolder) return int(i);
  // No matching folder starts on the last row; an empty list gives -1.
  return int(list.size()) - 1;
}

int PathRecList::add() {
  const QVariant last =
      db::scalar(db::HM, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1")
                             .arg(pathRec::No.sql(), pathRec::kTable.sql()));
  // The next number is the highest plus one, not the count plus one, so gaps left by removals
  // stay: rows 1, 2 and 5 give 6.
  const int no = last.isNull() ? 1 : last.toInt() + 1;
  db::exec(db::HM,
           QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
               .arg(pathRec::kTable.sql(), pathRec::No.sql()),
           {no});
  return no;
}

void PathRecList::remove(int no) {
  db::exec(
      db::HM,
      QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(pathRec::kTable.sql(), pathRec::No.sql()),
      {no});
}

void PathRecList::setYear(int no, const QString& text) {
  db::exec(db::HM,
           QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
               .arg(pathRec::kTable.sql(), pathRec::会計年度.sql(), pathRec::No.sql()),
           {db::textToSql(text, 50), no});
}

QString PathRecList::yearLabel(const QString& folderText) {
  static const QString suffix = QStringLiteral(" 年度会計");
  static const QString gap(QChar(0x2026));
  constexpr qsizetype kWidth = 50;  // 会計年度: 50 bytes as stored (CP932)
  // In CP932 the suffix takes 9 bytes (a space plus four two-byte characters), leaving room = 41.
  // The gap character takes 2, so parts = 39 and the head gets at most 13 bytes. A 60-byte ASCII
  // text keeps its first 13 and last 26 characters: 13 + 2 + 26 + 9 = 50 bytes.
  const qsizetype room = kWidth - cp932::byteLength(suffix);
  if (cp932::byteLength(folderText) <= room) return folderText + suffix;
  // The end holds the year: it keeps the larger part.
  const qsizetype parts = room - cp932::byteLength(gap);
  const QString head = cp932::leftBytes(folderText, parts / 3);
  qsizetype bytes = cp932::byteLength(head);
  qsizetype from = folderText.size();
  // The tail grows from the end one character at a time and stops at the head, so the two never
  // overlap.
  while (from > head.size()) {
    const qsizetype width = cp932::byteLength(QStringView(folderText).mid(from - 1, 1));
    if (bytes + width > parts) break;
    bytes += width;
    --from;
  }
  return head + gap + folderText.mid(from) + suffix;
}

bool PathRecList::setPath(int no, const QString& text) {
  // A name too long is refused before the write, so the row keeps what it held.
  if (!dataFolderNameFits(text)) return false;
  db::exec(db::HM,
           QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
               .arg(pathRec::kTable.sql(), pathRec::データパス名.sql(), pathRec::No.sql()),
           {db::textToSql(text), no});
  return true;
}

bool PathRecList::enter(const QString& stored) const {
  // An empty stored name adds nothing.
  if (stored.isEmpty()) return false;
  const QString name = core::withTrailingSeparator(core::normalised(stored));
  const QString folder = core::resolve(homeDir_, name);
  ensureTable();
  // Resolved absolute folders are compared, so relative and absolute names of one folder count as
  // the same; rows with no path are skipped.
  for (const PathRecRow& row : rows())
    if (!row.path.isEmpty() && core::resolve(homeDir_, row.path) == folder) return false;
  const int width = dataFolderNameWidth();
  // A name wider than the column is not entered at all. A width of zero or less skips this check.
  if (width > 0 && cp932::byteLength(name) > width) return false;
  const QStringList parts = QDir::fromNativeSeparators(name).split(u'/', Qt::SkipEmptyParts);
  // The year is the last path part, so "data/2024/" gives "2024"; a name of separators alone is
  // kept whole.
  const QString year = parts.isEmpty() ? name : parts.last();
  // The new row's number, year and path are committed together, only after all three steps.
  db::Transaction tx(db::HM);
  const int no = add();
  setYear(no, year + QStringLiteral(" 年度会計"));
  setPath(no, name);
  tx.commit();
  return true;
}

bool PathRecList::select(const QString& path) {
  chosen_.clear();
  if (path.isEmpty()) return false;
  const QString name = core::withTrailingSeparator(core::normalised(path));
  if (!dataFolderNameFits(name)) return false;
  const QString folder = core::resolve(homeDir_, name);
  if (!dataFolderPathFitsOrSay(folder)) return false;
  // Unlike execute(), a missing folder is refused here, not created.
  if (!QFileInfo(folder).isDir()) {
    ui().warning(QStringLiteral("データパス名が不正ですので、選択できません。"));
    return false;
  }
  // The TPathRec chooser makes acceptDataFolder refuse the former edition's stamp instead of
  // re-stamping it.
  if (!acceptDataFolder(folder, FolderChooser::PathRec)) return false;
  storePathName1(name);
  chosen_ = name;
  return true;
}

}  // namespace core
