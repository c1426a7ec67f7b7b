#include "support/Unprivileged.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace unprivileged {

namespace {

constexpr int kNobody = 65534;

}  // namespace

Run currentTest(QString* why) {
  if (::geteuid() != 0) return Run::Here;
  const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  if (setpriv.isEmpty()) {
    *why = QStringLiteral("setpriv not found");
    return Run::Impossible;
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString filter = QStringLiteral("%1.%2").arg(QString::fromUtf8(info->test_suite_name()),
                                                     QString::fromUtf8(info->name()));
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Nothing of root's home or runtime folder is reachable for the user.
  env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.remove(QStringLiteral("GTEST_FILTER"));
  env.remove(QStringLiteral("GTEST_OUTPUT"));
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(QStringLiteral("/"));
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(setpriv,
              {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
               QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=") + filter});
  if (!child.waitForStarted(30000)) {
    *why = child.errorString();
    return Run::Impossible;
  }
  child.waitForFinished(300000);
  const QString output = QString::fromUtf8(child.readAll());
  // The child never reached the test program (the user may not run it here).
  if (!output.contains(QStringLiteral("[==========]"))) {
    *why = output.trimmed();
    return Run::Impossible;
  }
  const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                      output.contains(QStringLiteral("[  PASSED  ] 1 test")) &&
                      !output.contains(QStringLiteral("[  SKIPPED ]"));
  EXPECT_TRUE(passed) << "as the user nobody:\n" << output.toStdString();
  return Run::Done;
}

}  // namespace unprivileged
