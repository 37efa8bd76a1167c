#pragma once
// Where the player's own files go. A build folder run in place keeps them
// beside the program; an installed copy treats its own folder as read-only,
// whoever runs it, and keeps each player's files in their per-user folder.
#include <QString>

namespace ostak {

// The file that the installation puts in the program's data folder (the one
// holding pics/, sound/, ...) to mark it installed.
inline constexpr const char* kInstalledMark = "ostakpro.installed";

// True when the program whose data lie in programFolder is an installed copy.
bool IsInstalledCopy(const QString& programFolder);

// True when a file can be made in folder (tried, not guessed from the mode
// bits: read-only mounts and root's rights both count).
bool IsWritableFolder(const QString& folder);

// Copies the files of `from` that `to` lacks into `to`, writable by the
// owner; files already in `to` are left alone.
void SeedFolder(const QString& from, const QString& to);

// <per-user data folder>/<name>, that is
// ~/.local/share/Orvane Group/Orvane Stakkal Pro/<name>.
QString PerUserDataFolder(const QString& name);

// The folder `name` ("scores") for the player's files:
// - an installed copy: always the per-user folder (seeded from any files
//   shipped beside the program, never overwriting the player's);
// - a copy run in place: the folder beside the program, made when missing
//   (seeded then from the per-user folder, so tables kept there while it was
//   missing carry over). Its tables win over per-user ones; the per-user
//   folder is used only while the folder beside the program cannot be written.
QString WritableDataFolder(const QString& programFolder, const QString& name);

}  // namespace ostak
