/*
 * Reruns the current gtest test as uid and gid 65534 when the suite runs as root. It finds
 * setpriv, prepares a private home under /tmp, and makes sure that user can execute the test
 * binary, copying it there if needed. It then starts the same binary filtered to this one test and
 * judges the child by its exit status and output.
 */
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Set only in the child's environment; finding it while still root means the rights were not
// dropped, which fails the test instead of rerunning again.
constexpr const char* kChildVar = "KAIKEI_UNPRIVILEGED_CHILD";
constexpr unsigned kId = 65534;  // nobody / nogroup

// Every user may run the file where it lies: the file readable and
// executable, each folder above it searchable, for others.
bool reachableByOthers(const QString& file) {
  // The file needs both other-read and other-execute, then every parent up to the root needs
  // other-execute; a failed stat counts as unreachable.
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0 ||
      (st.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
    return false;
  for (QDir dir = QFileInfo(file).absoluteDir();;) {
    if (::stat(QFile::encodeName(dir.absolutePath()).constData(), &st) != 0 ||
        !(st.st_mode & S_IXOTH))
      return false;
    if (dir.isRoot()) return true;
    dir.cdUp();
  }
}

QString setprivProgram() {
  QString found = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  if (found.isEmpty())
    found = QStandardPaths::findExecutable(QStringLiteral("setpriv"),
                                           {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                            QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  return found;
}
#endif

}  // namespace

bool rerunUnprivileged() {
#ifndef Q_OS_UNIX
  return false;
#else
  // Non-root returns false so the body runs in place, which is also what happens in the child
  // after setpriv.
  if (!runsAsRoot()) return false;
  if (qEnvironmentVariableIsSet(kChildVar)) {
    ADD_FAILURE() << "the child meant to run unprivileged still runs as root";
    return true;
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite.Name, the form --gtest_filter takes, so the child runs exactly this test.
  const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') +
                       QString::fromUtf8(test->name());
  const QString setpriv = setprivProgram();
  if (setpriv.isEmpty()) {
    ADD_FAILURE() << "setpriv (util-linux) is needed to run " << name.toStdString()
                  << " as an unprivileged user";
    return true;
  }

  // A folder of the child's own under /tmp (whatever TMPDIR root was given)
  // for its home and temporary files, and the program where the child can
  // run it.
  QTemporaryDir place(QStringLiteral("/tmp/kaikei-unprivileged-XXXXXX"));
  const QString home = place.filePath(QStringLiteral("home"));
  const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                   QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  // The temporary folder is opened to others so the child can enter it, and home is handed to uid
  // 65534 so the child can write there.
  if (!place.isValid() || !QFile::setPermissions(place.path(), all) || !QDir().mkdir(home) ||
      ::chown(QFile::encodeName(home).constData(), kId, kId) != 0) {
    ADD_FAILURE() << "cannot make a folder for user " << kId << " under /tmp";
    return true;
  }
  QString program = QCoreApplication::applicationFilePath();
  // When the binary or any folder above it is closed to others, a copy inside the open temporary
  // folder is run instead.
  if (!reachableByOthers(program)) {
    const QString copy = place.filePath(QFileInfo(program).fileName());
    if (!QFile::copy(program, copy) || !QFile::setPermissions(copy, all) ||
        !reachableByOthers(copy)) {
      ADD_FAILURE() << "cannot copy " << program.toStdString() << " where user " << kId
                    << " can run it";
      return true;
    }
    program = copy;
  }

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildVar), QStringLiteral("1"));
  // Root's home, temporary and runtime folders are not the child's; the child
  // runs its one test, whatever shards or reports the parent was started with.
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("TMPDIR"), home);
  // A shard setting could leave this test out of the child's run, and an output setting would
  // write reports that belong to the parent.
  for (const char* var : {"XDG_RUNTIME_DIR", "GTEST_FILTER", "GTEST_OUTPUT", "GTEST_TOTAL_SHARDS",
                          "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_REPEAT"})
    env.remove(QString::fromLatin1(var));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(home);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(setpriv, {QStringLiteral("--reuid=%1").arg(kId),
                        QStringLiteral("--regid=%1").arg(kId), QStringLiteral("--clear-groups"),
                        QStringLiteral("--"), program, QStringLiteral("--gtest_filter=") + name});
  const bool finished = child.waitForStarted(60000) && child.waitForFinished(10 * 60 * 1000);
  const QByteArray output = child.readAll();
  // Exit code 0 alone is not enough: a test that is filtered out or skipped also exits 0, so the
  // output must show exactly one passed test and no skip.
  const bool passed = finished && child.exitStatus() == QProcess::NormalExit &&
                      child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test.") &&
                      !output.contains("[  SKIPPED ]");
  if (!passed)
    ADD_FAILURE() << name.toStdString() << " as user " << kId << " "
                  << (finished ? "did not pass" : "did not finish") << ":\n"
                  << output.toStdString();
  else
    std::printf("[          ] %s passed as user %u\n", qPrintable(name), kId);
  // True whether the child passed or failed, so the caller returns and the body does not run again
  // as root.
  return true;
#endif
}

bool runsAsRoot() {
#ifdef Q_OS_UNIX
  return ::geteuid() == 0;
#else
  return false;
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
