#include "support/TestDM.h"

#include <QDir>

#include "core/U_MakeTable.h"
#include "platform/db/Database.h"

TestDM::TestDM() : previousDir_(QDir::currentPath()) {
  QDir::setCurrent(folders_.programDir());
  dm_ = std::make_unique<TDM>();
  dm_->DataPathName = folders_.dataDir();
  dm_->WorkDir = folders_.workDir();
  dm_->DataPath();
  TMakeTable make;
  make.MkheadM();
  make.MkTableA();
  make.MkTableW();
}

TestDM::~TestDM() {
  dm_.reset();
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previousDir_);
}
