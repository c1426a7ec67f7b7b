/*
 * Shows the PathRec list (number, fiscal year, data path) in an editable grid. The grid's
 * QStandardItemModel is rebuilt from PathRecList::rows() after every change. Edits to a year or
 * path cell go back through itemChanged to PathRecList. The add and delete buttons change the list
 * and reload it. "選択" asks list_ to accept the current row's path and, when it does, writes it to
 * the session's DataPathName and closes. loading_ keeps the rebuild itself from being taken for
 * user edits.
 */
#include "corescreens/U_PathRec.h"

#include <algorithm>

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibXGrid.h"

using namespace core;
namespace form = widgets::form;

namespace {
// Model columns. ColNo is read-only and carries the row's No in Qt::UserRole.
enum Column { ColNo, ColYear, ColPath };
}

// list_ is given the program folder HomeDir to work in.
TPathRec::TPathRec(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm), list_(dm.HomeDir) {
  setObjectName(QStringLiteral("TPathRec"));
  setWindowTitle(QStringLiteral("データパス名の記録"));
  setModal(true);

  QLabel* label1 =
      form::label(QStringLiteral("Label1"), QStringLiteral("変更前のデータパス名"), this);
  Edit1 = form::edit(QStringLiteral("Edit1"), {.readOnly = true}, this);

  model_ = new QStandardItemModel(0, 3, this);
  model_->setHorizontalHeaderLabels(
      {QStringLiteral("番号"), QStringLiteral("会計年度"), QStringLiteral("データパス名")});
  connect(model_, &QStandardItemModel::itemChanged, this, &TPathRec::itemChanged);
  DBGrid1 = new TLibXGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->verticalHeader()->hide();
  // A year and a path on one line each; a text wider than its column loses
  // its middle, so that the year at its end stays in sight.
  DBGrid1->setWordWrap(false);
  DBGrid1->setTextElideMode(Qt::ElideMiddle);

  QLabel* label2 = form::label(
      QStringLiteral("Label2"),
      QStringLiteral("設定例\n　１　　　２００７年度会計　　　　　　　　　　　　　2007") +
          QDir::separator(),
      this);
  QLabel* label3 = form::label(
      QStringLiteral("Label3"),
      QStringLiteral("削除はデータパス名が消えるだけで、データフォルダは削除されません。"), this);
  Button1 =
      form::button(QStringLiteral("Button1"), QStringLiteral("追　　加"), this, form::kQtDefault);
  Button2 =
      form::button(QStringLiteral("Button2"), QStringLiteral("削　　除"), this, form::kQtDefault);
  Button3 =
      form::button(QStringLiteral("Button3"), QStringLiteral("選　　択"), this, form::kQtDefault);
  connect(Button1, &QPushButton::clicked, this, &TPathRec::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TPathRec::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TPathRec::Button3Click);
  // A view-only login changes no setting of the program folder: the list is
  // shown, neither changed nor chosen from.
  if (!dm.access().mayWrite()) {
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QPushButton* b : {Button1, Button2, Button3}) b->setEnabled(false);
  }

  auto* before = new QHBoxLayout;
  before->addWidget(label1);
  before->addWidget(Edit1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(before);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(label2);
  layout->addWidget(label3);
  layout->addLayout(buttons);
  resize(640, 420);
}

void TPathRec::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each show refills the list from storage.
  FormActivate();
}

void TPathRec::done(int result) {
  // Moving the current cell commits an open editor.
  const QModelIndex current = DBGrid1->currentIndex();
  DBGrid1->setCurrentIndex(QModelIndex());
  DBGrid1->setCurrentIndex(current);
  QDialog::done(result);
}

void TPathRec::FormActivate() {
  runHandler([this] {
    Edit1->setText(dm_.DataPathName);
    // The table is made sure to exist before its rows are read.
    PathRecList::ensureTable();
    reload(0);
    const QList<PathRecRow> rows = PathRecList::rows();
    // initialRow picks the row to start on for the current data path; a negative result leaves no
    // current row.
    const int row = PathRecList::initialRow(rows, dm_.DataPathName);
    if (row >= 0) DBGrid1->setCurrentIndex(model_->index(row, ColYear));
  });
}

void TPathRec::reload(int selectNo) {
  // While this is set, itemChanged ignores the model's signals, so clearing and refilling the rows
  // writes nothing back.
  loading_ = true;
  model_->removeRows(0, model_->rowCount());
  int selectRow = -1;
  // selectNo names the row to make current by its No; when no row carries it, none is made
  // current.
  for (const PathRecRow& r : PathRecList::rows()) {
    auto* no = new QStandardItem(QString::number(r.No));
    no->setEditable(false);
    no->setData(r.No, Qt::UserRole);
    model_->appendRow({no, new QStandardItem(r.year), new QStandardItem(r.path)});
    if (r.No == selectNo) selectRow = model_->rowCount() - 1;
  }
  loading_ = false;
  // The year column as wide as its longest entry, up to half the list
  // (at least 300 pixels).
  DBGrid1->resizeColumnToContents(ColYear);
  // Example: an 800 px viewport gives a cap of 400, so a 520 px year column is cut to 400. A 500
  // px viewport gives 250, which is raised to 300.
  const int half = std::max(300, DBGrid1->viewport()->width() / 2);
  if (DBGrid1->columnWidth(ColYear) > half) DBGrid1->setColumnWidth(ColYear, half);
  if (selectRow >= 0) DBGrid1->setCurrentIndex(model_->index(selectRow, ColYear));
}

int TPathRec::currentNo() const {
  const QModelIndex i = DBGrid1->currentIndex();
  if (!i.isValid()) return 0;
  // The No is read from the item's UserRole, not from its displayed text.
  return model_->item(i.row(), ColNo)->data(Qt::UserRole).toInt();
}

void TPathRec::reposition() {
  // Reloading by No puts the cursor back on the same record after the rebuild.
  const int no = currentNo();
  reload(no);
}

void TPathRec::itemChanged(QStandardItem* item) {
  if (loading_) return;
  runHandler([&] {
    // The edited row's record is found by the No held in its first column.
    const int no = model_->item(item->row(), ColNo)->data(Qt::UserRole).toInt();
    if (item->column() == ColYear) PathRecList::setYear(no, item->text());
    // A refused name: the row shows what it holds again (once this signal is over).
    if (item->column() == ColPath && !PathRecList::setPath(no, item->text()))
      QMetaObject::invokeMethod(this, &TPathRec::reposition, Qt::QueuedConnection);
  });
}

void TPathRec::Button1Click() {
  // add returns the new record's No, so the reload makes the new row current.
  runHandler([this] { reload(PathRecList::add()); });
}

void TPathRec::Button2Click() {
  runHandler([this] {
    const int no = currentNo();
    // Nothing is asked when there is no current row.
    if (no == 0) return;
    if (ui().ask({QStringLiteral("カーソルポインタがあるレコードを削除します。"),
                  QuestionIcon::Warning, Buttons::YesNoCancel,
                  Question::keepsData(Buttons::YesNoCancel)}) != Answer::Yes)
      return;
    // Only the list entry goes; the label tells the user that the data folder stays.
    PathRecList::remove(no);
    reload(0);
  });
}

void TPathRec::Button3Click() {
  bool chosen = false;
  runHandler([&] {
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid()) return;
    // select decides whether the path may be taken; chosen() then gives the value kept as
    // DataPathName.
    chosen = list_.select(model_->item(i.row(), ColPath)->text());
    if (chosen)
      dm_.DataPathName = list_.chosen();
    else
      reposition();
  });
  // Accepted after the handler has finished, and only when a path was taken.
  if (chosen) accept();
}
