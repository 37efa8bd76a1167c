// The player's files: beside the program when that folder can be written,
// else in a per-user folder seeded once from the shipped files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "shell/dialogs/DataFolders.h"

using namespace ostak;

class TestDataFolders : public QObject {
  Q_OBJECT

 private:
  static bool Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
  static QByteArray Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString UserScores() const {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/scores";
  }

 private slots:
  void initTestCase() {
    QCoreApplication::setOrganizationName("Orvane Group");
    QCoreApplication::setApplicationName("Orvane Stakkal Pro");
    QStandardPaths::setTestModeEnabled(true);
  }
  void init() { QDir(UserScores()).removeRecursively(); }
  void cleanupTestCase() { QDir(UserScores()).removeRecursively(); }

  void writableFolderBesideTheProgramIsUsed() {
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath("scores"));
    QVERIFY(IsWritableFolder(program.filePath("scores")));
    QCOMPARE(WritableDataFolder(program.path(), "scores"), program.filePath("scores"));
    QVERIFY(!QFileInfo::exists(UserScores()));
    // The probe leaves nothing behind.
    QVERIFY(QDir(program.filePath("scores"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty());
  }

  void unwritableFolderFallsBackToTheUserFolder() {
    // Not even root can make files here.
    QVERIFY(!IsWritableFolder("/proc/self"));
    QVERIFY(!IsWritableFolder("/nonexistent/ostakpro/scores"));
    const QString folder = WritableDataFolder("/proc/self", "task");
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/task");
    QVERIFY(IsWritableFolder(folder));
    QDir(folder).removeRecursively();
  }

  void seedingCopiesWhatIsMissingAndKeepsThePlayersFiles() {
    QTemporaryDir shipped;
    QTemporaryDir user;
    QVERIFY(Write(shipped.filePath("scores.lst"), "Anonymous:100\n"));
    QVERIFY(Write(shipped.filePath("scores2.lst"), "Anonymous:200\n"));
    QVERIFY(QDir(shipped.path()).mkpath("sub"));  // folders are not copied
    QFile::setPermissions(shipped.filePath("scores.lst"), QFile::ReadOwner | QFile::ReadOther);
    QVERIFY(Write(user.filePath("scores2.lst"), "Mia:900\n"));

    SeedFolder(shipped.path(), user.path());
    QCOMPARE(Read(user.filePath("scores.lst")), QByteArray("Anonymous:100\n"));
    QVERIFY(QFile::permissions(user.filePath("scores.lst")) & QFile::WriteOwner);
    QCOMPARE(Read(user.filePath("scores2.lst")), QByteArray("Mia:900\n"));
    QVERIFY(!QFileInfo::exists(user.filePath("sub")));

    // A missing shipped folder seeds nothing and harms nothing.
    SeedFolder(shipped.filePath("gone"), user.path());
    QCOMPARE(QDir(user.path()).entryList(QDir::Files).size(), 2);
  }

  // An installed copy never writes beside itself, even where it could (root):
  // no probe file, no folder made, each player's tables in their own folder.
  void installedCopyKeepsToThePlayersFolder() {
    QTemporaryDir program;
    QVERIFY(Write(program.filePath(kInstalledMark), "installed\n"));
    QVERIFY(IsInstalledCopy(program.path()));
    const QString folder = WritableDataFolder(program.path(), "scores");
    QCOMPARE(folder, UserScores());
    QVERIFY(IsWritableFolder(folder));
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{kInstalledMark});
  }

  // Run in place with its scores folder missing: the folder is made beside
  // the program, and tables kept per user meanwhile come along. From then on
  // the folder beside the program wins.
  void missingFolderBesideTheProgramIsMade() {
    QTemporaryDir program;
    QVERIFY(QDir().mkpath(UserScores()));
    QVERIFY(Write(UserScores() + "/scores3.lst", "Mia:900\r\n"));
    const QString folder = WritableDataFolder(program.path(), "scores");
    QCOMPARE(folder, program.filePath("scores"));
    QCOMPARE(Read(folder + "/scores3.lst"), QByteArray("Mia:900\r\n"));

    QVERIFY(Write(UserScores() + "/scores3.lst", "Per user:5000\r\n"));
    QCOMPARE(WritableDataFolder(program.path(), "scores"), program.filePath("scores"));
    QCOMPARE(Read(folder + "/scores3.lst"), QByteArray("Mia:900\r\n"));
  }

  void readOnlyInstallationUsesTheSeededUserFolder() {
    QTemporaryDir program;
    const QString shipped = program.filePath("scores");
    QVERIFY(QDir(program.path()).mkpath("scores"));
    QVERIFY(Write(shipped + "/scores.lst", "Anonymous:100\n"));
    QFile::setPermissions(shipped,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const bool readOnly = !IsWritableFolder(shipped);
    const QString folder = WritableDataFolder(program.path(), "scores");
    QFile::setPermissions(shipped, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!readOnly) QSKIP("running as root: a read-only folder is still writable");
    QCOMPARE(folder, UserScores());
    QCOMPARE(Read(folder + "/scores.lst"), QByteArray("Anonymous:100\n"));
  }
};

QTEST_MAIN(TestDataFolders)
#include "test_datafolders.moc"
