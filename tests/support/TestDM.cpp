/*
 * Builds a live TDM over TestFolders: the constructor moves into the program folder, points the
 * module at the data and work folders, binds them, then creates the tables, and the destructor
 * undoes this in reverse order.
 */
#include "support/TestDM.h"

#include <QDir>

#include "core/storage/TableMaker.h"
#include "platform/db/Database.h"
#include "platform/db/RecordWriter.h"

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
  // Runs after dm_.reset(), so the module is gone before its three connections are closed.
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previousDir_);
}

void TestDM::addDepartment(int code, bool input, bool chosen) {
  db::RecordWriter(db::AAA, QStringLiteral("BUMON"))
      .insert({{QStringLiteral("code"), code},
               {QStringLiteral("Bumonmei"), QStringLiteral("部門%1").arg(code)},
               {QStringLiteral("F1"), input ? 1 : 0},
               {QStringLiteral("F4"), input ? 2 : 1},
               {QStringLiteral("F11"), chosen ? 1 : 0},
               {QStringLiteral("F12"), 1}});
}
