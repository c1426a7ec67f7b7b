/*
 * Implements the voucher entry dialog: a top band of navigator and tool buttons, and tabs whose
 * entry page holds the head rows, a scrolling column of VoucherLinePanel lines with totals, and a
 * department list. The screen works over a VoucherEntry (entry_) for the current voucher, its work
 * table and the voucher list, and over a VoucherWriter that checks and stores the voucher shown.
 * exec() must be used to show it: it runs setUp, which rebuilds the lines, the department and the
 * list and ends in DataGet, and it installs an application-wide event filter for F5, F7, PageUp
 * and PageDown. Each edited line goes into the work table through lineEdited, and writeShown hands
 * the whole screen to the writer. Leaving for another tab, a tool or closing passes through
 * SaveAsk or mayClose first, and settingUp_ keeps the tab and department signals from acting while
 * setUp runs.
 */
#include "vouchers/screens/U_Input3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/services/Handled.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/HM_Regist.h"
#include "vouchers/CodeLookup.h"
#include "vouchers/VoucherWriter.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "vouchers/screens/EntryKeyFlow.h"
#include "vouchers/screens/U_Input3Pform.h"
#include "vouchers/screens/U_cyosyosettei.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"

namespace form = widgets::form;

using namespace vouchers;

namespace {

namespace bum = core::tables::aaa::BUMON;
namespace reg = core::tables::hm::Regist;

// Regist row whose P1 holds the popup option: read in setUp, and written in done when the login
// may write.
constexpr int kPopupRegist = 7345;

QString departmentItem(int code, const QString& name) {
  // The code is right-aligned in a field of two characters before the name; for example code 3
  // with "Sales" gives " 3 Sales", and codes of three or more digits take their full width.
  return QStringLiteral("%1 %2").arg(code, 2).arg(name);
}

}  // namespace

TInput3::TInput3(const core::VoucherRequest& request, QWidget* parent)
    : QDialog(parent),
      entry_(*DM().dataSet()),
      writer_(std::make_unique<VoucherWriter>(entry_, [](const QString& typed) {
        return vouchers::departmentRefusal(*DM().dataSet(), typed);
      })) {
  // The request becomes the screen's state: the current department, the mode
  // and the voucher to show (also on the next return to the entry tab).
  TDM& dm = DM();
  // The request's department becomes the program's current one; setUp later starts the screen from
  // CurBumonCode.
  if (dm.CurBumonCode != request.department) {
    dm.CurBumonCode = request.department;
    dm.CurBumonStr = QString::number(request.department);
  }
  const bool correction = request.mode == core::VoucherRequest::Mode::Correction;
  entry_.setNewEntry(!correction);
  // Only a correction with a positive number names a voucher to open; for example number 120 gives
  // "120". Any other request leaves the text empty, and the list's last voucher is shown.
  voucherToOpen_ = correction && request.number > 0 ? QString::number(request.number) : QString();
  setObjectName(QStringLiteral("Input3"));
  setWindowTitle(QStringLiteral("伝票入力"));
  buildUi();
  // A 10 ms timer keeps calling showCount until the voucher list has been read, so the count fills
  // in later without blocking the screen.
  countTimer_ = new QTimer(this);
  countTimer_->setInterval(10);
  connect(countTimer_, &QTimer::timeout, this, &TInput3::showCount);
  // The key flow starts with the date boxes; each line panel is attached later in setUp as it is
  // created.
  keys_ = new EntryKeyFlow(*this);
  keys_->attachDateBoxes(year_, month_, day_);
}

TInput3::~TInput3() {
  // A filter that is not installed makes this request a no-op, so it also applies after exec() has
  // removed the filter.
  qApp->removeEventFilter(this);
  delete keys_;
  keys_ = nullptr;
  // Boxes losing the focus while the screen goes must not reach it any more.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TInput3::setWriter(std::unique_ptr<VoucherWriter> writer) { writer_ = std::move(writer); }

void TInput3::buildUi() {
  auto* root = new QVBoxLayout(this);
  topBand_ = buildTopBand();
  root->addWidget(topBand_);
  root->addWidget(buildTabs(), 1);
  // The tabs exist before buildJournalTabs runs; the entry page's body is laid out afterwards from
  // the widgets that buildHead and buildLines create.
  buildJournalTabs();

  auto* entryLayout = new QVBoxLayout(entryTab_);
  entryLayout->addWidget(buildHead());
  buildLines();
  auto* body = new QHBoxLayout;
  auto* gridColumn = new QVBoxLayout;
  gridColumn->addWidget(headings_);
  gridColumn->addWidget(grid_, 1);
  gridColumn->addLayout(buildTotals());
  body->addLayout(gridColumn, 1);
  bumonList_ = new QListWidget;
  bumonList_->setObjectName(QStringLiteral("BumonList"));
  bumonList_->setFixedWidth(150);
  // The list only shows the departments and never takes the focus away from the entry fields.
  bumonList_->setFocusPolicy(Qt::NoFocus);
  body->addWidget(bumonList_);
  entryLayout->addLayout(body, 1);

  // tabChanged is connected last, once every page and box it touches exists.
  connect(tabs_, &QTabWidget::currentChanged, this, core::handled(this, &TInput3::tabChanged));
}

QTabWidget* TInput3::buildTabs() {
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  entryTab_ = new QWidget;
  entryTab_->setObjectName(QStringLiteral("TabEntry"));
  tabs_->addTab(entryTab_, QStringLiteral("仕訳入力"));
  const QStringList others = {QStringLiteral("仕訳一覧表"), QStringLiteral("仕訳検索"),
                              QStringLiteral("仕訳点検")};
  const QStringList otherNames = {QStringLiteral("TabList"), QStringLiteral("TabSearch"),
                                  QStringLiteral("TabCheck")};
  // Each of the three other pages starts with an empty vertical layout.
  for (int i = 0; i < others.size(); ++i) {
    auto* page = new QWidget;
    page->setObjectName(otherNames[i]);
    new QVBoxLayout(page);
    tabs_->addTab(page, others[i]);
  }
  return tabs_;
}

QHBoxLayout* TInput3::buildTotals() {
  auto* totals = new QHBoxLayout;
  totals->addStretch(1);
  // Each total is a caption and a right-aligned value with the same yellow background; only the
  // value is named and kept, for TotalsRefresh.
  const auto total = [totals](const QString& name, const QString& caption) {
    auto* cap = form::caption(caption);
    auto* value = form::caption(QString());
    value->setObjectName(name);
    value->setMinimumWidth(140);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {cap, value}) {
      l->setAutoFillBackground(true);
      l->setStyleSheet(QStringLiteral("background: #ffff80; padding: 2px 6px;"));
    }
    totals->addWidget(cap);
    totals->addWidget(value);
    return value;
  };
  debit_ = total(QStringLiteral("DebitTotal"), QStringLiteral("借方合計"));
  credit_ = total(QStringLiteral("CreditTotal"), QStringLiteral("貸方合計"));
  difference_ = total(QStringLiteral("Difference"), QStringLiteral("差額"));
  return totals;
}

void TInput3::tabChanged(int index) {
  // setUp switches to the entry tab itself, and that switch must not trigger the save question or
  // a list reload.
  if (settingUp_) return;
  const bool entry = tabs_->widget(index) == entryTab_;
  // SaveAsk returns false only when the user chose to save and the write was refused or failed.
  if (!entry && !SaveAsk()) {
    // The typed voucher stays on the screen.
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentWidget(entryTab_);
    return;
  }
  journalTabChanged(index);
  // On the other tabs only the close button stays in the top band.
  for (QWidget* w : topBand_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    w->setVisible(entry || w == close_);
  if (!entry) return;
  // Back on the entry tab: the department the box shows, checked as from the menu.
  const int code = bumonBox_->currentData().toInt();
  if (code != entry_.department() && !changeDepartment(code)) {
    const int i = bumonBox_->findData(entry_.department());
    const QSignalBlocker block(bumonBox_);
    bumonBox_->setCurrentIndex(i);
  }
  // The list is read again on its last voucher, or on the requested voucher when one was given;
  // the screen always leaves new-entry mode here.
  entry_.openList();
  entry_.last();
  if (!voucherToOpen_.isEmpty()) locateRequested(voucherToOpen_);
  entry_.setNewEntry(false);
  DM().WkhojoCopy();
  DataGet();
}

bool TInput3::mayWrite() const { return entry_.dataSet().access.mayWrite(); }

bool TInput3::locateRequested(const QString& numberText) {
  // Returns true when the voucher is found. A non-numeric text, or a number the list simply lacks,
  // fails without any message.
  if (entry_.locate(numberText)) return true;
  // A voucher the login may not use is not shown: the list leaves it out.
  bool numeric = false;
  const int n = numberText.toInt(&numeric);
  if (numeric && entry_.refused(n)) core::ui().information(core::Access::noRightText());
  return false;
}

QWidget* TInput3::buildTopBand() {
  auto* band = new QWidget;
  band->setObjectName(QStringLiteral("TopBand"));
  auto* h = new QHBoxLayout(band);
  h->setContentsMargins(0, 0, 0, 0);
  const QStringList navNames = {QStringLiteral("NavFirst"), QStringLiteral("NavPrior"),
                                QStringLiteral("NavNext"), QStringLiteral("NavLast")};
  const QStringList navTexts = {QStringLiteral("|◀"), QStringLiteral("◀"), QStringLiteral("▶"),
                                QStringLiteral("▶|")};
  const QStringList navHints = {QStringLiteral("最初の伝票"), QStringLiteral("前の伝票"),
                                QStringLiteral("次の伝票"), QStringLiteral("最後の伝票")};
  // Each navigator button holds one VoucherEntry step and runs it through navigate.
  void (VoucherEntry::*steps[])() = {&VoucherEntry::first, &VoucherEntry::prior,
                                     &VoucherEntry::next, &VoucherEntry::last};
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = form::button(navNames[i], navTexts[i], nullptr, {}, navHints[i]);
    b->setFixedWidth(36);
    auto step = steps[i];
    connect(b, &QPushButton::clicked, this,
            [this, step] { core::runHandler([this, step] { navigate(step); }); });
    navigator_ << b;
    h->addWidget(b);
  }
  h->addSpacing(12);
  work2_ = form::button(QStringLiteral("BtnWork"), QStringLiteral("補助作業"), nullptr, {},
                        QStringLiteral("伝票番号のﾘﾅﾝﾊﾞﾘﾝｸﾞなど"));
  template_ = form::button(QStringLiteral("BtnTemplate"), QStringLiteral("雛型読出"));
  print_ = form::button(QStringLiteral("BtnPrint"), QStringLiteral("伝票印刷"), nullptr, {},
                        QStringLiteral("仕訳伝票を印刷します。"));
  diary_ = form::button(QStringLiteral("BtnDiary"), QStringLiteral("日記帳印刷"), nullptr, {},
                        QStringLiteral("仕訳日記帳を印刷します。"));
  cyosyo_ = form::button(QStringLiteral("BtnCyosyo"), QStringLiteral("調　書"));
  for (QPushButton* b : {work2_, template_, print_, diary_, cyosyo_}) h->addWidget(b);
  examples_ = form::caption(QStringLiteral("労働組合会計の仕訳例"));
  examples_->setObjectName(QStringLiteral("ShiwakeRei"));
  examples_->setStyleSheet(
      QStringLiteral("color: #0000c0; text-decoration: underline; padding: 0 8px;"));
  widgets::attachHelp(examples_, core::journalExamples());
  h->addWidget(examples_);
  h->addStretch(1);
  mode_ = form::caption(QString());
  mode_->setObjectName(QStringLiteral("ModeLabel"));
  mode_->setMinimumWidth(160);
  mode_->setAlignment(Qt::AlignCenter);
  h->addWidget(mode_);
  close_ = form::button(QStringLiteral("BtnClose"), QStringLiteral("閉じる"));
  h->addWidget(close_);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(work2_, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { openTool(QStringLiteral("TInput_Work2"), true); }); });
  connect(template_, &QPushButton::clicked, this, core::handled(this, &TInput3::openTemplates));
  connect(print_, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      // The print form is opened with a default VoucherPrintRequest; the diary form below is
      // opened by name only.
      openTool(QStringLiteral("TInput3Pform"), true, [](const QString& name, QWidget* parent) {
        core::screens().open(name, core::VoucherPrintRequest{}, parent);
      });
    });
  });
  connect(diary_, &QPushButton::clicked, this, [this] {
    core::runHandler([this] { openTool(QStringLiteral("TInput3Pform2"), true); });
  });
  connect(cyosyo_, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      // The request lives on the stack and is captured by reference, which works because openTool
      // calls the opener before the handler returns.
      const core::RecordFormRequest request{number_->text()};
      openTool(QStringLiteral("Tcyosyosettei"), true,
               [&request](const QString& name, QWidget* parent) {
                 core::screens().open(name, request, parent);
               });
    });
  });
  return band;
}

QWidget* TInput3::buildHead() {
  auto* head = new QWidget;
  head->setObjectName(QStringLiteral("HeadPanel"));
  auto* g = new QGridLayout(head);
  g->setContentsMargins(0, 0, 0, 0);
  g->addLayout(buildNumberRow(), 0, 0);
  g->addLayout(buildButtonRow(), 1, 0);
  // connectHead runs after both rows are built, since it wires their widgets.
  connectHead();
  return head;
}

// The department, the marks, the number, the date and the number search.
QHBoxLayout* TInput3::buildNumberRow() {
  auto* row1 = new QHBoxLayout;
  bumonBox_ = new QComboBox;
  bumonBox_->setObjectName(QStringLiteral("BumonBox"));
  bumonBox_->setMinimumWidth(180);
  row1->addWidget(bumonBox_);
  seiri_ = form::checkBox(QStringLiteral("CheckSeiri"), QStringLiteral("整理伝票"));
  mikessai_ = form::checkBox(QStringLiteral("CheckMikessai"), QStringLiteral("未決済伝票"));
  row1->addWidget(seiri_);
  row1->addWidget(mikessai_);
  row1->addSpacing(12);
  row1->addWidget(form::caption(QStringLiteral("伝票番号")));
  number_ = form::edit(QStringLiteral("DenpyoNo"), {.width = 80});
  // The number is shown only; a voucher is chosen through the search box, the navigator or the
  // page keys.
  number_->setReadOnly(true);
  number_->setAlignment(Qt::AlignRight);
  count_ = form::edit(QStringLiteral("DenpyoCount"), {.width = 60});
  count_->setReadOnly(true);
  count_->setAlignment(Qt::AlignRight);
  count_->setFocusPolicy(Qt::NoFocus);
  row1->addWidget(number_);
  row1->addWidget(count_);
  row1->addSpacing(12);
  row1->addWidget(form::caption(QStringLiteral("年月日")));
  year_ = form::edit(QStringLiteral("EditYear"), {.maxLength = 4, .width = 52});
  month_ = form::edit(QStringLiteral("EditMonth"), {.maxLength = 2, .width = 32});
  day_ = form::edit(QStringLiteral("EditDay"), {.maxLength = 2, .width = 32});
  row1->addWidget(year_);
  row1->addWidget(form::caption(QStringLiteral("年")));
  row1->addWidget(month_);
  row1->addWidget(form::caption(QStringLiteral("月")));
  row1->addWidget(day_);
  row1->addWidget(form::caption(QStringLiteral("日")));
  row1->addSpacing(12);
  written_ = form::caption(QStringLiteral("書込完了"));
  written_->setObjectName(QStringLiteral("WriteDone"));
  written_->setStyleSheet(
      QStringLiteral("background: #ffff00; color: #000000; font-weight: bold; padding: 2px 6px;"));
  // The written mark appears only after a successful write and is hidden again when the day box is
  // finished or the next write starts.
  written_->hide();
  row1->addWidget(written_);
  row1->addStretch(1);
  row1->addWidget(form::caption(QStringLiteral("伝票番号検索")));
  searchNo_ = form::edit(QStringLiteral("SearchNo"), {.width = 80});
  row1->addWidget(searchNo_);
  return row1;
}

// The voucher's buttons, the display options and the help links.
QHBoxLayout* TInput3::buildButtonRow() {
  auto* row2 = new QHBoxLayout;
  new_ = form::button(QStringLiteral("BtnNew"), QStringLiteral("新規登録(F5)"), nullptr, {},
                      QStringLiteral("新規登録のモードになります。"));
  copy_ = form::button(QStringLiteral("BtnCopy"), QStringLiteral("伝票複写"), nullptr, {},
                       QStringLiteral("部門間の伝票移動をします。"));
  tanpyo_ = form::button(QStringLiteral("BtnTanpyo"), QStringLiteral("単票印刷"), nullptr, {},
                         QStringLiteral("表示されている伝票を印刷します。"));
  write_ = form::button(QStringLiteral("BitBtn6"), QStringLiteral("書込（F7)"), nullptr, {},
                        QStringLiteral("画面のデータを書き込みます。"));
  delete_ = form::button(QStringLiteral("BtnDelete"), QStringLiteral("伝票削除"));
  insertLine_ = form::button(QStringLiteral("BtnInsertLine"), QStringLiteral("行挿入"));
  deleteLine_ = form::button(QStringLiteral("BtnDeleteLine"), QStringLiteral("行削除"));
  revert_ = form::button(QStringLiteral("BtnRevert"), QStringLiteral("編集前に戻す"));
  for (QPushButton* b :
       {new_, copy_, tanpyo_, write_, delete_, insertLine_, deleteLine_, revert_}) {
    // A button a mode hides keeps its place: no other button slides under the mouse.
    QSizePolicy keep = b->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    b->setSizePolicy(keep);
    row2->addWidget(b);
  }
  row2->addSpacing(12);
  popup_ = form::checkBox(QStringLiteral("CheckPopup"), QStringLiteral("予算差異等のポップアップ"));
  small_ = form::checkBox(QStringLiteral("CheckSmall"),
                          QStringLiteral("科目名・摘要名表示を小さい文字"));
  // One above the other, as the help links (below).
  auto* options = new QVBoxLayout;
  options->setContentsMargins(0, 0, 0, 0);
  options->setSpacing(0);
  options->addWidget(popup_);
  options->addWidget(small_);
  row2->addLayout(options);
  row2->addStretch(1);
  auto* help1 = form::caption(QStringLiteral("仕訳入力について"));
  help1->setObjectName(QStringLiteral("HelpEntry"));
  auto* help2 = form::caption(QStringLiteral("ひな型登録・読込"));
  help2->setObjectName(QStringLiteral("HelpTemplate"));
  widgets::attachHelp(help1, core::manualVoucherEntry());
  widgets::attachHelp(help2, core::manualVoucherTemplates());
  // The help links one above the other: in correction mode the row holds
  // four more buttons, and side by side the options and the links would
  // widen the screen beyond a small desktop.
  auto* helps = new QVBoxLayout;
  helps->setContentsMargins(0, 0, 0, 0);
  helps->setSpacing(0);
  for (QLabel* l : {help1, help2}) {
    l->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline; padding: 0 4px;"));
    helps->addWidget(l);
  }
  row2->addLayout(helps);
  return row2;
}

void TInput3::connectHead() {
  write_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  connect(new_, &QPushButton::clicked, this, core::handled(this, &TInput3::newEntry));
  connect(copy_, &QPushButton::clicked, this, core::handled(this, &TInput3::copyVoucher));
  connect(write_, &QPushButton::clicked, this, core::handled(this, &TInput3::BitBtn6CliCk));
  connect(delete_, &QPushButton::clicked, this, core::handled(this, &TInput3::deleteVoucher));
  connect(insertLine_, &QPushButton::clicked, this, core::handled(this, &TInput3::insertLine));
  connect(deleteLine_, &QPushButton::clicked, this, core::handled(this, &TInput3::deleteLine));
  connect(revert_, &QPushButton::clicked, this, core::handled(this, &TInput3::revert));
  connect(tanpyo_, &QPushButton::clicked, this, [this] {
    core::runHandler([this] {
      // The voucher shown, printed in the department of the current line.
      const VoucherLinePanel* p = linePanel(currentLine_);
      // A flgT that is empty or not a number stops with an error; for example " 2 " trims to "2"
      // and prints in department 2.
      const QString flgT = p ? p->field(QStringLiteral("flgT"))->text().trimmed() : QString();
      bool ok = false;
      const int department = flgT.toInt(&ok);
      if (!ok) return core::ui().error(vouchers::voucherpages::texts::notAnInteger(flgT));
      // The line's department becomes current only as the department check
      // allows it (the voucher's screen takes its own back afterwards).
      if (!DM().BumonChk(department != 0, department, {.withoutMergeDialog = true})) return;
      const core::VoucherPrintRequest request{number_->text()};
      // Passing false skips the save question, since the voucher printed is the stored one with
      // the number shown.
      openTool(QStringLiteral("TInput3Pform"), false,
               [&request](const QString& name, QWidget* parent) {
                 core::screens().open(name, request, parent);
               });
    });
  });
  connect(searchNo_, &QLineEdit::returnPressed, this, core::handled(this, &TInput3::searchNumber));
  // A click on the popup option sends the focus back to the day box.
  connect(popup_, &QCheckBox::clicked, this, [this] { day_->setFocus(); });
  connect(small_, &QCheckBox::toggled, this, [this](bool on) {
    for (VoucherLinePanel* p : lines_) p->setSmallText(on);
  });
  for (QLineEdit* e : {year_, month_, day_})
    connect(e, &QLineEdit::editingFinished, this, core::handled(this, &TInput3::readDate));
  connect(day_, &QLineEdit::editingFinished, this, [this] { written_->hide(); });
  connect(bumonBox_, &QComboBox::currentIndexChanged, this, [this](int) {
    core::runHandler([this] {
      // fillDepartments blocks the box's signals, and settingUp_ covers the rest of setUp, so only
      // the user's own choice reaches changeDepartment.
      if (settingUp_) return;
      const int code = bumonBox_->currentData().toInt();
      if (code == entry_.department()) return;
      if (!changeDepartment(code)) {
        const QSignalBlocker block(bumonBox_);
        bumonBox_->setCurrentIndex(bumonBox_->findData(entry_.department()));
      }
    });
  });
}

void TInput3::buildLines() {
  headings_ = new QWidget;
  headings_->setObjectName(QStringLiteral("Headings"));
  auto* h = new QHBoxLayout(headings_);
  // Level with the line panels inside the scroll area, its bar included.
  h->setContentsMargins(4, 0, 4 + style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
  h->setSpacing(2);
  // A width of 0 leaves the heading unfixed and lets it stretch; only the description heading is
  // built that way.
  const auto heading = [h](const QString& text, int width, int stretch = 0) {
    auto* l = form::caption(text);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: #d8e4f0; border: 1px solid #a0b0c0;"));
    if (width > 0) l->setFixedWidth(width);
    h->addWidget(l, stretch);
    return l;
  };
  heading(QStringLiteral("No"), 30);
  heading(QStringLiteral("借方科目コード"), 60);
  heading(QStringLiteral("補助科目コード"), 52);
  heading(QStringLiteral("借方金額"), 110);
  heading(QStringLiteral("消費税\n区分"), 48);
  heading(QStringLiteral("貸方科目コード"), 60);
  heading(QStringLiteral("補助科目コード"), 52);
  heading(QStringLiteral("貸方金額"), 110);
  heading(QStringLiteral("消費税\n区分"), 48);
  heading(QStringLiteral("摘要名1\n摘要名２"), 0, 1);
  deptHeading_ = heading(QStringLiteral("部門"), 110);
  // Small type on up to two lines: the code headings fit their boxes.
  for (QLabel* l : headings_->findChildren<QLabel*>()) {
    QFont f = l->font();
    f.setPointSize(8);
    l->setFont(f);
    l->setFixedHeight(34);
    l->setWordWrap(true);
  }

  grid_ = new QScrollArea;
  grid_->setObjectName(QStringLiteral("LineGrid"));
  grid_->setWidgetResizable(true);
  // The line panels follow the scroll area's width; only the vertical bar appears.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  new QVBoxLayout(inner);
  inner->layout()->setContentsMargins(0, 0, 0, 0);
  inner->layout()->setSpacing(0);
  grid_->setWidget(inner);
}

bool TInput3::setUp() {
  // Returns false, with settingUp_ cleared again, only when the journal cannot be read. exec()
  // then ends Rejected, while openTool ignores the result.
  settingUp_ = true;
  TDM& dm = DM();
  entry_.setDataSet(*dm.dataSet());  // the numbering may have changed meanwhile
  tabs_->setCurrentWidget(entryTab_);
  // The tax class tooltip depends on ZeiMode: the list for mode 0, or the rate list for any other
  // mode.
  const QString classes =
      dm.ZeiMode == 0
          ? QStringLiteral(
                "0　非課税\n1　課　税\n2　免　税\n3　使途特定\n4　不特定\n5　その他特定\n6　その他"
                "２")
          : QStringLiteral(
                "0 非課税\n1 率90(8%)\n2 率80(8%)\n3 率70(8%)\n4 率60(8%)\n5 率50(8%)\n6 率40(8%)\n"
                "7 率90(10%)\n8 率80(10%)\n9 率70(10%)\n10 率60(10%)\n11 率50(10%)\n12 率40(10%)");
  const std::optional<QSqlRecord> option = dm.readRegist(kPopupRegist);
  popup_->setChecked(option && option->value(reg::P1.name()).toInt() == 1);
  // Regist row 1 is created empty when it is missing and the login may write.
  if (mayWrite() && !dm.readRegist(1)) dm.writeRegist(1, {});

  // Lines: one panel per line, the visible rows by the screen's height.
  const bool oneSeries = dm.RenbanMode == 0;
  QWidget* inner = grid_->widget();
  // The old panels are deleted along with their connections, so a repeated setUp builds the lines
  // afresh.
  qDeleteAll(lines_);
  lines_.clear();
  // Keeps the line count between 1 and kVoucherArraySize - 1; for example a MaxGyou of 0 gives one
  // line.
  const int max = std::clamp(dm.MaxGyou, 1, kVoucherArraySize - 1);
  for (int n = 1; n <= max; ++n) {
    auto* p = new VoucherLinePanel(n, oneSeries, inner);
    p->field(QStringLiteral("LflgS"))->setToolTip(classes);
    p->field(QStringLiteral("RflgS"))->setToolTip(classes);
    p->setSmallText(small_->isChecked());
    connect(p, &VoucherLinePanel::edited, this, core::handled(this, &TInput3::lineEdited));
    connect(p, &VoucherLinePanel::entered, this, &TInput3::setCurrentLine);
    connect(p, &VoucherLinePanel::nameDoubleClicked, this,
            core::handled(this, &TInput3::showBudget));
    keys_->attach(p, oneSeries);
    inner->layout()->addWidget(p);
    lines_ << p;
  }
  static_cast<QVBoxLayout*>(inner->layout())->addStretch(1);
  setEntryTabOrder();
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // The visible rows come from the screen's height, or 768 when no screen is known. Each row
  // counts 57 pixels plus 4 in all, so 10 rows with 30 lines give a minimum height of 574.
  const int rows = std::max(1, VoucherEntry::gridRows(screen ? screen->geometry().height() : 768));
  grid_->setMinimumHeight(std::min(rows, max) * 57 + 4);
  // With RenbanMode 0 the department column and the list are shown; otherwise the department combo
  // replaces them.
  deptHeading_->setVisible(oneSeries);
  bumonList_->setVisible(oneSeries);
  bumonBox_->setVisible(!oneSeries);
  bumonBox_->setEnabled(dm.BumonPassF != 1);

  // The screen's department.
  int department = dm.CurBumonCode < 0 ? 0 : dm.CurBumonCode;
  // Opening a stored voucher numbered above 990000 switches the program to department 0 under the
  // automatic name.
  if (!entry_.isNewEntry() && voucherToOpen_.toLongLong() > 990000) {
    department = 0;
    dm.CurBumonCode = 0;
    dm.CurBumonStr = QStringLiteral("0");
    dm.CurBumonName = core::kAutomatic;
  }
  entry_.setDepartment(department);
  if (entry_.isNewEntry()) dm.WkamokuCopy();
  // The department is set before fillDepartments, so the box selects it.
  fillDepartments();

  entry_.recreateWorkTable();
  // The work table is rebuilt before the journal check, and a failed check leaves the screen
  // unfilled.
  if (!entry_.journalReadable()) {
    core::ui().error(QStringLiteral("問題が発生！！"));
    settingUp_ = false;
    return false;
  }
  // A new voucher starts without a date.
  if (entry_.isNewEntry()) entry_.setDate(QDate());
  entry_.openList();
  entry_.last();
  if (!entry_.isNewEntry()) locateRequested(voucherToOpen_);
  // settingUp_ is cleared before DataGet, so the redraw's signals act again.
  settingUp_ = false;
  DataGet();
  applyLock();
  setWindowTitle(core::screenTitle(*dm.dataSet(), QStringLiteral("伝票入力")));
  day_->setFocus();
  return true;
}

void TInput3::setEntryTabOrder() {
  // Tab walks as the entry does: the date, each line's fields in the order of
  // its Enter, then the voucher's buttons, the options and the number search.
  QList<QWidget*> order = {bumonBox_, seiri_, mikessai_, year_, month_, day_};
  for (VoucherLinePanel* p : lines_)
    for (const char* name : {"Lcode", "LHcode", "LKingaku", "LflgS", "Rcode", "RHcode", "RKingaku",
                             "RflgS", "tekiyou1", "tekiyou2", "flgT"})
      order << p->field(QLatin1String(name));
  order << new_ << copy_ << tanpyo_ << write_ << delete_ << insertLine_ << deleteLine_ << revert_
        << popup_ << small_ << searchNo_;
  // Consecutive widgets are linked in pairs, so Tab from the last line's flgT reaches the
  // new-entry button.
  for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TInput3::fillDepartments() {
  // The boxes are rebuilt with signals blocked, so the combo's change handler does not run for
  // each item.
  const QSignalBlocker block(bumonBox_);
  bumonBox_->clear();
  bumonList_->clear();
  for (const QSqlRecord& r : DM().bumonRows()) {
    const int code = r.value(bum::code.name()).toInt();
    const QString text = code == 0 ? departmentItem(0, core::kAutomatic)
                                   : departmentItem(code, r.value(bum::Bumonmei.name()).toString());
    bumonBox_->addItem(text, code);
    bumonList_->addItem(text);
  }
  // Department 0 is always offered: when the table lacks it, it is added first to both the combo
  // and the list.
  if (bumonBox_->findData(0) < 0) {
    bumonBox_->insertItem(0, departmentItem(0, core::kAutomatic), 0);
    bumonList_->insertItem(0, departmentItem(0, core::kAutomatic));
  }
  // A department not in the box gives -1 from findData, which is raised to the first item.
  bumonBox_->setCurrentIndex(std::max(0, bumonBox_->findData(entry_.department())));
}

int TInput3::exec() {
  // A failed setUp returns before the filter is installed.
  if (!setUp()) return QDialog::Rejected;
  // The filter sees every key press in the application; eventFilter handles only those inside this
  // window.
  qApp->installEventFilter(this);
  // Maximised as it is shown by exec(): a window already visible before exec()
  // would not become modal, and the main menu would stay usable behind it.
  setWindowState(windowState() | Qt::WindowMaximized);
  const int result = QDialog::exec();
  qApp->removeEventFilter(this);
  return result;
}

void TInput3::applyLock() {
  const bool locked = DM().DataLock == 1;
  // DataLock 1 disables the writing buttons; template_ and the print buttons stay enabled.
  for (QPushButton* b : {new_, copy_, write_, delete_, insertLine_, deleteLine_, revert_, work2_})
    b->setEnabled(!locked);
  // A view-only login: the writing commands are gone (the writer and the
  // deleter refuse as well).
  if (!mayWrite())
    for (QPushButton* b : {copy_, write_, delete_, insertLine_, deleteLine_, work2_, template_})
      b->setVisible(false);
}

bool TInput3::changeDepartment(int code) {
  if (!takeDepartment(code)) return false;
  // Only per-department numbering (RenbanMode 1) or a new entry reads the list again; otherwise
  // the voucher shown stays.
  if (DM().RenbanMode == 1 || entry_.isNewEntry()) {
    entry_.openList();
    entry_.last();
    DM().WkhojoCopy();
    DataGet();
  }
  return true;
}

bool TInput3::takeDepartment(int code) {
  TDM& dm = DM();
  // The department check runs without the merge dialog and requires an input department unless the
  // code is 0.
  if (!dm.BumonChk(code != 0, code, {.withoutMergeDialog = true})) return false;
  // The check reads the numbering of the data set's head again.
  entry_.setDataSet(*dm.dataSet());
  entry_.setDepartment(code);
  dm.CurBumonCode = code;
  dm.CurBumonStr = QString::number(code);
  dm.CurBumonName = bumonBox_->itemText(bumonBox_->findData(code));
  // BumonMode is 999 for department 0 and the code itself otherwise; for example code 5 gives 5.
  dm.BumonMode = code == 0 ? 999 : code;
  const QSignalBlocker block(bumonBox_);
  bumonBox_->setCurrentIndex(bumonBox_->findData(code));
  return true;
}

void TInput3::DataGet() {
  entry_.DataGet();
  showMode();
  showVoucher();
  // A stored voucher longer than the screen: shown cut, and not to be corrected.
  if (!entry_.isNewEntry() && entry_.cutShort()) core::ui().information(entry_.cutShortText());
}

void TInput3::showMode() {
  const bool fresh = entry_.isNewEntry();
  template_->setText(fresh ? QStringLiteral("雛型読出") : QStringLiteral("雛型登録"));
  template_->setToolTip(fresh ? QStringLiteral("登録した振替仕訳の雛型を読み込みます。")
                              : QStringLiteral("画面の振替伝票を雛型として登録します。"));
  for (QPushButton* b : {copy_, revert_, delete_, new_}) b->setVisible(!fresh);
  if (!mayWrite())
    for (QPushButton* b : {copy_, delete_, template_}) b->setVisible(false);
  tanpyo_->setEnabled(!fresh);
  mode_->setText(fresh ? QStringLiteral("新規登録モード") : QStringLiteral("訂正モード"));
  mode_->setStyleSheet(
      fresh
          ? QStringLiteral("background: #ffff00; color: #000000; font-weight: bold; padding: 4px;")
          : QStringLiteral(
                "background: #ff0000; color: #ffffff; font-weight: bold; padding: 4px;"));
}

void TInput3::showLines() {
  const QList<TDenpyou3> rows = entry_.workRows();
  const std::shared_ptr<const core::OpenDataSet> dataSet = DM().dataSet();
  for (int i = 0; i < lines_.size(); ++i)
    lines_[i]->display(i < rows.size() ? rows[i] : TDenpyou3::empty(entry_.voucherNo(), i + 1),
                       dataSet->zeiKubunMei);
  TotalsRefresh();
}

void TInput3::showVoucher() {
  showLines();
  const QDate d = entry_.date();
  // An invalid date, as for a new voucher, clears all three boxes.
  year_->setText(d.isValid() ? QString::number(d.year()) : QString());
  month_->setText(d.isValid() ? QString::number(d.month()) : QString());
  day_->setText(d.isValid() ? QString::number(d.day()) : QString());
  seiri_->setChecked(entry_.seiri());
  mikessai_->setChecked(entry_.mikessai());
  number_->setText(QString::number(entry_.voucherNo()));
  showCount();
  currentLine_ = 1;
  if (tabs_->currentWidget() == entryTab_) day_->setFocus();
}

void TInput3::showCount() {
  // Until the list is read the box stays empty and the timer calls back every 10 ms; the timer
  // stops once the count is shown.
  if (!entry_.listRead()) {
    count_->clear();
    countTimer_->start();
    return;
  }
  countTimer_->stop();
  count_->setText(QString::number(entry_.list().size()));
}

void TInput3::DataGet2() {
  VoucherLinePanel* p = linePanel(currentLine_);
  if (!p) return;
  const TDenpyou3 l = p->line();
  // Only the current line's tax labels are refreshed, from the values its panel holds now.
  p->field(QStringLiteral("LkubunS"))
      ->setText(VoucherEntry::taxLabel(DM().dataSet()->zeiKubunMei, l.LflgS));
  p->field(QStringLiteral("RkubunS"))
      ->setText(VoucherEntry::taxLabel(DM().dataSet()->zeiKubunMei, l.RflgS));
}

void TInput3::TotalsRefresh() {
  const VoucherEntry::Totals t = entry_.totals();
  debit_->setText(VoucherEntry::totalText(t.debit));
  credit_->setText(VoucherEntry::totalText(t.credit));
  difference_->setText(VoucherEntry::totalText(t.difference()));
}

bool TInput3::SaveAsk() {
  // Nothing can be saved by a view-only login.
  if (!mayWrite() || !entry_.isNewEntry() ||
      debit_->text().simplified().remove(QLatin1Char(' ')) == QLatin1String("0"))
    return true;
  if (core::ui().ask({QStringLiteral("入力されたデータはまだ保存されていませんので、保存します。"),
                      core::QuestionIcon::Warning}) != core::Answer::Yes)
    return true;
  // A refused write keeps the typed voucher: the action does not go on.
  return writeShown();
}

void TInput3::BitBtn6CliCk() {
  if (DM().DataLock == 1) return;
  // The write needs the entry tab, because an edit in progress can only be ended there.
  if (tabs_->currentWidget() != entryTab_) {
    // The grid's edit cannot be ended from another tab: nothing is written.
    core::ui().information(
        QStringLiteral("[エラー] 仕訳入力の画面が表示されていないため、書き込めません。"));
    return;
  }
  writeShown();
}

bool TInput3::writeShown() {
  if (DM().DataLock == 1) return false;
  // The write button is disabled while the write runs, so a second click cannot start another
  // write.
  write_->setEnabled(false);
  written_->hide();  // shown again only after this write's commit
  // Moving the focus ends the edit of the line in progress.
  if (auto* e = qobject_cast<QLineEdit*>(focusWidget()); e && e->isModified()) {
    // Only an edit directly inside a line panel is pushed into the work table; its modified flag
    // is cleared first so the later focus change does not push it again.
    if (auto* p = qobject_cast<VoucherLinePanel*>(e->parentWidget())) {
      e->setModified(false);
      lineEdited(p->lineNo());
    }
  }
  day_->setFocus();
  // The lock is read again here, in case it changed after the check at the start of this method.
  const VoucherWriter::Outcome outcome = writer_->put(shownVoucher(), DM().DataLock == 1);
  write_->setEnabled(true);
  switch (outcome) {
    case VoucherWriter::Outcome::Written:
      showMode();
      showVoucher();
      written_->show();
      return true;
    case VoucherWriter::Outcome::Refused:
    case VoucherWriter::Outcome::Failed:
      // The lines stay (with sub-accounts cleared by the checks); the date and
      // the marks stay as typed. A refused code keeps the focus, as its Enter does.
      showLines();
      // Only a refusal tied to a line above 0 moves the focus; other refusals leave it on the day
      // box.
      if (const std::optional<VoucherWriter::Refusal>& r = writer_->lastRefusal(); r && r->line > 0)
        focusField(r->line, r->field);
      return false;
    // A locked write redraws nothing and leaves the screen as typed.
    case VoucherWriter::Outcome::Locked:
      return false;
  }
  return false;
}

Voucher TInput3::shownVoucher() const {
  Voucher v;
  // The date comes from the three boxes through boxDate; every panel's line is added, empty ones
  // included.
  v.date = boxDate(year_->text(), month_->text(), day_->text());
  v.seiri = seiri_->isChecked();
  v.mikessai = mikessai_->isChecked();
  v.lines.reserve(lines_.size());
  for (const VoucherLinePanel* p : lines_) v.lines.append(p->line());
  return v;
}

void TInput3::focusField(int lineNo, const QString& name) {
  VoucherLinePanel* p = linePanel(lineNo);
  QLineEdit* e = p ? p->field(name) : nullptr;
  // Does nothing for a line outside the panels, or for a field hidden in the current mode.
  if (!e || !e->isVisibleTo(this)) return;
  currentLine_ = lineNo;
  e->setFocus(Qt::OtherFocusReason);
  grid_->ensureWidgetVisible(e);
}

void TInput3::setCurrentLine(int lineNo) {
  if (lineNo < 1 || lineNo > lines_.size()) return;
  currentLine_ = lineNo;
}

// Line numbers start at 1; any number outside the panels gives nullptr.
VoucherLinePanel* TInput3::linePanel(int lineNo) const { return lines_.value(lineNo - 1, nullptr); }

void TInput3::lineEdited(int lineNo) {
  VoucherLinePanel* p = linePanel(lineNo);
  if (!p) return;
  // The panel's line replaces its row in the work table, and the totals are then read back from
  // the entry.
  entry_.putWorkRow(p->line());
  currentLine_ = lineNo;
  DataGet2();
  TotalsRefresh();
}

void TInput3::readDate() {
  // A month of 13 gives an invalid date, and the entry keeps its previous date; text that is not a
  // number reads as 0, which is invalid as well.
  const QDate d(year_->text().toInt(), month_->text().toInt(), day_->text().toInt());
  if (d.isValid()) entry_.setDate(d);
}

void TInput3::moveInList(void (VoucherEntry::*step)()) {
  if (entry_.isNewEntry()) {
    // From a new voucher the list is read as it stands now; PageUp goes to its
    // last voucher (the one before the new voucher), wherever the list stood.
    entry_.openList();
    if (step == &VoucherEntry::prior) step = &VoucherEntry::last;
  }
  (entry_.*step)();
  entry_.setNewEntry(false);
  DataGet();
}

void TInput3::navigate(void (VoucherEntry::*step)()) {
  // From a new voucher every navigator button ends on the last voucher.
  if (entry_.isNewEntry()) step = &VoucherEntry::last;
  moveInList(step);
  // The focus goes to the month box, not the day box that DataGet chose.
  month_->setFocus();
}

void TInput3::searchNumber() {
  const QString text = searchNo_->text().trimmed();
  if (text.isEmpty()) return;
  locateRequested(text);
  // Even when the number is not found, the screen leaves new-entry mode and reloads wherever the
  // list stands.
  entry_.setNewEntry(false);
  DataGet();
}

void TInput3::newEntry() {
  entry_.setNewEntry(true);
  DataGet();
}

// Redraws every line from the entry, so changes typed on the screen but not yet in the work table
// are dropped.
void TInput3::revert() { DataGet(); }

void TInput3::insertLine() {
  if (DM().DataLock == 1) return;
  const int n = currentLine_;
  // The new line goes after the current one, and the focus moves to its debit code; a refused
  // insert changes nothing.
  if (!entry_.insertLine(n)) return;
  showVoucher();
  currentLine_ = n + 1;
  if (VoucherLinePanel* p = linePanel(n + 1)) p->field(QStringLiteral("Lcode"))->setFocus();
}

void TInput3::deleteLine() {
  if (DM().DataLock == 1) return;
  const int n = currentLine_;
  // The question names the current line, which is the one deleted on Yes.
  if (core::ui().ask({QStringLiteral("  枝番号%1  を削除しても良いですか？").arg(n),
                      core::QuestionIcon::Warning, core::Buttons::YesNo,
                      core::Question::keepsData(core::Buttons::YesNo)}) != core::Answer::Yes)
    return;
  entry_.deleteLine(n);
  showVoucher();
  currentLine_ = n;
  if (VoucherLinePanel* p = linePanel(n)) p->field(QStringLiteral("Lcode"))->setFocus();
}

void TInput3::copyVoucher() {
  if (DM().DataLock == 1 || entry_.isNewEntry()) return;
  if (core::ui().ask({QStringLiteral("この伝票を新規データとして複写します。"),
                      core::QuestionIcon::Information}) != core::Answer::Yes)
    return;
  if (!entry_.copyVoucher()) return;
  number_->setText(QString::number(entry_.voucherNo()));
  showMode();
  // A copy is not yet stored, so single-voucher printing is hidden until the next redraw.
  tanpyo_->setVisible(false);
}

void TInput3::deleteVoucher() {
  if (entry_.isNewEntry()) return;
  if (core::ui().ask({QStringLiteral("画面の仕訳を削除します。\n削除してもよろしいですか。"),
                      core::QuestionIcon::Warning, core::Buttons::YesNo,
                      core::Question::keepsData(core::Buttons::YesNo)}) != core::Answer::Yes)
    return;
  // The deleter gets the lock state and may refuse; only a deletion redraws the screen.
  if (!entry_.deleteVoucher(DM().DataLock == 1)) return;
  showMode();
  showVoucher();
}

void TInput3::openTool(const QString& screen, bool ask, const ToolOpener& open) {
  if (ask && !SaveAsk()) return;
  // The auxiliary work tool is never opened under the data lock or by a view-only login, and an
  // unregistered screen stops the call silently.
  if (screen == QLatin1String("TInput_Work2") && (DM().DataLock == 1 || !mayWrite())) return;
  if (!core::screens().has(screen)) return;
  // The voucher shown, to come back to afterwards.
  const std::optional<int> shown =
      entry_.isNewEntry() ? std::nullopt : std::optional<int>(entry_.voucherNo());
  if (open)
    open(screen, this);
  else
    core::screens().open(screen, this);
  // After the auxiliary work tool the whole screen is set up again as a new entry, because that
  // tool can renumber the vouchers.
  if (screen == QLatin1String("TInput_Work2")) {
    entry_.setNewEntry(true);
    setUp();
    return;
  }
  // The print forms leave their own department current: the screen's again,
  // with its voucher list read again.
  if (screen == QLatin1String("TInput3Pform") || screen == QLatin1String("TInput3Pform2")) {
    if (takeDepartment(entry_.department()) && (DM().RenbanMode == 1 || entry_.isNewEntry())) {
      entry_.openList();
      entry_.last();
      DM().WkhojoCopy();
    }
  }
  // The list is read again and positioned on the remembered voucher; DataGet then redraws either
  // that voucher or wherever the list stands.
  if (shown) {
    entry_.openList();
    entry_.locate(QString::number(*shown));
  }
  DataGet();
}

bool TInput3::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  // Key presses in other windows, such as a tool opened on top, pass through untouched.
  if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // F7 is taken on every tab; BitBtn6CliCk itself reports when the entry tab is not shown.
  if (key->key() == Qt::Key_F7) {
    core::runHandler([this] { BitBtn6CliCk(); });
    return true;
  }
  if (tabs_->currentWidget() != entryTab_) return QDialog::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_F5:
      core::runHandler([this] { newEntry(); });
      return true;
    case Qt::Key_PageUp:
      // PageUp and PageDown move through the list without the save question that the tab change
      // and the tools ask.
      core::runHandler([this] { moveInList(&VoucherEntry::prior); });
      return true;
    case Qt::Key_PageDown:
      core::runHandler([this] { moveInList(&VoucherEntry::next); });
      return true;
    default:
      return QDialog::eventFilter(watched, event);
  }
}

// Checks both the work table and the panels, because a field still being typed has not yet reached
// the work table.
bool TInput3::typedNewVoucher() const {
  if (!entry_.isNewEntry()) return false;
  const auto typed = [](const TDenpyou3& l) {
    return l.hasCode() || l.Lkingaku.hasValue() || l.Rkingaku.hasValue() ||
           !l.tekiyou1.trimmed().isEmpty() || !l.tekiyou2.trimmed().isEmpty();
  };
  // The lines as stored in the work table, and a field still being typed.
  for (const TDenpyou3& l : entry_.workRows())
    if (typed(l)) return true;
  for (const VoucherLinePanel* p : lines_)
    if (typed(p->line())) return true;
  return false;
}

bool TInput3::mayClose() {
  // Nothing to lose, or nothing that could be written.
  if (DM().DataLock == 1 || !mayWrite() || !typedNewVoucher()) return true;
  switch (
      core::ui().ask({QStringLiteral("入力されたデータはまだ保存されていませんので、保存します。"),
                      core::QuestionIcon::Warning, core::Buttons::YesNoCancel})) {
    case core::Answer::Yes:
      // A refused write keeps the screen open on the typed voucher.
      return writeShown();
    case core::Answer::No:
      // No closes without saving; Cancel, or any other answer, keeps the screen open.
      return true;
    default:
      return false;
  }
}

void TInput3::done(int result) {
  // The close button, Esc and the window's close box all end here.
  if (bool may = false; !core::runHandler([&] { may = mayClose(); }) || !may) return;
  // The program folder's settings stay as they are for a view-only login.
  if (mayWrite())
    core::runHandler([this] {
      // The popup option is stored as 1 or 0 and is read back in setUp on the next opening.
      DM().writeRegist(kPopupRegist, {{reg::P1.name(), popup_->isChecked() ? 1 : 0}});
    });
  QDialog::done(result);
}
