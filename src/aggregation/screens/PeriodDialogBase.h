#pragma once
// The common part of the period dialogs: the fiscal-year label, the start and
// end date fields (year, month, day spin boxes; Enter moves to the next date
// field), the date check, the options row of Regist (read at every showing,
// written at every close), the progress bar, the run and cancel buttons.
// The date check refuses an impossible date and a start after the end.
//
// Results: 1 after a completed run, 2 when closed without running (cancel
// button or close box). While a run is going the dialog cannot be closed.
// The scope of the run completed in a showing is what the dialog hands back
// to its opener (completed()), who hands it to the screen that shows its
// figures; the print head keeps the period only for what prints it and for
// the fields' next showing.
//
// Object names: Label1 (fiscal-year label), SpinEdit1..3 (start year, month,
// day), SpinEdit4..6 (end), ProgressBar1, Button1 (run), Button2 (cancel).

#include <QDate>
#include <QDialog>
#include <QSqlRecord>
#include <QVariantMap>
#include <optional>

#include "aggregation/PeriodChoice.h"
#include "core/services/Scope.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace aggregation {

class PeriodDialogBase : public QDialog, public PeriodChoice {
  Q_OBJECT
 public:
  static constexpr int kResultOk = 1;
  static constexpr int kResultCancel = 2;

  // The run action; works on the hidden dialog too, with the field values of the
  // last showing.
  void runClicked();

  // The fiscal-year start read at the last showing.
  QDate Kdate;

  QSpinBox* startYear() const { return fields_[0]; }
  QSpinBox* startMonth() const { return fields_[1]; }
  QSpinBox* startDay() const { return fields_[2]; }
  QSpinBox* endYear() const { return fields_[3]; }
  QSpinBox* endMonth() const { return fields_[4]; }
  QSpinBox* endDay() const { return fields_[5]; }
  bool isRunning() const { return running_; }

  void done(int r) override;
  void reject() override;

  // PeriodChoice: the scope of the last completed run; shown modally; the
  // run again with the fields of the last showing.
  core::Scope scope() const override { return lastScope_; }
  int choosePeriod() override { return exec(); }
  void runAgain() override { runClicked(); }

  // The scope of the run completed in the last showing (or the last run
  // again); nullopt when the dialog was closed without running.
  std::optional<core::Scope> completed() const;
  // Runs again for the period and options of the last showing, without
  // showing the dialog; its result as exec() gives it (0 when the run did
  // not complete).
  int runAgainHidden();

 protected:
  PeriodDialogBase(int registId, QWidget* parent);

  // Where subclasses put their option groups (between the dates and the progress bar).
  QVBoxLayout* optionsLayout() const { return optionsLayout_; }
  QProgressBar* progressBar() const { return progress_; }

  // The stored options of the Regist row (nullopt when there is none yet).
  virtual void loadOptions(const std::optional<QSqlRecord>& row) = 0;
  // The Regist columns to write at close.
  virtual QVariantMap optionValues() const = 0;
  // Called before the date check of every run.
  virtual void beforeRun() {}
  // The steps of the run, with the checked period; throws on failure.
  // Returns the scope it ran, which becomes scope() when the run completes.
  virtual core::Scope runSteps(const QDate& Kdate, const QDate& Sdate, const QDate& Edate) = 0;

  // The scope of a run for the period and options chosen: the current
  // department and the run modes of the shared data module, this period and
  // these options. The adjusting and unsettled choices are also left in the
  // shared module (SeiriMode, MikessaiMode), where the menu and the screens
  // of other subsystems read them.
  static core::Scope runScope(const QDate& Sdate, const QDate& Edate, int seiri, int mikessai,
                              int naitori);
  // The data set's marking of internal transactions (NaitoriMode).
  static int naitoriMarking();

  // A radio index clamped to 0..count-1 (a stored value beyond the last item
  // selects the last item).
  static int clampChoice(const QVariant& stored, int count);

  // Reads the fiscal-year start, the period of the print head and the options.
  void loadFields();

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool checkedDates(QDate* S, QDate* E);

  int registId_;
  QLabel* kisyuLabel_ = nullptr;
  QSpinBox* fields_[6] = {};
  QVBoxLayout* optionsLayout_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* runButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  bool running_ = false;
  core::Scope lastScope_;
};

}  // namespace aggregation
