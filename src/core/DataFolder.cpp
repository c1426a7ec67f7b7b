/*
 * Converts between data folder names as stored and folders on disk: a stored name is resolved
 * against the program folder, a chosen folder inside that folder is stored relative to it, and a
 * name must fit the narrowest HM column that holds it. It also tells a folder of the older engine
 * apart from one whose AAA file has a head table.
 */
#include "core/DataFolder.h"

#include <QDir>
#include <QFileInfo>

#include "core/Ui.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "core/tables/HM_PathRec.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"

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

QStringList components(const QString& absolute) {
  return QDir::cleanPath(QDir::fromNativeSeparators(absolute))
      .split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

QString normalised(const QString& stored) {
  QString s = stored;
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
  // A path is inside only if it is longer than the program folder and equal in each of its
  // components: /opt/app/2024 gives 2024 with a trailing separator, while /opt/app itself and
  // /opt/app2 stay absolute.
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
  // Takes the smallest positive width; PathRec counts only when that table exists, and 0 means no
  // width is known.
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
  // Lengths are counted in CP932 bytes and a full-width character takes two, hence the half in the
  // message: width 100 allows 100 half-width or 50 full-width characters.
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

bool isOriginalEngineFolder(const QString& absoluteFolder) {
  const QDir dir(absoluteFolder);
  // A folder that holds the AAA file never counts as the older engine's, even when .dat files lie
  // beside it.
  if (QFileInfo::exists(dir.filePath(db::fileNameOf(db::AAA)))) return false;
  // Name filters ignore case unless asked otherwise: *.DAT is found too.
  return !dir.entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty();
}

bool hasHeadTable(const QString& absoluteFolder) {
  if (!QFileInfo::exists(QDir(absoluteFolder).filePath(db::fileNameOf(db::AAA)))) return false;
  auto c = db::FolderConnection::open(absoluteFolder, db::FolderConnection::ReadOnly);
  return c.isOpen() && db::tableExists(c.name(), core::tables::aaa::head::kTable.name());
}

}  // namespace core
