/*
 * Drives TLibEdit boxes inside a real dialog with synthetic key, wheel and input-method events,
 * and checks where the focus lands, what text the box shows and what reaches a bound FakeFieldLink
 * column. The EditDialog fixture builds three boxes and a default OK button and leaves the focus
 * on the button, so each test enters a box with enter() before typing, because the box's entering
 * behaviour (selection, colour, remembered value) depends on that step. Beeps are counted through
 * the fixture's ScriptedUi. Tests that bind a local column unbind it with setField(nullptr) before
 * the column goes out of scope, because the box outlives the test body.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "FakeFieldLink.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "widgets/LibEdit.h"

namespace {

// Decodes a UTF-8 literal, so the non-ASCII strings in this source reach Qt unchanged.
QString u(const char* s) { return QString::fromUtf8(s); }

// Types each character as a key press carrying that text (QTest's own helpers
// take ASCII only).
void type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // Key_unknown carrying the character as text makes the box treat it as typed text, not as a
    // navigation key; the matching release keeps each press paired.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// A dialog with three typed edit boxes and a default button, shown and active.
class EditDialog : public ::testing::Test {
 protected:
  // The boxes are added in the order Edit1, Edit2, Edit3, then OK, and that creation order is the
  // focus order the Enter, Up, Down and wheel tests rely on.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&dialog);
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
      auto* e = new TLibEdit(&dialog);
      e->setObjectName(QString::fromLatin1(name));
      layout->addWidget(e);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("OkButton"));
    // With OK as the default button, a Return the box failed to consume would click OK; okClicks
    // and dialog.result() detect that.
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    dialog.show();
    // The dialog must be the active window, or hasFocus() in enter() would stay false even after
    // setFocus().
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    ok->setFocus();  // every box starts outside the focus
  }

  TLibEdit* edit(const char* name) {
    return dialog.findChild<TLibEdit*>(QString::fromLatin1(name));
  }
  // The assertion ends the helper early when the box cannot take the focus, for instance while it
  // is hidden.
  void enter(TLibEdit* e) {
    e->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(e->hasFocus());
  }
  QWidget* focused() const { return QApplication::focusWidget(); }

  // Declared before dialog, so it is constructed before the boxes and destroyed after them.
  ScriptedUi ui_;
  QDialog dialog;
  int okClicks = 0;
};

TEST_F(EditDialog, EnterMovesToTheNextFieldAndDoesNotPressTheDefaultButton) {
  enter(edit("Edit1"));
  QTest::keyClick(edit("Edit1"), Qt::Key_Return);
  EXPECT_EQ(focused(), edit("Edit2"));
  QTest::keyClick(edit("Edit2"), Qt::Key_Enter);
  EXPECT_EQ(focused(), edit("Edit3"));
  EXPECT_EQ(okClicks, 0);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);

  // With setEnterKeyNextField(false), Return neither moves the focus nor falls through to the
  // default button.
  edit("Edit3")->setEnterKeyNextField(false);
  QTest::keyClick(edit("Edit3"), Qt::Key_Return);
  EXPECT_EQ(focused(), edit("Edit3"));
  EXPECT_EQ(okClicks, 0);
}

TEST_F(EditDialog, EnterJumpsToAUsableTabStopEnter) {
  // Edit1 sends Enter past Edit2 straight to Edit3 while that target is visible.
  edit("Edit1")->setTabStopEnter(edit("Edit3"));
  enter(edit("Edit1"));
  QTest::keyClick(edit("Edit1"), Qt::Key_Return);
  EXPECT_EQ(focused(), edit("Edit3"));

  edit("Edit3")->hide();  // a hidden target counts as not set
  enter(edit("Edit1"));
  QTest::keyClick(edit("Edit1"), Qt::Key_Return);
  EXPECT_EQ(focused(), edit("Edit2"));
}

TEST_F(EditDialog, UpDownAndTheWheelMoveBetweenFields) {
  enter(edit("Edit2"));
  QTest::keyClick(edit("Edit2"), Qt::Key_Up);
  EXPECT_EQ(focused(), edit("Edit1"));
  QTest::keyClick(edit("Edit1"), Qt::Key_Down);
  EXPECT_EQ(focused(), edit("Edit2"));

  // An explicit down target overrides the focus order, here sending Down from Edit2 back up to
  // Edit1.
  edit("Edit2")->setTabStopDown(edit("Edit1"));
  QTest::keyClick(edit("Edit2"), Qt::Key_Down);
  EXPECT_EQ(focused(), edit("Edit1"));

  // setNextPrevKey(false) turns off the arrow-key moves for this box only.
  edit("Edit1")->setNextPrevKey(false);
  QTest::keyClick(edit("Edit1"), Qt::Key_Down);
  EXPECT_EQ(focused(), edit("Edit1"));

  // The event is sent with a vertical angle delta only; a positive delta moves to the previous
  // field and a negative one to the next.
  auto wheel = [](QWidget* w, int delta) {
    QWheelEvent ev(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
  };
  wheel(edit("Edit1"), -120);
  EXPECT_EQ(focused(), edit("Edit2"));
  wheel(edit("Edit2"), 120);
  EXPECT_EQ(focused(), edit("Edit1"));
  wheel(edit("Edit1"), -60);  // touchpad steps do not move
  EXPECT_EQ(focused(), edit("Edit1"));
}

TEST_F(EditDialog, EscapeKeepsTheDialogOpenAndShowsTheColumnAgain) {
  // The column holds 組合長 and is 12 bytes wide; binding the box shows the column's text at once.
  FakeFieldLink column(u("組合長"), 12);
  TLibEdit* seal = edit("Edit1");
  seal->setField(&column);
  EXPECT_EQ(seal->text(), u("組合長"));
  enter(seal);
  QTest::keyClick(seal, Qt::Key_End);
  type(seal, u("代理"));
  EXPECT_EQ(seal->text(), u("組合長代理"));
  // Escape restores the column's text, is consumed by the box and does not reject the dialog.
  QTest::keyClick(seal, Qt::Key_Escape);
  EXPECT_EQ(seal->text(), u("組合長"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  QTest::keyClick(seal, Qt::Key_Return);
  EXPECT_EQ(column.writes, 0);  // nothing left to write after Escape
  // Unbinds before the stack column is destroyed.
  seal->setField(nullptr);
}

TEST_F(EditDialog, FirstDigitReplacesANumberUnlessTheCaretMoved) {
  TLibEdit* amount = edit("Edit1");
  amount->setEditType(TEditType::Numin);
  amount->setText(u("1234"));
  EXPECT_EQ(amount->text(), u("1,234"));
  EXPECT_EQ(amount->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  enter(amount);
  // Entering selected the whole 1,234, so the digit replaces it.
  QTest::keyClick(amount, Qt::Key_5);
  EXPECT_EQ(amount->text(), u("5"));
  QTest::keyClick(amount, Qt::Key_Return);
  EXPECT_EQ(amount->text(), u("5"));

  amount->setText(u("1234"));
  enter(amount);
  // Moving the caret drops the entering selection, so 5 is appended and shown ungrouped as 1,2345
  // until Return regroups it to 12,345; ExitText carries the same value without separators.
  QTest::keyClick(amount, Qt::Key_Right);
  QTest::keyClick(amount, Qt::Key_5);
  EXPECT_EQ(amount->text(), u("1,2345"));
  QTest::keyClick(amount, Qt::Key_Return);
  EXPECT_EQ(amount->text(), u("12,345"));
  EXPECT_EQ(amount->ExitText(), u("12345"));

  // Without the selection of entering: the caret at the start is what counts.
  amount->setAutoSelect(false);
  // With no selection on entering, the caret at position 0 alone makes the first digit replace the
  // number.
  amount->setEnteringCursorTop(true);
  enter(amount);
  QTest::keyClick(amount, Qt::Key_7);
  EXPECT_EQ(amount->text(), u("7"));
  EXPECT_EQ(ui_.beeps(), 0);
}

TEST_F(EditDialog, FreeTextIsNotClearedByTheFirstKey) {
  TLibEdit* text = edit("Edit1");
  text->setText(u("abc"));
  text->setAutoSelect(false);
  enter(text);
  // Unlike a number box, a free-text box keeps its text when the first key is typed at the start.
  QTest::keyClick(text, Qt::Key_Home);
  type(text, u("x"));
  EXPECT_EQ(text->text(), u("xabc"));
}

TEST_F(EditDialog, HomeAtTheStartClearsTheBox) {
  TLibEdit* text = edit("Edit1");
  text->setText(u("abc"));
  enter(text);
  QTest::keyClick(text, Qt::Key_Home);  // deselects, caret to 0
  EXPECT_EQ(text->text(), u("abc"));
  // The second Home, with the caret already at 0, empties the box and marks it as modified.
  QTest::keyClick(text, Qt::Key_Home);
  EXPECT_EQ(text->text(), QString());
  EXPECT_TRUE(text->DbModified());

  text->setText(u("abc"));
  // A read-only box ignores the clearing Home.
  text->setReadOnly(true);
  enter(text);
  QTest::keyClick(text, Qt::Key_Home);
  QTest::keyClick(text, Qt::Key_Home);
  EXPECT_EQ(text->text(), u("abc"));
}

TEST_F(EditDialog, RefusedKeysBeepOnce) {
  TLibEdit* amount = edit("Edit1");
  amount->setEditType(TEditType::Numin);
  enter(amount);
  // The letter is refused with one beep while both digits are kept.
  type(amount, u("1a2"));
  EXPECT_EQ(amount->text(), u("12"));
  EXPECT_EQ(ui_.beeps(), 1);

  TLibEdit* date = edit("Edit2");
  date->setEditType(TEditType::DayinWa);
  enter(date);
  type(date, u("R6/4/1"));  // no letter for 令和
  EXPECT_EQ(date->text(), u("6/4/1"));
  EXPECT_EQ(ui_.beeps(), 2);
}

TEST_F(EditDialog, TooLargeANumberFallsBackToTheEnteringValue) {
  TLibEdit* amount = edit("Edit1");
  amount->setEditType(TEditType::Numin);
  amount->setText(u("9876.5"));
  EXPECT_EQ(amount->text(), u("9,876.5"));
  enter(amount);
  // A value that is too large is refused at Return: the box goes back to 9,876.5, the value it
  // held on entering, and beeps once.
  type(amount, u("600000000000"));
  QTest::keyClick(amount, Qt::Key_Return);
  EXPECT_EQ(amount->text(), u("9,876.5"));
  EXPECT_EQ(ui_.beeps(), 1);
}

TEST_F(EditDialog, LowerLimitOnAnUnboundNumberBox) {
  TLibEdit* amount = edit("Edit1");
  amount->setEditType(TEditType::Numin);
  // A value below the minimum is raised to the minimum at Return, silently.
  amount->setExitMinChk(u("100"));
  enter(amount);
  type(amount, u("50"));
  QTest::keyClick(amount, Qt::Key_Return);
  EXPECT_EQ(amount->text(), u("100"));
  EXPECT_EQ(ui_.beeps(), 0);
}

TEST_F(EditDialog, ABoxBoundToATwelveByteColumnRefusesTheThirteenthByte) {
  FakeFieldLink column(QString(), 12);
  TLibEdit* seal = edit("Edit1");
  seal->setField(&column);
  enter(seal);
  type(seal, u("会計担当役員"));  // 12 bytes
  EXPECT_EQ(ui_.beeps(), 0);
  // A 13th byte is refused with a beep and the text is left whole.
  type(seal, u("a"));
  EXPECT_EQ(seal->text(), u("会計担当役員"));
  EXPECT_EQ(ui_.beeps(), 1);

  // Backspace removes one two-byte character, leaving 10 bytes, so two one-byte letters still fit.
  QTest::keyClick(seal, Qt::Key_Backspace);
  type(seal, u("ab"));  // 10 + 2 bytes fit
  EXPECT_EQ(seal->text(), u("会計担当役ab"));
  EXPECT_EQ(ui_.beeps(), 1);

  QTest::keyClick(seal, Qt::Key_Return);
  // Return writes to the column, leaves the column in edit state and marks the box as modified.
  EXPECT_EQ(column.text(), u("会計担当役ab"));
  EXPECT_TRUE(column.isEditing());
  EXPECT_TRUE(seal->DbModified());
  seal->setField(nullptr);
}

TEST_F(EditDialog, InputMethodCommitsAreHeldToTheColumnWidth) {
  FakeFieldLink column(QString(), 12);
  TLibEdit* seal = edit("Edit1");
  seal->setField(&column);
  enter(seal);
  // Seven two-byte characters are 14 bytes; the commit is cut to the six that fit in 12, with a
  // single beep.
  QInputMethodEvent commit;
  commit.setCommitString(u("あいうえおかき"));
  QApplication::sendEvent(seal, &commit);
  EXPECT_EQ(seal->text(), u("あいうえおか"));
  EXPECT_EQ(ui_.beeps(), 1);
  seal->setField(nullptr);
}

TEST_F(EditDialog, APasteIsCutToTheLimitOnLeaving) {
  TLibEdit* text = edit("Edit1");
  // The limit is checked per key, while insert() bypasses it until the box is left.
  text->setMaxLength(4);
  enter(text);
  type(text, u("abcd"));
  type(text, u("e"));  // caret at the limit
  EXPECT_EQ(ui_.beeps(), 1);
  text->insert(u("xyz"));  // what a paste does
  EXPECT_EQ(text->text(), u("abcdxyz"));
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(text->text(), u("abcd"));
}

TEST_F(EditDialog, ColumnChangesShowInTheBox) {
  FakeFieldLink column(u("12"));
  TLibEdit* pass = edit("Edit1");
  pass->setEditType(TEditType::Numin);
  pass->setField(&column);
  EXPECT_EQ(pass->text(), u("12"));
  // A value loaded into the bound column reaches the box at once, grouped for a Numin box.
  column.load(u("1234567"));
  EXPECT_EQ(pass->text(), u("1,234,567"));
  enter(pass);
  type(pass, u("42"));
  QTest::keyClick(pass, Qt::Key_Return);
  EXPECT_EQ(column.text(), u("42"));
  pass->setField(nullptr);
}

// A column that refuses the value keeps the focus in the box, by Enter or by
// a click elsewhere; once the column takes it, the box can be left.
TEST_F(EditDialog, ARefusedColumnWriteKeepsTheFocusInTheBox) {
  FakeFieldLink column(u("組合"), 12);
  TLibEdit* name = edit("Edit1");
  name->setField(&column);
  enter(name);
  type(name, u("書記"));  // over the selected text
  // From here every write to the column fails, whichever way the box is left.
  column.failWrites = true;
  for (const bool byEnter : {true, false}) {
    if (byEnter) {
      QTest::keyClick(name, Qt::Key_Return);
    } else {
      edit("Edit3")->setFocus(Qt::MouseFocusReason);
    }
    QApplication::processEvents();
    EXPECT_EQ(focused(), name) << (byEnter ? "Enter" : "click");
    EXPECT_EQ(name->text(), u("書記"));
    EXPECT_EQ(column.text(), u("組合"));
  }
  // One beep for each refused write.
  EXPECT_EQ(ui_.beeps(), 2);
  // Back in the box without entering it again: the value typed stays the one to write.
  type(name, u("長"));
  // EnterText still holds the value from the original entry, because the box was never left.
  EXPECT_EQ(name->EnterText(), u("組合"));
  column.failWrites = false;
  QTest::keyClick(name, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(column.text(), u("書記長"));
  // Once the write succeeds, Return moves on to the next box.
  EXPECT_EQ(focused(), edit("Edit2"));
  name->setField(nullptr);
}

TEST_F(EditDialog, FocusColours) {
  TLibEdit* amount = edit("Edit1");
  const QColor pink(255, 128, 128);
  // The colour set on the box is its Base colour while unfocused; entering swaps in EnterColor and
  // leaving restores it.
  amount->setColor(pink);
  EXPECT_EQ(amount->palette().color(QPalette::Active, QPalette::Base), pink);
  enter(amount);
  EXPECT_EQ(amount->palette().color(QPalette::Active, QPalette::Base), amount->EnterColor());
  QTest::keyClick(amount, Qt::Key_Return);
  EXPECT_EQ(amount->palette().color(QPalette::Active, QPalette::Base), pink);
}

}  // namespace
