/*
 * Builds the message giving the largest amount an input accepts, formatted from Amount::kLimitYen
 * and optionally prefixed by where it applies.
 */
#include "core/services/AmountLimit.h"

#include "platform/db/Amount.h"

namespace core {

QString amountLimitText() {
  return QStringLiteral("金額は %1 円以内で入力してください。")
      .arg(Amount::fromYen(Amount::kLimitYen).display());
}

QString amountLimitText(const QString& where) {
  return where + QStringLiteral("の") + amountLimitText();
}

}  // namespace core
