// A run reports its progress one way, through the message service: on the
// progress window, or on the bar of the dialog that runs it.

#include <gtest/gtest.h>

#include <QProgressBar>

#include "aggregation/AggregationRun.h"
#include "support/ScriptedUi.h"

namespace {

// The scripted service, noting what it is asked to show on a dialog's bar.
class BarNotingUi : public ScriptedUi {
 public:
  void barStart(QProgressBar* bar, int maximum) override {
    calls << QStringLiteral("start %1").arg(maximum);
    ScriptedUi::barStart(bar, maximum);
  }
  void barStep(QProgressBar* bar, int position) override {
    calls << QStringLiteral("step %1").arg(position);
    ScriptedUi::barStep(bar, position);
  }
  void barEnd(QProgressBar* bar) override {
    calls << QStringLiteral("end");
    ScriptedUi::barEnd(bar);
  }
  QStringList calls;
};

TEST(RunProgress, GoesThroughTheMessageService) {
  BarNotingUi ui;
  QProgressBar bar;
  aggregation::RunProgress onBar(&bar);
  onBar.start(5);
  onBar.step(3);
  EXPECT_EQ(bar.maximum(), 5);
  EXPECT_EQ(bar.value(), 3);
  onBar.end();
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(ui.calls, QStringList({"start 5", "step 3", "end"}));
  EXPECT_EQ(ui.progressSteps(), 0);  // the progress window stayed away

  aggregation::RunProgress window;
  window.start(2);
  window.step(1);
  EXPECT_TRUE(ui.progressVisible());
  EXPECT_EQ(ui.progressSteps(), 1);
  window.end();
  EXPECT_FALSE(ui.progressVisible());
  EXPECT_EQ(ui.calls.size(), 3);  // no bar was moved
}

}  // namespace
