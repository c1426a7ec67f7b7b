#pragma once
// A generated data set opened by a shared data module of its own. The program
// folder is the current directory while it lives; at the end the module goes,
// the three connections are closed and the directory is put back.

#include <QDir>
#include <QString>
#include <memory>

#include "DataSetGenerator.h"
#include "core/TDM.h"
#include "platform/db/Db.h"

class GeneratedYear {
 public:
  GeneratedYear(const QString& programDir, const datagen::Options& o)
      : previous_(QDir::currentPath()) {
    const datagen::Summary s = datagen::generate(programDir, o);
    QDir::setCurrent(s.programDir);
    dm_ = std::make_unique<TDM>();
    dm_->DataPathName = s.dataDir;
    dm_->WorkDir = s.programDir + QStringLiteral("WKData/");
    dm_->DataPath();
  }
  ~GeneratedYear() {
    dm_.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previous_);
  }
  GeneratedYear(const GeneratedYear&) = delete;
  GeneratedYear& operator=(const GeneratedYear&) = delete;

  TDM& dm() { return *dm_; }

 private:
  QString previous_;
  std::unique_ptr<TDM> dm_;
};
