#pragma once
// The entries of the main menu: their buttons' object names and captions, the
// tab they are on, the screens they need (an entry stays disabled while one of
// them is not registered) and whether a view-only login disables them.

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

enum class MenuTab { Settings = 0, Main = 1, Auxiliary = 2 };

enum class Entry {
  DataPath,
  BumonM,
  Kamoku,
  Anbunsette,
  Head,
  Kurikoshi,
  Yosan,
  DataLock,
  Input3,
  Input4,
  Motocyou,
  Shisanhyou,
  Tukibetu,
  Kessansyo,
  Bumonbetu,
  Syohizei,
  BackUp,
  PathRec,
  News,
  HomePage,
  VersionUp,
  Remote,
  Close,
  Shinnendo,
  BumonInOut,
  Repair,
};

struct MenuEntry {
  Entry id;
  QString objectName;
  QString caption;
  MenuTab tab;
  QStringList screens;  // registered screens the entry needs
  bool viewOnlyDisabled;
  QString hint;  // the explanatory text beside the button, may be empty
};

// Every entry, in the order of its tab's layout.
const QList<MenuEntry>& menuEntries();
const MenuEntry& menuEntry(Entry id);

}  // namespace app
