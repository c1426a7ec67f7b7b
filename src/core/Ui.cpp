#include "core/Ui.h"

#include <QCoreApplication>
#include <QProgressBar>

#include "core/DesktopUi.h"

namespace core {

namespace {
Ui* installed = nullptr;
}

// The installed service when there is one; otherwise the desktop service, created on the first
// such call.
Ui& ui() {
  if (installed) return *installed;
  static DesktopUi desktop;
  return desktop;
}

void setUi(Ui* service) { installed = service; }

void Ui::barStart(QProgressBar* bar, int maximum) { bar->setMaximum(maximum); }

void Ui::barStep(QProgressBar* bar, int position) {
  bar->setValue(position);
  // User input stays queued, so a click cannot start another action in the middle of the
  // computation.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ui::barEnd(QProgressBar* bar) { bar->setValue(0); }

QList<Answer> answersOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
      return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
      return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::OkCancel:
      return {Answer::Ok, Answer::Cancel};
    case Buttons::YesCancel:
      return {Answer::Yes, Answer::Cancel};
  }
  // Reached only for a value outside the enumerators; it then behaves like YesNo.
  return {Answer::Yes, Answer::No};
}

// A default the buttons do not offer falls back to the first one offered: YesNo with default
// Cancel gives Yes.
Answer Question::effectiveDefault() const {
  const QList<Answer> offered = answersOf(buttons);
  if (defaultButton && offered.contains(*defaultButton)) return *defaultButton;
  return offered.first();
}

// The answer that leaves the data untouched: No when offered, otherwise Cancel (OkCancel gives
// Cancel).
Answer Question::keepsData(Buttons buttons) {
  return answersOf(buttons).contains(Answer::No) ? Answer::No : Answer::Cancel;
}

}  // namespace core
