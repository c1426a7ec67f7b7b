/*
 * Holds two non-owning service pointers: a test's or tool's override, and the program's own. It
 * also derives a question's default button from its button set.
 */
#include "core/services/Ui.h"

#include <QtGlobal>

namespace core {

namespace {
Ui* installed = nullptr;
Ui* program = nullptr;
}  // namespace

Ui& ui() {
  // An installed override always wins; setUi(nullptr) brings the program's service back.
  if (installed) return *installed;
  if (!program) qFatal("No message service is installed: call core::setProgramUi at start.");
  return *program;
}

void setUi(Ui* service) { installed = service; }

void setProgramUi(Ui* service) { program = service; }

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
  // A value outside the four listed sets still gets Yes/No, so the list is never empty.
  return {Answer::Yes, Answer::No};
}

Answer Question::effectiveDefault() const {
  const QList<Answer> offered = answersOf(buttons);
  if (defaultButton && offered.contains(*defaultButton)) return *defaultButton;
  // The named default is used only if its button is offered, else the first one, e.g. Cancel named
  // on YesNo gives Yes.
  return offered.first();
}

Answer Question::keepsData(Buttons buttons) {
  // OkCancel and YesCancel offer no No, so Cancel is returned for them.
  return answersOf(buttons).contains(Answer::No) ? Answer::No : Answer::Cancel;
}

}  // namespace core
