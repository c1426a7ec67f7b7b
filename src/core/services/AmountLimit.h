#pragma once
// The one limit of every amount an input accepts (Amount::kLimitYen, either
// sign) as the inputs tell it to the user.

#include <QString>

namespace core {

// "金額は 99,999,999,999 円以内で入力してください。"
QString amountLimitText();

// The same for a numbered line or row: "番号【3】の金額は …".
QString amountLimitText(const QString& where);

}  // namespace core
