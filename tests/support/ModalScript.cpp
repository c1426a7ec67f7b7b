#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kPollMs = 20;

// A window is named by its objectName or its class.
bool matches(const QWidget* w, const QString& name) {
  return w->objectName() == name || QLatin1String(w->metaObject()->className()) == name;
}
}  // namespace

ModalScript::ModalScript() {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &ModalScript::poll);
  timer_.start();
}

ModalScript::~ModalScript() { timer_.stop(); }

ModalScript& ModalScript::on(const QString& name, Action action) {
  steps_.push_back({name, std::move(action)});
  waitedMs_ = 0;
  if (!timer_.isActive()) timer_.start();
  return *this;
}

ModalScript& ModalScript::maybe(const QString& name, Action action) {
  on(name, std::move(action));
  steps_.back().optional = true;
  return *this;
}

QStringList ModalScript::pending() const {
  QStringList out;
  for (const Step& s : steps_) out << s.name;
  return out;
}

QStringList ModalScript::dropPending() {
  QStringList out = pending();
  steps_.clear();
  return out;
}

void ModalScript::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  static const bool trace = qEnvironmentVariableIsSet("KAIKEI_E2E_TRACE");
  if (trace && waitedMs_ % 2000 == 0)
    std::fprintf(stderr, "poll: modal %s/%s visible %d, next %s, busy %d, waited %lld\n",
                 modal ? qPrintable(modal->objectName()) : "-",
                 modal ? modal->metaObject()->className() : "-", modal ? modal->isVisible() : 0,
                 steps_.empty() ? "-" : qPrintable(steps_.front().name), int(busy_.size()),
                 static_cast<long long>(waitedMs_));
  const bool known = std::any_of(claimed_.cbegin(), claimed_.cend(),
                                 [modal](const QPointer<QWidget>& w) { return w == modal; });
  if (steps_.empty()) {
    // A window nobody expects (a list, a question box of its own), or one
    // whose action has ended without closing it, is not left to block the walk.
    const bool busy = std::any_of(busy_.cbegin(), busy_.cend(),
                                  [modal](const QPointer<QWidget>& w) { return w == modal; });
    if (modal && modal->isVisible() && (!known || !busy)) {
      waitedMs_ += kPollMs;
      if (waitedMs_ > kWaitMs) giveUp();
    } else {
      waitedMs_ = 0;
    }
    return;
  }
  // An optional window passed over: the next step's window came instead.
  while (modal && modal->isVisible() && steps_.size() > 1 && steps_.front().optional &&
         !matches(modal, steps_.front().name) && matches(modal, steps_[1].name))
    steps_.pop_front();
  if (!modal || !matches(modal, steps_.front().name) || !modal->isVisible()) {
    waitedMs_ += kPollMs;
    if (waitedMs_ > kWaitMs) giveUp();
    return;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  met_ << step.name;
  claimed_ << QPointer<QWidget>(modal);
  waitedMs_ = 0;
  // Outside this timer's handler: the action may open a further modal window.
  QPointer<QWidget> target(modal);
  QTimer::singleShot(0, this, [this, target, action = std::move(step.action)] {
    if (!target) return;
    busy_ << target;
    action(target);
    busy_.removeOne(target);
    // A failed assertion left the action early: its window is closed here.
    if (::testing::Test::HasFatalFailure() && target && target->isVisible()) {
      failures_ << QStringLiteral("closed %1 after a failure").arg(target->objectName());
      if (auto* d = qobject_cast<QDialog*>(target.data())) d->reject();
      if (target && target->isVisible()) target->hide();
    }
  });
}

void ModalScript::giveUp() {
  QWidget* modal = QApplication::activeModalWidget();
  failures_ << QStringLiteral("waited for %1, the active window was %2")
                   .arg(steps_.empty() ? QStringLiteral("nothing") : steps_.front().name,
                        modal ? modal->objectName() + QLatin1Char('/') +
                                    QString::fromLatin1(modal->metaObject()->className())
                              : QStringLiteral("none"));
  steps_.clear();
  // Close whatever is open, innermost first, so the walk returns.
  while (QWidget* w = QApplication::activeModalWidget()) {
    if (auto* d = qobject_cast<QDialog*>(w))
      d->reject();
    else
      w->close();
    if (QApplication::activeModalWidget() == w) {
      w->hide();
      if (QApplication::activeModalWidget() == w) break;
    }
  }
}
