// The three control characters the engine's Shift_JIS converter swaps.
#pragma once

#include <QString>

namespace cp932 {

// The engine's Shift_JIS converter is IBM's table, which swaps three control
// characters (0x1A reads as U+001C, 0x1C as U+007F, 0x7F as U+001A); the code
// page keeps every byte below 0x80 as the same character. Puts back in place
// what such a converter decoded, for a decoder used directly (decode() and
// encode() of Cp932.h do it themselves).
void restoreControls(QString& decoded);

}  // namespace cp932
