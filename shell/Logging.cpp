#include "shell/Logging.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace ostak {

Q_LOGGING_CATEGORY(lcStart, "ostak.start")

namespace {

std::atomic<bool> verbose{false};

const char* TypeName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
  }
  return "?";
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // A fatal message ends the program: it is always told.
  if (!verbose.load(std::memory_order_relaxed) && type != QtFatalMsg) return;
  const QByteArray text = message.toLocal8Bit();
  const char* category = context.category ? context.category : "default";
  std::fprintf(stderr, "%s %s: %s\n", category, TypeName(type), text.constData());
  std::fflush(stderr);
}

}  // namespace

bool VerboseRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--verbose") == 0) return true;
  const QByteArray env = qgetenv("OSTAKPRO_VERBOSE");
  return !env.isEmpty() && env != "0";
}

void InstallLogging(bool on) {
  verbose.store(on, std::memory_order_relaxed);
  if (on) {
    // Our own diagnostics are debug messages: shown with everything else.
    QLoggingCategory::setFilterRules(QStringLiteral("ostak.*=true"));
  } else {
    // Quiet: no category is even formatted (QT_LOGGING_RULES still overrides,
    // but the handler then drops what passes).
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
  }
  qInstallMessageHandler(&Handler);
}

}  // namespace ostak
