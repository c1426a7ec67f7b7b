#pragma once
// The message service of the benchmark programs: prints every message and
// answers every question with Yes (OK where OK is offered); a dialog's own bar
// moves as on the desktop.

#include <QCoreApplication>
#include <QProgressBar>
#include <cstdio>

#include "core/services/Ui.h"
#include "widgets/RunBar.h"

namespace bench {

class AnsweringUi : public core::Ui {
 public:
  void information(const QString& t) override { std::printf("info: %s\n", qPrintable(t)); }
  void warning(const QString& t) override { std::printf("warning: %s\n", qPrintable(t)); }
  void error(const QString& t) override { std::printf("error: %s\n", qPrintable(t)); }
  core::Answer ask(const core::Question& q) override {
    return q.buttons == core::Buttons::OkCancel ? core::Answer::Ok : core::Answer::Yes;
  }
  bool prompt(const QString&, const QString&, QString&) override { return false; }
  void progressStart(const QString&, int) override {}
  void progressStep(int) override {}
  void progressEnd() override {}
  void barStart(QProgressBar* bar, int maximum) override { widgets::runbar::start(bar, maximum); }
  void barStep(QProgressBar* bar, int position) override { widgets::runbar::step(bar, position); }
  void barEnd(QProgressBar* bar) override { widgets::runbar::end(bar); }
  void beep() override {}
  void requestEnd() override {}
  bool endRequested() const override { return false; }
};

}  // namespace bench
