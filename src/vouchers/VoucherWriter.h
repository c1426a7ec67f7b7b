#pragma once
// Writing the voucher on the entry screen to the journal ("書込（F7)").
//
// The entry screen calls write() for the button, F7 and a Yes to the save
// question; it answers whether the voucher was stored. The validation of the
// lines, the numbering of a new voucher and the one-transaction write belong
// here. A locked data set is never written.

class VoucherEntry;

class VoucherWriter {
 public:
  explicit VoucherWriter(VoucherEntry& entry) : entry_(entry) {}
  virtual ~VoucherWriter() = default;

  // True when the voucher was written.
  virtual bool write();

 protected:
  VoucherEntry& entry_;
};
