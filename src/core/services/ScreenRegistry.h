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
//
// A screen that takes a request (core/services/ScreenRequests.h: the voucher entry
// screen takes a VoucherRequest) is registered with the request's type and
// opened with one: open(name, request, parent). Opening it without one, or
// with a request of another type, or opening a screen that takes none with a
// request, is a programming error: open() throws ScreenRequestMismatch and
// the screen is not built.
//
// A screen that hands a value back to its opener (the period dialogs: the
// scope of the run they completed) is registered with the value's type too
// (addReturning) and opened with take<Result>(name[, request], parent), which
// returns that value: nullopt when the screen was closed without one, when it
// was registered without a value of that type, or when no opener is
// registered under the name. open() opens it too, leaving the value aside.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QWidget;

namespace core {

// A screen opened with a request it does not take.
class ScreenRequestMismatch : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// What a screen can be opened with: any value but a pointer (a pointer is
// the parent window).
template <class T>
concept ScreenRequest = !std::is_pointer_v<T> && !std::is_null_pointer_v<T>;

class ScreenRegistry {
 public:
  using Opener = std::function<int(QWidget* parent)>;
  template <class Request>
  using RequestOpener = std::function<int(const Request& request, QWidget* parent)>;
  // An opener that also sets the value its screen hands back (left empty: none).
  template <class Result>
  using ReturningOpener = std::function<int(std::optional<Result>& result, QWidget* parent)>;
  template <class Request, class Result>
  using RequestReturningOpener =
      std::function<int(const Request& request, std::optional<Result>& result, QWidget* parent)>;

  // Registers (or replaces) the opener of a screen that takes no request.
  void add(const QString& name, Opener opener);
  // Registers (or replaces) the opener of a screen that takes a Request
  // (add<core::VoucherRequest>(name, opener)).
  template <class Request>
  void add(const QString& name, RequestOpener<Request> opener) {
    if (!opener) {
      remove(name);
      return;
    }
    insert(name, typeid(Request), typeid(void),
           [opener = std::move(opener)](const void* request, void*, QWidget* parent) {
             return opener(*static_cast<const Request*>(request), parent);
           });
  }
  // Registers (or replaces) the opener of a screen that takes no request and
  // hands back a Result.
  template <class Result>
  void addReturning(const QString& name, ReturningOpener<Result> opener) {
    if (!opener) {
      remove(name);
      return;
    }
    insert(name, typeid(void), typeid(Result),
           [opener = std::move(opener)](const void*, void* result, QWidget* parent) {
             std::optional<Result> ignored;
             return opener(result ? *static_cast<std::optional<Result>*>(result) : ignored, parent);
           });
  }
  // The same for a screen that takes a Request.
  template <class Request, class Result>
  void addReturning(const QString& name, RequestReturningOpener<Request, Result> opener) {
    if (!opener) {
      remove(name);
      return;
    }
    insert(name, typeid(Request), typeid(Result),
           [opener = std::move(opener)](const void* request, void* result, QWidget* parent) {
             std::optional<Result> ignored;
             return opener(*static_cast<const Request*>(request),
                           result ? *static_cast<std::optional<Result>*>(result) : ignored, parent);
           });
  }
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
  // The opener of a dialog that takes a request, built as
  // Screen(request, parent), shown modally and released; its exec() result.
  template <class Screen, class Request>
  void addDialog(const QString& name) {
    add<Request>(name, [](const Request& request, QWidget* parent) {
      Screen screen(request, parent);
      return screen.exec();
    });
  }
  // The opener of a long-lived dialog, shown modally (the period dialogs).
  template <class Dialog>
  void addInstance(const QString& name, Dialog& dialog) {
    add(name, [&dialog](QWidget*) { return dialog.exec(); });
  }
  // The same for a long-lived dialog that takes a request: it is handed the
  // request (dialog.take(request)) before it is shown.
  template <class Request, class Dialog>
  void addInstance(const QString& name, Dialog& dialog) {
    add<Request>(name, [&dialog](const Request& request, QWidget*) {
      dialog.take(request);
      return dialog.exec();
    });
  }
  void remove(const QString& name);
  void clear();

  bool has(const QString& name) const;
  bool hasAll(const QStringList& names) const;
  QStringList names() const;
  // Whether the screen is registered and opened with a Request (void: with none).
  template <class Request = void>
  bool takes(const QString& name) const {
    const auto it = openers_.constFind(name);
    return it != openers_.constEnd() && it->request == std::type_index(typeid(Request));
  }

  // Opens the screen; nullopt when no opener is registered under the name.
  // Throws ScreenRequestMismatch when the screen takes a request.
  std::optional<int> open(const QString& name, QWidget* parent = nullptr) const;
  // Opens the screen with its request; nullopt when no opener is registered
  // under the name. Throws ScreenRequestMismatch when the screen takes no
  // request or one of another type.
  template <ScreenRequest Request>
  std::optional<int> open(const QString& name, const Request& request,
                          QWidget* parent = nullptr) const {
    return openWith(name, typeid(Request), &request, typeid(void), nullptr, parent);
  }
  // Opens the screen (that takes no request, or with its request) and returns
  // the Result it handed back (see above). Throws ScreenRequestMismatch as
  // open() does.
  template <class Result>
  std::optional<Result> take(const QString& name, QWidget* parent = nullptr) const {
    std::optional<Result> result;
    openWith(name, typeid(void), nullptr, typeid(Result), &result, parent);
    return result;
  }
  template <class Result, ScreenRequest Request>
  std::optional<Result> take(const QString& name, const Request& request,
                             QWidget* parent = nullptr) const {
    std::optional<Result> result;
    openWith(name, typeid(Request), &request, typeid(Result), &result, parent);
    return result;
  }

 private:
  // result: the std::optional<Result> of the screen's Result type, or null.
  using AnyOpener = std::function<int(const void* request, void* result, QWidget* parent)>;
  struct Entry {
    std::type_index request{typeid(void)};  // typeid(void): the screen takes none
    std::type_index result{typeid(void)};   // typeid(void): it hands back none
    AnyOpener open;
  };
  void insert(const QString& name, const std::type_info& request, const std::type_info& result,
              AnyOpener opener);
  std::optional<int> openWith(const QString& name, const std::type_info& request, const void* value,
                              const std::type_info& resultType, void* result,
                              QWidget* parent) const;

  QHash<QString, Entry> openers_;
};

// The program's one registry.
ScreenRegistry& screens();

}  // namespace core
