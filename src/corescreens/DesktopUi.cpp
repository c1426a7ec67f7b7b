/*
 * Maps the Ui service's messages, questions, prompts and progress onto Qt dialogs. Helpers
 * translate Answer, button and icon values in both directions, and any button Qt left in Latin
 * text is relabelled in Japanese. Progress goes to the program's gauge window, or to one made here
 * and deleted at the end when none exists. requestEnd sets a flag that main() reads and then
 * leaves the event loop.
 */
#include "corescreens/DesktopUi.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <algorithm>

#include "widgets/RunBar.h"

namespace core {

namespace {

QWidget* owner() { return QApplication::activeWindow(); }

QString title() { return QApplication::applicationDisplayName(); }

// Any button with no Answer of its own counts as Cancel.
Answer toAnswer(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Ok:
      return Answer::Ok;
    default:
      return Answer::Cancel;
  }
}

// Cancel falls through to the shared return, so every Answer gets a button.
QMessageBox::StandardButton standardButton(Answer a) {
  switch (a) {
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Cancel:
      break;
  }
  return QMessageBox::Cancel;
}

QMessageBox::Icon boxIcon(QuestionIcon icon) {
  switch (icon) {
    case QuestionIcon::Information:
      return QMessageBox::Information;
    case QuestionIcon::Warning:
      return QMessageBox::Warning;
    case QuestionIcon::Error:
      return QMessageBox::Critical;
    case QuestionIcon::Question:
      break;
  }
  return QMessageBox::Question;
}

// A button text Qt left untranslated (Latin letters only) gets the Japanese
// one; a translated text (with its mnemonic) stays.
void japaneseText(QMessageBox& box, QMessageBox::StandardButton which) {
  QAbstractButton* b = box.button(which);
  if (!b) return;
  const QString text = b->text();
  // A character above 0xFF means Qt already translated the text, so it stays. For example, "&Yes"
  // holds only Latin-1 characters and becomes "はい(&Y)".
  if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; })) return;
  b->setText(japaneseButtonText(which));
}

void show(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, title(), text, QMessageBox::Ok, owner());
  japaneseText(box, QMessageBox::Ok);
  box.exec();
}

}  // namespace

void DesktopUi::information(const QString& text) { show(QMessageBox::Information, text); }
void DesktopUi::warning(const QString& text) { show(QMessageBox::Warning, text); }
void DesktopUi::error(const QString& text) { show(QMessageBox::Critical, text); }

Answer DesktopUi::ask(const Question& question) {
  const QList<Answer> offered = answersOf(question.buttons);
  QMessageBox::StandardButtons buttons;
  for (Answer a : offered) buttons |= standardButton(a);
  QMessageBox box(boxIcon(question.icon), title(), question.text, buttons, owner());
  for (Answer a : offered) japaneseText(box, standardButton(a));
  box.setDefaultButton(standardButton(question.effectiveDefault()));
  // Escape gives Cancel when Cancel is offered, otherwise No.
  box.setEscapeButton(
      standardButton(offered.contains(Answer::Cancel) ? Answer::Cancel : Answer::No));
  const Answer a = toAnswer(static_cast<QMessageBox::StandardButton>(box.exec()));
  // An answer outside the offered set falls back the same way Escape does, so the caller only sees
  // answers it offered or that fallback.
  if (offered.contains(a)) return a;
  return offered.contains(Answer::Cancel) ? Answer::Cancel : Answer::No;
}

// Any other button gets an empty string; this file passes only the four listed here.
QString japaneseButtonText(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Yes:
      return QStringLiteral("はい(&Y)");
    case QMessageBox::No:
      return QStringLiteral("いいえ(&N)");
    case QMessageBox::Cancel:
      return QStringLiteral("キャンセル");
    case QMessageBox::Ok:
      return QStringLiteral("OK");
    default:
      return QString();
  }
}

bool DesktopUi::prompt(const QString& caption, const QString& label, QString& value) {
  QInputDialog dialog(owner());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(label);
  dialog.setTextValue(value);
  // The cancel button in Japanese also without Qt's translation.
  if (dialog.cancelButtonText().contains(QLatin1String("Cancel")))
    dialog.setCancelButtonText(japaneseButtonText(QMessageBox::Cancel));
  // Cancelling or closing leaves value unchanged and returns false.
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

void DesktopUi::progressStart(const QString& caption, int maximum) {
  // The program's window; one of its own only while none exists (a tool or
  // test without the program around it).
  if (!gauge_) gauge_ = TGaugeView::instance();
  // own_ marks a window made here, so that progressEnd deletes it, while the program's own window
  // is only hidden.
  if (!gauge_) gauge_ = own_ = new TGaugeView();
  gauge_->start(caption, maximum);
}

void DesktopUi::progressStep(int position) {
  if (gauge_) gauge_->step(position);
}

void DesktopUi::progressEnd() {
  if (gauge_) gauge_->finish();
  // Clearing gauge_ makes the next progressStart look up the program's window again.
  gauge_ = nullptr;
  if (own_) {
    // deleteLater defers the deletion to the event loop; the QPointer members would go null if the
    // window vanished first.
    own_->deleteLater();
    own_ = nullptr;
  }
}

// A dialog's own bar is driven through widgets::runbar, without the gauge window.
void DesktopUi::barStart(QProgressBar* bar, int maximum) { widgets::runbar::start(bar, maximum); }

void DesktopUi::barStep(QProgressBar* bar, int position) { widgets::runbar::step(bar, position); }

void DesktopUi::barEnd(QProgressBar* bar) { widgets::runbar::end(bar); }

void DesktopUi::beep() { QApplication::beep(); }

void DesktopUi::requestEnd() {
  // The flag is set first, so endRequested() reads true even when no event loop is running for
  // exit to end.
  ended_ = true;
  // Inside the event loop this ends it; before it starts, main() checks
  // endRequested() and does not enter the loop.
  QCoreApplication::exit(0);
}

void installDesktopUi() {
  // The static instance lives as long as the program, so the pointer given to setProgramUi stays
  // valid, and repeated calls hand over the same object.
  static DesktopUi desktop;
  setProgramUi(&desktop);
}

}  // namespace core
