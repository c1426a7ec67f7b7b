/*
 * Loads the vouchers of a date period from another data folder into the open one through
 * VoucherImporter. The dialog holds the source folder, with a folder browser, and two dates. On
 * construction both dates default to today and are then overridden by the options row RegistId
 * when that row has a saved start date. Running accepts the dialog only when the load returns zero
 * or more. Every close passes through done(), which writes the folder and dates back to the
 * options row unless the login is view-only.
 */
#include "vouchers/screens/U_denpyo_load.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/Handled.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/TDM.h"
#include "core/tables/HM_Regist.h"
#include "platform/db/Db.h"
#include "vouchers/JournalTools.h"
#include "vouchers/ToolGate.h"
#include "vouchers/VoucherImporter.h"
#include "vouchers/screens/ToolFormParts.h"
#include "widgets/FormBuilder.h"

using namespace vouchers;

namespace {

namespace reg = core::tables::hm::Regist;

}  // namespace

Tdenpyo_Load::Tdenpyo_Load(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("denpyo_load"));
  setWindowTitle(QStringLiteral("伝票の読込"));
  resize(640, 380);
  auto* top = new QVBoxLayout(this);
  BtnClose = vouchers::addTitleRow(top, this, QStringLiteral("”指定した期間の仕訳”の読込"));

  auto* folderBox = new QGroupBox(QStringLiteral("読込先のデータフォルダの指定"));
  auto* folderRow = new QHBoxLayout(folderBox);
  Edit1 = widgets::form::edit(QStringLiteral("Edit1"));
  BtnBrowse = widgets::form::button(QStringLiteral("BtnBrowse"), QStringLiteral("参　照"));
  folderRow->addWidget(Edit1, 1);
  folderRow->addWidget(BtnBrowse);
  top->addWidget(folderBox);

  auto* periodBox = new QGroupBox(QStringLiteral("期間指定"));
  auto* periodRow = new QHBoxLayout(periodBox);
  DateEdit1 = vouchers::dateBox("DateEdit1");
  DateEdit2 = vouchers::dateBox("DateEdit2");
  periodRow->addWidget(DateEdit1);
  periodRow->addWidget(widgets::form::caption(QStringLiteral("～")));
  periodRow->addWidget(DateEdit2);
  periodRow->addStretch(1);
  BtnRun = widgets::form::button(QStringLiteral("BtnRun"), QStringLiteral("実　　行"));
  // Only a write lock disables loading; the view-only test is made in done() for saving the
  // options.
  BtnRun->setEnabled(!DM().writeLocked());
  periodRow->addWidget(BtnRun);
  top->addWidget(periodBox);

  auto* use = widgets::form::label(
      QString(),
      QStringLiteral(
          "データフォルダを会計事務所へ点検に預けている間、別のフォルダで伝票の入力を続けた場合に使"
          "いま"
          "す。"
          "戻ってきたデータフォルダを開いてから、その間に入力した伝票を別のフォルダから読み込み、"
          "戻ってきたデータフォルダを以後の作業用にします。"),
      {.wordWrap = true, .styleSheet = {}});
  top->addWidget(use);
  auto* caution = widgets::form::label(
      QStringLiteral("CautionPanel"),
      QStringLiteral(
          "この処理を実行すると、すべての部門について\n"
          "・ "
          "指定した期間の伝票のみを追加読込をしますので、期間の指定は間違いの無いようにしてください"
          "。\n"
          "・ "
          "読込先のデータを追加読込しますので、必ずデータのバックアップを行ってから実行してください"
          "。"),
      {.wordWrap = true, .styleSheet = QStringLiteral("background: #ffff80; padding: 6px;")});
  top->addWidget(caution);
  top->addStretch(1);
  BtnClose->setAutoDefault(false);

  // The browser opens at the folder already typed; cancelling returns an empty string and leaves
  // the edit unchanged, while a chosen folder is stored with native separators.
  connect(BtnBrowse, &QPushButton::clicked, this, [this] {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダ参照"), Edit1->text());
    if (!folder.isEmpty()) Edit1->setText(QDir::toNativeSeparators(folder));
  });
  connect(BtnRun, &QPushButton::clicked, this, core::handled(this, &Tdenpyo_Load::run));

  // Today is only the default; saved options below replace it.
  DateEdit1->setDate(core::Clock::today());
  DateEdit2->setDate(core::Clock::today());
  const auto options = DM().readRegist(RegistId);
  // Saved values are used only when the row exists and D1 is not null; the folder is then taken
  // from S1 too. D2 is applied only when it converts to a valid date, so a saved start date with a
  // null end date gives a period from the saved start to today.
  if (options && !options->value(reg::D1.name()).isNull()) {
    Edit1->setText(options->value(reg::S1.name()).toString());
    DateEdit1->setDate(db::dateFromSql(options->value(reg::D1.name())));
    const QDate d2 = db::dateFromSql(options->value(reg::D2.name()));
    if (d2.isValid()) DateEdit2->setDate(d2);
  }
}

void Tdenpyo_Load::run() {
  // The folder is trimmed before use; a negative result keeps the dialog open so the folder or
  // period can be corrected.
  if (VoucherImporter::load(*DM().dataSet(), Edit1->text().trimmed(), DateEdit1->date(),
                            DateEdit2->date()) >= 0)
    accept();
}

// accept() and reject() both end here, so the options are saved whether the load ran or the dialog
// was just closed.
void Tdenpyo_Load::done(int result) {
  // A view-only login leaves the program folder's options as they are.
  if (vouchers::viewOnly(*DM().dataSet())) {
    QDialog::done(result);
    return;
  }
  // A failed write is reported, but the dialog still closes with the given result.
  try {
    DM().writeRegist(RegistId, {{reg::S1.name(), Edit1->text()},
                                {reg::D1.name(), DateEdit1->date()},
                                {reg::D2.name(), DateEdit2->date()}});
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(QString(), e, {}));
  }
  QDialog::done(result);
}
