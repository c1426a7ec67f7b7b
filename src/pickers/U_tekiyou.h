#pragma once
// Ttekiyou: the description list of an account pair. The caller gives the
// line's two accounts (pick, or setPair before showing) and takes the whole
// text chosen or typed (the table remembers it up to the first "／"), nothing
// when the list was cancelled. With HeadM.PM15 = 1 only the current
// department's descriptions are shown, searched and added; ranks are always
// kept over every department's rows of the pair.

#include <QDialog>
#include <optional>

#include "core/journal/RecentLists.h"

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

  // The pair whose descriptions the list shows: the debit and credit codes.
  void setPair(const QString& debit, const QString& credit);
  // Shows the list of the pair modally: the text chosen or typed, or nothing
  // when it was cancelled.
  std::optional<QString> pick(const QString& debit, const QString& credit);
  // The result of the current or last showing: nothing while none is chosen
  // or after a cancel.
  const std::optional<QString>& choice() const { return chosen_; }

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
  QString debit_;
  QString credit_;
  std::optional<QString> chosen_;
  bool restoring_ = false;
  // A view-only login: the list is read, never written.
  bool viewOnly_ = false;
};
