#pragma once
// What the report engine needs of the program around it: the time printed by
// [DATE] and [TIME], and the way to report a failure and show progress. The
// program installs its own host at start-up (its clock and message service);
// without one the engine uses the system clock and plain message boxes.

#include <QDateTime>
#include <QString>

namespace report {

class Host {
 public:
  virtual ~Host() = default;
  virtual QDateTime now() const;
  virtual void error(const QString& text);
  virtual void progressStart(const QString& caption, int maximum);
  virtual void progressStep(int position);
  virtual void progressEnd();
};

// The host in use; setHost(nullptr) restores the default one. The caller keeps
// ownership.
Host& host();
void setHost(Host* h);

}  // namespace report
