#include "pickers/U_WKTBL0.h"

#include "core/session/TDM.h"

using namespace pickers;

namespace {
QString typedCode;  // the list's typed code, kept between uses
}  // namespace

TWKTBL0::TWKTBL0(QWidget* parent)
    : RecentAccountList(Debit, typedCode, DM().access().viewOnly(), parent) {
  setObjectName(QStringLiteral("WKTBL0"));
}
