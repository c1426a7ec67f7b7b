/*
 * Builds one line of the voucher entry grid as a frame of named edit boxes in a two-row grid, and
 * moves a TDenpyou3 in and out of them. display fills the boxes from a line and keeps a copy. line
 * reads the editable boxes back over that copy, so columns without an editable box pass through
 * unchanged. An event filter on every box reports focus and double clicks, and strips and restores
 * amount separators around editing. The same filter refits amount widths on font change. Name
 * boxes shrink their type to fit, and amount boxes refuse other characters as they are typed.
 */
#include "vouchers/screens/VoucherLinePanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/services/Ui.h"
#include "vouchers/VoucherEntry.h"
#include "widgets/FormBuilder.h"

namespace vouchers {

namespace {

QString amountText(const Amount& a) {
  // An amount without a value shows empty; the others show whole yen with English comma grouping.
  return a.hasValue() ? QLocale(QLocale::English).toString(a.yen()) : QString();
}

Amount amountOf(const QString& text) {
  const std::optional<Amount> a = Amount::parse(text);
  // Text that does not parse gives an empty Amount, so a typed "12a" reads back as no amount.
  return a ? *a : Amount();
}

constexpr int kAmountWidth = 110;

// The room for text in a box of the given width: the frame, the text margins,
// the box's own side margins (2 each) and the cursor taken away.
int textRoom(const QLineEdit* e, int width) {
  QStyleOptionFrame frame;
  frame.initFrom(e);
  frame.rect = QRect(0, 0, width, e->height());
  // The style's frame width is set on the option so that the contents rect it returns leaves the
  // frame out.
  frame.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, e);
  // Example: if the contents area of a 110-pixel box is 100 wide with no text margins, 100 − 4 − 1
  // = 95 pixels remain for text.
  return e->style()
             ->subElementRect(QStyle::SE_LineEditContents, &frame, e)
             .marginsRemoved(e->textMargins())
             .width() -
         2 * 2 - 1;
}

// An amount box as wide as every amount an input accepts needs to show whole
// in the box's font, and never narrower than kAmountWidth.
void fitWidestAmount(QLineEdit* e) {
  // The text measured is the display of the most negative amount the limit allows, taken as the
  // longest an input can give.
  const int widest =
      QFontMetrics(e->font()).horizontalAdvance(Amount::fromRaw(-Amount::kLimitRaw).display());
  // The box grows by just the shortfall. If the widest text needs 120 pixels and a 110-pixel box
  // leaves 95, the width becomes 110 + 25 = 135; if it fits, the width stays 110.
  e->setFixedWidth(kAmountWidth + std::max(0, widest - textRoom(e, kAmountWidth)));
}

bool isAmountBox(const QObject* o) {
  return o->objectName() == QLatin1String("LKingaku") ||
         o->objectName() == QLatin1String("RKingaku");
}

// What an amount field holds while it is typed: digits with separators and a
// leading minus.
bool amountCharacters(const QString& text) {
  // Allows surrounding spaces, one optional leading minus, and any run of digits and commas; an
  // empty field matches, so clearing a box is allowed.
  static const QRegularExpression digits(QStringLiteral(R"(^\s*-?[0-9,]*\s*$)"));
  return digits.match(text).hasMatch();
}

// Dynamic property on each amount box that holds its last accepted text.
constexpr char kLastAmount[] = "lastAmountText";

// An amount field refuses any other character, however it comes (key, paste,
// input method): the amount it held stays, and the user is told.
void guardAmount(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& text) {
    // textChanged also fires on setText, so text put in by display or by the focus handling
    // becomes the fallback as well.
    if (amountCharacters(text)) e->setProperty(kLastAmount, text);
  });
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
    // textEdited fires only for user edits, so only those are rolled back.
    if (amountCharacters(text)) return;
    const QString kept = e->property(kLastAmount).toString();
    // The cursor moves back by as many characters as the rejected edit added, clamped into the
    // kept text. Typing "x" after "12" leaves the cursor at 3, and 3 − (3 − 2) = 2 puts it back at
    // the end of "12".
    const int cursor =
        std::clamp(e->cursorPosition() - int(text.size() - kept.size()), 0, int(kept.size()));
    e->setText(kept);
    // setText clears the modified flag; setting it again keeps editingFinished reporting the box
    // as edited.
    e->setModified(true);
    e->setCursorPosition(cursor);
    core::ui().warning(QStringLiteral("金額は数字で入力してください。"));
  });
}

}  // namespace

// One grid holds both rows. The upper row has the row number, codes, sub-account codes, amounts,
// tax flags, description 1 and flgT. The lower row has the name rows under columns 1–4 and 5–8,
// description 2 and the department name. Every box is made through add, which registers it in
// fields_ by name.
VoucherLinePanel::VoucherLinePanel(int lineNo, bool showDepartment, QWidget* parent)
    : QFrame(parent), lineNo_(lineNo) {
  setObjectName(QStringLiteral("Line%1").arg(lineNo));
  setFrameShape(QFrame::StyledPanel);
  setFixedHeight(57);
  auto* g = new QGridLayout(this);
  g->setContentsMargins(2, 2, 2, 2);
  g->setHorizontalSpacing(2);
  g->setVerticalSpacing(1);
  const auto right = Qt::AlignRight;
  g->addWidget(add(QStringLiteral("Sub_No"), 30, true, right), 0, 0);
  g->addWidget(add(QStringLiteral("Lcode"), 60, false), 0, 1);
  g->addWidget(add(QStringLiteral("LHcode"), 52, false), 0, 2);
  g->addWidget(add(QStringLiteral("LKingaku"), kAmountWidth, false, right), 0, 3);
  g->addWidget(add(QStringLiteral("LflgS"), 48, false, right), 0, 4);
  g->addWidget(add(QStringLiteral("Rcode"), 60, false), 0, 5);
  g->addWidget(add(QStringLiteral("RHcode"), 52, false), 0, 6);
  g->addWidget(add(QStringLiteral("RKingaku"), kAmountWidth, false, right), 0, 7);
  // Each amount box is widened now from its font; later font changes refit it through the event
  // filter.
  for (const char* name : {"LKingaku", "RKingaku"})
    fitWidestAmount(fields_.value(QString::fromLatin1(name)));
  g->addWidget(add(QStringLiteral("RflgS"), 48, false, right), 0, 8);
  g->addWidget(add(QStringLiteral("tekiyou1"), 0, false), 0, 9);
  // Under code, sub-account, amount and tax class: the account's name (with
  // its sub-account's) as wide as the tax label leaves room for.
  const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("個別軽減8%")) + 10;
  const auto nameRow = [this, labelWidth](const QString& name, const QString& sub,
                                          const QString& label) {
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // The name box takes the row's stretch, so it gets whatever width the sub-account box and the
    // fixed-width label leave.
    h->addWidget(add(name, 0, true), 1);
    h->addWidget(add(sub, 0, true));
    h->addWidget(add(label, labelWidth, true));
    // Every new name text refits its type size to the box.
    connect(fields_.value(name), &QLineEdit::textChanged, this,
            [this, name] { fitName(fields_.value(name)); });
    return h;
  };
  g->addLayout(
      nameRow(QStringLiteral("Lkamoku"), QStringLiteral("LHkamoku"), QStringLiteral("LkubunS")), 1,
      1, 1, 4);
  g->addLayout(
      nameRow(QStringLiteral("Rkamoku"), QStringLiteral("RHkamoku"), QStringLiteral("RkubunS")), 1,
      5, 1, 4);
  g->addWidget(add(QStringLiteral("tekiyou2"), 0, false), 1, 9);
  g->addWidget(add(QStringLiteral("flgT"), 34, false, right), 0, 10);
  g->addWidget(add(QStringLiteral("Bumonmei"), 0, true), 1, 10);
  guardAmount(fields_.value(QStringLiteral("LKingaku")));
  guardAmount(fields_.value(QStringLiteral("RKingaku")));
  // The sub-account name boxes stay hidden; display shows the sub-account inside the name box
  // after " / ".
  fields_.value(QStringLiteral("LHkamoku"))->hide();
  fields_.value(QStringLiteral("RHkamoku"))->hide();
  // Column 9, the descriptions, takes all spare width of the panel.
  g->setColumnStretch(9, 1);
  if (!showDepartment) {
    fields_.value(QStringLiteral("flgT"))->hide();
    fields_.value(QStringLiteral("Bumonmei"))->hide();
  } else {
    fields_.value(QStringLiteral("flgT"))->setFixedWidth(110);
    fields_.value(QStringLiteral("Bumonmei"))->setFixedWidth(110);
  }
  fields_.value(QStringLiteral("Lcode"))
      ->setToolTip(QStringLiteral("エンターキーを押すと、\n科目一覧または借方学習箱が出ます。"));
  fields_.value(QStringLiteral("LKingaku"))
      ->setToolTip(QStringLiteral("金額を入れて、\nエンターキーを押してください。"));
  fields_.value(QStringLiteral("RKingaku"))
      ->setToolTip(QStringLiteral("空白のまま、\nエンターキーを押すと、金額が自動的に入ります。"));
  fields_.value(QStringLiteral("tekiyou1"))
      ->setToolTip(
          QStringLiteral("空白の状態で、エンターキーを押すと\n摘要名の学習箱が出ます。\nまた、\n"
                         "Ctrlキーを押しながら\n←　→キーを押すと、カーソルが移動します。"));
  fields_.value(QStringLiteral("tekiyou2"))->setToolTip(QStringLiteral("摘要名の入力"));
  // Sets the 11-point names and fits them once, before any line is shown.
  setSmallText(false);
}

QLineEdit* VoucherLinePanel::add(const QString& name, int width, bool readOnly,
                                 Qt::Alignment align) {
  auto* e = widgets::form::edit(
      name, {.width = width, .readOnly = readOnly, .alignment = align | Qt::AlignVCenter}, this);
  // Read-only boxes take focus only by click, so tabbing passes over them.
  if (readOnly) e->setFocusPolicy(Qt::ClickFocus);
  e->installEventFilter(this);
  // Only a changed editable box reports, and only once: the flag is cleared before the signal, so
  // a second editingFinished (Enter, then focus out) emits nothing.
  connect(e, &QLineEdit::editingFinished, this, [this, e] {
    if (!e->isReadOnly() && e->isModified()) {
      e->setModified(false);
      emit edited(lineNo_);
    }
  });
  fields_.insert(name, e);
  return e;
}

bool VoucherLinePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    const QString name = watched->objectName();
    if (name == QLatin1String("Lkamoku") || name == QLatin1String("Rkamoku")) {
      emit nameDoubleClicked(lineNo_, name == QLatin1String("Lkamoku"));
      // The double click on a name is consumed, so the box itself does not act on it.
      return true;
    }
  }
  if (event->type() == QEvent::FontChange && isAmountBox(watched))
    fitWidestAmount(static_cast<QLineEdit*>(watched));
  if (event->type() == QEvent::FocusIn) {
    // entered is emitted for any box of the panel that takes focus, read-only ones included.
    emit entered(lineNo_);
    // Amounts are edited without separators.
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && (e->objectName() == QLatin1String("LKingaku") ||
              e->objectName() == QLatin1String("RKingaku")))
      e->setText(amountOf(e->text()).plainText());
  } else if (event->type() == QEvent::FocusOut) {
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && (e->objectName() == QLatin1String("LKingaku") ||
              e->objectName() == QLatin1String("RKingaku"))) {
      // The filter runs before the box's own focus-out handling, which emits editingFinished.
      // Putting the flag back keeps a real edit reported and a mere reformat unreported.
      const bool modified = e->isModified();
      e->setText(amountText(amountOf(e->text())));
      e->setModified(modified);
    }
  }
  return QFrame::eventFilter(watched, event);
}

void VoucherLinePanel::display(const TDenpyou3& l, const std::array<QString, 51>& taxLabels) {
  // The copy lets line() return the columns that have no editable box unchanged.
  shown_ = l;
  const auto set = [this](const char* name, const QString& text) {
    QLineEdit* e = fields_.value(QLatin1String(name));
    e->setText(text);
    // Each box starts unmodified, so only later typing triggers edited, and the cursor goes to 0
    // so long texts show their beginning.
    e->setModified(false);
    e->setCursorPosition(0);
  };
  set("Sub_No", QString::number(lineNo_));
  set("Lcode", l.LCode);
  set("Lkamoku", l.LHkamoku.isEmpty() ? l.Lkamoku : l.Lkamoku + QStringLiteral(" / ") + l.LHkamoku);
  set("LHcode", l.LHCode);
  set("LHkamoku", l.LHkamoku);
  set("LKingaku", amountText(l.Lkingaku));
  set("LflgS", l.LflgS);
  set("LkubunS", VoucherEntry::taxLabel(taxLabels, l.LflgS));
  set("Rcode", l.RCode);
  set("Rkamoku", l.RHkamoku.isEmpty() ? l.Rkamoku : l.Rkamoku + QStringLiteral(" / ") + l.RHkamoku);
  set("RHcode", l.RHCode);
  set("RHkamoku", l.RHkamoku);
  set("RKingaku", amountText(l.Rkingaku));
  set("RflgS", l.RflgS);
  set("RkubunS", VoucherEntry::taxLabel(taxLabels, l.RflgS));
  set("tekiyou1", l.tekiyou1);
  set("tekiyou2", l.tekiyou2);
  set("flgT", l.flgT);
  set("Bumonmei", l.Bumonmei);
}

TDenpyou3 VoucherLinePanel::line() const {
  TDenpyou3 l = shown_;
  const auto get = [this](const char* name) {
    return fields_.value(QLatin1String(name))->text().trimmed();
  };
  // SuB_No is always the panel's line number, whatever shown_ held.
  l.SuB_No = lineNo_;
  l.LCode = get("Lcode");
  l.LHCode = get("LHcode");
  // Trimmed text is parsed; text that fails to parse gives an empty amount.
  l.Lkingaku = amountOf(get("LKingaku"));
  l.LflgS = get("LflgS");
  l.RCode = get("Rcode");
  l.RHCode = get("RHcode");
  l.Rkingaku = amountOf(get("RKingaku"));
  l.RflgS = get("RflgS");
  // The descriptions are taken untrimmed, so spaces typed around them are kept.
  l.tekiyou1 = fields_.value(QStringLiteral("tekiyou1"))->text();
  l.tekiyou2 = fields_.value(QStringLiteral("tekiyou2"))->text();
  l.flgT = get("flgT");
  return l;
}

void VoucherLinePanel::setSmallText(bool small) {
  namePoints_ = small ? 8 : 11;
  for (const char* name : {"Lkamoku", "LHkamoku", "Rkamoku", "RHkamoku", "tekiyou1", "tekiyou2"}) {
    QLineEdit* e = fields_.value(QLatin1String(name));
    QFont f = e->font();
    f.setPointSize(namePoints_);
    e->setFont(f);
  }
  // The names are refitted at the new base size, since fitName starts from namePoints_.
  fitName(fields_.value(QStringLiteral("Lkamoku")));
  fitName(fields_.value(QStringLiteral("Rkamoku")));
}

// A name longer than its box is shown in smaller type (down to 7 points)
// rather than cut.
void VoucherLinePanel::fitName(QLineEdit* e) {
  if (!e) return;
  const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
  const QMargins text = e->textMargins();
  // The box's own margin of 2 pixels on each side and room for the cursor.
  const int room = e->width() - 2 * frame - text.left() - text.right() - 6;
  QFont f = e->font();
  f.setPointSizeF(namePoints_);
  // Steps down half a point at a time from the base size until the text fits or 7 points is
  // reached; from 11 points that floor takes 8 steps.
  while (f.pointSizeF() > kLeastNamePoints && QFontMetrics(f).horizontalAdvance(e->text()) > room)
    f.setPointSizeF(f.pointSizeF() - 0.5);
  // setFont is skipped when nothing changed, so no FontChange is raised for it.
  if (f != e->font()) e->setFont(f);
  // A shrunk name gets its full text as a tooltip; a name at the base size gets none.
  e->setToolTip(f.pointSizeF() < namePoints_ ? e->text() : QString());
}

void VoucherLinePanel::resizeEvent(QResizeEvent* event) {
  // The names are refitted to the boxes' widths after each resize of the panel.
  QFrame::resizeEvent(event);
  fitName(fields_.value(QStringLiteral("Lkamoku")));
  fitName(fields_.value(QStringLiteral("Rkamoku")));
}

}  // namespace vouchers
