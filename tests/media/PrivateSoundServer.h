#pragma once
// A sound server of the test's own with a null sink: the program's effect
// sounds go through a real server, and pactl tells what the server holds.
//
// The server and pactl are started with a plain fork and exec, not with the
// toolkit's process class: that one's way of starting a child leaves the
// thread checker's state of the test process marked as "after a fork", and
// the checker then sees no race in the test for the rest of its life.
#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ostak::testing {

// A program run as a child of the test; its standard output is captured when asked.
class ChildProgram {
 public:
  ChildProgram() = default;
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  ~ChildProgram() { Stop(); }

  // Starts `program` (looked up in PATH) with the test's environment plus
  // `extra` ("NAME=value"). The child ends with the test, however the test ends.
  bool Start(const QString& program, const QStringList& arguments, const QStringList& extra,
             bool captureOutput) {
    std::vector<std::string> args{program.toStdString()}, env;
    for (const auto& argument : arguments) args.push_back(argument.toStdString());
    for (const auto& setting : extra) env.push_back(setting.toStdString());
    for (char** name = environ; *name; ++name) {
      const std::string entry(*name);
      const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const QString& setting) {
        return entry.rfind(setting.section('=', 0, 0).toStdString() + "=", 0) == 0;
      });
      if (!replaced) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (auto& arg : args) argv.push_back(arg.data());
    for (auto& entry : env) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    int output[2] = {-1, -1};
    if (devNull < 0 || (captureOutput && pipe2(output, O_CLOEXEC) != 0)) return false;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Only calls that are safe in the child of a threaded process.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      dup2(devNull, STDIN_FILENO);
      dup2(captureOutput ? output[1] : devNull, STDOUT_FILENO);
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(devNull);
    if (captureOutput) {
      close(output[1]);
      output_ = output[0];
    }
    return pid_ > 0;
  }
  // Everything the child wrote, once it has ended; "" when it failed or
  // took longer than `bound`.
  QByteArray Finish(int boundMs) {
    QByteArray text;
    char buffer[4096];
    while (output_ >= 0) {
      const ssize_t count = read(output_, buffer, sizeof buffer);
      if (count > 0) {
        text.append(buffer, count);
      } else if (count == 0 || errno != EINTR) {
        close(output_);
        output_ = -1;
      }
    }
    return Wait(boundMs) == 0 ? text : QByteArray();
  }
  // Ends the child (terminate, then kill) and waits for it.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (Wait(5000) == -1 && pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait(5000);
    }
  }
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

 private:
  // The child's exit code, or -1 while it still runs after `boundMs`.
  int Wait(int boundMs) {
    int status = 0;
    const bool ended = QTest::qWaitFor(
        [&] { return pid_ <= 0 || waitpid(pid_, &status, WNOHANG) == pid_; }, boundMs);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }

  pid_t pid_ = -1;
  int output_ = -1;
};

class PrivateSoundServer {
 public:
  ~PrivateSoundServer() { Stop(); }

  // False when the server program is not installed or does not come up.
  // The test process is pointed at it (PULSE_SERVER).
  bool Start() {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
        QStandardPaths::findExecutable("pactl").isEmpty())
      return false;
    // As root the server warns that it is meant for a user; it runs all the
    // same, with its state in this private folder. It runs at ordinary
    // priority: as root it would take real-time scheduling, and the kernel
    // kills a real-time thread that uses up its processor limit, which a busy
    // machine makes it do.
    QStringList env;
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
      env << QString("%1=%2").arg(name, dir_.path());
    if (!server_.Start("pulseaudio",
                       {"-n", "--daemonize=no", "--realtime=no", "--high-priority=no",
                        "--exit-idle-time=-1", "--disable-shm=yes", "--log-level=error",
                        "--log-target=stderr", "-L", "module-null-sink sink_name=test", "-L",
                        "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1"},
                       env, false))
      return false;
    qputenv("PULSE_SERVER", Address().toUtf8());
    return QTest::qWaitFor([this] { return Pactl({"info"}).contains("Server Name"); }, 10000);
  }
  void Stop() { server_.Stop(); }
  QString Address() const { return "unix:" + Socket(); }
  // pactl's answer, or "" when it fails.
  QString Pactl(const QStringList& arguments) const {
    ChildProgram pactl;
    if (!pactl.Start("pactl", arguments, {"PULSE_SERVER=" + Address()}, true)) return {};
    return QString::fromUtf8(pactl.Finish(10000));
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
  mutable ChildProgram server_;
};

}  // namespace ostak::testing
