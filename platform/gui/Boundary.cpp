/*
 * Turns a caught exception into a text with its class and what(), logs it and shows it in a
 * message box. The report runs at once, or is queued on the application object for the event loop
 * to run. Both ways are noexcept: an exception thrown while reporting ends as a log line.
 */
#include "platform/gui/Boundary.h"

#include "platform/gui/Dialogs.h"

#include <QCoreApplication>
#include <QDebug>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString Demangled(const char* name) {
  int status = 0;
  // The demangler allocates its result with malloc, so std::free releases it; on failure the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
  return QString::fromUtf8(status == 0 && plain ? plain.get() : name);
}

// The class of the exception in flight, read from the C++ runtime (works for any thrown type).
QString CurrentExceptionClass() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  return type ? Demangled(type->name()) : QStringLiteral("unknown");
}

}  // namespace

QString UnhandledExceptionMessage(std::exception_ptr error) {
  QString kind;
  QString detail;
  try {
    // Rethrown because the class can be read only inside a handler; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    kind = CurrentExceptionClass();
    detail = QString::fromUtf8(e.what());
  } catch (...) {
    kind = CurrentExceptionClass();
  }
  QString text = QStringLiteral("An exception of class %1 was not handled.").arg(kind);
  // std::bad_alloc, for one, has its own class name as what() in libstdc++, which would only
  // repeat the first line.
  if (!detail.isEmpty() && detail != kind) text += QStringLiteral("\n\n") + detail;
  text += QStringLiteral("\n\nThe application goes on.");
  return text;
}

void ReportUnhandledException(std::exception_ptr error) noexcept {
  static int depth = 0;  // a failing report must not report itself forever
  QString text;
  try {
    text = UnhandledExceptionMessage(error);
  } catch (...) {
    text = QStringLiteral("An exception was not handled.");
  }
  // Logged before the depth check, so a report made while the box is up still leaves its text.
  qWarning().noquote() << "Unhandled exception:" << text;
  if (depth > 0) return;
  ++depth;
  try {
    MsgBox(text, msgbox::StopIcon, QString());
  } catch (...) {
    qCritical() << "The report of an unhandled exception failed as well.";
  }
  --depth;
}

void ReportUnhandledExceptionLater(std::exception_ptr error) noexcept {
  try {
    // The captured exception_ptr keeps the exception alive until the queued call has run.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [error] { ReportUnhandledException(error); }, Qt::QueuedConnection);
  } catch (...) {
    qCritical() << "An unhandled exception could not be reported.";
  }
}
