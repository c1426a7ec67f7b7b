#pragma once
// Collects the warnings Qt writes to the console (qWarning, qCritical, and
// worse) while it lives, and passes them on as before. What the offscreen
// platform says about window operations it cannot carry out is the test
// platform's, not the program's, and is left out.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QtWarnings {
 public:
  QtWarnings();
  ~QtWarnings();
  QtWarnings(const QtWarnings&) = delete;
  QtWarnings& operator=(const QtWarnings&) = delete;

  QStringList texts() const;

 private:
  QtMessageHandler previous_;
};
