#pragma once
// The prints of the trial balance's drill-down screens: the sub-account totals
// of the listed range, the description totals of one account and the journal
// details behind one description, from the work tables the screens have just
// built. Each print is previewed like the trial balance's own prints
// (trialbalanceprint::show), so a test previewer sees them too.

#include <QString>

class QWidget;

namespace report {
class Report;
}

namespace books::totalsprint {

// Titles of the three prints.
QString subAccountTitle();
QString descriptionTitle(const QString& accountName);
QString detailTitle(const QString& description);

// Loads the template and binds the rows and the print head's period and names,
// ready to preview. Database errors throw db::DbError; a template that does
// not load fails with its message (failWith).
// The sub-accounts of a choice of the sub-account screen ("00000": all), by
// account and sub-account code.
void setUpSubAccounts(report::Report& r, const QString& choice);
// The rows of Wktbl4 by description, titled after the account.
void setUpDescriptions(report::Report& r, const QString& accountName);
// The rows of WTBL of one description (as listed in Wktbl4), in SNo order.
void setUpDetails(report::Report& r, const QString& description);

// Set up and previewed modally.
void runSubAccounts(const QString& choice, QWidget* parent);
void runDescriptions(const QString& accountName, QWidget* parent);
void runDetails(const QString& description, QWidget* parent);

}  // namespace books::totalsprint
