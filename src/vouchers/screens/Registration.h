#pragma once
// The vouchers' screens in the screen registry: voucher entry, its print
// forms, the voucher tools, the record forms and the cash book.

namespace core {
class ScreenRegistry;
}

namespace vouchers {

void registerScreens(core::ScreenRegistry& registry);

}  // namespace vouchers
