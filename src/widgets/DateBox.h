#pragma once
// The date box of the screens: typed as yyyy/MM/dd, with a calendar pop-up.
// The program is Japanese only: the pop-up's month and day names are
// Japanese whatever the system's locale.

class QDateEdit;
class QLocale;
class QWidget;

namespace widgets {

// The locale of every date the program shows (Japan's).
QLocale japaneseLocale();

QDateEdit* dateBox(QWidget* parent = nullptr);

}  // namespace widgets
