#include "pickers/U_WKTBL1.h"

#include "core/session/TDM.h"

using namespace pickers;

namespace {
QString typedCode;  // the list's typed code, kept between uses
}  // namespace

TWKTBL1::TWKTBL1(QWidget* parent)
    : RecentAccountList(Credit, typedCode, DM().access().viewOnly(), parent) {
  setObjectName(QStringLiteral("WKTBL1"));
}
