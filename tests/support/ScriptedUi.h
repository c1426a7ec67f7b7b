#pragma once
// The UI service for tests: records every message (questions with their icon,
// buttons and default button), answers questions from a queue, counts beeps.
// A question nobody scripted fails the running test.
// Installed for its lifetime: construct one at the top of a test.

#include <QList>
#include <QStringList>
#include <deque>

#include "core/services/Ui.h"

struct ShownMessage {
  enum Kind { Information, Warning, Error, Question } kind;
  QString text;
  // Questions only: how the box was asked.
  core::QuestionIcon icon = core::QuestionIcon::Question;
  core::Buttons buttons = core::Buttons::YesNo;
  core::Answer defaultButton = core::Answer::Yes;
};

class ScriptedUi : public core::Ui {
 public:
  ScriptedUi();
  ~ScriptedUi() override;

  // Answers for the next questions, in order.
  void answer(core::Answer a) { answers_.push_back(a); }
  // Texts for the next prompts; an empty optional cancels.
  void answerPrompt(const QString& text) { prompts_.push_back(text); }
  void cancelPrompt() { prompts_.push_back(QString()); }

  const QList<ShownMessage>& messages() const { return messages_; }
  QStringList texts() const;
  QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }
  int beeps() const { return beeps_; }
  int unansweredQuestions() const { return int(answers_.size()); }
  int progressSteps() const { return progressSteps_; }
  bool progressVisible() const { return progressVisible_; }
  void clear();
  // The program runs again (a new start after an ended one).
  void resetEnd() { ended_ = false; }

  void information(const QString& text) override;
  void warning(const QString& text) override;
  void error(const QString& text) override;
  core::Answer ask(const core::Question& question) override;
  bool prompt(const QString& caption, const QString& label, QString& value) override;
  void progressStart(const QString& caption, int maximum) override;
  void progressStep(int position) override;
  void progressEnd() override;
  // A dialog's own bar moves as on the desktop.
  void barStart(QProgressBar* bar, int maximum) override;
  void barStep(QProgressBar* bar, int position) override;
  void barEnd(QProgressBar* bar) override;
  void beep() override { ++beeps_; }
  void requestEnd() override { ended_ = true; }
  bool endRequested() const override { return ended_; }

 private:
  QList<ShownMessage> messages_;
  std::deque<core::Answer> answers_;
  std::deque<QString> prompts_;
  int beeps_ = 0;
  int progressSteps_ = 0;
  bool progressVisible_ = false;
  bool ended_ = false;
  core::Ui* previous_ = nullptr;
};
