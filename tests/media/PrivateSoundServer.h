#pragma once
// A sound server of the test's own with a null sink: the program's effect
// sounds go through a real server, and pactl tells what the server holds.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace ostak::testing {

class PrivateSoundServer {
 public:
  ~PrivateSoundServer() { Stop(); }

  // False when the server program is not installed or does not come up.
  // The test process is pointed at it (PULSE_SERVER).
  bool Start() {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
        QStandardPaths::findExecutable("pactl").isEmpty())
      return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As root the server warns that it is meant for a user; it runs all the
    // same, with its state in this private folder. It runs at ordinary
    // priority: as root it would take real-time scheduling, and the kernel
    // kills a real-time thread that uses up its processor limit, which a busy
    // machine makes it do.
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
      env.insert(name, dir_.path());
    server_.setProcessEnvironment(env);
    // A test that aborts takes its server along (else the server would hold
    // the test's output open and its runner would wait for ever).
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.start("pulseaudio",
                  {"-n", "--daemonize=no", "--realtime=no", "--high-priority=no",
                   "--exit-idle-time=-1", "--disable-shm=yes", "--log-level=error",
                   "--log-target=stderr", "-L", "module-null-sink sink_name=test", "-L",
                   "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1"});
    if (!server_.waitForStarted(5000)) return false;
    qputenv("PULSE_SERVER", Address().toUtf8());
    return QTest::qWaitFor([this] { return Pactl({"info"}).contains("Server Name"); }, 10000);
  }
  void Stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished(5000);
  }
  QString Address() const { return "unix:" + Socket(); }
  // pactl's answer, or "" when it fails.
  QString Pactl(const QStringList& arguments) const {
    QProcess pactl;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", Address());
    pactl.setProcessEnvironment(env);
    pactl.start("pactl", arguments);
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) return {};
    return QString::fromUtf8(pactl.readAllStandardOutput());
  }
  // The sounds playing now (sink inputs), one line each as "pactl list short" gives them.
  QStringList Playing() const { return Lines(Pactl({"list", "short", "sink-inputs"})); }
  QStringList Samples() const { return Lines(Pactl({"list", "short", "samples"})); }
  // Cuts off every sound playing now.
  void Silence() const {
    for (const QString& line : Playing()) Pactl({"kill-sink-input", line.section('\t', 0, 0)});
  }

 private:
  QString Socket() const { return dir_.filePath("native"); }
  static QStringList Lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

  QTemporaryDir dir_;
  QProcess server_;
};

}  // namespace ostak::testing
