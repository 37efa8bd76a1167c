/*
 * Keeps the current game's play time on the game scheduler's clock by adding up each stretch from
 * a start or resumption to a pause or the end. An ended game's record waits in ended_ until
 * NoteEnded, the next start or Shutdown writes it through HistoryFile, stamped with the wall
 * clock. What the file reports about a repair, an unreadable file or a failed write is shown to
 * the player in the interface language.
 */
#include "shell/mainwindow/HistoryLink.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <utility>

#include "core/Game.h"
#include "shell/lang/OwnTexts.h"
#include "shell/mainwindow/Dialogs.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/ScoresLink.h"
#include "shell/mainwindow/ScoresWindow.h"

namespace ostak {

HistoryLink::HistoryLink(ScoresWindow& window, ScoresLink& scores, GameDriver& driver,
                         QString folder)
    : face_(window), scores_(scores), driver_(driver), file_(std::move(folder)), wallClock_([] {
        return QDateTime::currentSecsSinceEpoch();
      }) {}

HistoryLink::~HistoryLink() = default;

// The closed stretches plus the open one, if any: with 5,000,000 us stored, play resumed at
// 10,000,000 and the clock now at 12,500,000, the result is 7,500,000.
int64_t HistoryLink::PlayedUs() const {
  int64_t us = playedUs_;
  if (playing_) us += face_.game().scheduler().NowUs() - playingSinceUs_;
  return us;
}

// Repeated calls with the same state return early, so a pause after a pause cannot add a stretch
// twice.
void HistoryLink::Playing(bool on) {
  if (on == playing_) return;
  if (on) {
    playingSinceUs_ = face_.game().scheduler().NowUs();
  } else {
    playedUs_ = PlayedUs();
  }
  playing_ = on;
}

void HistoryLink::Follow(GameEvent event) {
  const Game& game = face_.game();
  switch (event) {
    case GameEvent::Started:
      // A game that ended without its check (a new one started first) is noted as it stands.
      if (ended_) Note(*std::exchange(ended_, std::nullopt));
      // Forces Playing(true) past its early return, so the clock restarts even when the previous
      // game was never paused or ended.
      playing_ = false;
      playedUs_ = 0;
      startLevel_ = game.Settings().StartLevel;
      type_ = game.Settings().GameType;
      Playing(true);
      break;
    case GameEvent::Resumed: Playing(true); break;
    case GameEvent::Paused: Playing(false); break;
    case GameEvent::Ended: {
      Playing(false);
      const GameRecord& s = game.State();
      PlayedGame g;
      g.type = type_;
      g.startLevel = startLevel_;
      // Negative counts from the game are stored as zero.
      g.score = std::max<int64_t>(0, s.Score);
      g.lines = std::max<int64_t>(0, s.Lines);
      g.level = std::max<int64_t>(0, s.Level);
      g.pieces = std::max<int64_t>(0, game.Globals().PiecesDealt);
      // Microseconds to milliseconds, truncated: 7,500,999 us gives 7,500 ms.
      g.playedMs = PlayedUs() / 1000;
      ended_ = g;
      break;
    }
    case GameEvent::OverShown:
    case GameEvent::TypeChanged: break;
  }
}

void HistoryLink::NoteEnded(bool enteredBestTen) {
  if (!ended_) return;
  // The exchange empties ended_, so a second call for the same game writes nothing.
  PlayedGame g = *std::exchange(ended_, std::nullopt);
  g.bestTen = enteredBestTen;
  Note(g);
}

void HistoryLink::Shutdown() {
  if (ended_) Note(*std::exchange(ended_, std::nullopt));
}

void HistoryLink::Note(PlayedGame game) {
  // The time is taken when the game is noted, which can be later than when it ended.
  game.endedAt = wallClock_();
  if (!file_.Append(game)) Tell(file_.Report());
}

void HistoryLink::Tell(const HistoryReport& report) {
  const auto language = face_.InterfaceLanguage();
  const QString file = QDir::toNativeSeparators(report.file);
  switch (report.kind) {
    case HistoryReport::Fine: break;
    case HistoryReport::Repaired:
      face_.Notify(OwnTextOf(OwnText::HistoryRepaired, language)
                       .arg(file, QDir::toNativeSeparators(report.copy))
                       .arg(report.damagedLines));
      break;
    case HistoryReport::Unreadable:
      face_.Notify(OwnTextOf(OwnText::HistoryUnreadable, language).arg(file, report.reason));
      break;
    case HistoryReport::NotSaved:
      face_.Notify(OwnTextOf(OwnText::HistoryNotSaved, language).arg(file, report.reason));
      break;
  }
}

void HistoryLink::ShowHistory() {
  GameHistory history = file_.Load();
  Tell(file_.Report());
  // Indexed by game type, from 1 to kGameTypes; slot 0 stays zero.
  std::array<double, kGameTypes + 1> thresholds{};
  for (int type = 1; type <= kGameTypes; ++type)
    thresholds[std::size_t(type)] = scores_.ThresholdOf(type);
  frmHistory dialog(std::move(history), thresholds, face_.InterfaceLanguage(),
                    face_.game().Settings().GameType, face_.ScoresOwner());
  // Set only while the modal dialog is open, so window() is null at all other times.
  window_ = &dialog;
  face_.dialogs().ShowModal(dialog);
  window_ = nullptr;
}

}  // namespace ostak
