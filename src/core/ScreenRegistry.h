#pragma once
// The openers of the program's screens, by screen class name ("Thead",
// "Tkikan1B", "Tmotocyou", ...). Each subsystem registers the screens it
// builds when the program starts (app/RegisterScreens.cpp calls their
// registration functions); the main menu looks its screens up here and keeps
// an entry disabled while a screen it needs is not registered.
//
// An opener creates its screen (or takes its long-lived instance), shows it
// modally, releases it and returns its result. Results the menu reads:
//   - the period dialogs Tkikan, Tkikan1B, Tkikan3C, TkikanD: 2 when the
//     dialog was closed without running, anything else after a run;
//   - TBumonM: 1 when its set-up of the departments ran (the register's flg),
//     0 otherwise;
//   - TReIndex (the repair of the data and work folders): not read.
//   - Theigou (the merge dialog, opened by the department check): its HeigouC
//     (1 when left by cancel).
// Other screens' results are not read.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace core {

class ScreenRegistry {
 public:
  using Opener = std::function<int(QWidget* parent)>;

  // Registers (or replaces) the opener of a screen.
  void add(const QString& name, Opener opener);
  // The opener of a dialog built as Screen(parent), or as Screen(source(),
  // parent) (source is called at each opening: DM, say), shown modally and
  // released; its exec() result.
  template <class Screen>
  void addDialog(const QString& name) {
    add(name, [](QWidget* parent) {
      Screen screen(parent);
      return screen.exec();
    });
  }
  template <class Screen, class Source>
  void addDialog(const QString& name, Source source) {
    add(name, [source](QWidget* parent) {
      Screen screen(source(), parent);
      return screen.exec();
    });
  }
  // The opener of a long-lived dialog, shown modally (the period dialogs).
  template <class Dialog>
  void addInstance(const QString& name, Dialog& dialog) {
    add(name, [&dialog](QWidget*) { return dialog.exec(); });
  }
  void remove(const QString& name);
  void clear();

  bool has(const QString& name) const;
  bool hasAll(const QStringList& names) const;
  QStringList names() const;

  // Opens the screen; nullopt when no opener is registered under the name.
  std::optional<int> open(const QString& name, QWidget* parent = nullptr) const;

 private:
  QHash<QString, Opener> openers_;
};

// The program's one registry.
ScreenRegistry& screens();

}  // namespace core
