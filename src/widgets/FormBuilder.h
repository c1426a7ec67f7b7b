#pragma once
// The one way screens make their plain parts: buttons, labels, edit boxes and
// rows of a form, each under its component name (objectName).

#include <QString>
#include <initializer_list>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets::form {

struct ButtonLook {
  int minWidth = 0;   // least width in pixels; 0 leaves the style's
  int minHeight = 0;  // least height in pixels; 0 leaves the style's
  // Off: Enter in the dialog does not press this button unless it has the focus;
  // nullopt leaves Qt's own choice (on inside a dialog).
  std::optional<bool> autoDefault = false;
};

// A push button named name showing text, with hint as its tool tip (none when empty).
QPushButton* button(const QString& name, const QString& text, QWidget* parent = nullptr,
                    const ButtonLook& look = {}, const QString& hint = QString());

// A label named name (text may be empty: the screen fills it later).
QLabel* label(const QString& name, const QString& text = QString(), QWidget* parent = nullptr);

// A label without a name: a caption beside a box.
QLabel* caption(const QString& text, QWidget* parent = nullptr);

struct BoxLook {
  int maxLength = 0;  // characters; 0 leaves the default
  int width = 0;      // fixed width in pixels; 0 leaves it to the layout
  int maxWidth = 0;   // greatest width in pixels; 0 for none
};

// A one-line edit box named name.
QLineEdit* edit(const QString& name, const BoxLook& look = {}, QWidget* parent = nullptr);

// An edit box for a whole number: right-aligned, asking the input method for digits.
QLineEdit* numberBox(const QString& name, const BoxLook& look, QWidget* parent = nullptr);

// The widgets side by side from the left, without margins, the rest of the row left empty.
QWidget* row(std::initializer_list<QWidget*> widgets);

}  // namespace widgets::form
