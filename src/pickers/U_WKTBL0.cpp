#include "pickers/U_WKTBL0.h"

using namespace pickers;

namespace {
QString typedCode;  // the list's typed code, kept between uses
}  // namespace

TWKTBL0::TWKTBL0(QWidget* parent) : RecentAccountList(Debit, typedCode, parent) {
  setObjectName(QStringLiteral("WKTBL0"));
}
