#pragma once
// The vouchers' screens in the screen registry: voucher entry, its print
// forms, the voucher tools, the record forms and the cash book.

class ScreenRegistry;

namespace vouchers {

void registerScreens(ScreenRegistry& registry);

}  // namespace vouchers
