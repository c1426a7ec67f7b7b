#pragma once
// The texts of the voucher print form and its voucher forms.

#include <QString>
#include <QStringList>

namespace vouchers::voucherpages::texts {

inline const QString kCaption = QStringLiteral("印刷する伝票番号の範囲");
inline const QString kAutomatic = QStringLiteral("自動按分");
inline const QString kTotal = QStringLiteral("合　　計");
inline const QString kRun = QStringLiteral("実　　行");
inline const QString kBadDate = QStringLiteral("日付に誤りがあります。");
// The conversion message for a text that is no whole number.
inline QString notAnInteger(const QString& text) {
  return QStringLiteral("'%1' は有効な整数ではありません。").arg(text);
}

// Page titles: the template's own and one per voucher type.
inline const QString kTitle = QStringLiteral("仕 訳 伝 票");
inline const QString kPaymentTitle = QStringLiteral("出金伝票");
inline const QString kReceiptTitle = QStringLiteral("入金伝票");
inline const QString kTransferTitle = QStringLiteral("振替伝票");

// The department text of the form with budget while the lines name their
// departments.
inline const QString kBudgetTotal = QStringLiteral("合　計");

// The layouts, by their stored index.
inline const QStringList kLayouts = {
    QStringLiteral("７仕訳／頁　A4判用紙（１伝票）"),
    QStringLiteral("７仕訳／頁　A4判用紙（２伝票）"),
    QStringLiteral("20仕訳／頁　A4判用紙"),
    QStringLiteral("７仕訳／頁　A5判用紙"),
    QStringLiteral("７仕訳／頁　B5判用紙"),
    QStringLiteral("１仕訳／頁　A5判用紙"),
    QStringLiteral("仕訳伝票（入金・出金・振替別）"),
    QStringLiteral("７仕訳／頁　B4判用紙（２伝票）"),
    QStringLiteral("仕訳伝票（入金・出金・振替別/予算）"),
    QStringLiteral("伺い書"),
    QStringLiteral("１仕訳／頁　A4判用紙"),
};

}  // namespace vouchers::voucherpages::texts
