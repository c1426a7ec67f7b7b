#pragma once
// The message service of the benchmark programs: prints every message and
// answers every question with Yes (OK where OK is offered).

#include <cstdio>

#include "core/Ui.h"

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
  void beep() override {}
  void requestEnd() override {}
  bool endRequested() const override { return false; }
};

}  // namespace bench
