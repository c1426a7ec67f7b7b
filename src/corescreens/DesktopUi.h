#pragma once
// The desktop implementation of the UI service: real message boxes, the
// progress window, a dialog's own bar moved for real. Buttons read in Japanese:
// Qt's own translation when it is loaded, else the texts set here.

#include <QPointer>

#include "core/services/Ui.h"
#include "corescreens/U_GaugeView.h"

namespace core {

// The Japanese text of a standard message-box button (a
// QMessageBox::StandardButton): "はい", "いいえ", "キャンセル", "OK".
QString japaneseButtonText(int standardButton);

class DesktopUi : public Ui {
 public:
  void information(const QString& text) override;
  void warning(const QString& text) override;
  void error(const QString& text) override;
  Answer ask(const Question& question) override;
  bool prompt(const QString& caption, const QString& label, QString& value) override;
  void progressStart(const QString& caption, int maximum) override;
  void progressStep(int position) override;
  void progressEnd() override;
  void barStart(QProgressBar* bar, int maximum) override;
  void barStep(QProgressBar* bar, int position) override;
  void barEnd(QProgressBar* bar) override;
  void beep() override;
  void requestEnd() override;
  bool endRequested() const override { return ended_; }

 private:
  QPointer<TGaugeView> gauge_;  // the window of the progress running
  QPointer<TGaugeView> own_;    // made for it when the program had none
  bool ended_ = false;
};

// Makes the desktop service the program's own (core::setProgramUi): main() and
// the test programs call it at start.
void installDesktopUi();

}  // namespace core
