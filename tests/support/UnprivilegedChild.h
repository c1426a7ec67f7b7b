#pragma once
// Runs a check as a user who may not write what root may: a folder made
// read-only (mode 0555) stops such a user, never root. As root (as CI runs)
// the check runs in a child process that has given up root for the user
// nobody (65534, no groups); its failures are reported in the child's output
// and fail the calling test. As any other user it runs in this process.
//
// The child must not use a database connection opened before: it closes and
// opens again what it writes (SQLite's connections do not survive a fork).
// Every folder on the way to what it touches must be open to others
// (openToOthers).

#include <QString>
#include <functional>

namespace unprivileged {

// True when checks run as root and so go to a child process.
bool isRoot();

// Runs check as described above.
void run(const std::function<void()>& check);

// Makes path and every folder above it up to the root of the temporary
// tree enterable and readable by others (mode |= 0755 on folders, 0644 on
// files), so that the user nobody reaches the test's data.
void openToOthers(const QString& path);

// The folder becomes read-only for everybody but root (0555); put back to
// 0755 on destruction.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  QString folder_;
};

}  // namespace unprivileged
