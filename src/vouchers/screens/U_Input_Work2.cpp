/*
 * Builds the auxiliary tools dialog: a warning banner, a grid of numbered tool rows filled by the
 * voucher, tax and data sections, and a bottom row of help and close buttons. Each button either
 * opens a sub-form or runs a JournalTools operation through guarded. guarded shows a wait cursor,
 * reports database errors and, for some tools, closes the dialog when the tool succeeds. Tools
 * that write are disabled while the data set is write-locked, and those reaching several
 * departments first ask toolMayRun. The per-department description setting is loaded in activate
 * each time the dialog shows and written to HeadM on close when it changed.
 */
#include "vouchers/screens/U_Input_Work2.h"

#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/Clock.h"
#include "core/services/Handled.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/services/WaitCursor.h"
#include "core/services/WebAddresses.h"
#include "core/services/WriteFailure.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_head.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/HM_HeadM.h"
#include "pickers/PickerTable.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Db.h"
#include "vouchers/JournalRenumberer.h"
#include "vouchers/JournalTools.h"
#include "vouchers/ToolGate.h"
#include "vouchers/screens/ToolFormParts.h"
#include "vouchers/screens/U_CSV_Out.h"
#include "vouchers/screens/U_CSV_denpyo.h"
#include "vouchers/screens/U_denpyoReNo.h"
#include "vouchers/screens/U_denpyo_Bhenkou.h"
#include "vouchers/screens/U_denpyo_load.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/RadioGroup.h"

namespace form = widgets::form;

using namespace vouchers;

namespace {

namespace headM = core::tables::hm::HeadM;
namespace head = core::tables::aaa::head;
namespace kam = core::tables::aaa::kamoku;

// The number before each tool: bold, dark blue, right-aligned.
const form::LabelLook kNumberLook{
    .alignment = Qt::AlignRight | Qt::AlignVCenter,
    .styleSheet = QStringLiteral("font-weight: bold; color: #000080;")};

// A note beside a tool, wrapped.
const form::LabelLook kNoteLook{.wordWrap = true, .styleSheet = {}};

// Every tool's button has the same width.
const form::ButtonLook kToolLook{.minWidth = 170};

}  // namespace

// The rows of the tools: the number, the button, the details.
struct TInput_Work2::Tools {
  // Every row is added to this grid, and row is the next free row index.
  QGridLayout* grid;
  int row = 0;
  // The number label always takes column 0. A null button or detail leaves its cell empty, yet the
  // row still advances, so each call uses exactly one row.
  void add(const QString& no, QWidget* button, QWidget* detail) {
    grid->addWidget(form::label(QString(), no, kNumberLook), row, 0);
    if (button) grid->addWidget(button, row, 1);
    if (detail) grid->addWidget(detail, row, 2);
    ++row;
  }
};

TInput_Work2::TInput_Work2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Input_Work2"));
  setWindowTitle(QStringLiteral("補助作業"));
  resize(850, 744);
  auto* top = new QVBoxLayout(this);

  auto* warning =
      form::label(QStringLiteral("WarningPanel"),
                  QStringLiteral("この操作を実行すると、データは元には復元できませんので、"
                                 "バックアップコピーをしてから行ってください。"),
                  {.wordWrap = true,
                   .styleSheet = QStringLiteral(
                       "background: #ffff80; color: #c00000; font-weight: bold; padding: 6px;")});
  top->addWidget(warning);

  auto* grid = new QGridLayout;
  // Only the detail column stretches, so the numbers and buttons keep their natural width.
  grid->setColumnStretch(2, 1);
  top->addLayout(grid);
  // The three sections add their rows in this order, which gives the numbering １ to 11 top to
  // bottom. connectTools and the lock loop below need every button these calls and bottomRow
  // create, so they must come after them.
  Tools tools{grid};
  addVoucherTools(tools);
  addTaxTools(tools);
  addDataTools(tools);

  top->addStretch(1);
  top->addLayout(bottomRow());
  connectTools();

  // Nothing here writes while the data set is locked or open for viewing
  // only; a view-only login does not change the program folder's setting ６
  // either. A login held to some departments keeps the buttons: the tools
  // that act on every department refuse it with their message
  // (vouchers/ToolGate.h).
  const bool locked = DM().writeLocked();
  // BtnCsv and the help and close buttons are not in this list, so they stay usable while the data
  // set is locked.
  for (QPushButton* b : {BtnDelete, BtnRenumber, BtnReNo, BtnLearn, BtnBhenkou, BtnTaxSet,
                         BtnTaxChange, BtnLoad, BtnHojoDelete, BtnOffice})
    b->setEnabled(!locked);
  // A view-only data set can still show the setting but not change it, matching done, which writes
  // it only when not view-only.
  RadioGroup2->setEnabled(!vouchers::viewOnly(*DM().dataSet()));
  // Fills the title, the radio groups and the dates; showEvent runs it again on every show.
  activate();
}

void TInput_Work2::addVoucherTools(Tools& tools) {
  // １ range delete.
  Edit1 = form::edit(QStringLiteral("Edit1"), {.width = 100}, this);
  Edit2 = form::edit(QStringLiteral("Edit2"), {.width = 100}, this);
  BtnDelete =
      form::button(QStringLiteral("BtnDelete"), QStringLiteral("伝票削除の実行"), this, kToolLook);
  auto* range = new QGroupBox(QStringLiteral("伝票番号の範囲"));
  range->setObjectName(QStringLiteral("GroupBox1"));
  auto* rangeRow = new QHBoxLayout(range);
  rangeRow->addWidget(Edit1);
  rangeRow->addWidget(form::caption(QStringLiteral("～")));
  rangeRow->addWidget(Edit2);
  rangeRow->addStretch(1);
  tools.add(QStringLiteral("１"), BtnDelete, range);
  // Return in the first number moves on to the second.
  connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));

  // ２ renumbering.
  BtnRenumber = form::button(QStringLiteral("BtnRenumber"), QStringLiteral("伝票番号の付替え"),
                             this, kToolLook);
  // The index is the numbering mode passed to the renumberer and stored in RenbanMode: 0 for one
  // sequence over the whole journal, 1 for a sequence per department. activate loads it from the
  // head's PM1.
  RadioGroup1 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup1"), QStringLiteral("伝票番号"),
      {QStringLiteral("全体の連番"), QStringLiteral("部門別の連番(既定)")}, this, 2);
  tools.add(QStringLiteral("２"), BtnRenumber,
            form::row({RadioGroup1,
                       form::label(QString(), QStringLiteral("日付順に伝票番号を付けなおします。"),
                                   kNoteLook)}));

  // ３ CSV exchange.
  BtnCsv = form::button(QStringLiteral("BtnCsv"), QStringLiteral("ＣＳＶ入力・出力"), this,
                        kToolLook, QStringLiteral("伝票データをＣＳＶファイルとして出力します。"));
  tools.add(
      QStringLiteral("３"), BtnCsv,
      form::label(QString(),
                  QStringLiteral("この操作は、十分なテストと機能を熟知してから実行してください。"),
                  kNoteLook));

  // ４ account-code re-assignment.
  BtnReNo = form::button(QStringLiteral("BtnReNo"), QStringLiteral("科目コードの付け替え"), this,
                         kToolLook);
  tools.add(QStringLiteral("４"), BtnReNo, nullptr);

  // ５ learning boxes.
  BtnLearn =
      form::button(QStringLiteral("BtnLearn"), QStringLiteral("学習箱の再編成"), this, kToolLook,
                   QStringLiteral("現在の仕訳伝票に基づいて、仕訳パターンの学習機能を\n"
                                  "再編集します。"));
  tools.add(QStringLiteral("５"), BtnLearn, nullptr);

  // ６ descriptions kept per department.
  RadioGroup2 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup2"), QStringLiteral("範囲選択"),
      {QStringLiteral("部門を区別しない（既定値）"), QStringLiteral("部門別に学習する")}, this, 2);
  // This row has no button: the caption sits in the button column and the choice in the detail
  // column.
  tools.add(QStringLiteral("６"),
            form::label(QString(), QStringLiteral("摘要名の学習箱の範囲選択"), kNoteLook),
            RadioGroup2);

  // ７ department change.
  BtnBhenkou =
      form::button(QStringLiteral("BtnBhenkou"), QStringLiteral("伝票の部門変更"), this, kToolLook);
  tools.add(QStringLiteral("７"), BtnBhenkou, nullptr);
}

void TInput_Work2::addTaxTools(Tools& tools) {
  // ８ bulk setting of tax classes.
  BtnTaxSet =
      form::button(QStringLiteral("BtnTaxSet"), QStringLiteral("一括設定の実行"), this, kToolLook);
  // These two dates bound the period the bulk tax setting covers.
  DateEdit1 = vouchers::dateBox("DateEdit1", this);
  DateEdit2 = vouchers::dateBox("DateEdit2", this);
  EditZ1 = form::edit(QStringLiteral("EditZ1"), {.width = 50}, this);
  EditZ2 = form::edit(QStringLiteral("EditZ2"), {.width = 50}, this);
  // The index is converted straight to JournalTools::TaxMode, so these three items must stay in
  // the order of that enum's values.
  RadioGroup3 = new widgets::RadioGroup(
      QStringLiteral("RadioGroup3"), QStringLiteral("選択"),
      {QStringLiteral("設　定"), QStringLiteral("解　除"), QStringLiteral("すべて解除")}, this, 3);
  auto* taxSet = new QGroupBox(QStringLiteral("消費税区分の一括設定"));
  taxSet->setObjectName(QStringLiteral("GroupBox8"));
  auto* taxGrid = new QGridLayout(taxSet);
  taxGrid->addWidget(form::caption(QStringLiteral("期間範囲")), 0, 0);
  taxGrid->addWidget(form::row({DateEdit1, form::caption(QStringLiteral("～")), DateEdit2}), 0, 1);
  taxGrid->addWidget(form::caption(QStringLiteral("消費税区分コードを入力")), 1, 0);
  taxGrid->addWidget(form::row({EditZ1, form::caption(QStringLiteral("から")), EditZ2,
                                form::caption(QStringLiteral("まで"))}),
                     1, 1);
  taxGrid->addWidget(RadioGroup3, 2, 0, 1, 2);
  tools.add(QStringLiteral("８"), BtnTaxSet, taxSet);

  // ９ bulk change of a tax class.
  BtnTaxChange = form::button(QStringLiteral("BtnTaxChange"), QStringLiteral("一括変更の実行"),
                              this, kToolLook);
  // Both codes go to changeTaxClass as typed, without trimming.
  EditOld = form::edit(QStringLiteral("EditOld"), {.width = 50}, this);
  EditNew = form::edit(QStringLiteral("EditNew"), {.width = 50}, this);
  auto* taxChange = new QGroupBox(QStringLiteral("消費税区分の一括変更"));
  taxChange->setObjectName(QStringLiteral("GroupBox9"));
  auto* changeRow = new QHBoxLayout(taxChange);
  changeRow->addWidget(EditOld);
  changeRow->addWidget(form::caption(QStringLiteral("→")));
  changeRow->addWidget(EditNew);
  changeRow->addStretch(1);
  tools.add(QStringLiteral("９"), BtnTaxChange, taxChange);
}

void TInput_Work2::addDataTools(Tools& tools) {
  // 10 load from another data folder.
  BtnLoad = form::button(QStringLiteral("BtnLoad"), QStringLiteral("期間指定した伝票の読込"), this,
                         kToolLook);
  tools.add(QStringLiteral("10"), BtnLoad, nullptr);

  // 11 sub-account codes of an account.
  BtnHojoDelete = form::button(QStringLiteral("BtnHojoDelete"), QStringLiteral("補助コードの削除"),
                               this, kToolLook);
  // Return here looks up the account name (accountEntered); the button passes the trimmed code
  // together with the name shown beside it.
  Edit3 = form::edit(QStringLiteral("Edit3"), {.width = 70}, this);
  KamokuName =
      form::label(QStringLiteral("KamokuName"), QString(), {.minWidth = 240, .styleSheet = {}});
  tools.add(QStringLiteral("11"), BtnHojoDelete,
            form::row({form::caption(QStringLiteral("削除対象の科目コード")), Edit3, KamokuName}));
  connect(Edit3, &QLineEdit::returnPressed, this,
          core::handled(this, &TInput_Work2::accountEntered));
}

QHBoxLayout* TInput_Work2::bottomRow() {
  auto* bottom = new QHBoxLayout;
  // This label catches double-clicks through eventFilter.
  hiddenSpot_ = form::label(QStringLiteral("HiddenSpot"));
  hiddenSpot_->setFixedSize(40, 24);
  hiddenSpot_->installEventFilter(this);
  bottom->addWidget(hiddenSpot_);
  BtnOffice = form::button(QStringLiteral("BtnOffice"),
                           QStringLiteral("ツラノ税理士事務所（オプション）"), this, kToolLook);
  // Hidden until the spot at its left is double-clicked.
  BtnOffice->setVisible(false);
  bottom->addWidget(BtnOffice);
  bottom->addStretch(1);
  about_ =
      form::button(QStringLiteral("BtnAbout"), QStringLiteral("補助作業について"), this, kToolLook);
  manual_ = form::button(QStringLiteral("BtnManual"), QStringLiteral("操作説明"), this, kToolLook);
  BtnClose = form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"), this, kToolLook);
  for (QPushButton* b : {about_, manual_, BtnClose}) bottom->addWidget(b);
  return bottom;
}

void TInput_Work2::connectTools() {
  // Closing accepts, which goes through done and its save of the setting.
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(about_, &QPushButton::clicked, this, [] {
    // The address is kept on DM as well as opened.
    DM().HelpURL = core::manualVoucherTools();
    widgets::openHelp(DM().HelpURL);
  });
  connect(manual_, &QPushButton::clicked, this, [] {
    DM().HelpURL = core::manualVoucherLoad();
    widgets::openHelp(DM().HelpURL);
  });
  connect(BtnDelete, &QPushButton::clicked, this, core::handled(this, &TInput_Work2::deleteRange));
  // Renumbering asks first here; openBhenkou calls it without asking.
  connect(BtnRenumber, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { renumber(true); }); });
  connect(BtnReNo, &QPushButton::clicked, this, core::handled(this, &TInput_Work2::openReNo));
  connect(BtnLearn, &QPushButton::clicked, this,
          [this] { guarded([] { return JournalTools::rebuildLearning(*DM().dataSet()); }, true); });
  connect(BtnBhenkou, &QPushButton::clicked, this, core::handled(this, &TInput_Work2::openBhenkou));
  // Bulk setting closes on success, while bulk change and sub-code removal keep the dialog open.
  connect(BtnTaxSet, &QPushButton::clicked, this, [this] {
    guarded(
        [this] {
          return JournalTools::setTaxClasses(*DM().dataSet(), DateEdit1->date(), DateEdit2->date(),
                                             EditZ1->text(), EditZ2->text(),
                                             JournalTools::TaxMode(RadioGroup3->itemIndex()));
        },
        true);
  });
  connect(BtnTaxChange, &QPushButton::clicked, this, [this] {
    guarded(
        [this] {
          return JournalTools::changeTaxClass(*DM().dataSet(), EditOld->text(), EditNew->text());
        },
        false);
  });
  connect(BtnLoad, &QPushButton::clicked, this, core::handled(this, &TInput_Work2::openLoad));
  connect(BtnCsv, &QPushButton::clicked, this, core::handled(this, &TInput_Work2::openCsv));
  connect(BtnOffice, &QPushButton::clicked, this, core::handled(this, &TInput_Work2::openOffice));
  connect(BtnHojoDelete, &QPushButton::clicked, this, [this] {
    guarded(
        [this] {
          // The account name shown beside the code goes along with it.
          return JournalTools::removeSubCodes(*DM().dataSet(), Edit3->text().trimmed(),
                                              KamokuName->text());
        },
        false);
  });
}

void TInput_Work2::activate() {
  TDM& dm = DM();
  // The title also names the current department.
  setWindowTitle(core::screenTitle(*dm.dataSet(), QStringLiteral("補助作業"), dm.CurBumonName));
  RadioGroup2->setItemIndex(dm.HeadM().value(headM::PM15.name()).toInt());
  RadioGroup1->setItemIndex(dm.MHead().value(head::PM1.name()).toInt());
  // Starts at the fiscal year's first day when that date is known, otherwise at today. Because
  // activate runs on every show, dates typed earlier are replaced.
  DateEdit1->setDate(dm.KaikeiKisyu.isValid() ? dm.KaikeiKisyu : core::Clock::today());
  DateEdit2->setDate(core::Clock::today());
}

void TInput_Work2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each show reloads the settings and dates from the data set.
  core::runHandler([this] { activate(); });
}

void TInput_Work2::done(int result) {
  TDM& dm = DM();
  core::runHandler([&] {
    // The setting is written only when it changed and the data set isn't view-only; a failed write
    // is reported, and the dialog still closes.
    if (!vouchers::viewOnly(*dm.dataSet()) &&
        dm.HeadM().value(headM::PM15.name()).toInt() != RadioGroup2->itemIndex()) {
      try {
        dm.writeHeadM({{headM::PM15.name(), RadioGroup2->itemIndex()}});
      } catch (const db::DbError& e) {
        core::ui().error(core::writeFailureText(QString(), e, {}));
      }
    }
  });
  // The dialog closes with HomeDir as the current directory, whatever directory was current
  // before.
  QDir::setCurrent(dm.HomeDir);
  QDialog::done(result);
}

bool TInput_Work2::eventFilter(QObject* watched, QEvent* event) {
  // Only a double-click on the spot toggles the button, and it is consumed; any other event goes
  // on to the normal handling.
  if (watched == hiddenSpot_ && event->type() == QEvent::MouseButtonDblClick) {
    BtnOffice->setVisible(!BtnOffice->isVisible());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TInput_Work2::guarded(const std::function<bool()>& tool, bool closeAfter) {
  // ran stays false unless the tool returns true, so a thrown database error never closes the
  // dialog.
  bool ran = false;
  core::runHandler([&] {
    try {
      // The wait cursor is a local of the try block, so it is gone before the catch shows the
      // error.
      core::WaitCursor wait;
      ran = tool();
    } catch (const db::DbError& e) {
      core::ui().error(
          core::writeFailureText(QStringLiteral("[エラー] ") + core::writeFailedText(), e, {}));
      ran = false;
    }
  });
  // closeAfter only takes effect after a successful run; a failed or refused tool leaves the
  // dialog open.
  if (ran && closeAfter) accept();
}

void TInput_Work2::deleteRange() {
  // A range delete keeps the dialog open for further tools.
  guarded(
      [this] { return JournalTools::deleteRange(*DM().dataSet(), Edit1->text(), Edit2->text()); },
      false);
}

void TInput_Work2::renumber(bool ask) {
  // The right to act on every department is checked before the question is asked.
  if (!toolMayRun(*DM().dataSet(), ToolReach::AllDepartments)) return;
  if (ask &&
      core::ui().ask({QStringLiteral("伝票番号を日付順に付け直します。"),
                      core::QuestionIcon::Information, core::Buttons::YesNo}) != core::Answer::Yes)
    return;
  const int mode = RadioGroup1->itemIndex();
  guarded(
      [mode] {
        TDM& dm = DM();
        // RenbanMode changes only when the renumbering succeeds, and success closes the dialog.
        if (!JournalRenumberer().renumber(*dm.dataSet(), mode, dm.BumonCount)) return false;
        dm.RenbanMode = mode;  // the numbering now written in the data set's head
        return true;
      },
      true);
}

void TInput_Work2::accountEntered() {
  const QString code = Edit3->text().trimmed();
  if (code.isEmpty()) return;
  // A five-character code is taken as complete and its name is looked up directly. Any other
  // length, such as "12", opens the picker at the nearest code instead.
  if (code.size() == 5) {
    KamokuName->setText(db::scalar(db::AAA,
                                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(kam::科目名.sql(), kam::kTable.sql(), kam::code.sql()),
                                   {code})
                            .toString());
    return;
  }
  Tkamoku_SEL picker(this);
  // The picker's table may already be open; it is opened only if it isn't, before it is
  // positioned.
  if (!picker.Table1->isOpen()) picker.Table1->open();
  picker.Table1->findNearest(kam::code.name(), code);
  const pickers::PickedRow picked = picker.pick();
  if (!picked.chosen) return;
  const QString chosen = picked.value(kam::code.name()).toString();
  // A chosen account that JournalTools refuses clears both the code and the name, so the delete
  // button has nothing to act on.
  const QString refusal = JournalTools::refusalOfChosen(chosen);
  if (!refusal.isEmpty()) {
    core::ui().information(refusal);
    Edit3->clear();
    KamokuName->clear();
    return;
  }
  Edit3->setText(chosen);
  // The picked name is stored with its spaces removed.
  KamokuName->setText(DelSpace(picked.value(kam::科目名.name()).toString()));
}

void TInput_Work2::openReNo() {
  // The code map is made as the form opens: refused before it.
  if (!toolMayRun(*DM().dataSet(), ToolReach::AllDepartments)) return;
  {
    TdenpyoReNo form(this);
    form.exec();
  }
  // The dialog closes once the form is closed, whatever the form did.
  accept();
}

void TInput_Work2::openBhenkou() {
  if (!toolMayRun(*DM().dataSet(), ToolReach::Departments)) return;
  int flag = 0;
  {
    Tdenpyo_Bhenkou form(this);
    form.exec();
    flag = form.Gflg;
  }
  // Gflg 1 marks a completed change; any other value returns and the dialog stays open.
  if (flag != 1) return;
  // The whole journal is renumbered only by a login allowed every
  // department; the move of a login held to some numbered what it moved.
  if (DM().dataSet()->access.allowsAll()) {
    // Renumbers without asking; renumber closes the dialog only if it succeeds.
    renumber(false);
    return;
  }
  core::ui().information(
      QStringLiteral("伝票の部門を変更しました。全ての部門の権限がないので、全部門の伝票番号の付替"
                     "えは行いません。"));
  // After the message the dialog closes without renumbering.
  accept();
}

void TInput_Work2::openLoad() {
  if (!toolMayRun(*DM().dataSet(), ToolReach::Departments)) return;
  // Loading keeps the dialog open afterwards.
  Tdenpyo_Load form(this);
  form.exec();
}

namespace {

// The forms of the CSV exchange get the entry screen's department.
template <typename Form>
void openWithDepartment(QWidget* parent) {
  const TDM& dm = DM();
  Form form(parent);
  form.aBID = dm.CurBumonStr;
  form.aBBID = dm.CurBumonCode;
  form.aBumonmei = dm.CurBumonName;
  form.exec();
}

}  // namespace

void TInput_Work2::openCsv() { openWithDepartment<TCSV_Out>(this); }

void TInput_Work2::openOffice() {
  // A locked data set opens nothing, without a message; the button is also disabled in that case.
  if (DM().writeLocked()) return;
  openWithDepartment<TCSV_denpyo>(this);
}
