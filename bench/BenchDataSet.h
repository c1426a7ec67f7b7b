#pragma once
// The data set of a benchmark: generated into a folder, or copied from a
// program folder kaikei-datagen built before (--data-set), which is never
// written. bench/run-all.sh keeps such folders between its runs.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "BenchCommon.h"
#include "DataSetGenerator.h"
#include "platform/db/Db.h"

namespace bench {

// Copies every file below `from` into `to` (created), keeping the layout.
inline void copyFolder(const QString& from, const QString& to) {
  const QDir source(from);
  QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = QDir(to).filePath(source.relativeFilePath(file));
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(file, target)) throw std::runtime_error("cannot copy " + file.toStdString());
  }
}

// The data set of o (lines, departments and seed from common) in `folder`:
// generated there, or copied from common.dataSet. A copied data set must hold
// the data folder of o's fiscal year and o's number of journal lines.
inline datagen::Summary makeDataSet(const CommonOptions& common, datagen::Options o,
                                    const QString& folder) {
  o.lines = common.lines;
  o.departments = common.departments;
  o.seed = common.seed;
  if (common.dataSet.isEmpty()) return datagen::generate(folder, o);
  copyFolder(common.dataSet, folder);
  datagen::Summary s;
  s.programDir = db::folderPath(folder);
  s.dataDir = db::folderPath(QDir(folder).filePath(
      o.dataFolderName.isEmpty() ? QString::number(o.fiscalStart.year()) : o.dataFolderName));
  s.departments = o.departments;
  QString error;
  {
    auto data = db::FolderConnection::open(s.dataDir, db::FolderConnection::ReadOnly, &error);
    if (!data.isOpen())
      throw std::runtime_error("no data set in " + s.dataDir.toStdString() + ": " +
                               error.toStdString());
    s.lines =
        db::scalar(data.name(), QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"")).toLongLong();
    s.vouchers =
        db::scalar(data.name(), QStringLiteral("SELECT COUNT(DISTINCT \"SNo\") FROM \"denpyou1\""))
            .toLongLong();
  }
  if (s.lines != o.lines)
    throw std::runtime_error(common.dataSet.toStdString() + " holds " + std::to_string(s.lines) +
                             " journal lines, not " + std::to_string(o.lines));
  return s;
}

}  // namespace bench
