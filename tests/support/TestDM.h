#pragma once
// A shared data module over temporary program, data and work folders with
// every table of the three databases created: the current directory is the
// program folder while it lives, 'AAA' and 'WWW' are bound as at the opening
// of a data set. Everything is closed and restored on destruction.

#include <QString>
#include <memory>

#include "core/TDM.h"
#include "support/TestFolders.h"

class TestDM {
 public:
  TestDM();
  ~TestDM();
  TestDM(const TestDM&) = delete;
  TestDM& operator=(const TestDM&) = delete;

  TDM& dm() { return *dm_; }
  const TestFolders& folders() const { return folders_; }

 private:
  TestFolders folders_;
  QString previousDir_;
  std::unique_ptr<TDM> dm_;
};
