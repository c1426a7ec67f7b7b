#include "widgets/DateBox.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>

namespace widgets {

QLocale japaneseLocale() { return QLocale(QLocale::Japanese, QLocale::Japan); }

QDateEdit* dateBox(QWidget* parent) {
  auto* box = new QDateEdit(parent);
  box->setLocale(japaneseLocale());
  box->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  box->setCalendarPopup(true);
  // The pop-up is a window of its own: its calendar is given the locale too.
  box->calendarWidget()->setLocale(japaneseLocale());
  return box;
}

}  // namespace widgets
