#pragma once
// Where the player's own files go. The program keeps its data beside itself,
// but an installed copy under a system prefix cannot write there: then the
// player's files live in a per-user folder, seeded from the shipped ones.
#include <QString>

namespace ostak {

// True when a file can be made in folder (tried, not guessed from the mode
// bits: read-only mounts and root's rights both count).
bool IsWritableFolder(const QString& folder);

// Copies the files of `from` that `to` lacks into `to`, writable by the
// owner; files already in `to` are left alone.
void SeedFolder(const QString& from, const QString& to);

// The folder `name` ("scores") beside the program when it can be written;
// otherwise <per-user data folder>/<name>, that is
// ~/.local/share/Orvane Group/Orvane Stakkal Pro/<name>, where the files
// shipped beside the program are copied (writable) the first time and never
// overwritten later. When even that folder cannot be made, the one beside the
// program is returned, so that reading still works.
QString WritableDataFolder(const QString& programFolder, const QString& name);

}  // namespace ostak
