#pragma once
// Tkamoku_hojo: the names of one account's sub-accounts per department
// ("kamoku_hojo"). A department list (position = department code), a grid of
// that department's sub-accounts where only the names can change, and the
// note on empty names. Choosing a department makes it the program's current
// department, through the department check.
//
// Reading and writing go through SubAccounts; with the data set locked the
// names are read-only.

#include <QDialog>

class QComboBox;
class TLibGrid;
namespace masters {
class DepartmentNamesModel;
}

class Tkamoku_hojo : public QDialog {
  Q_OBJECT
 public:
  Tkamoku_hojo(QWidget* parent, const QString& kamoku_CD);
  ~Tkamoku_hojo() override;

  // Makes the list's department current and shows its rows.
  void chooseDepartment(int position);
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void activate();

  QString kamoku_CD_;
  QComboBox* list_ = nullptr;
  TLibGrid* grid_ = nullptr;
  masters::DepartmentNamesModel* model_ = nullptr;
  int shown_ = -1;  // department on show
  bool activated_ = false;
};

namespace masters {
// The opener of the chart editor's "部門別名称変更": fills the departments'
// rows, then shows the dialog.
void openDepartmentNames(QWidget* parent, const QString& kamoku_CD);
}  // namespace masters
