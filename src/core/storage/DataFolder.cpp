/*
 * Turns stored data-folder names into absolute paths and back, checks a name against the narrowest
 * declared column width of the program file and the whole data-file path against the engine's
 * limit, and looks at what a folder holds before it is bound. The checks that end in "OrSay" or
 * "Fits", and the offer of a new data set, show their own message through ui(), so a false return
 * means the user has been told or has declined. The text functions give other dialogs the same
 * wording. Folders are compared by cleaned path components under the platform's case rule.
 */
#include "core/storage/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/services/Ui.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_PathRec.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "platform/db/EnginePath.h"

namespace core {
namespace {

bool endsWithSeparator(const QString& s) {
  return s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\'));
}

Qt::CaseSensitivity pathCase() {
#ifdef Q_OS_WIN
  return Qt::CaseInsensitive;
#else
  return Qt::CaseSensitive;
#endif
}

// Cleans before splitting, so "/opt/p/./2024//" and "/opt/p/2024" both give ["opt", "p", "2024"],
// with "." and doubled separators gone.
QStringList components(const QString& absolute) {
  return QDir::cleanPath(QDir::fromNativeSeparators(absolute))
      .split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

QString normalised(const QString& stored) {
  QString s = stored;
  // Only where "/" is the separator; on Windows a backslash is the separator and stays.
  if (QDir::separator() == QLatin1Char('/')) s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return s;
}

QString withTrailingSeparator(const QString& folder) {
  if (endsWithSeparator(folder)) return folder;
  return folder + QDir::separator();
}

QString resolve(const QString& homeDir, const QString& stored) {
  const QString name = QDir::fromNativeSeparators(normalised(stored));
  return db::folderPath(QDir(homeDir).absoluteFilePath(name));
}

QString relativeToProgramFolder(const QString& homeDir, const QString& chosen) {
  const QString absolute = QDir(homeDir).absoluteFilePath(QDir::fromNativeSeparators(chosen));
  const QStringList home = components(QDir(homeDir).absolutePath());
  const QStringList path = components(absolute);
  // The chosen folder needs more components than the program folder, so the program folder itself
  // is stored absolute. With home "/opt/p", "/opt/p/2024" gives "2024/"; "/opt/pq" fails at "pq"
  // versus "p", because a prefix of characters alone does not count.
  bool inside = path.size() > home.size();
  for (qsizetype i = 0; inside && i < home.size(); ++i)
    inside = path[i].compare(home[i], pathCase()) == 0;
  if (!inside) return db::folderPath(absolute);
  return withTrailingSeparator(QDir::toNativeSeparators(path.mid(home.size()).join(u'/')));
}

int dataFolderNameWidth() {
  namespace headM = core::tables::hm::HeadM;
  namespace pathRec = core::tables::hm::PathRec;
  int width = 0;
  // Takes the smallest positive width: widths 64 and 128 give 64. A width of 0, which a missing
  // year list also gives, is skipped; when both are 0 the result is 0.
  for (const int w :
       {db::columnWidth(db::HM, headM::kTable.name(), headM::PathName1.name()),
        db::tableExists(db::HM, pathRec::kTable.name())
            ? db::columnWidth(db::HM, pathRec::kTable.name(), pathRec::データパス名.name())
            : 0})
    if (w > 0 && (width == 0 || w < width)) width = w;
  return width;
}

bool dataFolderNameFits(const QString& stored) {
  const int width = dataFolderNameWidth();
  // A width of 0 means no width is known, and any name is then let through.
  if (width <= 0 || cp932::byteLength(stored) <= width) return true;
  ui().warning(dataFolderNameTooLongText(width));
  return false;
}

QString dataFolderNameTooLongText(int widthBytes) {
  return QStringLiteral(
             "データパス名が長すぎますので、設定できません。\n"
             "（半角%1文字、全角%2文字まで）")
      .arg(widthBytes)
      .arg(widthBytes / 2);
}

bool dataFolderPathFits(const QString& absoluteFolder) {
  // The data file's path inside the folder is measured, so the folder and the file name together
  // must fit.
  return db::enginePathFits(QDir(absoluteFolder).filePath(db::fileNameOf(db::AAA)));
}

bool dataFolderPathFitsOrSay(const QString& absoluteFolder) {
  if (dataFolderPathFits(absoluteFolder)) return true;
  ui().warning(dataFolderPathTooLongText());
  return false;
}

QString dataFolderPathLimitText() {
  return QStringLiteral(
             "データファイルのパス名は、上位のフォルダ名も含めて半角%1文字、全角%2文字までです。")
      .arg(db::enginePathLimit())
      .arg(db::enginePathLimitInWideCharacters());
}

QString dataFolderPathTooLongText() {
  return QStringLiteral("データパス名が長すぎますので、設定できません。\n") +
         dataFolderPathLimitText();
}

bool holdsOnlyAnEmptyDataFile(const QString& absoluteFolder) {
  const QDir dir(absoluteFolder);
  const QString file = db::fileNameOf(db::AAA);
  const QFileInfo info(dir.filePath(file));
  if (!info.isFile() || info.size() != 0) return false;
  // Hidden and system entries are listed too, so a hidden file also counts as content.
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    if (e == file) continue;
    // An empty journal beside it holds nothing either.
    if (e == file + QStringLiteral("-journal") && QFileInfo(dir.filePath(e)).size() == 0) continue;
    return false;
  }
  return true;
}

bool offerNewDataSet(const QString& absoluteFolder) {
  const QString file = QDir(absoluteFolder).filePath(db::fileNameOf(db::AAA));
  if (!confirmed(ui().ask({QStringLiteral("データファイル「%1」は空です（0バイト）。\n"
                                          "新しいデータを作成してもよいでしょうか。")
                               .arg(QDir::toNativeSeparators(file)),
                           QuestionIcon::Warning, Buttons::YesNo})))
    return false;
  // A journal may be absent, so only the data file's removal decides the result.
  QFile::remove(file + QStringLiteral("-journal"));
  if (!QFile::remove(file)) {
    ui().warning(
        QStringLiteral("データファイル「%1」を削除できませんので、新しいデータを作成できません。")
            .arg(QDir::toNativeSeparators(file)));
    return false;
  }
  return true;
}

bool isOriginalEngineFolder(const QString& absoluteFolder) {
  const QDir dir(absoluteFolder);
  // An existing data file rules the folder out, even beside .dat files.
  if (QFileInfo::exists(dir.filePath(db::fileNameOf(db::AAA)))) return false;
  // Name filters ignore case unless asked otherwise: *.DAT is found too.
  return !dir.entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty();
}

bool hasHeadTable(const QString& absoluteFolder) {
  if (!QFileInfo::exists(QDir(absoluteFolder).filePath(db::fileNameOf(db::AAA)))) return false;
  // Opened read-only so that nothing is created; a file that cannot be opened counts as having no
  // head table.
  auto c = db::FolderConnection::open(absoluteFolder, db::FolderConnection::ReadOnly);
  return c.isOpen() && db::tableExists(c.name(), core::tables::aaa::head::kTable.name());
}

}  // namespace core
