#pragma once
// A data set made by the data-set generator and opened as the program opens it:
// a shared data module of its own on the data folder, with the program's work
// folder. The program folder is the current directory while it lives; at the
// end the module goes, the three connections are closed and the directory is
// put back.

#include <QString>
#include <memory>

#include "DataSetGenerator.h"
#include "core/session/TDM.h"
#include "support/TestFolders.h"

class GeneratedYear {
 public:
  // Generated into programDir, a folder the test keeps.
  GeneratedYear(const QString& programDir, const datagen::Options& o);
  // Generated into temporary folders of its own.
  explicit GeneratedYear(const datagen::Options& o);
  // A data set the generator made earlier (in another process), opened again.
  GeneratedYear(const QString& programDir, const QString& dataDir);
  ~GeneratedYear();
  GeneratedYear(const GeneratedYear&) = delete;
  GeneratedYear& operator=(const GeneratedYear&) = delete;

  TDM& dm() { return *dm_; }
  const datagen::Summary& summary() const { return summary_; }

 private:
  void open();

  std::unique_ptr<TestFolders> folders_;
  QString previousDir_;
  datagen::Summary summary_;
  std::unique_ptr<TDM> dm_;
};
