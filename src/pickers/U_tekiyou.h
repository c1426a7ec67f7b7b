#pragma once
// Ttekiyou: the description list of an account pair. The caller sets
// SelLcode, SelRcode to the line's two accounts and SelTekiyou to empty, shows
// the list and takes SelTekiyou (the whole text chosen or typed; the table
// remembers it up to the first "／"). With HeadM.PM15 = 1 only the current
// department's descriptions are shown, searched and added; ranks are always
// kept over every department's rows of the pair.

#include <QDialog>
#include <optional>

#include "pickers/RecentLists.h"

namespace pickers {
class DescriptionModel;
}
class QLineEdit;
class QPushButton;
class QTableView;

class Ttekiyou : public QDialog {
  Q_OBJECT
 public:
  explicit Ttekiyou(QWidget* parent = nullptr);
  ~Ttekiyou() override;

  QLineEdit* Edit1 = nullptr;  // search
  QTableView* DBGrid1 = nullptr;
  QPushButton* Button1 = nullptr;  // "不要な摘要名の削除"
  QPushButton* Button2 = nullptr;  // "挿　　入"

  // True while the grid shows search results.
  bool searching() const;

  // The actions behind the keys and buttons.
  void choose();
  void search();
  void insertRow();
  void deleteRow();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;

 private:
  void activate();
  void reload(int row);
  std::optional<int> departmentFilter() const;
  void rowLeft(int previous);

  pickers::DescriptionModel* model_ = nullptr;
  bool restoring_ = false;
  // A view-only login: the list is read, never written.
  bool viewOnly_ = false;
};
