/*
 * Registers each master screen in the screen registry under its form name, either as a dialog
 * class that the registry builds or as an open function. Tkamoku is opened modally with an empty
 * template folder and the chart editor's dialogs, and TShinnendo is also given the DM accessor.
 */
#include "masters/screens/Registration.h"

#include "core/services/ScreenRegistry.h"
#include "core/session/TDM.h"
#include "masters/screens/U_BumonInOut.h"
#include "masters/screens/U_BumonM.h"
#include "masters/screens/U_Shinnendo.h"
#include "masters/screens/U_anbunsette.h"
#include "masters/screens/U_heigou.h"
#include "masters/screens/U_kamoku.h"
#include "masters/screens/U_kurikoshi.h"
#include "masters/screens/U_yosan.h"

namespace masters {

void registerScreens(core::ScreenRegistry& r) {
  r.add(QStringLiteral("Theigou"), &Theigou::open);
  r.addDialog<TBumonM>(QStringLiteral("TBumonM"));
  r.add(QStringLiteral("Tkamoku"), [](QWidget* parent) {
    Tkamoku screen(parent, QString(), chartEditorDialogs());
    return screen.exec();
  });
  r.addDialog<Tkurikoshi>(QStringLiteral("Tkurikoshi"));
  r.addDialog<Tyosan>(QStringLiteral("Tyosan"));
  r.addDialog<Tanbunsette>(QStringLiteral("Tanbunsette"));
  r.addDialog<TBumonInOut>(QStringLiteral("TBumonInOut"));
  r.addDialog<TShinnendo>(QStringLiteral("TShinnendo"), &DM);
}

}  // namespace masters
