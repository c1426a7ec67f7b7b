#pragma once
// TLibBtBtn: a push button that takes part in the keyboard navigation of the
// typed edit box. Enter clicks it (and, with a TabStopEnter, moves on to that
// control); Up and Down move the focus to the previous or next control, or to
// TabStopUp / TabStopDown, without clicking; a wheel step of exactly one notch
// moves the focus back or forth.

#include <QPointer>
#include <QPushButton>

class TLibBtBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit TLibBtBtn(QWidget* parent = nullptr);
  explicit TLibBtBtn(const QString& text, QWidget* parent = nullptr);

  // On (the default): not a default button, at least 24 pixels high, the
  // form's font.
  bool OriginalStyle() const { return originalStyle_; }
  void setOriginalStyle(bool on);

  QWidget* TabStopEnter() const { return tabStopEnter_; }
  void setTabStopEnter(QWidget* target) { tabStopEnter_ = target; }
  QWidget* TabStopUp() const { return tabStopUp_; }
  void setTabStopUp(QWidget* target) { tabStopUp_ = target; }
  QWidget* TabStopDown() const { return tabStopDown_; }
  void setTabStopDown(QWidget* target) { tabStopDown_ = target; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  static bool canTakeFocus(QWidget* target);
  // To the pending target when it can take the focus, else to the next or
  // previous control in tab order.
  void moveFocus(bool next);

  bool originalStyle_ = false;
  QPointer<QWidget> tabStopEnter_;
  QPointer<QWidget> tabStopUp_;
  QPointer<QWidget> tabStopDown_;
  QPointer<QWidget> pending_;
};
