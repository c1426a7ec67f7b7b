/*
 * Shows the UI service's messages, questions, text prompts and progress as modal Qt dialogs, each
 * parented to the active window and titled with the application's display name. Each question goes
 * through ask(), which turns the button clicked into an Answer; any button value other than Yes,
 * No or Ok becomes Cancel. Progress keeps one gauge window from progressStart() to progressEnd(),
 * and a step with no gauge open does nothing.
 */
#include "core/DesktopUi.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>

namespace {

// May be null when no window of the application is active; the dialogs are then shown without a
// parent.
QWidget* owner() { return QApplication::activeWindow(); }

QString title() { return QApplication::applicationDisplayName(); }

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

Answer ask(const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton def) {
  QMessageBox box(QMessageBox::Question, title(), text, buttons, owner());
  box.setDefaultButton(def);
  // exec() returns the clicked standard button as an int, hence the cast before mapping it.
  return toAnswer(static_cast<QMessageBox::StandardButton>(box.exec()));
}

void show(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, title(), text, QMessageBox::Ok, owner());
  box.exec();
}

}  // namespace

void DesktopUi::information(const QString& text) { show(QMessageBox::Information, text); }
void DesktopUi::warning(const QString& text) { show(QMessageBox::Warning, text); }
void DesktopUi::error(const QString& text) { show(QMessageBox::Critical, text); }

// Yes is the default button, so Enter answers Yes.
Answer DesktopUi::askYesNo(const QString& text) {
  return ask(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}
Answer DesktopUi::askYesNoCancel(const QString& text) {
  return ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}
Answer DesktopUi::askOkCancel(const QString& text) {
  return ask(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
}

// value is both the text shown at first and the result; it is overwritten only when the dialog is
// accepted, and stays as passed on cancel.
bool DesktopUi::prompt(const QString& caption, const QString& label, QString& value) {
  bool ok = false;
  const QString v = QInputDialog::getText(owner(), caption, label, QLineEdit::Normal, value, &ok);
  if (ok) value = v;
  return ok;
}

void DesktopUi::progressStart(const QString& caption, int maximum) {
  // A second start while a gauge is open reuses that window, restarting it with the new caption
  // and maximum.
  if (!gauge_) gauge_ = new TGaugeView();
  gauge_->start(caption, maximum);
}

void DesktopUi::progressStep(int position) {
  if (gauge_) gauge_->step(position);
}

void DesktopUi::progressEnd() {
  if (gauge_) {
    gauge_->finish();
    // deleteLater() defers the deletion to the event loop; clearing the pointer makes the next
    // progressStart() build a fresh window.
    gauge_->deleteLater();
    gauge_ = nullptr;
  }
}

void DesktopUi::beep() { QApplication::beep(); }

void DesktopUi::requestEnd() {
  ended_ = true;
  // Inside the event loop this ends it; before it starts, main() checks
  // endRequested() and does not enter the loop.
  QCoreApplication::exit(0);
}
