/*
 * Runs a check as the user nobody by forking when root. The child drops its groups, its gid and
 * then its uid, runs the check, and exits with gtest's failure state, which the parent turns into
 * an expectation. openToOthers widens modes so the child can reach the test's files, and
 * ReadOnlyFolder switches a folder between 0555 and 0755.
 */
#include "support/UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace unprivileged {

namespace {
#ifdef Q_OS_UNIX
constexpr uid_t kNobody = 65534;

// Adds bits to the current mode, keeping the setuid, setgid and sticky bits through the 07777
// mask; a path that cannot be stat'ed is left unchanged.
void addMode(const QString& path, mode_t bits) {
  struct stat st {};
  const QByteArray p = QFile::encodeName(path);
  if (::stat(p.constData(), &st) == 0) ::chmod(p.constData(), (st.st_mode & 07777) | bits);
}
#endif
}  // namespace

bool isRoot() {
#ifdef Q_OS_UNIX
  return ::geteuid() == 0;
#else
  return false;
#endif
}

void run(const std::function<void()>& check) {
#ifdef Q_OS_UNIX
  if (isRoot()) {
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
      // Groups and gid can only be changed while still root, so setuid comes last; the euid check
      // confirms that the drop took effect.
      bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                     ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
      if (!dropped) {
        std::fprintf(stderr, "could not become the user nobody\n");
        ::_exit(2);
      }
      check();
      std::fflush(stdout);
      std::fflush(stderr);
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the check as the user nobody ended abnormally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check as the user nobody failed (see above)";
    return;
  }
#endif
  check();
}

void openToOthers(const QString& path) {
#ifdef Q_OS_UNIX
  QFileInfo f(QDir::cleanPath(QDir(path).absolutePath()));
  if (f.isFile()) {
    addMode(f.absoluteFilePath(), 0644);
    f = QFileInfo(f.absolutePath());
  }
  // Up to the system's temporary folder (or the root), which is open already.
  const QString stop = QDir::cleanPath(QDir::tempPath());
  // Stops at the temporary folder, the root, or a missing path. For example, /tmp/x/data/file gets
  // 0644 on file and 0755 on data and x, then stops at /tmp.
  while (f.exists() && f.absoluteFilePath() != stop && !QDir(f.absoluteFilePath()).isRoot()) {
    addMode(f.absoluteFilePath(), 0755);
    f = QFileInfo(f.absolutePath());
  }
  // The files of the folder itself.
  if (QFileInfo(path).isDir())
    for (const QFileInfo& e : QDir(path).entryInfoList(QDir::Files | QDir::Hidden))
      addMode(e.absoluteFilePath(), 0644);
#else
  Q_UNUSED(path);
#endif
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder) {
  QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::ExeOther);
}

}  // namespace unprivileged
