/*
 * Serves as the core UI for a test. Every message goes into messages_ in the order shown.
 * Questions and prompts are answered by popping queues filled beforehand, and beeps and progress
 * steps are counted. Construction installs this object as the UI, and destruction sets the UI to
 * null.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>

#include "widgets/RunBar.h"

ScriptedUi::ScriptedUi() { core::setUi(this); }

ScriptedUi::~ScriptedUi() { core::setUi(nullptr); }

QStringList ScriptedUi::texts() const {
  QStringList out;
  for (const auto& m : messages_) out << m.text;
  return out;
}

// Queued answers and prompts, progressVisible_ and ended_ are kept.
void ScriptedUi::clear() {
  messages_.clear();
  beeps_ = 0;
  progressSteps_ = 0;
}

void ScriptedUi::information(const QString& text) {
  messages_.append({ShownMessage::Information, text});
}
void ScriptedUi::warning(const QString& text) { messages_.append({ShownMessage::Warning, text}); }
void ScriptedUi::error(const QString& text) { messages_.append({ShownMessage::Error, text}); }

core::Answer ScriptedUi::ask(const core::Question& q) {
  // The question is recorded before the queue is checked, so even an unscripted one shows in
  // messages().
  messages_.append({ShownMessage::Question, q.text, q.icon, q.buttons, q.effectiveDefault()});
  const QList<core::Answer> offered = core::answersOf(q.buttons);
  if (answers_.empty()) {
    // The test is marked failed but the program goes on: Cancel if the buttons offer it, otherwise
    // No.
    ADD_FAILURE() << "unscripted question: " << q.text.toStdString();
    return offered.contains(core::Answer::Cancel) ? core::Answer::Cancel : core::Answer::No;
  }
  const core::Answer a = answers_.front();
  answers_.pop_front();
  // An answer that is not one of the buttons is still returned after the failure is recorded.
  if (!offered.contains(a))
    ADD_FAILURE() << "scripted answer is not a button of: " << q.text.toStdString();
  return a;
}

bool ScriptedUi::prompt(const QString& caption, const QString& label, QString& value) {
  messages_.append({ShownMessage::Question, caption + QLatin1Char('\n') + label});
  // An unscripted prompt fails the test and acts as a cancel.
  if (prompts_.empty()) {
    ADD_FAILURE() << "unscripted prompt: " << label.toStdString();
    return false;
  }
  const QString v = prompts_.front();
  prompts_.pop_front();
  // A null text (cancelPrompt) cancels and leaves value untouched. An empty but non-null text is
  // accepted.
  if (v.isNull()) return false;
  value = v;
  return true;
}

// No progress window exists here. Only visibility and the number of steps are kept; the caption,
// maximum and positions are ignored.
void ScriptedUi::progressStart(const QString&, int) { progressVisible_ = true; }
void ScriptedUi::progressStep(int) { ++progressSteps_; }
void ScriptedUi::progressEnd() { progressVisible_ = false; }

void ScriptedUi::barStart(QProgressBar* bar, int maximum) { widgets::runbar::start(bar, maximum); }

void ScriptedUi::barStep(QProgressBar* bar, int position) { widgets::runbar::step(bar, position); }

void ScriptedUi::barEnd(QProgressBar* bar) { widgets::runbar::end(bar); }
