/*
 * Builds and runs the Music Box dialog on a fixed layout given in twips, which Px converts using
 * the screen's dots per inch and the window scale. Each of the kMusicSlots rows has a mark, a
 * read-only path, an open button and two preview buttons in one place, of which ShowPreview shows
 * one. The controls edit the MusicBox working copy and the caller's musicOn flag directly.
 * frmMusicLoadSub refills both from the store, and is called by the constructor, by each
 * non-spontaneous show and by Cancel. OK saves the list and restarts the playlist, and both OK and
 * Cancel report the music state through MusicMenuChecked.
 */
#include "shell/musicbox/frmMusic.h"

#include "shell/dialogs/WindowParts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include "shell/dialogs/WindowParts.h"
#include "shell/lang/LangTargets.h"
#include "shell/media/MidiAPI.h"
#include "shell/media/MusicBox.h"

namespace ostak {
namespace {

constexpr const char* kWindowName = "frmMusic";
constexpr const char* kMessageTitle = "Orvane Stakkal Pro";
constexpr const char* kMidiPatterns = "*.mid *.midi";
// The designed caption size in points, before WindowScale.
constexpr double kFormPoints = 8.25;
// The floor FitToWidth shrinks to, also multiplied by WindowScale.
constexpr double kSmallestPoints = 6.5;
// QFont stretch is a percentage of normal width; FitToWidth tries 95, 90, 85 and 80, then stops
// narrowing.
constexpr int kNarrowestStretch = 80;

// The designed dialog face where it is installed, else a free sans of like width.
QFont FormFont() {
  QFont font;
  // Qt takes the first of these families that is installed.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(kFormPoints * windows::WindowScale());
  return font;
}

QPixmap IconCanvas(int size, qreal ratio) {
  // The pixmap holds size × ratio device pixels but paints in logical units, so the icon stays
  // sharp on high-density screens.
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// An open folder: the slot's "choose a file" button.
QIcon FolderIcon(int size, qreal ratio) {
  QPixmap pixmap = IconCanvas(size, ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing coordinates below are on a 16-unit grid, scaled to the requested size.
  p.scale(size / 16.0, size / 16.0);
  const QColor edge(138, 94, 20);

  QPainterPath back;  // the back with its tab
  back.moveTo(1.5, 3.5);
  back.lineTo(6.0, 3.5);
  back.lineTo(7.5, 5.0);
  back.lineTo(13.5, 5.0);
  back.lineTo(13.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  QLinearGradient backFill(0, 3, 0, 14);
  backFill.setColorAt(0, QColor(236, 190, 86));
  backFill.setColorAt(1, QColor(205, 150, 45));
  p.setPen(QPen(edge, 1.0));
  p.setBrush(backFill);
  p.drawPath(back);

  p.setPen(Qt::NoPen);  // a sheet of paper peeking out
  p.setBrush(QColor(252, 252, 246));
  p.drawRect(QRectF(3.5, 6.0, 9.0, 4.0));

  QPainterPath front;  // the front flap, tilted open
  front.moveTo(3.5, 8.0);
  front.lineTo(15.0, 8.0);
  front.lineTo(13.0, 13.5);
  front.lineTo(1.5, 13.5);
  front.closeSubpath();
  QLinearGradient frontFill(0, 8, 0, 14);
  frontFill.setColorAt(0, QColor(255, 226, 130));
  frontFill.setColorAt(1, QColor(240, 186, 70));
  p.setPen(QPen(edge, 1.0));
  p.setBrush(frontFill);
  p.drawPath(front);
  return QIcon(pixmap);
}

// A play mark: the slot's "listen once" button. The disabled look-alike gets
// the style's greyed version of the same picture.
QIcon PlayIcon(int size, qreal ratio) {
  QPixmap pixmap = IconCanvas(size, ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  QPainterPath tri;
  tri.moveTo(4.0, 2.5);
  tri.lineTo(13.5, 8.0);
  tri.lineTo(4.0, 13.5);
  tri.closeSubpath();
  QLinearGradient fill(0, 2, 0, 14);
  fill.setColorAt(0, QColor(96, 200, 96));
  fill.setColorAt(1, QColor(26, 128, 44));
  p.setPen(QPen(QColor(16, 84, 28), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(tri);
  return QIcon(pixmap);
}

QToolButton* MakeFlatButton(QWidget* parent, const QString& name, const QIcon& icon, int iconSize) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(icon);
  button->setIconSize(QSize(iconSize, iconSize));
  return button;
}

// Narrows, then shrinks, a caption's face until it fits its designed width:
// some languages say "Music Off" in many more letters than the window was drawn for.
void FitToWidth(QAbstractButton* button, int room) {
  // The ampersand only marks the keyboard shortcut and is not drawn, so it must not count toward
  // the width.
  const QString text = QString(button->text()).remove(QLatin1Char('&'));
  QFont font = FormFont();
  auto fits = [&] { return QFontMetrics(font).horizontalAdvance(text) <= room; };
  // Each narrower stretch is tried while the text is too wide, from 95 down to 80 in steps of 5.
  for (int stretch = 95; !fits() && stretch >= kNarrowestStretch; stretch -= 5)
    font.setStretch(stretch);
  // Only when narrowing is not enough, the size drops by a quarter point at a time down to the
  // scaled floor: 8.25 reaches 6.5 after seven steps at scale 1.
  while (!fits() && font.pointSizeF() > kSmallestPoints * windows::WindowScale())
    font.setPointSizeF(font.pointSizeF() - 0.25);
  button->setFont(font);
}

}  // namespace

frmMusic::frmMusic(MidiAPI& midi, MusicBox& box, bool& musicOn, SettingsSaver& settings,
                   TextGetter langText, int screenDpi, QWidget* parent, QString programFolder)
    : QDialog(parent),
      midi_(midi),
      box_(box),
      musicOn_(musicOn),
      settings_(settings),
      langText_(std::move(langText)),
      programFolder_(programFolder.isEmpty() ? MusicBox::ProgramFolder()
                                             : std::move(programFolder)) {
  // A zero or negative dpi falls back to the primary screen's logical dpi, or to 96 with no
  // screen.
  if (screenDpi <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    screenDpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
  }
  // Only exactly 120 dpi uses 12 twips a pixel; every other dpi is laid out at 15.
  twipsPerPixel_ = screenDpi == 120 ? 12 : 15;

  setObjectName(QString::fromLatin1(kWindowName));
  // A fixed single border without minimise, maximise or close.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFont(FormFont());
  // At 15 twips a pixel and scale 1, this gives 455 × 317 pixels.
  setFixedSize(Px(6825), Px(4755));
  // The controls must exist before LoadDesigned, which finds buttons by object name and fits
  // captions to their widths.
  BuildControls();
  LoadDesigned();

  // The load: the stored list, silence, and the middle of the screen.
  frmMusicLoadSub();
  // Stopping after the load leaves the dialog silent until a preview; the music window is unhooked
  // as well.
  midi_.StopMusic();
  midi_.UnhookMusicWindow();
  CentreOnScreen();
}

int frmMusic::Px(int twips) const {
  // twips × scale ÷ twips-per-pixel, rounded: 360 twips at scale 1 and 15 twips a pixel give 24
  // px.
  return qRound(double(twips) * windows::WindowScale() / twipsPerPixel_);
}

void frmMusic::BuildControls() {
  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("fraMusicMusic"));
  frame_->setGeometry(Px(120), Px(0), Px(6615), Px(4695));

  const qreal ratio = devicePixelRatioF();
  const int iconSize = Px(240);
  const QIcon folder = FolderIcon(iconSize, ratio);
  const QIcon play = PlayIcon(iconSize, ratio);

  for (int n = 0; n < kMusicSlots; ++n) {
    // Rows are 360 twips apart from 360, so slot 9 sits at 3600, above the options at 4080.
    const int y = 360 + 360 * n;
    const QString index = QString::number(n);
    Row& row = rows_[n];

    row.check = new QCheckBox(frame_);
    // The slot index is appended to each object name, and LoadDesigned and the accessors depend on
    // these names.
    row.check->setObjectName(QStringLiteral("chkMusic") + index);
    row.check->setGeometry(Px(120), Px(y), Px(255), Px(255));
    row.check->setEnabled(false);
    // Each lambda captures its own slot index, so one handler serves all rows.
    connect(row.check, &QCheckBox::clicked, this, [this, n] { CheckClicked(n); });

    row.path = new QLineEdit(frame_);
    row.path->setObjectName(QStringLiteral("txtOpenMusic") + index);
    row.path->setGeometry(Px(480), Px(y), Px(5175), Px(285));
    row.path->setReadOnly(true);
    // Read-only: a click may select the path to copy it, Tab passes it by.
    row.path->setFocusPolicy(Qt::ClickFocus);

    row.open = MakeFlatButton(frame_, QStringLiteral("cmdOpenMusic") + index, folder, iconSize);
    row.open->setGeometry(Px(5760), Px(y), Px(345), Px(330));
    connect(row.open, &QToolButton::clicked, this, [this, n] { OpenClicked(n); });

    row.preview = MakeFlatButton(frame_, QStringLiteral("cmdPreviewMusic") + index, play, iconSize);
    row.preview->setGeometry(Px(6120), Px(y), Px(345), Px(330));
    connect(row.preview, &QToolButton::clicked, this, [this, n] { PreviewClicked(n); });

    // Stands where the preview button would be, greyed, and does nothing.
    row.previewOff =
        MakeFlatButton(frame_, QStringLiteral("cmdPreviewMusic2") + index, play, iconSize);
    row.previewOff->setGeometry(Px(6120), Px(y), Px(345), Px(330));
    row.previewOff->setEnabled(false);
    row.previewOff->hide();
  }

  optOn_ = new QRadioButton(frame_);
  optOn_->setObjectName(QStringLiteral("optMusicOn"));
  optOn_->setGeometry(Px(240), Px(4080), Px(1500), Px(240));
  connect(optOn_, &QRadioButton::clicked, this, &frmMusic::MusicOnClicked);

  optOff_ = new QRadioButton(frame_);
  optOff_->setObjectName(QStringLiteral("optMusicOff"));
  optOff_->setGeometry(Px(240), Px(4320), Px(1500), Px(240));
  connect(optOff_, &QRadioButton::clicked, this, &frmMusic::MusicOffClicked);

  cmdRestore_ = new QPushButton(frame_);
  cmdRestore_->setObjectName(QStringLiteral("cmdRestoreDefaultMusic"));
  cmdRestore_->setGeometry(Px(1800), Px(4200), Px(1815), Px(375));
  // Only OK is the default button, so Enter never triggers Restore or Cancel.
  cmdRestore_->setAutoDefault(false);
  connect(cmdRestore_, &QPushButton::clicked, this, &frmMusic::RestoreDefaultClicked);

  cmdOk_ = new QPushButton(frame_);
  cmdOk_->setObjectName(QStringLiteral("cmdOptionsOk"));
  cmdOk_->setGeometry(Px(3960), Px(4200), Px(1215), Px(375));
  cmdOk_->setDefault(true);
  connect(cmdOk_, &QPushButton::clicked, this, &frmMusic::OkClicked);

  cmdCancel_ = new QPushButton(frame_);
  cmdCancel_->setObjectName(QStringLiteral("cmdOptionsCancel"));
  cmdCancel_->setGeometry(Px(5280), Px(4200), Px(1215), Px(375));
  cmdCancel_->setAutoDefault(false);
  connect(cmdCancel_, &QPushButton::clicked, this, &frmMusic::CancelClicked);
}

void frmMusic::LoadDesigned() {
  for (const LangTarget& target : LangTargets()) {
    // Only language targets for this window apply; a target without a window name is skipped.
    if (!target.Window || QLatin1String(target.Window) != QLatin1String(kWindowName)) continue;
    const QString text = QString::fromUtf8(target.Designed);
    if (target.Kind == LangTargetKind::WindowCaption) {
      setWindowTitle(text);
    } else if (auto* button = findChild<QAbstractButton*>(target.ObjectName())) {
      button->setText(text);
    }
  }
  // Set after the loop, so any designed text for OK is replaced.
  cmdOk_->setText(QStringLiteral("OK"));  // never translated
  FitCaptions();
}

void frmMusic::ApplyLanguageTexts() {
  // Without a text getter, the designed texts set by LoadDesigned stay.
  if (!langText_) return;
  for (const LangTarget& target : LangTargets()) {
    if (!target.Window || QLatin1String(target.Window) != QLatin1String(kWindowName)) continue;
    const QString text = langText_(target.Line);
    if (target.Kind == LangTargetKind::WindowCaption) {
      setWindowTitle(text);
    } else if (auto* button = findChild<QAbstractButton*>(target.ObjectName())) {
      button->setText(text);
    }
  }
  FitCaptions();
}

void frmMusic::FitCaptions() {
  const QStyle* s = style();
  // The caption's room is the radio's width less the indicator, its spacing and 2 pixels of slack.
  const int radioRoom = optOn_->width() - s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
                        s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) - 2;
  for (QRadioButton* option : {optOn_, optOff_}) FitToWidth(option, radioRoom);
  const int margin = 2 * s->pixelMetric(QStyle::PM_ButtonMargin);
  // Push buttons lose the style's margin on both sides.
  for (QPushButton* button : {cmdRestore_, cmdOk_, cmdCancel_})
    FitToWidth(button, button->width() - margin);
}

void frmMusic::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The title bar is the window manager's; the middle is taken for the client.
  windows::PlaceWindow(*this,
                       screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmMusic::ShowSlot(int n) {
  QLineEdit* path = rows_[n].path;
  path->setText(box_.trackSlots[n].path);
  path->setToolTip(box_.trackSlots[n].path);
  // A long path shows its end: the file name tells the tunes apart.
  path->setCursorPosition(path->text().size());
  rows_[n].check->setChecked(box_.trackSlots[n].checked);
}

void frmMusic::ShowPreview(int n, bool playable) {
  rows_[n].preview->setVisible(playable);
  rows_[n].previewOff->setVisible(!playable);
}

void frmMusic::frmMusicLoadSub() {
  // The working copy and the shared musicOn flag are overwritten from the store, discarding any
  // unsaved edits.
  box_.LoadFromStore(settings_.store());
  musicOn_ = settings_.store().PlayMusic();
  for (int n = 0; n < kMusicSlots; ++n) ShowSlot(n);
  // With music off every mark is disabled and only the greyed preview shows, whatever the slot
  // holds.
  if (!MusicIsOn()) {
    optOff_->setChecked(true);
    for (int n = 0; n < kMusicSlots; ++n) {
      rows_[n].check->setEnabled(false);
      ShowPreview(n, false);
    }
    return;
  }
  optOn_->setChecked(true);
  // Slots without a file keep their controls as they are.
  for (int n = 0; n < kMusicSlots; ++n) {
    if (box_.trackSlots[n].path.isEmpty()) continue;
    // A filled slot's preview is playable only when it is marked for the playlist.
    ShowPreview(n, box_.trackSlots[n].checked);
    rows_[n].check->setEnabled(true);
  }
}

// The caller's current musicOn value decides whether MidiAPI plays.
void frmMusic::MusicSub() { midi_.MusicSub(musicOn_); }

void frmMusic::showEvent(QShowEvent* event) {
  // Spontaneous shows, which come from the window system, skip the reload, so edits made in the
  // open dialog survive.
  if (!event->spontaneous()) {
    // The music is silent while the box is open, except for previews.
    midi_.StopMusic();
    midi_.UnhookMusicWindow();
    frmMusicLoadSub();
  }
  QDialog::showEvent(event);
}

void frmMusic::CheckClicked(int n) {
  const bool checked = rows_[n].check->isChecked();
  // Only the working copy changes; nothing is stored before OK.
  box_.trackSlots[n].checked = checked;
  ShowPreview(n, checked);
}

void frmMusic::MusicOnClicked() {
  // Nothing starts playing here; the playlist only starts from OkClicked through MusicSub.
  musicOn_ = true;
  for (int n = 0; n < kMusicSlots; ++n) {
    if (box_.trackSlots[n].path.isEmpty()) continue;
    ShowPreview(n, box_.trackSlots[n].checked);
    rows_[n].check->setEnabled(true);
  }
}

void frmMusic::MusicOffClicked() {
  musicOn_ = false;
  // Switching off silences any running preview at once.
  midi_.StopMusic();
  midi_.UnhookMusicWindow();
  for (int n = 0; n < kMusicSlots; ++n) {
    rows_[n].check->setEnabled(false);
    ShowPreview(n, false);
  }
}

void frmMusic::OpenClicked(int n) {
  QString folder = box_.musicFolder;
  // A stored folder that is empty or no longer a directory falls back to the program folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = programFolder_;
  const QString title =
      langText_ ? langText_(LineNumber(LangLine::MusicFileDialogTitle)) : QString();
  QString kind = langText_ ? langText_(LineNumber(LangLine::MidiFilterName)) : QString();
  // An empty or blank language line would leave the filter unnamed, so it becomes "MIDI".
  if (kind.trimmed().isEmpty()) kind = QStringLiteral("MIDI");

  QFileDialog dialog(this, title, folder,
                     QStringLiteral("%1 (%2)").arg(kind, QLatin1String(kMidiPatterns)));
  dialog.setObjectName(QStringLiteral("dlgOpenMusic"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  // Cancelling the file dialog, or getting no file back, leaves the slot as it was.
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;

  box_.ChooseFile(n, chosen.first());
  ShowSlot(n);
  if (MusicIsOn()) rows_[n].check->setEnabled(true);
  // Right after a choice, the preview follows whether music is on, not the slot's mark.
  ShowPreview(n, MusicIsOn());
}

// The preview call also receives the current musicOn value.
void frmMusic::PreviewClicked(int n) { midi_.PreviewMusic(n, musicOn_); }

void frmMusic::RestoreDefaultClicked() {
  const QString question =
      langText_ ? langText_(LineNumber(LangLine::RestoreMusicQuestion)) : QString();
  // The default list is applied only after the user answers OK.
  if (!AskRestoreDefaultMusic(this, question)) return;
  // The folder of the file dialog stays; nothing is saved before OK.
  box_.RestoreDefault(programFolder_);
  // Restoring defaults also turns the music on and enables and shows every slot's preview, filled
  // or not.
  musicOn_ = true;
  for (int n = 0; n < kMusicSlots; ++n) {
    ShowSlot(n);
    rows_[n].check->setEnabled(true);
    ShowPreview(n, true);
  }
  optOn_->setChecked(true);
}

void frmMusic::OkClicked() {
  // Only OK writes the working list to the store.
  settings_.SaveMusicBox(box_.List());
  emit MusicMenuChecked(MusicIsOn());
  // The playlist restarts according to the musicOn value set in the dialog.
  MusicSub();
  QDialog::accept();
}

void frmMusic::CancelClicked() {
  // Any preview still sounding is stopped before the stored state is read back.
  midi_.StopMusic();
  midi_.UnhookMusicWindow();
  // Every edit, "Play Music" and the folder go back to what is stored.
  frmMusicLoadSub();
  // Playback restarts only if the stored setting has music on.
  if (MusicIsOn()) MusicSub();
  emit MusicMenuChecked(MusicIsOn());
  QDialog::reject();
}

// Escape and the window manager's close both arrive here, so they also restore the stored state
// and report the menu mark.
void frmMusic::reject() { CancelClicked(); }

bool AskRestoreDefaultMusic(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kMessageTitle), question,
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setObjectName(QStringLiteral("msgRestoreDefaultMusic"));
  // OK is the default, so Enter confirms the restore.
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace ostak
