#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

ScriptedUi::ScriptedUi() { setUi(this); }

ScriptedUi::~ScriptedUi() { setUi(nullptr); }

QStringList ScriptedUi::texts() const {
  QStringList out;
  for (const auto& m : messages_) out << m.text;
  return out;
}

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

Answer ScriptedUi::next(const QString& text, Answer fallback) {
  messages_.append({ShownMessage::Question, text});
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
    return fallback;
  }
  const Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

Answer ScriptedUi::askYesNo(const QString& text) { return next(text, Answer::No); }
Answer ScriptedUi::askYesNoCancel(const QString& text) { return next(text, Answer::Cancel); }
Answer ScriptedUi::askOkCancel(const QString& text) { return next(text, Answer::Cancel); }

bool ScriptedUi::prompt(const QString& caption, const QString& label, QString& value) {
  messages_.append({ShownMessage::Question, caption + QLatin1Char('\n') + label});
  if (prompts_.empty()) {
    ADD_FAILURE() << "unscripted prompt: " << label.toStdString();
    return false;
  }
  const QString v = prompts_.front();
  prompts_.pop_front();
  if (v.isNull()) return false;
  value = v;
  return true;
}

void ScriptedUi::progressStart(const QString&, int) { progressVisible_ = true; }
void ScriptedUi::progressStep(int) { ++progressSteps_; }
void ScriptedUi::progressEnd() { progressVisible_ = false; }
