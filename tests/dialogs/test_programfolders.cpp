// Where the program finds its data and modules: beside itself in a build
// folder, else in the folders of the installed layout, relative to itself.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "shell/files/ProgramFolders.h"

using namespace ostak;

class TestProgramFolders : public QObject {
  Q_OBJECT

 private:
  static bool Touch(const QString& file) {
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    return f.open(QIODevice::WriteOnly);
  }
  static QString Data(const QString& program) {
    return FirstFolderHolding(DataFolderCandidates(program), {"pics"});
  }
  static QString Modules(const QString& program) {
    return FirstFolderHolding(ModuleFolderCandidates(program),
                              {"libostakmedia.so", "libOVIconMenu.so"});
  }

 private slots:
  void aBuildFolderKeepsEverythingBesideTheProgram() {
    QTemporaryDir bin;
    QVERIFY(QDir(bin.path()).mkpath("pics"));
    QVERIFY(Touch(bin.filePath("libostakmedia.so")));
    QCOMPARE(Data(bin.path()), QDir::cleanPath(bin.path()));
    QCOMPARE(Modules(bin.path()), QDir::cleanPath(bin.path()));
  }

  // The tree that the installation makes, under any prefix: the program
  // finds the rest relative to itself, so the tree can move as a whole.
  void anInstalledTreeIsFoundRelativeToTheProgram() {
    QTemporaryDir root;
    const QString prefix = root.filePath("some/prefix");
    const QString program = prefix + "/" OSTAK_INSTALL_BINDIR;
    const QString data = prefix + "/" OSTAK_INSTALL_DATADIR;
    const QString modules = prefix + "/" OSTAK_INSTALL_MODULEDIR;
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(data + "/pics"));
    QVERIFY(Touch(modules + "/libOVIconMenu.so"));
    QCOMPARE(Data(program), QDir::cleanPath(data));
    QCOMPARE(Modules(program), QDir::cleanPath(modules));
    // Even through a path with "..", as a launcher may give it.
    QCOMPARE(Data(program + "/../" + QFileInfo(program).fileName()), QDir::cleanPath(data));
  }

  // Nothing anywhere: the place beside the program, where a missing file is
  // then reported; the compiled-in folders are looked at last.
  void nothingFoundNamesThePlaceBesideTheProgram() {
    QTemporaryDir bin;
    const QStringList data = DataFolderCandidates(bin.path());
    const QStringList modules = ModuleFolderCandidates(bin.path());
    QCOMPARE(data.first(), QDir::cleanPath(bin.path()));
    QVERIFY(data.size() >= 2);
    QVERIFY(data.last().startsWith('/'));
    QVERIFY(data.last().endsWith("/ostakpro"));
    QVERIFY(modules.last().endsWith("/ostakpro"));
    // Unless a copy is installed under the configured prefix on this machine.
    const bool installed = QFileInfo(data.last() + "/pics").isDir();
    QCOMPARE(Data(bin.path()), installed ? data.last() : data.first());
    const bool modulesInstalled = QFileInfo::exists(modules.last() + "/libostakmedia.so");
    QCOMPARE(Modules(bin.path()), modulesInstalled ? modules.last() : modules.first());
  }

  // What the running test resolved: it lives apart from the program and looks
  // where the program lies in the build folder, beside the data and the modules.
  void theRunningProgramUsesItsBuildFolder() {
    const QString program = QDir::cleanPath(OSTAK_PROGRAM_FOLDER);
    QVERIFY(QDir::cleanPath(QCoreApplication::applicationDirPath()) != program);
    QCOMPARE(ProgramDataFolder(), program);
    QVERIFY(QFileInfo(ProgramDataFolder() + "/pics").isDir());
    QCOMPARE(ProgramModuleFolder(), program);
  }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "test_programfolders.moc"
