/*
 * Keeps each handler to at most one message. abortSilently, failWith and endProgram throw
 * SilentAbort, after showing a message or asking to end where they do. runHandler is the boundary
 * that catches SilentAbort and every other exception, showing one error box for anything else. A
 * file-scope counter, raised and lowered by a guard inside runHandler, lets handlerRunning tell
 * whether any handler body is active, nested runs included.
 */
#include "core/services/SilentAbort.h"

#include <QString>

#include "core/services/RunningHandler.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "platform/db/Amount.h"
#include "platform/db/Query.h"

namespace core {

void abortSilently() { throw SilentAbort{}; }

void failWith(const QString& message) {
  ui().error(message);
  throw SilentAbort{};
}

void endProgram() {
  ui().requestEnd();
  throw SilentAbort{};
}

QString engineErrorText(const QString& detail) {
  QString text = QStringLiteral("データベースの処理でエラーが発生しました。");
  const QString d = detail.toLower();
  // The detail is lower-cased only for matching. "locked" or "busy" adds the hint to wait and
  // retry, and "malformed" or "not a database" adds the hint to restore from a backup. Any other
  // text gets just the general sentence.
  if (d.contains(QLatin1String("locked")) || d.contains(QLatin1String("busy")))
    text += QStringLiteral(
        "\n他のプログラムがデータを使用中です。"
        "しばらく待ってから、もう一度実行してください。");
  else if (d.contains(QLatin1String("malformed")) || d.contains(QLatin1String("not a database")))
    text += QStringLiteral(
        "\nデータファイルが破損しています。"
        "バックアップコピーのデータで復旧してください。");
  // The engine's own text always follows as detail, in its original case.
  return text + QStringLiteral("\n\n（詳細：%1）").arg(detail);
}

QString amountOverflowText() { return QString::fromUtf8(AmountOverflow().what()); }

namespace {
int handlersRunning = 0;
}  // namespace

bool handlerRunning() { return handlersRunning > 0; }

bool runHandler(const std::function<void()>& body) {
  // The guard counts up on entry and down on every exit, including a thrown exception, so nested
  // runs keep the count right.
  struct Running {
    Running() { ++handlersRunning; }
    ~Running() { --handlersRunning; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running;
  try {
    body();
    return true;
  } catch (const SilentAbort&) {
    return false;
  } catch (const db::DbError& e) {
    // A write refused for a cause the treasurer can act on names it and the
    // file, as every write path does.
    const db::FailureCause cause = db::failureCause(e.message());
    // Only these three causes name a cause and file through writeFailureText. It gets no files, so
    // the error's own connection supplies the file. Other engine errors go through
    // engineErrorText.
    if (cause == db::FailureCause::ReadOnly || cause == db::FailureCause::NoSpace ||
        cause == db::FailureCause::InUse)
      ui().error(
          writeFailureText(QStringLiteral("データベースの処理でエラーが発生しました。"), e, {}));
    else
      ui().error(engineErrorText(e.message()));
    return false;
  } catch (const AmountOverflow&) {
    // Any overflow shows the same fixed text, wherever it arose.
    ui().error(amountOverflowText());
    return false;
  } catch (const std::exception& e) {
    ui().error(QString::fromUtf8(e.what()));
    return false;
  } catch (...) {
    ui().error(QStringLiteral("予期しないエラーが発生しました。"));
    return false;
  }
}

}  // namespace core
