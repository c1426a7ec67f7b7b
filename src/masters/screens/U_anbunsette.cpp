/*
 * Shows and edits the apportionment ratios through an ApportionRatios store. Tanbunsette keeps
 * copies of the store's departments and rows, and AnbunGridModel reads those copies through the
 * screen's accessors. An edited cell goes back through storeRatio, which updates the store first
 * and the row copy second. Each button handler first commits any open editor, then runs one store
 * operation, then calls reload, which re-reads the rows, rebuilds the grid and puts the cursor
 * back on a code. Enter, whether it comes through the event filter or the closing editor, stores
 * the row's total and moves one column right.
 */
#include "masters/screens/U_anbunsette.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/services/WebAddresses.h"
#include "core/session/ScreenTitle.h"
#include "core/session/TDM.h"
#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibMail.h"
#include "widgets/LibXGrid.h"

namespace form = widgets::form;

using namespace masters;

namespace {

const QColor kTotalColumn(204, 236, 255);    // 合計: light blue
const QColor kSummaryColumn(204, 255, 204);  // a summary department: light green
const QColor kHeadingRow(0, 0, 255);         // rows that are neither posting nor FlgA 10

// Both file dialogs propose this name inside DM().HomeDir.
const QString kDefaultFile = QStringLiteral("科目選択設定.CSV");
const QString kFilter = QStringLiteral("CSV (*.CSV *.csv)");

// Fixed columns of the grid before the departments'.
enum Column { Code = 0, Name = 1, Total = 2, FirstDepartment = 3 };

// An absent figure shows as an empty cell, never as 0: 250 shows "250" and nullopt shows "".
QVariant shown(const std::optional<qint64>& v) {
  return v ? QVariant(QString::number(*v)) : QVariant(QString());
}

}  // namespace

namespace masters {

// The grid over the screen's rows: code, 科目名, 合計, then one column per
// department. Only input departments' cells of posting rows can be edited.
class AnbunGridModel : public QAbstractTableModel {
 public:
  explicit AnbunGridModel(Tanbunsette* screen) : QAbstractTableModel(screen), s_(screen) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(s_->rows().size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : FirstDepartment + int(s_->departments().size());
  }
  // Turns a grid column into a department: with FirstDepartment 3, column 3 gives
  // departments()[0]; code, name, total and out-of-range columns give nullptr, which callers read
  // as "no department".
  const ApportionRatios::Department* department(int column) const {
    const int i = column - FirstDepartment;
    return i >= 0 && i < s_->departments().size() ? &s_->departments()[i] : nullptr;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const ApportionRatios::Row& r = s_->rows().at(index.row());
    const int c = index.column();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        if (c == Code) return r.code;
        if (c == Name) return r.name;
        if (c == Total) return shown(r.total);
        // QList::value returns an empty optional past the end, so a row with fewer ratios than
        // departments shows empty cells.
        return shown(r.ratios.value(c - FirstDepartment));
      case Qt::TextAlignmentRole:
        return c >= Total ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
      case Qt::BackgroundRole:
        if (c == Total) return kTotalColumn;
        if (const auto* d = department(c); d && !d->input) return kSummaryColumn;
        return {};
      case Qt::ForegroundRole:
        // A row whose flgA is absent, or is neither 0 nor 10, is drawn in blue; rows with 0 or 10
        // keep the default colour.
        if (!r.flgA || (*r.flgA != 0 && *r.flgA != 10)) return kHeadingRow;
        return {};
      // The widget's raw-text role gives the same unformatted text as editing.
      case widgets::RawText:
        return data(index, Qt::EditRole);
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
      return QAbstractTableModel::headerData(section, orientation, role);
    if (section == Code) return QStringLiteral("科目コード");
    if (section == Name) return QStringLiteral("科目名");
    if (section == Total) return QStringLiteral("合計");
    if (const auto* d = department(section)) return d->title;
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A locked screen makes no cell editable; otherwise only an input department's cell on a
    // posting row is editable, because code, name and total columns have no department.
    if (!index.isValid() || s_->locked()) return f;
    const auto* d = department(index.column());
    if (d && d->input && s_->rows().at(index.row()).posting()) f |= Qt::ItemIsEditable;
    return f;
  }
  // An edit is stored through the program's handler: a failure shows its
  // message and leaves the cell as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    bool stored = false;
    core::runHandler([&] { stored = store(index, value, role); });
    return stored;
  }
  bool store(const QModelIndex& index, const QVariant& value, int role) {
    // The editable check is repeated so that department() below is never null; a call for a
    // read-only cell is refused here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // Nothing is announced unless storeRatio accepted the figure, so a refused entry leaves the
    // view unchanged.
    if (!s_->storeRatio(index.row(), department(index.column())->code, value)) return false;
    emit dataChanged(index, index);
    return true;
  }
  void sort(int column, Qt::SortOrder order) override {
    if (column < 0 || column >= columnCount()) return;
    emit layoutAboutToBeChanged();
    // Persistent indexes are remembered by account code, because the row numbers change when the
    // rows are reordered.
    const QModelIndexList before = persistentIndexList();
    QList<QString> codes;
    for (const QModelIndex& i : before) codes << s_->rows().at(i.row()).code;
    // Texts by their characters; numbers by value, an empty cell before any number.
    const auto less = [&](const ApportionRatios::Row& a, const ApportionRatios::Row& b) {
      if (column == Code) return a.code < b.code;
      if (column == Name) return a.name < b.name;
      const auto value = [&](const ApportionRatios::Row& r) -> std::optional<qint64> {
        if (column == Total) return r.total;
        const qsizetype i = column - FirstDepartment;
        // A department column beyond this row's ratios counts as empty, and an empty optional
        // sorts before every figure.
        if (i < 0 || i >= r.ratios.size()) return std::nullopt;
        return r.ratios.at(i);
      };
      return value(a) < value(b);
    };
    // The stable sort keeps equal rows in their previous order. Descending order swaps the
    // arguments rather than negating the test, so equal rows keep their order in both directions.
    std::stable_sort(s_->rows().begin(), s_->rows().end(),
                     [&](const ApportionRatios::Row& a, const ApportionRatios::Row& b) {
                       return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
                     });
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i) {
      int row = 0;
      while (row < s_->rows().size() && s_->rows().at(row).code != codes[i]) ++row;
      after << index(row, before[i].column());
    }
    // The current cell and the selection follow their rows to the new positions.
    changePersistentIndexList(before, after);
    emit layoutChanged();
  }
  // Used after the screen has replaced its row and department copies wholesale, so views ask again
  // for both counts, including the number of department columns.
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  Tanbunsette* s_;
};

}  // namespace masters

// ratios_ takes the data set's write lock state, and locked() answers from it throughout the
// screen's life.
Tanbunsette::Tanbunsette(QWidget* parent) : QDialog(parent), ratios_(DM().writeLocked()) {
  setObjectName(QStringLiteral("Tanbunsette"));
  setWindowTitle(core::screenTitle(*DM().dataSet(), QStringLiteral("按分比（1000分率）の設定")));
  setWindowState(Qt::WindowMaximized);
  resize(1000, 700);

  auto* root = new QVBoxLayout(this);
  root->addLayout(buildTitles());
  root->addLayout(buildButtons());
  root->addWidget(buildGrid(), 1);

  // csvOutClick and csvInClick treat an empty function as a cancelled dialog.
  chooseSaveFile = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("CSV出力"),
                                        QDir(DM().HomeDir).filePath(kDefaultFile), kFilter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  chooseOpenFile = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("CSV入力"),
                                        QDir(DM().HomeDir).filePath(kDefaultFile), kFilter);
  };

  // activate runs under the handler, so a failure shows its message and the dialog is still built.
  core::runHandler([this] { activate(); });
}

// The screen's title and the note on the totals.
QHBoxLayout* Tanbunsette::buildTitles() {
  auto* titles = new QHBoxLayout;
  QLabel* title =
      form::label(QStringLiteral("Label1"), QStringLiteral("按分比（1000分率）の設定"), this);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  title->setFont(big);
  QLabel* note = form::label(QStringLiteral("Label2"),
                             QStringLiteral("按分割合は合計が1000になるように設定してください。"),
                             {.styleSheet = QStringLiteral("color: red;")}, this);
  titles->addWidget(title);
  titles->addSpacing(24);
  titles->addWidget(note, 0, Qt::AlignBottom);
  titles->addStretch(1);
  return titles;
}

QHBoxLayout* Tanbunsette::buildButtons() {
  auto* header = new QHBoxLayout;

  auto* copyDown = form::button(QStringLiteral("Button2"), QStringLiteral("按分比自動設定"), this);
  auto* recalc = form::button(QStringLiteral("Button1"), QStringLiteral("再計算"), this);
  auto* create = form::button(QStringLiteral("Button3"), QStringLiteral("テーブル新規作成"), this);
  auto* csvOut = form::button(QStringLiteral("Button4"), QStringLiteral("CSV出力"), this);
  auto* csvIn = form::button(QStringLiteral("Button5"), QStringLiteral("CSV入力"), this);
  auto* close = form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), this);
  auto* help = form::button(QStringLiteral("PanelHelp"), QStringLiteral("操作説明"), this);
  for (QPushButton* b : {copyDown, recalc, create, csvOut, csvIn, close}) header->addWidget(b);
  header->addStretch(1);
  header->addWidget(help);
  // Only the buttons that write are disabled while locked; CSV出力, 閉じる and 操作説明 stay usable.
  writing_ = {copyDown, recalc, create, csvIn};
  for (QPushButton* b : writing_) b->setEnabled(!ratios_.locked());

  connect(copyDown, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button2Click(); }); });
  connect(recalc, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { Button1Click(); }); });
  connect(create, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { tableCreateClick(); }); });
  connect(csvOut, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { csvOutClick(); }); });
  connect(csvIn, &QPushButton::clicked, this,
          [this] { core::runHandler([this] { csvInClick(); }); });
  connect(close, &QPushButton::clicked, this, [this] { done(0); });
  connect(help, &QPushButton::clicked, this,
          [] { core::runHandler([] { widgets::openHelp(core::manualAnbunsette()); }); });
  return header;
}

// The ratios grid on its page.
QTabWidget* Tanbunsette::buildGrid() {
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  auto* page = new QWidget(pages);
  page->setObjectName(QStringLiteral("TabSheet1"));
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  grid_ = new TLibXGrid(page);
  grid_->setObjectName(QStringLiteral("DBGrid2"));
  grid_->setSelectLine(true);
  grid_->setSelectedLine(QPen(Qt::red, 2));
  model_ = new AnbunGridModel(this);
  grid_->setModel(model_);
  grid_->setFixedColumns(FirstDepartment);
  grid_->setSortingEnabled(true);
  grid_->horizontalHeader()->setSortIndicator(Code, Qt::AscendingOrder);
  // The filter sees Return and Enter before the grid acts on them.
  grid_->installEventFilter(this);
  pageLayout->addWidget(grid_);
  pages->addTab(page, QStringLiteral("按分比（総勘定科目）"));
  // The delegate closes an editor after Enter with SubmitModelCache: the value
  // is stored by then, and Enter goes on as on a cell that is not edited.
  connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Only a commit made with Enter runs enter(); Escape and other end hints do nothing
            // here.
            if (hint == QAbstractItemDelegate::SubmitModelCache)
              core::runHandler([this] { enter(); });
          });
  return pages;
}

Tanbunsette::~Tanbunsette() {
  // The grid asks its model for rows while it is taken down, and the model
  // reads them from this screen: the grid goes first.
  delete grid_;
}

void Tanbunsette::activate() {
  // The cursor's target is the first code, taken before any table is created.
  Ckey = ratios_.firstCode();
  if (!ratios_.locked()) {
    // An empty table makes the screen ask whether to create one. An answer other than Yes leaves
    // the table empty, and fillFromChart still runs.
    if (!ratios_.hasRows()) tableCreateClick();
    ratios_.fillFromChart();
  }
  reload(Ckey);
}

void Tanbunsette::present() {
  departments_ = ratios_.departments();
  model_->reset();
  // Worked example with an average character width of 7: width(10) = 82, and the code column gets
  // width(5) + 7 = 54.
  const int ch = grid_->fontMetrics().averageCharWidth();
  const auto width = [ch](int characters) { return characters * ch + 12; };
  grid_->setColumnWidth(Code, width(5) + ch);
  grid_->setColumnWidth(Name, width(30));
  grid_->setColumnWidth(Total, width(10));
  // A department's column is wide enough for its title.
  const QFontMetrics titles(grid_->horizontalHeader()->font());
  for (int i = 0; i < departments_.size(); ++i)
    grid_->setColumnWidth(
        FirstDepartment + i,
        std::max(width(10), titles.horizontalAdvance(departments_[i].title) + 16));
}

void Tanbunsette::reload(const QString& code) {
  rows_ = ratios_.rows();
  // The column is read before present() resets the model, because the reset discards the current
  // index.
  const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : Code;
  present();
  grid_->horizontalHeader()->setSortIndicator(Code, Qt::AscendingOrder);
  int row = 0;
  // The cursor goes back to the row with this code, or to row 0 when no row has it.
  for (int r = 0; r < rows_.size(); ++r)
    if (rows_[r].code == code) {
      row = r;
      break;
    }
  if (!rows_.isEmpty())
    grid_->setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
}

QString Tanbunsette::cursorCode() const {
  const QModelIndex cur = grid_->currentIndex();
  // With no current cell this returns "", and Button2Click then does nothing.
  return cur.isValid() ? rows_.at(cur.row()).code : QString();
}

bool Tanbunsette::storeRatio(int row, int department, const QVariant& text) {
  // Trimmed text: "" clears the ratio; " 250 " stores 250; "abc" or 3000000000 beeps and is
  // refused.
  const QString t = text.toString().trimmed();
  std::optional<qint64> value;
  if (!t.isEmpty()) {
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < INT_MIN || v > INT_MAX) {
      core::ui().beep();
      return false;
    }
    value = v;
  }
  ApportionRatios::Row& r = rows_[row];
  // The store decides first, and the row copy changes only if it accepted. The loop maps the
  // department code to its column index in the copy.
  if (!ratios_.setRatio(r.code, department, value)) return false;
  for (int i = 0; i < departments_.size(); ++i)
    if (departments_[i].code == department) r.ratios[i] = value;
  return true;
}

// Every handler calls this first, so a figure still being typed is stored before the operation
// reads the data.
void Tanbunsette::post() { grid_->commitOpenEditor(); }

void Tanbunsette::enter() {
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return;
  ApportionRatios::Row& r = rows_[at.row()];
  // The total is rebuilt only on an unlocked posting row and only when storeTotal accepts. Only
  // input departments count, with empty cells as 0: 300, 250, empty and a summary 999 give 550.
  if (r.posting() && !ratios_.locked() && ratios_.storeTotal(r.code)) {
    qint64 sum = 0;
    for (int i = 0; i < departments_.size(); ++i)
      if (departments_[i].input) sum += r.ratios[i].value_or(0);
    r.total = sum;
    // Only the 合計 cell is announced as changed.
    emit model_->dataChanged(model_->index(at.row(), Total), model_->index(at.row(), Total));
  }
  // The cursor moves one column right; on the last column it stays put.
  if (at.column() + 1 < model_->columnCount())
    grid_->setCurrentIndex(model_->index(at.row(), at.column() + 1));
}

void Tanbunsette::tableCreateClick() {
  post();
  // Any answer other than Yes, including No and Cancel, returns with nothing changed.
  if (core::ui().ask({QStringLiteral("現在の按分比率を削除してテーブルを新規作成します。"),
                      core::QuestionIcon::Warning, core::Buttons::YesNoCancel,
                      core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return;
  ratios_.recreate();
  Ckey = ratios_.firstCode();
  reload(Ckey);
}

void Tanbunsette::Button1Click() {
  post();
  const QString code = cursorCode();
  // The cursor's code is taken before recalc so that reload can return to the same account.
  ratios_.recalc();
  reload(code);
}

void Tanbunsette::Button2Click() {
  post();
  const QString code = cursorCode();
  if (code.isEmpty()) return;
  if (core::ui().ask(
          {QStringLiteral("カーソル行の按分比で、カーソル行以下の按分比を自動設定します。"),
           core::QuestionIcon::Warning, core::Buttons::YesNoCancel,
           core::Question::keepsData(core::Buttons::YesNoCancel)}) != core::Answer::Yes)
    return;
  // The copy starts from the cursor row, named by its code, not by its position in the grid.
  ratios_.copyDown(code);
  reload(code);
}

void Tanbunsette::csvOutClick() {
  post();
  // An unset chooser counts as a cancelled dialog.
  const QString file = chooseSaveFile ? chooseSaveFile() : QString();
  if (!file.isEmpty()) ratios_.exportSelection(file);
  // The working directory is set back to HomeDir whether or not a file was chosen.
  QDir::setCurrent(DM().HomeDir);
  reload(cursorCode());
}

void Tanbunsette::csvInClick() {
  post();
  const QString file = chooseOpenFile ? chooseOpenFile() : QString();
  // After an import the reload shows the new figures at the same account.
  if (!file.isEmpty()) ratios_.importSelection(file);
  QDir::setCurrent(DM().HomeDir);
  reload(cursorCode());
}

void Tanbunsette::done(int result) {
  bool leave = true;
  // When leave() names a code, the cursor moves to that row and the dialog stays open; when it
  // names none, the grid reloads at the cursor's code and the dialog closes.
  core::runHandler([&] {
    post();
    const QString code = cursorCode();
    const std::optional<QString> bad = ratios_.leave();
    reload(bad ? *bad : code);
    leave = !bad;
  });
  // 閉じる calls done(0), so the button and every other close route pass through this check.
  if (leave) QDialog::done(result);
}

bool Tanbunsette::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return and Enter from the keypad are handled the same way.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // From an open cell editor the key arrives before the editor hands its
      // figure over; the closing editor runs Enter once the figure is stored.
      if (!grid_->indexWidget(grid_->currentIndex())) core::runHandler([this] { enter(); });
      // The key is consumed either way, so the grid's own Enter handling never runs.
      return true;
    }
  }
  // Other events and other watched objects keep the default handling.
  return QDialog::eventFilter(watched, event);
}
