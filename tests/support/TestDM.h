#pragma once
// A shared data module over temporary program, data and work folders with
// every table of the three databases created: the current directory is the
// program folder while it lives, 'AAA' and 'WWW' are bound as at the opening
// of a data set. Everything is closed and restored on destruction.

#include <QString>
#include <memory>

#include "core/session/TDM.h"
#include "support/TestFolders.h"

class TestDM {
 public:
  TestDM();
  ~TestDM();
  TestDM(const TestDM&) = delete;
  TestDM& operator=(const TestDM&) = delete;

  TDM& dm() { return *dm_; }
  const TestFolders& folders() const { return folders_; }

  // A BUMON row of the data set named "部門<code>": an input department
  // (F1 1, level 2) or a summary one (F1 0, level 1), chosen for summation
  // (F11 1) when asked, counted in totals (F12 1).
  void addDepartment(int code, bool input, bool chosen);

 private:
  TestFolders folders_;
  QString previousDir_;
  std::unique_ptr<TDM> dm_;
};
