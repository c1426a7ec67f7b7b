/*
 * Builds the modal login password dialog: a masked box and one OK button whose click accepts.
 * prepare fills the box before each exec and password reads it afterwards. reject is turned into
 * accept, so Escape or the close button also hand back whatever was typed.
 */
#include "corescreens/U_PW.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/FormBuilder.h"

namespace form = widgets::form;

namespace {

// Shows every character of a password box as "*".
class AsteriskStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Each hidden character is drawn as an asterisk, whatever the platform style would use.
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    // A delay of 0 masks each typed character at once instead of showing it briefly.
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

const QString kDefaultUserPassword = QStringLiteral("5174");

}  // namespace

TPW::TPW(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPW"));
  setWindowTitle(QStringLiteral("ユーザーパスワード入力"));
  setModal(true);

  Label1 = form::label(QStringLiteral("Label1"),
                       QStringLiteral("４桁のパスワード（数値）を入れてください。"), this);
  Label2 = form::label(QStringLiteral("Label2"),
                       QStringLiteral("ユーザーパスワーの既定値はそのままOKボタンを押す。\n"
                                      "変更は、”初期設定メニュ”　⇒　”会計期首”で出来ます。"),
                       this);

  Edit1 = form::edit(QStringLiteral("Edit1"), {}, this);
  // Parented to the box, the style is destroyed with it.
  auto* style = new AsteriskStyle;
  style->setParent(Edit1);
  Edit1->setStyle(style);
  Edit1->setEchoMode(QLineEdit::Password);
  // Five characters fit, one more than the four-digit user password the label asks for.
  Edit1->setMaxLength(5);
  // Input methods are off, so digits go straight into the box without composition.
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Edit1->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                             Qt::ImhPreferLatin);

  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("OK"), this, form::kQtDefault);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addWidget(Label2);
  layout->addWidget(Button1, 0, Qt::AlignHCenter);

  prepare(true);
}

void TPW::prepare(bool showDefault) {
  Edit1->setText(showDefault ? kDefaultUserPassword : QString());
}

QString TPW::password() const { return Edit1->text(); }

// Every way of closing counts as OK; the caller reads password() either way.
void TPW::reject() { accept(); }

void TPW::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Queued until after the show completes, so activation, focus and selection are not lost. With
  // the text selected, typing replaces the prepared default.
  QTimer::singleShot(0, Edit1, [this] {
    activateWindow();
    Edit1->setFocus();
    Edit1->selectAll();
  });
}
