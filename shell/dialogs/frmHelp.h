#pragma once
// The help window: one modeless window of the program that shows the help
// file of the current language, opened at its contents.
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QTextBrowser;
class QAction;

namespace ostak {

class frmHelp : public QWidget {
  Q_OBJECT
 public:
  // owner: the game window the help window stays with.
  explicit frmHelp(const QString& programFolder, QWidget* owner = nullptr);
  // At the designed window size; larger with the window size.
  static constexpr QSize kDesignedSize{680, 560};

  // The language's help file ("help/ostakkalr.hlp" for "Russian") under the
  // program folder; the first language's for a name that is no language.
  static QString HelpFileFor(const QString& programFolder, const QString& languageName);

  // The Contents command: shows, raises and activates the window at the
  // contents of the language's help file. False when the file cannot be read;
  // the window then says so in place of the help.
  bool ShowContents(const QString& languageName);

  // The file on show (even when it could not be read).
  QString CurrentFile() const { return file_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  bool Open(const QString& file);
  void ShowMissing(const QString& file, const QString& why);
  void GoContents();

  QString folder_;
  QString file_;
  bool fileOk_ = false;
  QTextBrowser* browser_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  QAction* contents_ = nullptr;
};

}  // namespace ostak
