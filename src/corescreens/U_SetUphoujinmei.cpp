/*
 * Asks for the organisation name and stores it through LoginStore in HM, putting the
 * blank-stripped form into the session's HoujinMei. The dialog can be left only through a
 * successful OK. Until then stored_ stays false, and done, reject and closeEvent all refuse to
 * close.
 */
#include "corescreens/U_SetUphoujinmei.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/session/TDM.h"
#include "core/storage/LoginStore.h"
#include "platform/db/Database.h"
#include "widgets/FormBuilder.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

using namespace core;

TSetUphoujinmei::TSetUphoujinmei(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TSetUphoujinmei"));
  setWindowTitle(QStringLiteral("法人名登録"));
  setModal(true);

  auto label = [this](const QString& name, const QString& text) {
    return widgets::form::label(name, text, this);
  };
  Label1 = label(QStringLiteral("Label1"), QStringLiteral("法人名の登録"));
  Label2 = label(QStringLiteral("Label2"), QStringLiteral("例）"));
  Label3 = label(QStringLiteral("Label3"), QString());
  Label4 = label(QStringLiteral("Label4"), QString());
  Label5 = label(QStringLiteral("Label5"), QString());
  Label6 = label(QStringLiteral("Label6"), QString());

  DBEdit1 = widgets::form::edit(QStringLiteral("DBEdit1"), {}, this);
  // The input method stays on, so composed characters can be typed in the name.
  DBEdit1->setAttribute(Qt::WA_InputMethodEnabled, true);

  Button1 = widgets::form::button(QStringLiteral("Button1"), QStringLiteral("OK"), this,
                                  widgets::form::kQtDefault);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TSetUphoujinmei::Button1Click);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  for (QLabel* l : {Label3, Label4, Label5, Label6}) layout->addWidget(l);
  layout->addWidget(DBEdit1);
  layout->addWidget(Button1, 0, Qt::AlignHCenter);
  // Wide enough for its own title in the title bar (with the window system's
  // buttons beside it) and for an organisation name of some length.
  const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
  // Example: a title 150 px wide gives 310, so the floor of 360 applies; a 260 px title gives 420.
  setMinimumWidth(std::max(360, title.horizontalAdvance(windowTitle()) + 160));

  // The box starts with the name already stored, which may be empty.
  FormActivate();
}

void TSetUphoujinmei::FormActivate() { DBEdit1->setText(LoginStore(db::HM).read().houjinMei); }

void TSetUphoujinmei::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Deferred, so the focus lands after the show has finished.
  QTimer::singleShot(0, DBEdit1, [this] { DBEdit1->setFocus(); });
}

void TSetUphoujinmei::Button1Click() {
  runHandler([this] {
    const QString name = DelSpace(DBEdit1->text());
    // A name made only of blanks is ignored and the dialog stays open.
    if (name.isEmpty()) return;
    LoginStore(db::HM).setHoujinMei(DBEdit1->text());
    DM().HoujinMei = name;
    // Set before accept, because done lets the dialog go only once stored_ is true.
    stored_ = true;
    accept();
  });
}

void TSetUphoujinmei::done(int result) {
  if (!stored_) return;  // cannot be left without a name
  QDialog::done(result);
}

void TSetUphoujinmei::closeEvent(QCloseEvent* event) {
  // Closing from the window system is refused until a name is stored.
  if (!stored_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}
