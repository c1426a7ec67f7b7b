#pragma once
// A test that needs an unprivileged user (a folder root could read or write
// all the same) runs its body as one: in a process of this program that is
// root, the test starts this program again for itself alone as the user
// "nobody" (setpriv) and takes that run's result; a process that is not root
// runs the body itself. Only where no such process can be started is the test
// skipped.
//
//   TEST_F(Suite, Name) {
//     RUN_AS_UNPRIVILEGED_USER();
//     ... the body, never as root ...
//   }

#include <gtest/gtest.h>

#include <QString>

namespace unprivileged {

enum class Run {
  Here,        // not root: the caller runs the body
  Done,        // the body ran in a child process, its failures reported here
  Impossible,  // no unprivileged process could be started
};

// Runs the current test in a child process when this one is root. why: what
// made it impossible (Run::Impossible).
Run currentTest(QString* why);

}  // namespace unprivileged

#define RUN_AS_UNPRIVILEGED_USER()                                                     \
  do {                                                                                 \
    QString unprivilegedWhy_;                                                          \
    switch (unprivileged::currentTest(&unprivilegedWhy_)) {                            \
      case unprivileged::Run::Here:                                                    \
        break;                                                                         \
      case unprivileged::Run::Done:                                                    \
        return;                                                                        \
      case unprivileged::Run::Impossible:                                              \
        GTEST_SKIP() << "no unprivileged process: " << unprivilegedWhy_.toStdString(); \
    }                                                                                  \
  } while (false)
