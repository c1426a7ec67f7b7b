/*
 * Builds the menu's single table of entries, tab by tab, and hands it out. buildEntries appends
 * the settings, main and auxiliary tabs in that order, and menuEntries keeps the result as a
 * function-local static that every caller shares. menuEntry looks an id up in that table. Each
 * initializer follows MenuEntry's field order: id, button object name, caption, tab, needed
 * screens, the view-only flag, and the hint.
 */
#include "app/MenuEntries.h"

namespace app {

namespace {

// Turns Latin-1 screen names into the QStringList an entry stores. An entry written with an empty
// braced list needs no registered screen, so that rule can never disable it.
QStringList screens(std::initializer_list<const char*> names) {
  QStringList out;
  for (const char* n : names) out << QString::fromLatin1(n);
  return out;
}

// The settings tab: the data folder and the masters of the year.
void addSettingsTab(QList<MenuEntry>& out) {
  using T = MenuTab;
  // Each settings entry needs one screen. Only DataPath has false in the view-only field.
  out << QList<MenuEntry>{
      {Entry::DataPath, QStringLiteral("BtnDataPath"), QStringLiteral("データパス名"), T::Settings,
       screens({"TDataPath"}), false, QStringLiteral("データの保存先を設定します。")},
      {Entry::BumonM, QStringLiteral("BtnBumonM"), QStringLiteral("部門登録"), T::Settings,
       screens({"TBumonM"}), true, QStringLiteral("会計部門（経理区分）等を設定します。")},
      {Entry::Kamoku, QStringLiteral("BtnKamoku"), QStringLiteral("勘定科目設定"), T::Settings,
       screens({"Tkamoku"}), true, QStringLiteral("勘定科目のカスタマイズが出来ます。")},
      {Entry::Anbunsette, QStringLiteral("BtnAnbunsette"), QStringLiteral("自動按分比設定"),
       T::Settings, screens({"Tanbunsette"}), true,
       QStringLiteral("不要の場合は、何もしないでください。")},
      {Entry::Head, QStringLiteral("BtnHead"), QStringLiteral("会計期首"), T::Settings,
       screens({"Thead"}), true, QString()},
      {Entry::Kurikoshi, QStringLiteral("BtnKurikoshi"), QStringLiteral("繰越金設定"), T::Settings,
       screens({"Tkurikoshi"}), true, QString()},
      {Entry::Yosan, QStringLiteral("BtnYosan"), QStringLiteral("予算設定"), T::Settings,
       screens({"Tyosan"}), true, QString()},
      {Entry::DataLock, QStringLiteral("BtnDataLock"), QStringLiteral("データロック"), T::Settings,
       screens({"TLockFm"}), true, QString()},
  };
}

// The main tab: entry, books, reports and the program's own services.
void addMainTab(QList<MenuEntry>& out) {
  using T = MenuTab;
  // The entries from Motocyou to Syohizei each list two screens, and both must be registered for
  // the entry to be enabled. News, HomePage, VersionUp, Remote and Close list none. Tmain splits
  // this tab by enum order, not by list order: ids up to Syohizei go into the left column.
  out << QList<MenuEntry>{
      {Entry::Input3, QStringLiteral("BtnInput3"), QStringLiteral("振替仕訳入力"), T::Main,
       screens({"TInput3"}), true, QString()},
      {Entry::Input4, QStringLiteral("BtnInput4"), QStringLiteral("現金・預金入力"), T::Main,
       screens({"Tinput4"}), true, QString()},
      {Entry::Motocyou, QStringLiteral("BtnMotocyou"), QStringLiteral("総勘定元帳"), T::Main,
       screens({"Tkikan1B", "Tmotocyou"}), false, QString()},
      {Entry::Shisanhyou, QStringLiteral("BtnShisanhyou"), QStringLiteral("試  算  表"), T::Main,
       screens({"Tkikan1B", "Tshisanhyou1"}), false, QString()},
      {Entry::Tukibetu, QStringLiteral("BtnTukibetu"), QStringLiteral("月別集計"), T::Main,
       screens({"TkikanD", "Ttukibetu"}), false, QString()},
      {Entry::Kessansyo, QStringLiteral("BtnKessansyo"), QStringLiteral("決  算  書"), T::Main,
       screens({"Tkikan", "Tkessansyo1"}), false, QString()},
      {Entry::Bumonbetu, QStringLiteral("BtnBumonbetu"), QStringLiteral("内　訳　表"), T::Main,
       screens({"Tkikan3C", "Tbumonbetu"}), false, QString()},
      {Entry::Syohizei, QStringLiteral("BtnSyohizei"), QStringLiteral("消費税計算"), T::Main,
       screens({"Tsyohizei", "Tsyohizei2"}), false, QString()},
      {Entry::BackUp, QStringLiteral("BtnBackUp"), QStringLiteral("バックアップコピー"), T::Main,
       screens({"TdataBackUpB"}), true, QString()},
      {Entry::PathRec, QStringLiteral("BtnPathRec"), QStringLiteral("会計の登録＆変更"), T::Main,
       screens({"TPathRec"}), true, QString()},
      {Entry::News,
       QStringLiteral("BtnNews"),
       QStringLiteral("最新情報"),
       T::Main,
       {},
       false,
       QString()},
      {Entry::HomePage,
       QStringLiteral("BtnHomePage"),
       QStringLiteral("HPを開く"),
       T::Main,
       {},
       false,
       QString()},
      {Entry::VersionUp,
       QStringLiteral("BtnVersionUp"),
       QStringLiteral("バージョンアップ"),
       T::Main,
       {},
       true,
       QString()},
      {Entry::Remote,
       QStringLiteral("BtnRemote"),
       QStringLiteral("リモートメンテナンス"),
       T::Main,
       {},
       true,
       QString()},
      {Entry::Close,
       QStringLiteral("BtnClose"),
       QStringLiteral("閉じる"),
       T::Main,
       {},
       false,
       QString()},
  };
}

// The auxiliary tab: the new year, departments' data and repair.
void addAuxiliaryTab(QList<MenuEntry>& out) {
  using T = MenuTab;
  // A hint may contain a line break; the window's hint label also wraps long lines.
  out << QList<MenuEntry>{
      {Entry::Shinnendo, QStringLiteral("BtnShinnendo"), QStringLiteral("新年度更新処理"),
       T::Auxiliary, screens({"TShinnendo"}), true,
       QStringLiteral("前年度の会計が確定するまではそのまま新年度の仕訳を入力してください。\n"
                      "前年度の会計が確定したら、新年度更新処理を実行してください。")},
      {Entry::BumonInOut, QStringLiteral("BtnBumonInOut"),
       QStringLiteral("部門別データの入力・出力"), T::Auxiliary, screens({"TBumonInOut"}), true,
       QStringLiteral("部門（経理区分）別に入力したデータをインポートできます。")},
      {Entry::Repair, QStringLiteral("BtnRepair"), QStringLiteral("破損ファイルの修復"),
       T::Auxiliary, screens({"TReIndex"}), true,
       QStringLiteral("データが何らかの原因で破損した場合、この処理を実行すると修復される場合もあ"
                      "ります。\n"
                      "この処理を実行する場合は、一旦ソフトを終了して再起動した直後に実行してく"
                      "ださい。")},
  };
}

// The order of these three calls sets the order of menuEntries: all settings entries first, then
// main, then auxiliary, each in its layout order.
QList<MenuEntry> buildEntries() {
  QList<MenuEntry> entries;
  addSettingsTab(entries);
  addMainTab(entries);
  addAuxiliaryTab(entries);
  return entries;
}

}  // namespace

// Built once, on the first call; the reference stays valid for the rest of the program.
const QList<MenuEntry>& menuEntries() {
  static const QList<MenuEntry> entries = buildEntries();
  return entries;
}

// A linear search over the 26 entries. Each Entry enumerator appears exactly once in the table, so
// the loop returns for every enumerator.
const MenuEntry& menuEntry(Entry id) {
  for (const MenuEntry& e : menuEntries())
    if (e.id == id) return e;
  // Reached only for an id with no entry, such as an enumerator added to Entry without a matching
  // row above.
  Q_UNREACHABLE();
}

}  // namespace app
