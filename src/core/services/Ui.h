#pragma once
// The one service through which the program talks to the user: message boxes,
// questions, text prompts, the progress window, the beep and ending the program.
// Logic classes call ui(); the desktop implementation (corescreens/DesktopUi.h,
// installed by main()) shows real dialogs and a scripted implementation answers
// in tests.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QProgressBar;

namespace core {

enum class Answer { Ok, Cancel, Yes, No };

// The icon of a question box.
enum class QuestionIcon { Question, Information, Warning, Error };

// The buttons of a question box, in the order they are offered.
enum class Buttons { YesNo, YesNoCancel, OkCancel, YesCancel };

// The answers a button set offers, in order.
QList<Answer> answersOf(Buttons buttons);

// One question: its text, icon, buttons and default button. Without a default
// the first button is the default; a question asked before deleting or
// overwriting names the button that keeps the data (keepsData()), e.g.
//   ui().ask({text, QuestionIcon::Warning, Buttons::YesNoCancel,
//             Question::keepsData(Buttons::YesNoCancel)}) == Answer::Yes
struct Question {
  Question(QString text, QuestionIcon icon = QuestionIcon::Question,
           Buttons buttons = Buttons::YesNo, std::optional<Answer> defaultButton = std::nullopt)
      : text(std::move(text)), icon(icon), buttons(buttons), defaultButton(defaultButton) {}

  QString text;
  QuestionIcon icon = QuestionIcon::Question;
  Buttons buttons = Buttons::YesNo;
  std::optional<Answer> defaultButton;

  // The default button: the one named when the buttons offer it, else the first.
  Answer effectiveDefault() const;
  // The button that leaves stored data as it is: No when offered, else Cancel.
  static Answer keepsData(Buttons buttons);
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Message boxes with an OK button. Texts go through exactly as given.
  virtual void information(const QString& text) = 0;
  virtual void warning(const QString& text) = 0;
  virtual void error(const QString& text) = 0;  // with the error icon

  // A question with its icon, buttons and default button; the answer is one of
  // the offered buttons (closing the box answers Cancel when offered, else No).
  virtual Answer ask(const Question& question) = 0;

  // Shorthands kept from before questions carried their icon: question icon,
  // the first button as default.
  virtual Answer askYesNo(const QString& text) {
    return ask({text, QuestionIcon::Question, Buttons::YesNo});
  }
  virtual Answer askYesNoCancel(const QString& text) {
    return ask({text, QuestionIcon::Question, Buttons::YesNoCancel});
  }
  virtual Answer askOkCancel(const QString& text) {
    return ask({text, QuestionIcon::Question, Buttons::OkCancel});
  }

  // A one-line text prompt; returns false when cancelled.
  virtual bool prompt(const QString& caption, const QString& label, QString& value) = 0;

  // The progress window (TGaugeView): non-modal, lets pending events through
  // between steps but no user input.
  virtual void progressStart(const QString& caption, int maximum) = 0;
  virtual void progressStep(int position) = 0;
  virtual void progressEnd() = 0;

  // Progress on a bar of a dialog's own (the period dialogs show their runs
  // there, not in the progress window): the bar's range 0 to maximum, its
  // position (pending events pass between steps, user input does not), back
  // to 0 at the end.
  virtual void barStart(QProgressBar* bar, int maximum) = 0;
  virtual void barStep(QProgressBar* bar, int position) = 0;
  virtual void barEnd(QProgressBar* bar) = 0;

  virtual void beep() = 0;

  // Asks the application to end: before the event loop runs (start-up failures)
  // and inside it. Callers normally use endProgram(), which also leaves the
  // current handler silently.
  virtual void requestEnd() = 0;
  virtual bool endRequested() const = 0;
};

// The service in use: the one a test or a tool installed, else the program's
// own. Asked for while neither is installed, it ends the program with a fatal
// error (a program that talks to the user installs its service at start).
Ui& ui();
// Installs a service; nullptr gives the program's own back. The caller keeps
// ownership.
void setUi(Ui* service);
// Installs the program's own service, the one ui() gives while no other is
// installed (the desktop one: main() and the test programs install it at
// start). The caller keeps ownership.
void setProgramUi(Ui* service);

// Yes-question shortcut: true when the user answered Yes (or OK).
inline bool confirmed(Answer a) { return a == Answer::Yes || a == Answer::Ok; }

}  // namespace core
