/*
 * Edits the data set's head settings: the fiscal-year start, era or Western dates in print, the
 * consumption-tax mode, a hidden lines-per-voucher choice, two passwords, and five seals with
 * names and bitmap images. FormShow loads settings_ into values_ and the widgets on the first
 * show. Images are read and cleared only in values_. done runs FormClose, which merges the widgets
 * into a copy of values_ and stores it with the typed passwords. It then reloads the session's
 * globals and the print head; a refused store keeps the screen open.
 */
#include "corescreens/U_head.h"
#include "core/session/ScreenTitle.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/FiscalYear.h"
#include "core/session/TDM.h"
#include "core/tables/AAA_head.h"
#include "core/tables/HM_HeadM.h"
#include "widgets/DateBox.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibEdit.h"
#include "widgets/LibMail.h"

using namespace core;
namespace form = widgets::form;

namespace {

// Called with 1 to 5, this gives the full-width digits １ to ５.
QString fullWidthDigit(int n) { return QChar(0xFF10 + n); }

// Side of each seal picture's frame, in pixels.
constexpr int kImageSize = 56;

}  // namespace

int Thead::itemIndex(QGroupBox* group) {
  auto* buttons = group->findChild<QButtonGroup*>();
  // -1 when the box holds no button group or no button is checked.
  return buttons ? buttons->checkedId() : -1;
}

void Thead::setItemIndex(QGroupBox* group, int index) {
  // An index with no button leaves the check as it is.
  if (auto* buttons = group->findChild<QButtonGroup*>())
    if (QAbstractButton* b = buttons->button(index)) b->setChecked(true);
}

Thead::Thead(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("Thead"));
  setModal(true);

  // Created in the order of the focus chain.
  QLabel* example = buildFiscalYearStart();
  buildChoices();
  QGroupBox* passwords = buildPasswords();
  QGroupBox* seals = buildSeals();
  QLabel* note = form::label(
      QStringLiteral("Label10"),
      QStringLiteral("印影印刷を行いたい場合　【試作機能】\n"
                     "　・　あらかじめペイントあるいは印影作成ツールで印影を作成してください。\n"
                     "　　　ファイル形式は”bmp”で保存してください。\n"
                     "　・　読込ボタンを押して保存した印影ファイルを読み込みます。"),
      this);

  Button3 =
      form::button(QStringLiteral("Button3"), QStringLiteral("閉じる"), this, form::kQtDefault);
  connect(Button3, &QPushButton::clicked, this, &QDialog::accept);

  chooseBitmap = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("印影の読込"), QString(),
                                        QStringLiteral("ビットマップ (*.bmp)"));
  };

  layOut(example, passwords, seals, note);

  // Its place stays reserved while it is hidden, so revealing it moves nothing.
  QSizePolicy keep = RadioGroup4->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  RadioGroup4->setSizePolicy(keep);
  RadioGroup4->setVisible(false);

  // A view-only login reads the settings and changes none of them.
  if (!dm_.access().mayWrite()) {
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setReadOnly(true);
    for (QGroupBox* g : {RadioGroup1, RadioGroup2, passwords, seals}) g->setEnabled(false);
    DBDateEdit1->setEnabled(false);
  }
}

// The fiscal-year start; returns its example label.
QLabel* Thead::buildFiscalYearStart() {
  Label1 = form::label(QStringLiteral("Label1"), QStringLiteral("会計期首"), this);
  // Filtered, so a double-click on the caption can enable the lines-per-voucher choice.
  Label1->installEventFilter(this);
  DBDateEdit1 = widgets::dateBox(this);
  DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
  QLabel* example = form::label(QStringLiteral("Label2"), QStringLiteral("例）　1999/04/01"), this);
  Button1 = form::button(QStringLiteral("Button1"), QStringLiteral("会計期首について"), this,
                         form::kQtDefault);
  connect(Button1, &QPushButton::clicked, this,
          [] { runHandler([] { widgets::openHelp(core::manualKaikeiKisyu()); }); });
  return example;
}

void Thead::buildChoices() {
  // A row of choices, its buttons numbered from 0 in the button group "<name>Items".
  const auto choices = [this](const QString& name, const QString& caption,
                              const QStringList& items) {
    widgets::form::RadioLook look;
    look.stretch = true;
    // The QButtonGroup inside each box is what itemIndex and setItemIndex look up.
    look.groupName = name + QStringLiteral("Items");
    return widgets::form::radioGroup(name, caption, items, look, this).box;
  };
  RadioGroup1 = choices(QStringLiteral("RadioGroup1"), QStringLiteral("印刷時の表示選択"),
                        {QStringLiteral("和暦表示"), QStringLiteral("西暦表示")});
  RadioGroup2 =
      choices(QStringLiteral("RadioGroup2"), QStringLiteral("消費税計算の選択"),
              {QStringLiteral("本則計算"), QStringLiteral("簡易計算"), QStringLiteral("しない")});
  Button2 = form::button(QStringLiteral("Button2"), QStringLiteral("消費税計算について"), this,
                         form::kQtDefault);
  connect(Button2, &QPushButton::clicked, this,
          [] { runHandler([] { widgets::openHelp(core::manualSyohizei()); }); });

  // Lines per voucher: hidden; a double-click on the blank area beside its
  // place reveals it.
  RadioGroup4 = choices(QStringLiteral("RadioGroup4"), QStringLiteral("1頁の最大仕訳数"),
                        {QStringLiteral("20仕訳"), QStringLiteral("99仕訳")});
  // An empty label beside the hidden group; it receives the double-click that reveals the group.
  Panel5 = form::label(QStringLiteral("Panel5"), QString(), this);
  // At least 40 px tall, so the empty area can be hit.
  Panel5->setMinimumHeight(40);
  Panel5->installEventFilter(this);
}

// Passwords: never shown; a box left empty changes nothing.
QGroupBox* Thead::buildPasswords() {
  auto* passwords = new QGroupBox(QStringLiteral("パスワード"), this);
  passwords->setObjectName(QStringLiteral("GroupBox2"));
  // 4 and 5 characters, matching the four-digit user password and the five-digit view-only
  // password named in the captions.
  Edit1 = form::edit(QStringLiteral("Edit1"), {.maxLength = 4}, passwords);
  Edit2 = form::edit(QStringLiteral("Edit2"), {.maxLength = 5}, passwords);
  for (QLineEdit* e : {Edit1, Edit2}) {
    e->setEchoMode(QLineEdit::Password);
    e->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText);
    e->setPlaceholderText(QStringLiteral("変更する場合のみ入力"));
  }
  auto* passLayout = new QGridLayout(passwords);
  passLayout->addWidget(form::caption(QStringLiteral("ユーザーパスワード（4桁の数値）"), passwords),
                        0, 0);
  passLayout->addWidget(Edit1, 0, 1);
  passLayout->addWidget(form::caption(QStringLiteral("見るだけパスワード（5桁の数値）"), passwords),
                        1, 0);
  passLayout->addWidget(Edit2, 1, 1);
  return passwords;
}

// The seals: caption, picture and its two buttons each.
QGroupBox* Thead::buildSeals() {
  auto* seals = new QGroupBox(QStringLiteral("職印"), this);
  seals->setObjectName(QStringLiteral("GroupBox1"));
  auto* sealLayout = new QGridLayout(seals);
  for (int i = 0; i < 5; ++i) {
    const QString n = QString::number(i + 1);
    QLabel* caption = form::caption(QStringLiteral("職印") + fullWidthDigit(i + 1) +
                                        (i == 0 ? QStringLiteral("(5文字)") : QString()),
                                    seals);
    DBEdit[i] = new TLibEdit(seals);
    DBEdit[i]->setObjectName(QStringLiteral("DBEdit") + n);
    DBEdit[i]->setEditType(TEditType::Strin);
    // Twelve characters per seal name.
    DBEdit[i]->setMaxLength(12);
    DBImage[i] = form::label(QStringLiteral("DBImage") + n, QString(),
                             {.alignment = Qt::AlignCenter, .styleSheet = {}}, seals);
    DBImage[i]->setFixedSize(kImageSize, kImageSize);
    DBImage[i]->setFrameShape(QFrame::Box);
    BtnRead[i] = form::button(QStringLiteral("BtnRead") + n, QStringLiteral("読込"), seals,
                              form::kQtDefault);
    BtnClear[i] = form::button(QStringLiteral("BtnClear") + n, QStringLiteral("削除"), seals,
                               form::kQtDefault);
    // The captured index ties each pair of buttons to its own row.
    connect(BtnRead[i], &QPushButton::clicked, this, [this, i] { readImage(i); });
    connect(BtnClear[i], &QPushButton::clicked, this, [this, i] { clearImage(i); });
    sealLayout->addWidget(caption, i, 0);
    sealLayout->addWidget(DBEdit[i], i, 1);
    sealLayout->addWidget(DBImage[i], i, 2);
    sealLayout->addWidget(BtnRead[i], i, 3);
    sealLayout->addWidget(BtnClear[i], i, 4);
  }
  return seals;
}

// Settings on the left, seals on the right.
void Thead::layOut(QLabel* example, QGroupBox* passwords, QGroupBox* seals, QLabel* note) {
  auto* start = new QGridLayout;
  start->addWidget(Label1, 0, 0);
  start->addWidget(DBDateEdit1, 0, 1);
  start->addWidget(example, 0, 2);
  start->addWidget(Button1, 1, 1, 1, 2, Qt::AlignLeft);
  start->setColumnStretch(3, 1);
  auto* tax = new QHBoxLayout;
  tax->addWidget(RadioGroup2, 1);
  tax->addWidget(Button2, 0, Qt::AlignBottom);
  auto* lines = new QHBoxLayout;
  lines->addWidget(RadioGroup4, 1);
  lines->addWidget(Panel5, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(start);
  left->addWidget(RadioGroup1);
  left->addLayout(tax);
  left->addLayout(lines);
  left->addWidget(passwords);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(seals);
  right->addWidget(note);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);
  resize(826, 587);
}

void Thead::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loaded once only; later shows keep the edits.
  if (shown_) return;
  shown_ = true;
  runHandler([this] { FormShow(); });
}

void Thead::FormShow() {
  values_ = settings_.read();
  // A missing or invalid stored start shows April 1, 2000.
  DBDateEdit1->setDate(values_.kaikeiKisyu.isValid() ? values_.kaikeiKisyu : QDate(2000, 4, 1));
  setItemIndex(RadioGroup1, values_.PM2);
  setItemIndex(RadioGroup2, values_.PM3);
  // PM5 0 selects 20 lines and any other value 99, as reloadGlobals sets MaxGyou.
  setItemIndex(RadioGroup4, values_.PM5 == 0 ? 0 : 1);
  for (int i = 0; i < 5; ++i) {
    DBEdit[i]->setText(values_.syokuin[i]);
    showImage(i);
  }
  // Hidden again on load, whatever a double-click had revealed.
  RadioGroup4->setVisible(false);
  setWindowTitle(screenTitle(*dm_.dataSet(), QStringLiteral("会計期首")));
  DBDateEdit1->setFocus();
}

bool Thead::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Panel5) revealLinesPerVoucher();
    if (watched == Label1) enableLinesPerVoucher();
  }
  // Events are passed on, so the labels still get the double-click as usual.
  return QDialog::eventFilter(watched, event);
}

void Thead::revealLinesPerVoucher() {
  RadioGroup4->setVisible(true);
  // Both the message and whether the group can be changed depend on the stored PM5.
  ui().information(HeadSettings::linesPerVoucherMessage(values_.PM5));
  RadioGroup4->setEnabled(HeadSettings::linesPerVoucherEnabled(values_.PM5));
}

void Thead::enableLinesPerVoucher() {
  // Only a revealed group is enabled; a hidden one stays as it is.
  if (RadioGroup4->isVisible()) RadioGroup4->setEnabled(true);
}

void Thead::readImage(int i) {
  runHandler([this, i] {
    const QString path = chooseBitmap ? chooseBitmap() : QString();
    if (path.isEmpty()) return;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    // A file that cannot be opened, is empty or does not decode as an image is refused with a
    // message, and values_ keeps its former image.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
      ui().information(QStringLiteral("印影のファイルを読み込めませんでした。"));
      return;
    }
    // The raw file bytes are kept, not a converted image; they are stored only when the screen
    // closes.
    values_.images[i] = bytes;
    showImage(i);
  });
}

void Thead::clearImage(int i) {
  runHandler([this, i] {
    // Asks first; any answer other than a confirming one keeps the image.
    if (!confirmed(ui().ask({QStringLiteral("印影を削除します。"), QuestionIcon::Warning,
                             Buttons::YesNo, Question::keepsData(Buttons::YesNo)})))
      return;
    values_.images[i].clear();
    showImage(i);
  });
}

void Thead::showImage(int i) {
  // Empty or undecodable bytes leave an empty frame.
  const QImage image = QImage::fromData(values_.images[i]);
  if (image.isNull()) {
    DBImage[i]->clear();
    return;
  }
  DBImage[i]->setPixmap(QPixmap::fromImage(image).scaled(
      kImageSize - 2, kImageSize - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool Thead::FormClose() {
  // A view-only login closes the screen without storing anything.
  if (!dm_.access().mayWrite()) return true;
  // Starting from values_ keeps the images and any field that is not on screen.
  HeadSettingsValues v = values_;
  v.kaikeiKisyu = DBDateEdit1->date();
  // The -1 of an unchecked group becomes 0.
  v.PM2 = qMax(0, itemIndex(RadioGroup1));
  v.PM3 = qMax(0, itemIndex(RadioGroup2));
  v.PM5 = qMax(0, itemIndex(RadioGroup4));
  for (int i = 0; i < 5; ++i) v.syokuin[i] = DBEdit[i]->ExitText();
  // A false result skips everything below and keeps the screen open.
  if (!settings_.store(v, Edit1->text(), Edit2->text(), dm_.access())) return false;
  // Runs only after a successful store, so the globals are read back from what was written.
  reloadGlobals();
  HeadSettings::refreshPrintHead();
  dm_.ConstInitil();
  printHeadToWholeFiscalYear();
  return true;
}

// The data module's per-data-set globals and the organisation's name, from
// the heads as stored.
void Thead::reloadGlobals() {
  namespace head = core::tables::aaa::head;
  // A null column reads as 0.
  const auto intOf = [](const QVariant& v) { return v.isNull() ? 0 : v.toInt(); };
  const QSqlRecord stored = dm_.MHead();
  dm_.RenbanMode = intOf(stored.value(head::PM1.name()));
  dm_.SeirekiMode = intOf(stored.value(head::PM2.name()));
  dm_.ZeiMode = intOf(stored.value(head::PM3.name()));
  dm_.NaitoriMode = intOf(stored.value(head::PM4.name()));
  // Example: a PM5 of 0 gives 20 lines per page; 1 gives 99.
  dm_.MaxGyou = intOf(stored.value(head::PM5.name())) == 0 ? 20 : 99;
  dm_.KaikeiKisyu = stored.value(head::会計期首.name()).toDate();
  // The organisation name comes from HeadM, not from the data set's head.
  dm_.HoujinMei = dm_.HeadM().value(core::tables::hm::HeadM::法人名.name()).toString();
}

void Thead::done(int result) {
  // Once closed_ is set, done goes straight through without storing again.
  if (closed_) return QDialog::done(result);
  bool stored = false;
  // A database error has been reported by the handler; the screen closes then.
  const bool ran = runHandler([this, &stored] { stored = FormClose(); });
  if (ran && !stored) {
    // A refused password: the screen stays open.
    return;
  }
  // Set before closing, so a nested or later done does not store again.
  closed_ = true;
  QDialog::done(result);
}
