#pragma once
// Tsyohizei_fm: the result of a general-method consumption-tax run. Five pages
// (PageControl1): 0 "収入科目の集計" (totals LibXGrid4, accounts LibXGrid1),
// 1 "支出科目の集計" (LibXGrid5, LibXGrid3), 2 "消費税計算" (the computation,
// opened first), 3 "仕訳明細一覧１" (LibXGrid2 over WTBL9b), 4 "仕訳明細一覧２"
// (LibXGrid6 over WTBL9). It only reads the work tables; the period its
// prints show comes with its request.
//
// Object names: Button2 "印    刷", Panel2 with Button1 "エクセル出力" (pages
// 0, 1, 3, 4), BitBtn1 close; page 2: RadioGroup1 (method A/B), Panel4 (method
// A: F11…F15, F11gen…F15gen), Panel3 (method B: E11…E15, E12a, E12b, E13a,
// E13b and the *gen twins but E14gen), the base boxes aa0, aa1, aa1gen, aa1a,
// aa1agen, aa7, aa7gen, aa3, aa3gen, aa4, bb1, bb1gen, bb6, bb6gen, the ratio
// boxes E1…E9, F10, F10gen, E21…E23 and E21gen…E23gen, the formula captions
// Label11…Label42.

#include <QDialog>
#include <QHash>
#include <memory>

#include "core/services/ScreenRequests.h"
#include "tax/TaxGeneralCalc.h"
#include "tax/print/TaxResultForms.h"

namespace widgets {
class FieldModel;
}

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
class QVBoxLayout;
namespace widgets {
class RadioGroup;
}

class TLibXGrid;

namespace report {
class Report;
}

class Tsyohizei_fm : public QDialog {
  Q_OBJECT
 public:
  // run: the period of the computation the screen shows (its prints' head).
  explicit Tsyohizei_fm(const core::RunPeriodRequest& run, QWidget* parent = nullptr);
  ~Tsyohizei_fm() override;

  QPushButton* BitBtn1;  // close
  QPushButton* Button2;  // "印    刷"
  QWidget* Panel2;
  QPushButton* Button1;  // "エクセル出力"
  QTabWidget* PageControl1;
  TLibXGrid* LibXGrid1;  // income accounts
  TLibXGrid* LibXGrid3;  // expense accounts
  TLibXGrid* LibXGrid4;  // income totals
  TLibXGrid* LibXGrid5;  // purchase totals
  TLibXGrid* LibXGrid2;  // line list 1
  TLibXGrid* LibXGrid6;  // line list 2
  widgets::RadioGroup* RadioGroup1;
  QWidget* Panel4;  // method A
  QWidget* Panel3;  // method B

  // A value box or formula caption of page 2 by name (nullptr when none).
  QLineEdit* box(const QString& name) const { return boxes_.value(name); }
  QLabel* label(const QString& name) const { return labels_.value(name); }

  // The text of the account query (income or expense accounts).
  QString accountSql() const;
  // The last computation.
  const tax::TaxGeneralCalc::Result& result() const { return result_; }
  // The computation form, with the texts of the last computation.
  report::Report& computationReport() { return *computation_; }
  // The grid the Excel button hands over on the shown page (nullptr on page 2).
  TLibXGrid* excelGrid() const;

 public slots:
  void Calc();
  void RadioGroup1Click();
  void PageControl1Change(int page);
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* makeAccountPage(TLibXGrid*& totals, TLibXGrid*& accounts, const char* totalsName,
                           const char* accountsName);
  QWidget* makeComputationPage();
  QVBoxLayout* makeComputationBasis();
  QVBoxLayout* makeComputationResult();
  struct Formulas {
    QString std, stdText, reduced, reducedText;  // label names and design texts
  };
  QGridLayout* rightGrid(QWidget* owner);
  void addLine(QGridLayout* g, int& row, const QString& caption, const QString& std,
               const QString& reduced, const Formulas& formulas = {});
  QWidget* makeMethodAPanel();
  QWidget* makeMethodBPanel();
  QLineEdit* newBox(const QString& name);
  QLabel* newLabel(const QString& name, const QString& text);
  void openQueries();
  void openAccountQuery();
  void alignTotals(TLibXGrid* totals, const std::vector<tax::syohizeifm::Column>& columns,
                   const std::vector<tax::syohizeifm::Column>& accounts);
  void setBox(const QString& name, double value);
  void setBoxText(const QString& name, const QString& text);

  struct GridModels {
    QSqlQueryModel* query = nullptr;
    widgets::FieldModel* fields = nullptr;
  };
  TLibXGrid* newGrid(const char* name, GridModels& models);
  void fill(TLibXGrid* grid, GridModels& models, const QString& sql, const QString& table,
            const std::vector<tax::syohizeifm::Column>& columns);

  int accountSide_ = 1;  // 1 income, 0 expense
  bool shown_ = false;
  QHash<QString, QLineEdit*> boxes_;
  QHash<QString, QLabel*> labels_;
  GridModels g1_, g2_, g3_, g4_, g5_, g6_;
  tax::TaxGeneralCalc::Result result_;
  std::unique_ptr<report::Report> computation_;
  const core::RunPeriodRequest run_;
};

namespace tax {
// Opens the screen modally (the opener of "Tsyohizei_fm").
int openSyohizeiFm(const core::RunPeriodRequest& run, QWidget* parent);
}  // namespace tax
