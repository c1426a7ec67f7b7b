#pragma once
// Every address of the maker's site that the program opens or downloads from,
// kept in this one place. All are HTTPS; a program downloaded from here is
// started only after its digest check (Download.h), so each download address
// has its ".sha256" file published beside it.
// The host below is a reserved placeholder to be replaced by the real site
// before a release.

#include <QString>

namespace core {

inline QString site() { return QStringLiteral("https://roukumi-kaikei.example/"); }
inline QString homePage() { return site(); }
inline QString newsPage() { return site() + QStringLiteral("news/"); }
// The updater ("dload.exe") and the new executable it installs.
inline QString updater() { return site() + QStringLiteral("download/dload.exe"); }
inline QString newExecutable() { return site() + QStringLiteral("download/zebQ3P7.exe"); }
// The remote-support program.
inline QString remoteSupport() { return site() + QStringLiteral("download/TeamViewerQS.exe"); }

// Manual documents of the screens.
inline QString manualKaikeiKisyu() { return site() + QStringLiteral("manual/kaikeikisyu.html"); }
inline QString manualSyohizei() { return site() + QStringLiteral("manual/syohizei.html"); }
inline QString manualSyohizei2() { return site() + QStringLiteral("manual/syohizei2.html"); }
inline QString manualBackUp() { return site() + QStringLiteral("manual/backup.html"); }
inline QString manualShinnendo() { return site() + QStringLiteral("manual/shinnendo.html"); }
inline QString manualAnbunsette() { return site() + QStringLiteral("manual/anbunsette.html"); }
inline QString manualBumonInOut() { return site() + QStringLiteral("manual/bumoninout.html"); }
// The voucher tools screen: "補助作業について" and "操作説明".
inline QString manualVoucherTools() {
  return site() + QStringLiteral("kaikei/kaikei_shiwake5.pdf");
}
inline QString manualVoucherLoad() { return site() + QStringLiteral("Manual/denpyo_load.pdf"); }
// The help panels of the voucher entry screen and its journal tabs.
inline QString manualVoucherEntry() { return site() + QStringLiteral("manual/shiwake_input.html"); }
inline QString manualVoucherTemplates() { return site() + QStringLiteral("manual/hinagata.html"); }
// "労働組合会計の仕訳例" of the voucher entry screen.
inline QString journalExamples() { return site() + QStringLiteral("manual/shiwakerei.html"); }
inline QString manualJournalList() { return site() + QStringLiteral("manual/shiwake_list.html"); }
inline QString manualJournalSearch() {
  return site() + QStringLiteral("manual/shiwake_search.html");
}
inline QString manualJournalCheck() { return site() + QStringLiteral("manual/shiwake_check.html"); }

}  // namespace core
