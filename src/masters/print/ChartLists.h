#pragma once
// The two list reports of the chart-of-accounts editor: "総勘定科目の一覧表"
// (every account of kamoku in code order) and "補助科目の一覧表" (every
// sub-account with its account's name, by account and sub-account code), each
// read from the chart's own database.

#include <memory>

#include "platform/report/Report.h"

class QString;

namespace masters {

// The reports loaded with their data, ready to prepare, preview or export.
std::unique_ptr<report::Report> accountList(const QString& connection);
std::unique_ptr<report::Report> subAccountList(const QString& connection);

}  // namespace masters
