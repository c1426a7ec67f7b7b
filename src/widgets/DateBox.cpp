/*
 * Provides date input in the yyyy/MM/dd form with Japanese-locale calendars. dateBox builds a
 * plain QDateEdit with a popup calendar. DateBox pairs a TLibEdit with a drop button whose menu
 * holds a calendar. date_ holds the last accepted date: typing or picking replaces and shows it,
 * and a typed text that is not a date beeps and shows it again.
 */
#include "widgets/DateBox.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "core/services/Ui.h"
#include "widgets/LibEdit.h"

namespace widgets {

namespace {
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
}

QLocale japaneseLocale() { return QLocale(QLocale::Japanese, QLocale::Japan); }

QDateEdit* dateBox(QWidget* parent) {
  auto* box = new QDateEdit(parent);
  box->setLocale(japaneseLocale());
  box->setDisplayFormat(kDateFormat);
  box->setCalendarPopup(true);
  // The pop-up is a window of its own: its calendar is given the locale too.
  box->calendarWidget()->setLocale(japaneseLocale());
  return box;
}

DateBox::DateBox(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  edit_ = new TLibEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  edit_->setEditType(TEditType::Dayin);
  edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
  layout->addWidget(edit_);
  setFocusProxy(edit_);

  // The calendar is made without a parent; the widget action takes ownership of it as its default
  // widget.
  calendar_ = new QCalendarWidget;
  calendar_->setObjectName(QStringLiteral("Calendar"));
  calendar_->setLocale(japaneseLocale());
  menu_ = new QMenu(this);
  auto* action = new QWidgetAction(menu_);
  action->setDefaultWidget(calendar_);
  menu_->addAction(action);
  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("Drop"));
  button_->setArrowType(Qt::DownArrow);
  button_->setFocusPolicy(Qt::NoFocus);
  // InstantPopup opens the calendar menu on any press of the button.
  button_->setPopupMode(QToolButton::InstantPopup);
  button_->setMenu(menu_);
  layout->addWidget(button_);

  connect(menu_, &QMenu::aboutToShow, this, [this] {
    // The calendar opens on the current date; with no valid date it keeps its previous selection.
    if (date_.isValid()) calendar_->setSelectedDate(date_);
  });
  // Both a click and an activation pick a date.
  connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::picked);
  connect(calendar_, &QCalendarWidget::activated, this, &DateBox::picked);
  connect(edit_, &QLineEdit::editingFinished, this, &DateBox::typed);
}

void DateBox::setDate(const QDate& date) {
  date_ = date;
  show(date);
}

void DateBox::show(const QDate& date) {
  edit_->setText(date.isValid() ? date.toString(kDateFormat) : QString());
}

void DateBox::typed() {
  // ExitText's result is parsed against the same format, so text of any other shape is rejected.
  const QDate d = QDate::fromString(edit_->ExitText(), kDateFormat);
  if (!d.isValid()) {
    core::ui().beep();
    show(date_);
    return;
  }
  date_ = d;
  show(d);
  emit editingFinished();
}

void DateBox::picked(const QDate& date) {
  // The menu is closed first, so the calendar does not stay open after a pick.
  menu_->hide();
  if (!date.isValid()) return;
  date_ = date;
  show(date);
  // closeUp marks a picked date, while editingFinished marks a typed one.
  emit closeUp();
}

}  // namespace widgets
