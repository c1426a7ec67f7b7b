// The fixture itself: the program starts over the generated data set with
// every screen registered, and a screen opened from the menu closes back
// into a menu that answers.

#include <QPushButton>

#include "ProgramFixture.h"
#include "core/services/ScreenRegistry.h"

namespace {

using ProgramStart = ProgramFixture;

TEST_F(ProgramStart, AnEntryScreenOpensAndClosesBackIntoTheMenu) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(core::screens().has(QStringLiteral("TInput3")));
  ModalScript script;
  script.on(QStringLiteral("TInput3"), [](QWidget* w) { w->close(); });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
}

}  // namespace
