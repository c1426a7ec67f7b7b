/*
 * The data-lock dialog: a date is picked, the user confirms, and DataLockStore locks the AAA
 * database up to that date. Each show refreshes the path label, the date and the execute button
 * from DM and Clock. Execute checks write access again, asks a Yes/No question, and then accepts
 * the dialog whether the lock is new or was already there. Cancel rejects the dialog without
 * locking anything.
 */
#include "corescreens/U_LockFm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/storage/DataLockStore.h"
#include "platform/db/Database.h"
#include "widgets/DateBox.h"
#include "widgets/FormBuilder.h"

using namespace core;
namespace form = widgets::form;

TLockFm::TLockFm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLockFm"));
  setWindowTitle(QStringLiteral("データロック"));
  setModal(true);

  form::LabelLook banner;
  banner.alignment = Qt::AlignCenter;
  banner.styleSheet = QStringLiteral("background-color: red; color: white; font-weight: bold;");
  Panel1 = form::label(QStringLiteral("Panel1"), QStringLiteral("データロック"), banner, this);

  Label1 = form::label(QStringLiteral("Label1"),
                       QStringLiteral("この処理を実行すると、データはロックされます。\n"
                                      "一度実行すると、解除はできません。"),
                       {.styleSheet = QStringLiteral("background-color: yellow;")}, this);

  Label2 = form::label(QStringLiteral("Label2"), QStringLiteral("ロックする日付"), this);
  DateTimePicker1 = widgets::dateBox(this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));

  Label3 = form::label(QStringLiteral("Label3"), QString(), this);
  Button1 =
      form::button(QStringLiteral("Button1"), QStringLiteral("実　　行"), this, form::kQtDefault);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("キャンセル"), this, form::kQtDefault);
  connect(Button1, &QPushButton::clicked, this, &TLockFm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TLockFm::Button2Click);

  auto* date = new QHBoxLayout;
  date->addWidget(Label2);
  date->addWidget(DateTimePicker1);
  date->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addWidget(Label1);
  layout->addLayout(date);
  layout->addWidget(Label3);
  layout->addLayout(buttons);

  // FormActivate resets the date to today on each show as well, so a date picked earlier does not
  // carry over to the next time the dialog opens.
  DateTimePicker1->setDate(Clock::today());
}

void TLockFm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TLockFm::FormActivate() {
  Label3->setText(QStringLiteral("ロックするデータパス名 ： ") + DM().DataPathName);
  DateTimePicker1->setDate(Clock::today());
  // A view-only login sets no lock (the screen lives from before the login).
  Button1->setEnabled(DM().access().mayWrite());
}

void TLockFm::Button1Click() {
  runHandler([this] {
    // A view-only login is refused here too, not only by the disabled button.
    if (!DM().access().mayWrite()) failWith(Access::viewOnlyText());
    // Any answer but a confirmation returns and leaves the dialog open with nothing locked.
    if (!confirmed(ui().ask(
            {QStringLiteral("実行してもよいですか。"), QuestionIcon::Warning, Buttons::YesNo})))
      return;
    // An existing lock only adds a notice; every other result goes straight to accept, so the
    // dialog's result does not show whether the lock is new.
    if (DataLockStore(db::AAA).lock(DateTimePicker1->date()) ==
        DataLockStore::Result::AlreadyLocked)
      ui().information(QStringLiteral("このデータは既にロックされています。"));
    accept();
  });
}

// Closes with reject and locks nothing.
void TLockFm::Button2Click() { reject(); }
