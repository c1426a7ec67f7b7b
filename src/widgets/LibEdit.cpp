/*
 * Extends QLineEdit with typed entry. Key presses go through navigationKey, clipboardKey and
 * editingKey in turn and fall to typedKey, where the LibEditEngine tests each character for the
 * edit type and fitsTextLimit tests the length. While unfocused the box shows the engine's
 * UsingSet form of its text; while focused it shows the text as typed. With a FieldLink,
 * updateRecord writes the column when the focus leaves and resetLink shows it again. The flags
 * firstKey_, linkModified_, writing_, refocusing_ and pending_ carry state from one handler to the
 * next.
 */
#include "widgets/LibEdit.h"
#include "widgets/FocusTarget.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "core/services/Ui.h"
#include "widgets/FieldLink.h"

using namespace widgets;

namespace {
// Disabled boxes: window text on the active-border grey.
const QColor kDisabledBase(180, 180, 180);
// Characters above this pass every mode's key test.
constexpr char16_t kLastTestedChar = 0xF8F3;
}  // namespace

TLibEdit::TLibEdit(QWidget* parent) : QLineEdit(parent) {
  // The QLineEdit limit is set high; length is checked against the engine's MaxLength in
  // fitsTextLimit and in the textEdited handler instead.
  QLineEdit::setMaxLength(32767);
  enterColor_ = color_ = palette().color(QPalette::Active, QPalette::Base);
  QPalette p = palette();
  p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::WindowText));
  p.setColor(QPalette::Disabled, QPalette::Base, kDisabledBase);
  setPalette(p);
  setOriginalStyle(true);
  applyInputMethod();
  connect(this, &QLineEdit::textEdited, this, [this] {
    linkModified_ = true;
    const int limit = engine_.MaxLength();
    // With autoRelease, filling the box to the limit with the caret at the end moves on: with
    // MaxLength 4, typing the fourth character at the end passes the focus.
    if (autoRelease_ && limit > 0 && text().size() == limit && cursorPosition() == limit) {
      moveFocus(true);
    }
  });
}

void TLibEdit::setEditType(TEditType type) {
  engine_.setEditType(type);
  setAlignment((type == TEditType::Numin ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  applyInputMethod();
  // A focused box keeps the raw text, so it is formatted again only when unfocused.
  if (!hasFocus()) setShownText(engine_.UsingSet(text()));
}

void TLibEdit::setUsingText(const QString& pattern) {
  engine_.setUsingText(pattern);
  if (!hasFocus()) setShownText(engine_.UsingSet(text()));
}

void TLibEdit::setOriginalStyle(bool on) {
  originalStyle_ = on;
  // Turning the style off keeps the current flags; turning it on resets them all.
  if (!on) return;
  enterKeyNextField_ = true;
  overWrite_ = false;
  autoSelect_ = true;
  autoClear_ = false;
  autoRelease_ = false;
  enteringCursorTop_ = false;
  engine_.setCheckBeep(true);
  nextPrevKey_ = true;
  setAlignment((EditType() == TEditType::Numin ? Qt::AlignRight : Qt::AlignLeft) |
               Qt::AlignVCenter);
}

void TLibEdit::setEnterColor(const QColor& color) {
  enterColor_ = color;
  if (hasFocus()) applyColors(true);
}

void TLibEdit::setColor(const QColor& color) {
  color_ = color;
  if (!hasFocus()) applyColors(false);
}

void TLibEdit::applyColors(bool focused) {
  QPalette p = palette();
  const QColor base = focused ? enterColor_ : color_;
  p.setColor(QPalette::Active, QPalette::Base, base);
  // Both Active and Inactive are set so the colour holds when the window loses activation.
  p.setColor(QPalette::Inactive, QPalette::Base, base);
  setPalette(p);
}

void TLibEdit::applyInputMethod() {
  // Only free text takes an input method; the other modes are typed in
  // half-width characters. (A Linux input method cannot be switched on or off
  // by the program; this only keeps it away from these boxes.)
  const bool freeText = EditType() == TEditType::Strin;
  // A password box in the free-text mode also gets no input method.
  setAttribute(Qt::WA_InputMethodEnabled, freeText && echoMode() == QLineEdit::Normal);
  setInputMethodHints(freeText ? Qt::ImhNone : (Qt::ImhLatinOnly | Qt::ImhNoPredictiveText));
}

void TLibEdit::setPasswordChar(QChar c) {
  setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
  applyInputMethod();
}

void TLibEdit::setField(FieldLink* link) {
  // Every connection from the old link to this box is cut before the new one is wired.
  if (link_) disconnect(link_, nullptr, this, nullptr);
  link_ = link;
  engine_.setLink(link);
  if (link_) {
    connect(link_, &FieldLink::changed, this, [this] {
      // writing_ is set while this box itself writes or shows the column, so its own write does
      // not trigger a reload.
      if (!writing_) resetLink();
    });
    connect(link_, &QObject::destroyed, this, [this] {
      link_ = nullptr;
      engine_.setLink(nullptr);
    });
    resetLink();
  }
}

void TLibEdit::setText(const QString& text) {
  setShownText(hasFocus() ? text : engine_.UsingSet(text));
}

void TLibEdit::setShownText(const QString& text) {
  // This is skipped when the text is equal, since QLineEdit::setText would move the caret and drop
  // the selection.
  if (text != QLineEdit::text()) QLineEdit::setText(text);
}

int TLibEdit::selectionOrCursor() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TLibEdit::markEdited() {
  if (isReadOnly()) return;
  dbModified_ = true;
  linkModified_ = true;
  if (link_) link_->edit();
}

void TLibEdit::clearForFirstKey() {
  // Example: after focus in with autoSelect, everything is selected and the selection starts at 0.
  // The first character typed in any mode other than free text then replaces the whole text. Free
  // text is kept unless autoClear is on.
  if (firstKey_ && !isReadOnly() && (EditType() != TEditType::Strin || autoClear_) &&
      selectionOrCursor() == 0) {
    QLineEdit::clear();
  }
  firstKey_ = false;
}

bool TLibEdit::fitsTextLimit(const QString& insert) const {
  if (EditType() != TEditType::Strin) return true;
  const int pos = selectionOrCursor();
  // With a byte width, the text after the edit is built: the selection is removed, or in overwrite
  // the character under the caret. Its code-page byte length is then compared with the width.
  if (const int width = engine_.textLimitBytes(); width > 0) {
    QString after = text();
    if (hasSelectedText()) {
      after.remove(selectionStart(), selectedText().size());
    } else if (overWrite_ && pos < after.size()) {
      after.remove(pos, 1);
    }
    after.insert(pos, insert);
    return LibEditEngine::byteLength(after) <= width;
  }
  // Without a byte width, only the insert position is checked: with MaxLength 3, an insert at
  // position 2 passes and one at 3 is refused.
  const int limit = engine_.MaxLength();
  return limit <= 0 || pos < limit;
}

bool TLibEdit::canTakeFocus(QWidget* target) { return widgets::canTakeFocus(target); }

void TLibEdit::moveFocus(bool next) {
  if (!widgets::takePending(pending_)) focusNextPrevChild(next);
}

void TLibEdit::keyPressEvent(QKeyEvent* event) {
  // Each handler returns true when it consumed the key, so a key reaches typedKey only when none
  // of the three took it.
  if (navigationKey(event) || clipboardKey(event) || editingKey(event)) return;
  typedKey(event);
}

// Enter, the up/down arrows and Escape; true when the key was one of them.
bool TLibEdit::navigationKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();  // never reaches the dialog's default button
    if (canTakeFocus(tabStopEnter_)) pending_ = tabStopEnter_;
    // When enterKeyNextField is off, the pending target stays set and is used by the next move.
    if (enterKeyNextField_) moveFocus(true);
    return true;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    event->accept();
    const bool down = key == Qt::Key_Down;
    QWidget* target = down ? tabStopDown_ : tabStopUp_;
    if (canTakeFocus(target)) pending_ = target;
    if (nextPrevKey_) moveFocus(down);
    return true;
  }
  if (key == Qt::Key_Escape) {
    event->accept();  // the screen stays open; the column's value comes back
    // Clearing the modified flag first means the following focus out does not write the discarded
    // text.
    linkModified_ = false;
    resetLink();
    return true;
  }
  return false;
}

// Paste and cut; true when the key was one of them.
bool TLibEdit::clipboardKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) {
      markEdited();
      // Clearing before the paste lets a first paste replace the box, as a typed key would.
      clearForFirstKey();
    }
    firstKey_ = false;
    QLineEdit::keyPressEvent(event);
    return true;
  }
  if (event->matches(QKeySequence::Cut)) {
    markEdited();
    firstKey_ = false;
    QLineEdit::keyPressEvent(event);
    return true;
  }
  return false;
}

// Editing and caret keys; true when the key was one of them.
bool TLibEdit::editingKey(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Home:
      // A second Home press, with the caret already at 0 and nothing selected, empties the box.
      if (!shift && !hasSelectedText() && cursorPosition() == 0 && !isReadOnly()) {
        QLineEdit::clear();
        markEdited();
      }
      firstKey_ = false;
      QLineEdit::keyPressEvent(event);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      firstKey_ = false;
      QLineEdit::keyPressEvent(event);
      return true;
    case Qt::Key_Insert:
      if (event->modifiers() == Qt::NoModifier) {
        overWrite_ = !overWrite_;
        firstKey_ = false;
        event->accept();
        return true;
      }
      QLineEdit::keyPressEvent(event);
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      markEdited();
      firstKey_ = false;
      QLineEdit::keyPressEvent(event);
      return true;
    default:
      return false;
  }
}

// Typed characters: each goes through the column's character and length tests.
void TLibEdit::typedKey(QKeyEvent* event) {
  const QString typed = event->text();
  // Empty text, control characters, DEL and characters past kLastTestedChar skip the tests and go
  // straight to QLineEdit. Ctrl and Meta combinations do the same.
  const bool untested =
      typed.isEmpty() || std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > kLastTestedChar;
      });
  if (untested || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const bool accepted =
      std::all_of(typed.begin(), typed.end(), [this](QChar c) { return engine_.acceptsChar(c); }) &&
      fitsTextLimit(typed);
  // A refused key is swallowed with a beep; nothing is inserted and the first-key state stays.
  if (!accepted) {
    core::ui().beep();
    event->accept();
    return;
  }
  if (!isReadOnly()) {
    markEdited();
    clearForFirstKey();
    // In overwrite mode the character after the caret is deleted first, so the insert replaces it.
    if (overWrite_ && !hasSelectedText() && cursorPosition() < text().size()) del();
  }
  firstKey_ = false;
  QLineEdit::keyPressEvent(event);
}

void TLibEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (commit.isEmpty() || isReadOnly()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Characters committed by an input method go through the key tests one by
  // one, as typed keys do; the first refused one ends the commit with a beep.
  QString allowed;
  for (QChar c : commit) {
    const bool tested = c.unicode() >= 0x20 && c.unicode() <= kLastTestedChar;
    // Each check includes the characters already allowed, so the limit counts the whole prefix.
    // Example: a commit of "abc" whose "c" is refused commits "ab" and beeps.
    if (tested && (!engine_.acceptsChar(c) || !fitsTextLimit(allowed + c))) break;
    allowed += c;
  }
  if (allowed.size() != commit.size()) core::ui().beep();
  if (!allowed.isEmpty()) {
    markEdited();
    clearForFirstKey();
  }
  // The preedit text and attributes are kept; only the commit string is cut down.
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(allowed, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
  event->accept();
}

void TLibEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Returning from another window or a pop-up, or after a refused write, is
  // not entering the box.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
      std::exchange(refocusing_, false)) {
    applyColors(true);
    return;
  }
  pending_ = nullptr;
  firstKey_ = true;
  engine_.setEnterText(ExitText());
  dbModified_ = false;
  // In the original style, modes other than free text and numbers start each entry in overwrite.
  if (originalStyle_) overWrite_ = EditType() != TEditType::Strin && EditType() != TEditType::Numin;
  applyInputMethod();
  // A mouse click keeps the caret where it was placed instead of selecting all.
  if (autoSelect_ && event->reason() != Qt::MouseFocusReason) selectAll();
  if (enteringCursorTop_) setCursorPosition(0);
  applyColors(true);
}

void TLibEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    QLineEdit::focusOutEvent(event);
    applyColors(false);
    return;
  }
  // The column is written only when linked and modified; a box left unchanged writes nothing.
  if (link_ && linkModified_ && !updateRecord()) {
    // The column refused the value: the box keeps it and the focus, and the
    // pending target is dropped.
    QLineEdit::focusOutEvent(event);
    pending_ = nullptr;
    refocusing_ = true;
    // The focus is taken back after the current focus change ends. refocusing_ makes that focus in
    // count as no new entry, and it is cleared if the box can no longer take the focus.
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
      } else {
        refocusing_ = false;
      }
    });
    return;
  }
  QLineEdit::focusOutEvent(event);
  resetLink();
  applyColors(false);
  // The pending target is given the focus on a zero-delay timer, after the current focus change
  // ends, and only if it still exists then.
  if (canTakeFocus(pending_)) {
    QPointer<QWidget> target = pending_;
    pending_ = nullptr;
    QTimer::singleShot(0, target, [target] {
      if (target) target->setFocus(Qt::TabFocusReason);
    });
  }
  pending_ = nullptr;
}

void TLibEdit::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    const int delta = event->angleDelta().y();
    if (delta == 120) {
      moveFocus(false);
    } else if (delta == -120) {
      moveFocus(true);
    }
  }
  QLineEdit::wheelEvent(event);
}

void TLibEdit::resetLink() {
  // Unlinked, the box only reformats its own text.
  if (!link_) {
    setShownText(engine_.UsingSet(text()));
    return;
  }
  writing_ = true;
  setShownText(engine_.UsingSet(link_->text()));
  writing_ = false;
  linkModified_ = false;
}

bool TLibEdit::updateRecord() {
  dbModified_ = true;
  const QString value = ExitText();
  writing_ = true;
  // A refused write beeps and leaves linkModified_ set, so the next focus out tries again.
  if (!link_->setText(value)) {
    core::ui().beep();
    writing_ = false;
    return false;
  }
  engine_.UsingSet(value);
  // A column never ends in half of a surrogate pair.
  const QString column = link_->text();
  if (!column.isEmpty() && column.back().isHighSurrogate()) link_->setText(column.chopped(1));
  writing_ = false;
  linkModified_ = false;
  return true;
}
