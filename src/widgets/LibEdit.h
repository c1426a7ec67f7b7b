#pragma once
// TLibEdit: the typed edit box of the program's forms. The value rules live in
// LibEditEngine; this class adds keys, focus, Enter/Up/Down/wheel navigation,
// colours, input-method commits and the optional column binding. Outside the
// focus the box holds its display text (UsingSet of the value).

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include "widgets/LibEditEngine.h"

namespace widgets {
class FieldLink;
}

class TLibEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TLibEdit(QWidget* parent = nullptr);

  widgets::LibEditEngine& engine() { return engine_; }

  TEditType EditType() const { return engine_.EditType(); }
  // Sets the mode's pattern, MaxLength and alignment (right for Numin).
  void setEditType(TEditType type);
  TExitMode ExitMode() const { return engine_.ExitMode(); }
  void setExitMode(TExitMode mode) { engine_.setExitMode(mode); }
  QString UsingText() const { return engine_.UsingText(); }
  void setUsingText(const QString& pattern);
  // The box's length limit, 0 = unlimited (the line edit itself is never
  // limited: numbers keep their last digits, pastes are cut on leaving).
  int maxLength() const { return engine_.MaxLength(); }
  void setMaxLength(int length) { engine_.setMaxLength(length); }
  QString EnterText() const { return engine_.EnterText(); }
  QString ExitMinChk() const { return engine_.ExitMinChk(); }
  void setExitMinChk(const QString& limit) { engine_.setExitMinChk(limit); }
  QString ExitMaxChk() const { return engine_.ExitMaxChk(); }
  void setExitMaxChk(const QString& limit) { engine_.setExitMaxChk(limit); }
  // The value without display formatting.
  QString ExitText() { return engine_.ExitText(text()); }

  bool OriginalStyle() const { return originalStyle_; }
  // Switching on resets the navigation and editing options to the standard set.
  void setOriginalStyle(bool on);
  QColor EnterColor() const { return enterColor_; }
  void setEnterColor(const QColor& color);
  // The background outside the focus.
  QColor Color() const { return color_; }
  void setColor(const QColor& color);
  bool EnterKeyNextField() const { return enterKeyNextField_; }
  void setEnterKeyNextField(bool on) { enterKeyNextField_ = on; }
  bool OverWrite() const { return overWrite_; }
  void setOverWrite(bool on) { overWrite_ = on; }
  bool AutoSelect() const { return autoSelect_; }
  void setAutoSelect(bool on) { autoSelect_ = on; }
  bool AutoClear() const { return autoClear_; }
  void setAutoClear(bool on) { autoClear_ = on; }
  bool AutoRelease() const { return autoRelease_; }
  void setAutoRelease(bool on) { autoRelease_ = on; }
  bool CheckBeep() const { return engine_.CheckBeep(); }
  void setCheckBeep(bool on) { engine_.setCheckBeep(on); }
  bool EnteringCursorTop() const { return enteringCursorTop_; }
  void setEnteringCursorTop(bool on) { enteringCursorTop_ = on; }
  bool NextPrevKey() const { return nextPrevKey_; }
  void setNextPrevKey(bool on) { nextPrevKey_ = on; }
  QWidget* TabStopEnter() const { return tabStopEnter_; }
  void setTabStopEnter(QWidget* target) { tabStopEnter_ = target; }
  QWidget* TabStopUp() const { return tabStopUp_; }
  void setTabStopUp(QWidget* target) { tabStopUp_ = target; }
  QWidget* TabStopDown() const { return tabStopDown_; }
  void setTabStopDown(QWidget* target) { tabStopDown_ = target; }
  // A non-null character hides the text (password echo).
  void setPasswordChar(QChar c);

  // The bound column (not owned; it must outlive the binding); nullptr unbinds.
  widgets::FieldLink* Field() const { return link_; }
  void setField(widgets::FieldLink* link);
  // True once the user changed the text since entering.
  bool DbModified() const { return dbModified_; }

  // From code: outside the focus the display text of the value is shown.
  void setText(const QString& text);

  QString ValStr(const QString& value) const { return engine_.ValStr(value); }
  static QString UsingStr(const QString& value, const QString& pattern) {
    return widgets::LibEditEngine::UsingStr(value, pattern);
  }
  QString DateStr(const QString& value) { return engine_.DateStr(value); }
  std::optional<QDate> ChkDate(int y, int m, int d) { return engine_.ChkDate(y, m, d); }
  QString UsingCut(const QString& value) { return engine_.UsingCut(value); }
  QString UsingSet(const QString& value) { return engine_.UsingSet(value); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool navigationKey(QKeyEvent* event);
  bool clipboardKey(QKeyEvent* event);
  bool editingKey(QKeyEvent* event);
  void typedKey(QKeyEvent* event);
  void markEdited();
  void clearForFirstKey();
  bool fitsTextLimit(const QString& insert) const;
  void moveFocus(bool next);
  static bool canTakeFocus(QWidget* target);
  void resetLink();
  // Writes the value to the bound column; false when the column refused it.
  bool updateRecord();
  void applyColors(bool focused);
  void applyInputMethod();
  void setShownText(const QString& text);
  int selectionOrCursor() const;

  widgets::LibEditEngine engine_;
  widgets::FieldLink* link_ = nullptr;
  bool originalStyle_ = true;
  bool enterKeyNextField_ = true;
  bool overWrite_ = false;
  bool autoSelect_ = true;
  bool autoClear_ = false;
  bool autoRelease_ = false;
  bool enteringCursorTop_ = false;
  bool nextPrevKey_ = true;
  bool firstKey_ = false;
  bool dbModified_ = false;
  bool linkModified_ = false;
  bool writing_ = false;
  // The focus is being put back after a refused write: not a new entering.
  bool refocusing_ = false;
  QColor enterColor_;
  QColor color_;
  QPointer<QWidget> tabStopEnter_;
  QPointer<QWidget> tabStopUp_;
  QPointer<QWidget> tabStopDown_;
  QPointer<QWidget> pending_;
};
