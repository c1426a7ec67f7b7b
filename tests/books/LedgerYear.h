#pragma once
// A generated year computed through the ledger's period dialog for one
// department, for the ledger screen and print tests; and the helper that
// answers the modal dialogs those screens open.

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "CalcSteps.h"
#include "DataSetGenerator.h"
#include "aggregation/screens/Registration.h"
#include "aggregation/screens/U_kikan1B.h"
#include "books/LedgerBuilder.h"
#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"
#include "core/session/TDM.h"
#include "pickers/PickerTable.h"
#include "pickers/U_kamoku_SEL.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"

namespace ledgeryear {

inline const QString kCash = QStringLiteral("10210");

// Runs `answer` on the next dialog of type T that shows, then closes it when
// the answer left it open.
template <class T>
void whenModal(std::function<void(T&)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    T* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) dialog = d;
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

// The account picker's answer: the row of this code.
inline void pickAccount(const QString& code) {
  whenModal<Tkamoku_SEL>(
      [code](Tkamoku_SEL& picker) { picker.Table1->findNearest(QStringLiteral("code"), code); });
}

// The year generated with `o`, department `dept` current (0: the summary of
// every department), computed for the whole year by the ledger's period dialog.
class LedgerYear {
 public:
  LedgerYear(const QString& programDir, const datagen::Options& o, int dept)
      : data_(std::make_unique<GeneratedYear>(programDir, o)), dm_(&data_->dm()) {
    dm_->CurBumonCode = dm_->SelBumonCode = dept;
    dm_->CurBumonStr = QString::number(dept);
    dm_->CurBumonName = QStringLiteral("部門");
    dm_->BumonMode = dept > 0 ? 1 : 0;
    db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
    steps_ = std::make_unique<CalcSteps>();
    kikan_ = std::make_unique<Tkikan1B>(*steps_);
    kikan_->take(core::PeriodRequest{.ledger = true});
    // The ledger opens the dialog through the registry to run it again.
    aggregation::registerLedgerPeriod(core::screens(), *kikan_);
    books::state() = books::State();
  }
  ~LedgerYear() {
    core::screens().remove(QStringLiteral("Tkikan1B"));
    kikan_.reset();
    steps_.reset();
    dm_ = nullptr;
    data_.reset();
  }
  LedgerYear(const LedgerYear&) = delete;
  LedgerYear& operator=(const LedgerYear&) = delete;

  // Runs the period dialog over the whole year; true when it computed.
  bool compute() {
    QTimer::singleShot(0, kikan_.get(), [this] {
      const int v[6] = {2024, 4, 1, 2025, 3, 31};
      for (int i = 0; i < 6; ++i)
        kikan_->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1))->setValue(v[i]);
      QTest::mouseClick(kikan_->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
      if (kikan_->isVisible()) kikan_->reject();
    });
    return kikan_->exec() == Tkikan1B::kResultOk;
  }

  TDM& dm() { return *dm_; }
  Tkikan1B* kikan() { return kikan_.get(); }
  // The request of the ledger opened on the dialog's last run.
  core::ReportRequest request() const { return core::ReportRequest{kikan_->scope()}; }

 private:
  std::unique_ptr<GeneratedYear> data_;
  TDM* dm_;
  std::unique_ptr<CalcSteps> steps_;
  std::unique_ptr<Tkikan1B> kikan_;
};

}  // namespace ledgeryear
