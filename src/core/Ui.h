#pragma once
// The one service through which the program talks to the user: message boxes,
// questions, text prompts, the progress window, the beep and ending the program.
// Logic classes call ui(); the desktop implementation shows real dialogs and a
// scripted implementation answers in tests.

#include <QString>

enum class Answer { Ok, Cancel, Yes, No };

class Ui {
 public:
  virtual ~Ui() = default;

  // Message boxes with an OK button. Texts go through exactly as given.
  virtual void information(const QString& text) = 0;
  virtual void warning(const QString& text) = 0;
  virtual void error(const QString& text) = 0;  // with the error icon

  // Questions.
  virtual Answer askYesNo(const QString& text) = 0;
  virtual Answer askYesNoCancel(const QString& text) = 0;
  virtual Answer askOkCancel(const QString& text) = 0;
  // A one-line text prompt; returns false when cancelled.
  virtual bool prompt(const QString& caption, const QString& label, QString& value) = 0;

  // The progress window (TGaugeView): non-modal, lets pending events through
  // between steps but no user input.
  virtual void progressStart(const QString& caption, int maximum) = 0;
  virtual void progressStep(int position) = 0;
  virtual void progressEnd() = 0;

  virtual void beep() = 0;

  // Asks the application to end: before the event loop runs (start-up failures)
  // and inside it. Callers normally use endProgram(), which also leaves the
  // current handler silently.
  virtual void requestEnd() = 0;
  virtual bool endRequested() const = 0;
};

// The service in use (the desktop one unless a test installed another).
Ui& ui();
// Installs a service; nullptr restores the desktop one. The caller keeps ownership.
void setUi(Ui* service);

// Yes-question shortcut: true when the user answered Yes (or OK).
inline bool confirmed(Answer a) { return a == Answer::Yes || a == Answer::Ok; }
