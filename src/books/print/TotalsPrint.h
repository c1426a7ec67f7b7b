#pragma once
// The prints of the trial balance's drill-down screens: the sub-account totals
// of the listed range, the description totals of one account and the journal
// details behind one description, from the work tables the screens have just
// built. Each print is previewed like the trial balance's own prints
// (printcommon::show), so a test previewer sees them too.

#include <QString>

class QWidget;

namespace core {
struct OpenDataSet;
struct Scope;
}  // namespace core

namespace report {
class Report;
}

namespace books::totalsprint {

// Titles of the three prints.
QString subAccountTitle();
QString descriptionTitle(const QString& accountName);
QString detailTitle(const QString& description);

// Loads the template and binds the rows, the print head's names and the
// period of the run's scope (its dates in the data set's style), ready to
// preview. Database errors throw db::DbError; a template that does
// not load fails with its message (failWith).
// The sub-accounts of a choice of the sub-account screen ("00000": all), by
// account and sub-account code.
void setUpSubAccounts(report::Report& r, const QString& choice, const core::OpenDataSet& ds,
                      const core::Scope& scope);
// The rows of Wktbl4 by description, titled after the account.
void setUpDescriptions(report::Report& r, const QString& accountName, const core::OpenDataSet& ds,
                       const core::Scope& scope);
// The rows of WTBL of one description (as listed in Wktbl4), in SNo order.
void setUpDetails(report::Report& r, const QString& description, const core::OpenDataSet& ds,
                  const core::Scope& scope);

// Set up and previewed modally.
void runSubAccounts(const QString& choice, const core::OpenDataSet& ds, const core::Scope& scope,
                    QWidget* parent);
void runDescriptions(const QString& accountName, const core::OpenDataSet& ds,
                     const core::Scope& scope, QWidget* parent);
void runDetails(const QString& description, const core::OpenDataSet& ds, const core::Scope& scope,
                QWidget* parent);

}  // namespace books::totalsprint
