/*
 * A modal dialog that locks the data up to a chosen date. The constructor builds the banner, the
 * warning, the date picker, the path label and two buttons. Each showing is refreshed through
 * showEvent and FormActivate. The execute button asks for confirmation and then passes the picked
 * date to DataLockStore on db::AAA. Declining the question leaves the dialog open with nothing
 * locked; cancelling rejects it.
 */
#include "core/screens/U_LockFm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "core/DataLockStore.h"
#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "core/Ui.h"
#include "platform/db/Database.h"

using namespace core;

TLockFm::TLockFm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLockFm"));
  setWindowTitle(QStringLiteral("データロック"));
  setModal(true);

  Panel1 = new QLabel(QStringLiteral("データロック"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setStyleSheet(QStringLiteral("background-color: red; color: white; font-weight: bold;"));

  Label1 = new QLabel(QStringLiteral("この処理を実行すると、データはロックされます。\n"
                                     "一度実行すると、解除はできません。"),
                      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("background-color: yellow;"));

  Label2 = new QLabel(QStringLiteral("ロックする日付"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  DateTimePicker1 = new QDateEdit(this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  DateTimePicker1->setCalendarPopup(true);

  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));

  Button1 = new QPushButton(QStringLiteral("実　　行"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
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

  // The date is set here as well as in FormActivate, so the picker holds today's date even before
  // the dialog is first shown.
  DateTimePicker1->setDate(Clock::today());
}

void TLockFm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormActivate runs after the base class has handled the show. So every reopening shows the
  // current data path and resets the date to today, discarding a date picked earlier.
  FormActivate();
}

void TLockFm::FormActivate() {
  Label3->setText(QStringLiteral("ロックするデータパス名 ： ") + DM().DataPathName);
  DateTimePicker1->setDate(Clock::today());
}

void TLockFm::Button1Click() {
  runHandler([this] {
    if (!confirmed(ui().ask(
            {QStringLiteral("実行してもよいですか。"), QuestionIcon::Warning, Buttons::YesNo})))
      return;
    // An AlreadyLocked result only adds a notice. The dialog still closes through accept() below,
    // the same as after a new lock.
    if (DataLockStore(db::AAA).lock(DateTimePicker1->date()) ==
        DataLockStore::Result::AlreadyLocked)
      ui().information(QStringLiteral("このデータは既にロックされています。"));
    accept();
  });
}

void TLockFm::Button2Click() { reject(); }
