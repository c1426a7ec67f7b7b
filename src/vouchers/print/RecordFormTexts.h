#pragma once
// The fixed texts of the record forms (調書) and their option form.

#include <QString>

namespace vouchers::recordforms::texts {

inline const QString kCaption = QStringLiteral("調書作成");
inline const QString kRun = QStringLiteral("調書印刷");
inline const QString kRangeHead = QStringLiteral("* 伝票番号を入れて下さい。");
inline const QString kBadRange = QStringLiteral("伝票番号は整数で入力して下さい。");
inline const QString kNoRun =
    QStringLiteral("この書式の調書印刷はありません。書式４、８、９、１０、１２を選んで下さい。");

inline const QString kMethodStart = QStringLiteral("現金");
inline const QString kKaikeiStart = QStringLiteral("○○会計");
inline const QString kReceiptWording = QStringLiteral("上記の金額確かに領収しました。");
inline const QString kYearSuffix = QStringLiteral("年度");

// 書式４
inline const QString kIncomeTitle = QStringLiteral("　　収入伝票");
inline const QString kPaymentTitle = QStringLiteral("　　支出命令書兼請求領収書");
// 書式１２
inline const QString kIncomeSheet = QStringLiteral("【　　収　　入　　票　　】");
inline const QString kPaymentSheet = QStringLiteral("【　　支　　出　　票　　】");
// Seal titles of 書式８ and １０
inline const QString kKaigi = QStringLiteral("回　　　　　議");
inline const QString kSyunyuSeiribo = QStringLiteral("収入整理簿");

// 書式８: the addressee and signature lines of a chosen pair.
inline const QString kAddresseeHead = QStringLiteral("　　");
inline const QString kAddresseeTail = QStringLiteral("　　殿");
inline const QString kSignatureHead = QStringLiteral("　　    氏　名     ");
inline const QString kSealTail = QStringLiteral("　　印");

// 書式９: the padding of the addressee lines.
inline const QString kPadLong =
    QStringLiteral("\u3000\u3000\u3000  \u3000\u3000\u3000\u3000\u3000\u3000\u3000");
inline const QString kPadShort = QStringLiteral("\u3000\u3000\u3000\u3000\u3000\u3000\u3000");
inline const QString kSecretary = QStringLiteral("　書記長");
inline const QString kPadOther = QStringLiteral("　");

}  // namespace vouchers::recordforms::texts
