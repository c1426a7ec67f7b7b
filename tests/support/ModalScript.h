#pragma once
// Drives the modal windows a click opens, in the order they appear: each step
// names the window it waits for (its objectName) and what to do there. A step
// runs once its window is the active modal one and every earlier step has run;
// its action runs outside the polling timer, so an action that opens a further
// modal window (a print preview from a report screen) lets the next steps run
// inside it. A window that does not come within the wait, or a window no step
// expects that stays open as long, is reported and every open modal window is
// closed, so a broken walk fails instead of hanging.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

class ModalScript : public QObject {
  Q_OBJECT
 public:
  using Action = std::function<void(QWidget*)>;

  ModalScript();
  ~ModalScript() override;

  // Waits for the modal window named `name`, then runs `action` on it.
  ModalScript& on(const QString& name, Action action);
  // A window that may come first (the merge dialog of a summary department):
  // passed over when the next step's window comes instead.
  ModalScript& maybe(const QString& name, Action action);

  // Drops the steps not run yet (their windows did not come) and returns them.
  QStringList dropPending();

  // Steps not run yet, and what went wrong (a window that never came).
  bool finished() const { return steps_.empty(); }
  QStringList pending() const;
  const QStringList& failures() const { return failures_; }
  // The windows in the order the steps met them.
  const QStringList& met() const { return met_; }

  // Seconds a step waits for its window (generous: sanitizer builds are slow).
  static constexpr int kWaitMs = 30000;

 private:
  void poll();
  void giveUp();

  struct Step {
    QString name;
    Action action;
    bool optional = false;
  };
  std::deque<Step> steps_;
  // The windows steps have met (still open while their actions run).
  QList<QPointer<QWidget>> claimed_;
  QStringList failures_;
  QStringList met_;
  QTimer timer_;
  qint64 waitedMs_ = 0;
  // The windows whose actions are running (a nested window may be over them).
  QList<QPointer<QWidget>> busy_;
};
