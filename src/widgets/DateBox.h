#pragma once
// A date box: the typed edit box in its date mode (TLibEdit, Dayin), so a
// date is typed as in every other date box of the program (the first key
// replaces the box, "5/1" or "20250501" are taken, the date is read when the
// box is left or Enter is pressed), with a button that drops a calendar down.
//
// editingFinished() comes when a typed date has been read (its date may be
// unchanged); closeUp() when a day was picked in the calendar. A text that is
// no date gives a beep and the box shows its last date again.
//
// The program is Japanese only: the calendars' month and day names are
// Japanese whatever the system's locale (dateBox() makes the spin-section
// date edit of the settings and tool screens the same way).

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QDateEdit;
class QLocale;
class QMenu;
class QToolButton;
class TLibEdit;

namespace widgets {

// The locale of every date the program shows (Japan's).
QLocale japaneseLocale();

// A date edit typed as yyyy/MM/dd, with a Japanese calendar pop-up.
QDateEdit* dateBox(QWidget* parent = nullptr);

class DateBox : public QWidget {
  Q_OBJECT
 public:
  explicit DateBox(QWidget* parent = nullptr);

  QDate date() const { return date_; }
  // From code: shows the date; no signal.
  void setDate(const QDate& date);

  TLibEdit* edit() const { return edit_; }
  QToolButton* dropButton() const { return button_; }
  QCalendarWidget* calendarWidget() const { return calendar_; }

 signals:
  void editingFinished();
  void closeUp();

 private:
  void typed();
  void picked(const QDate& date);
  void show(const QDate& date);

  QDate date_;
  TLibEdit* edit_ = nullptr;
  QToolButton* button_ = nullptr;
  QMenu* menu_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace widgets
