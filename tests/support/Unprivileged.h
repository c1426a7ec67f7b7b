#pragma once
// A test that needs a user without root's rights (a folder made read-only,
// which root writes all the same) runs as one where the tests run as root, as
// they do in CI:
//
//   TEST(Suite, Name) {
//     if (rerunUnprivileged()) return;
//     … the test as any other user runs it …
//   }
//
// As root, the call runs this one test again in a child process of the same
// test program under an unprivileged user (setpriv: uid and gid 65534, no
// supplementary groups), from a copy of the program where that user cannot
// reach it in place, and returns true: the child's failure, or a child that
// did not run the test to its end (skipped, filtered out, crashed), is this
// test's failure. As any other user, the child included, it returns false and
// the test runs here.
//
// A test of which only a part needs such a user runs that part as
//
//   if (!rerunUnprivileged()) { … the part … }
//
// and the rest as any test: as root the part runs in the child (which runs
// the rest too), the rest here as root as well.

#include <QString>

bool rerunUnprivileged();

// True where the tests run as root (only root mounts a small file system).
bool runsAsRoot();

// The folder becomes read-only (0555) while the object lives, and is made
// writable by its owner again (0755) on destruction. Root writes it all the
// same: a test of a folder that refuses a write runs unprivileged.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  QString folder_;
};
