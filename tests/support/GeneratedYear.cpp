/*
 * Opens a data set for a test. Each constructor fills summary_ with the program and data folders,
 * either from the generator or as given. open() then makes the program folder current and points a
 * fresh TDM at both folders, and the destructor undoes these steps.
 */
#include "support/GeneratedYear.h"

#include <QDir>

#include "platform/db/Db.h"

GeneratedYear::GeneratedYear(const QString& programDir, const datagen::Options& o)
    : previousDir_(QDir::currentPath()), summary_(datagen::generate(programDir, o)) {
  open();
}

// folders_ is declared before summary_, so it is built first and programDir() is ready when the
// generator runs in summary_'s initializer.
GeneratedYear::GeneratedYear(const datagen::Options& o)
    : folders_(std::make_unique<TestFolders>()),
      previousDir_(QDir::currentPath()),
      summary_(datagen::generate(folders_->programDir(), o)) {
  open();
}

GeneratedYear::GeneratedYear(const QString& programDir, const QString& dataDir)
    : previousDir_(QDir::currentPath()) {
  summary_.programDir = programDir;
  summary_.dataDir = dataDir;
  open();
}

void GeneratedYear::open() {
  QDir::setCurrent(summary_.programDir);
  dm_ = std::make_unique<TDM>();
  dm_->DataPathName = summary_.dataDir;
  // The work folder is plain string concatenation, so it only lands inside the program folder when
  // programDir ends with a separator.
  dm_->WorkDir = summary_.programDir + QStringLiteral("WKData/");
  dm_->DataPath();
}

GeneratedYear::~GeneratedYear() {
  dm_.reset();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previousDir_);
}
