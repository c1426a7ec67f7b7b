#pragma once
// Computation steps that record their calls for the period-dialog tests;
// makeDenpyou moves the current department as the summary build does, and a
// step can be made to fail with an error or, after its own message, silently.

#include <QDate>
#include <QStringList>

#include "aggregation/AggregationRun.h"
#include "aggregation/AggregationSteps.h"
#include "aggregation/PeriodSteps.h"
#include "core/services/Scope.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "platform/db/Query.h"

class RecordingSteps : public aggregation::AggregationSteps,
                       public aggregation::StatementSteps,
                       public aggregation::BreakdownSteps {
 public:
  QStringList calls;
  QString failAt;            // the step (name prefix) that fails
  QString silentFailure;     // its own message, shown before it leaves silently
  int departmentSeen = -1;   // the current department when CalcC ran
  int linesMaximum = -1;     // the maximum utiwakeCalc1 gave its progress
  core::Scope scopeSeen;     // the scope the last step given one got
  int naitoriModeSeen = -1;  // the marking mode the last step given one got

  void makeDenpyou(const core::Scope& scope) override {
    scopeSeen = scope;
    hit("makeDenpyou");
  }
  void naitoriDenpyou(const core::Scope& scope, int naitoriMode) override {
    scopeSeen = scope;
    naitoriModeSeen = naitoriMode;
    hit("naitoriDenpyou");
  }
  void CreateTable(const core::Scope& scope, bool flg) override {
    scopeSeen = scope;
    hit(QString("CreateTable(%1)").arg(flg));
  }
  void Calc1(const core::Scope& scope, const QDate& K, const QDate& S, const QDate& E,
             bool naitoriF) override {
    scopeSeen = scope;
    hit(QString("Calc1(%1,%2)").arg(dates(K, S, E)).arg(naitoriF));
  }
  void Calc2(const core::Scope& scope, bool naitoriF) override {
    scopeSeen = scope;
    hit(QString("Calc2(%1)").arg(naitoriF));
  }
  void CalcC() override {
    departmentSeen = DM().CurBumonCode;
    hit("CalcC");
  }

  void CalcA() override { hit("CalcA"); }
  void tukibetuCreateTB2(const QDate& S, const QDate& E, const QDate& K) override {
    hit(QString("tukibetuCreateTB2(%1)").arg(dates(S, E, K)));
  }

  aggregation::BreakdownColumns utiwakeCreateTable(const core::Scope& scope, int naitoriMode,
                                                   int RG3, bool naitoriF) override {
    scopeSeen = scope;
    naitoriModeSeen = naitoriMode;
    hit(QString("utiwakeCreateTable(%1,%2)").arg(RG3).arg(naitoriF));
    return {};
  }
  void utiwakeCalc1(const core::Scope& scope, int naitoriMode, const QDate& K, const QDate& S,
                    const QDate& E, bool naitoriF, aggregation::RunProgress& lines) override {
    scopeSeen = scope;
    naitoriModeSeen = naitoriMode;
    lines.start(linesMaximum = 250);
    lines.step(200);
    hit(QString("utiwakeCalc1(%1,%2)").arg(dates(K, S, E)).arg(naitoriF));
  }
  void utiwakeCalc2(const core::Scope& scope) override {
    scopeSeen = scope;
    hit("utiwakeCalc2");
  }
  void utiwakeCalc3() override { hit("utiwakeCalc3"); }
  void utiwakeZero() override { hit("utiwakeZero"); }

 private:
  static QString dates(const QDate& a, const QDate& b, const QDate& c) {
    return QStringList{a.toString(Qt::ISODate), b.toString(Qt::ISODate), c.toString(Qt::ISODate)}
        .join(u',');
  }
  void hit(const QString& name) {
    calls << name;
    if (failAt.isEmpty() || !name.startsWith(failAt)) return;
    if (silentFailure.isEmpty()) throw db::DbError("disk I/O error");
    core::ui().information(silentFailure);
    core::abortSilently();
  }
};
