#pragma once
// The Music Box: ten playlist slots (a MIDI file and an in-playlist mark each),
// music on or off, previews of single slots and the default list. The dialog
// edits the MusicBox working copy that the music module plays from, and the
// "Play Music" setting; OK saves both, Cancel reads them back from the store.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "shell/settings/SettingsSaver.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ostak {

class MidiAPI;
class MusicBox;

class frmMusic : public QDialog {
  Q_OBJECT

 public:
  using TextGetter = std::function<QString(int)>;  // LangText(line)

  // Builds the dialog hidden and does its load: the controls are filled from
  // the store, the music is stopped and the window is centred on the screen.
  // musicOn: the "Play Music" setting, which the dialog switches; `settings`
  // saves it with the list.
  // screenDpi: the layout's dots per inch (96 or 120); 0 takes the screen's.
  // programFolder: where the default tunes live; empty takes the program's.
  frmMusic(MidiAPI& midi, MusicBox& box, bool& musicOn, SettingsSaver& settings,
           TextGetter langText, int screenDpi = 0, QWidget* parent = nullptr,
           QString programFolder = {});

  // Fills the slots, "Play Music" and the file dialog's folder from the store
  // and sets the controls to match.
  void frmMusicLoadSub();
  // (Re)starts the playlist from the current slot when the music is on.
  void MusicSub();
  // Caption, option and button texts from the current language (lines 31 to 35).
  void ApplyLanguageTexts();

  // The controls, as named in the designed window (slot 0..9).
  QGroupBox* fraMusicMusic() const { return frame_; }
  QCheckBox* chkMusic(int n) const { return rows_.at(n).check; }
  QLineEdit* txtOpenMusic(int n) const { return rows_.at(n).path; }
  QToolButton* cmdOpenMusic(int n) const { return rows_.at(n).open; }
  QToolButton* cmdPreviewMusic(int n) const { return rows_.at(n).preview; }
  QToolButton* cmdPreviewMusic2(int n) const { return rows_.at(n).previewOff; }
  QRadioButton* optMusicOn() const { return optOn_; }
  QRadioButton* optMusicOff() const { return optOff_; }
  QPushButton* cmdRestoreDefaultMusic() const { return cmdRestore_; }
  QPushButton* cmdOptionsOk() const { return cmdOk_; }
  QPushButton* cmdOptionsCancel() const { return cmdCancel_; }

  int Px(int twips) const;

 signals:
  // After OK and Cancel: the main window checks mnuMusic when the music is on.
  void MusicMenuChecked(bool checked);

 public slots:
  // Escape and the window manager's close act as Cancel.
  void reject() override;

 protected:
  // Each showing stops the music and reads the stored list again.
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    QCheckBox* check = nullptr;
    QLineEdit* path = nullptr;
    QToolButton* open = nullptr;
    QToolButton* preview = nullptr;
    QToolButton* previewOff = nullptr;
  };

  void BuildControls();
  void LoadDesigned();
  void CentreOnScreen();
  void FitCaptions();
  void ShowSlot(int n);
  void ShowPreview(int n, bool playable);

  void CheckClicked(int n);
  void MusicOnClicked();
  void MusicOffClicked();
  void OpenClicked(int n);
  void PreviewClicked(int n);
  void RestoreDefaultClicked();
  void OkClicked();
  void CancelClicked();

  bool MusicIsOn() const { return musicOn_; }

  MidiAPI& midi_;
  MusicBox& box_;
  bool& musicOn_;
  SettingsSaver& settings_;
  TextGetter langText_;
  QString programFolder_;
  int twipsPerPixel_ = 15;

  QGroupBox* frame_ = nullptr;
  std::array<Row, kMusicSlots> rows_{};
  QRadioButton* optOn_ = nullptr;
  QRadioButton* optOff_ = nullptr;
  QPushButton* cmdRestore_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

// The question before "Restore Default": question icon, OK and Cancel, titled
// "Orvane Stakkal Pro". True for OK.
bool AskRestoreDefaultMusic(QWidget* parent, const QString& question);

}  // namespace ostak
