#include "vouchers/VoucherWriter.h"

#include "core/TDM.h"

bool VoucherWriter::write() {
  if (DM().DataLock == 1) return false;
  // Validation and the journal write are not in place yet: nothing is stored.
  return false;
}
