#include "core/Ui.h"

#include "core/DesktopUi.h"

namespace core {

namespace {
Ui* installed = nullptr;
}

Ui& ui() {
  if (installed) return *installed;
  static DesktopUi desktop;
  return desktop;
}

void setUi(Ui* service) { installed = service; }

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
  return {Answer::Yes, Answer::No};
}

Answer Question::effectiveDefault() const {
  const QList<Answer> offered = answersOf(buttons);
  if (defaultButton && offered.contains(*defaultButton)) return *defaultButton;
  return offered.first();
}

Answer Question::keepsData(Buttons buttons) {
  return answersOf(buttons).contains(Answer::No) ? Answer::No : Answer::Cancel;
}

}  // namespace core
