/*
 * Builds the two voucher radio groups into the caller's layout and maps their indexes to and from
 * Regist columns P1 (adjusting) and P2 (unsettled).
 */
#include "aggregation/screens/PeriodDialogParts.h"

#include <QVBoxLayout>

#include "core/tables/HM_Regist.h"
#include "widgets/RadioGroup.h"

namespace aggregation {

namespace {

widgets::RadioGroup* addGroup(const QString& name, const QString& title, const QStringList& items,
                              QWidget* parent, QVBoxLayout* into) {
  auto* group = new widgets::RadioGroup(name, title, items, parent);
  into->addWidget(group);
  return group;
}

}  // namespace

// Members initialise in declaration order, so the adjusting group is added above the unsettled
// one.
VoucherChoices::VoucherChoices(QWidget* parent, QVBoxLayout* into)
    : seiri_(addGroup(QStringLiteral("RadioGroup1"), QStringLiteral("整理伝票の扱い"),
                      {QStringLiteral("含める"), QStringLiteral("整理伝票は除く")}, parent, into)),
      mikessai_(addGroup(QStringLiteral("RadioGroup2"), QStringLiteral("未決済伝票の扱い"),
                         {QStringLiteral("含める"), QStringLiteral("未決済伝票は除く")}, parent,
                         into)) {}

int VoucherChoices::seiri() const { return seiri_->itemIndex(); }
int VoucherChoices::mikessai() const { return mikessai_->itemIndex(); }

// No clamping happens here; the dialogs pass values already put through clampChoice.
void VoucherChoices::set(int seiri, int mikessai) {
  seiri_->setItemIndex(seiri);
  mikessai_->setItemIndex(mikessai);
}

QVariantMap VoucherChoices::values() const {
  namespace regist = core::tables::hm::Regist;
  return {{regist::P1.name(), seiri()}, {regist::P2.name(), mikessai()}};
}

}  // namespace aggregation
