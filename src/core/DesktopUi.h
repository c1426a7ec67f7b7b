#pragma once
// The desktop implementation of the UI service: real message boxes. Buttons
// read in Japanese: Qt's own translation when it is loaded, else the texts set
// here.

#include <QPointer>

#include "core/U_GaugeView.h"
#include "core/Ui.h"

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
  void beep() override;
  void requestEnd() override;
  bool endRequested() const override { return ended_; }

 private:
  QPointer<TGaugeView> gauge_;  // the window of the progress running
  QPointer<TGaugeView> own_;    // made for it when the program had none
  bool ended_ = false;
};

}  // namespace core
