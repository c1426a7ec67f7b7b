#pragma once
// The one way screens make their plain parts: buttons, labels, edit boxes and
// rows of a form, each under its component name (objectName).

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <initializer_list>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace widgets::form {

// Gives w the component name name and returns it: for widgets made with new.
template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

struct ButtonLook {
  int minWidth = 0;   // least width in pixels; 0 leaves the style's
  int minHeight = 0;  // least height in pixels; 0 leaves the style's
  // Off: Enter in the dialog does not press this button unless it has the focus;
  // nullopt leaves Qt's own choice (on inside a dialog).
  std::optional<bool> autoDefault = false;
};

// Qt's own choice of the default button: for screens whose buttons have always
// had it (inside a dialog, Enter presses the focused or the default button).
inline constexpr ButtonLook kQtDefault{.autoDefault = std::nullopt};

// A push button named name showing text, with hint as its tool tip (none when empty).
QPushButton* button(const QString& name, const QString& text, QWidget* parent = nullptr,
                    const ButtonLook& look = {}, const QString& hint = QString());

// A label named name (text may be empty: the screen fills it later).
QLabel* label(const QString& name, const QString& text = QString(), QWidget* parent = nullptr);

// A label without a name: a caption beside a box.
QLabel* caption(const QString& text, QWidget* parent = nullptr);

struct LabelLook {
  Qt::Alignment alignment = {};  // none leaves the default
  bool bold = false;             // a bold font (not a style sheet)
  bool wordWrap = false;
  int minWidth = 0;    // least width in pixels; 0 for none
  int fixedWidth = 0;  // fixed width in pixels; 0 leaves it to the layout
  QString styleSheet;  // colour, size or underline, as the screen writes it
};

// A label named name (empty for none) with the look given.
QLabel* label(const QString& name, const QString& text, const LabelLook& look,
              QWidget* parent = nullptr);

// A check box named name.
QCheckBox* checkBox(const QString& name, const QString& text, bool checked = false,
                    QWidget* parent = nullptr);

struct BoxLook {
  int maxLength = 0;  // characters; 0 leaves the default
  int width = 0;      // fixed width in pixels; 0 leaves it to the layout
  int maxWidth = 0;   // greatest width in pixels; 0 for none
  bool readOnly = false;
  Qt::Alignment alignment = {};  // none leaves the default
};

// A one-line edit box named name.
QLineEdit* edit(const QString& name, const BoxLook& look = {}, QWidget* parent = nullptr);

// An edit box for a whole number: right-aligned, asking the input method for digits.
QLineEdit* numberBox(const QString& name, const BoxLook& look, QWidget* parent = nullptr);

struct SpinLook {
  int minWidth = 0;  // least width in pixels; 0 leaves the style's
  bool readOnly = false;
  bool buttons = true;            // off: no up/down arrows
  Qt::Alignment alignment = {};   // none leaves the default
  bool keyboardTracking = true;   // off: a typed value counts once it is complete
  bool correctToNearest = false;  // a value out of range becomes the nearest one
};

// A spin box named name for lo..hi.
QSpinBox* spinBox(const QString& name, int lo, int hi, const SpinLook& look = {},
                  QWidget* parent = nullptr);

struct RadioLook {
  Qt::Orientation orientation = Qt::Horizontal;
  bool stretch = false;   // empty space after the buttons
  bool exclusive = true;  // a QButtonGroup numbering the buttons from 0
  QString groupName;      // that group's component name; none when empty
  QStringList itemNames;  // the buttons' names; by default <name>_0, <name>_1, …
  int checked = -1;       // the button checked at first; -1 for none
};

// A framed group of radio buttons named name, titled title, one per item.
struct Radios {
  QGroupBox* box = nullptr;
  QButtonGroup* group = nullptr;  // null when the look asks for none
  QList<QRadioButton*> buttons;
};
Radios radioGroup(const QString& name, const QString& title, const QStringList& items,
                  const RadioLook& look = {}, QWidget* parent = nullptr);

// The widgets side by side from the left, without margins, the rest of the row left empty.
QWidget* row(std::initializer_list<QWidget*> widgets);

}  // namespace widgets::form
