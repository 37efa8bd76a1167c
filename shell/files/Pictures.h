#pragma once
// Pictures read by the one rule of every file the program opens: the bytes
// come through ReadLimited (no wait on a named pipe, regular files only, a
// bound on the size) and are decoded from memory. The toolkit is never given
// a picture's path, as it would open the file its own way.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace ostak {

// The picture's bytes; empty when it cannot be used.
QByteArray ReadPictureBytes(const QString& path);
// The picture, null when it cannot be read. A name ending in "@2x" (before
// its suffix) is a picture for twice the pixels, as the toolkit would take it.
QImage ReadPicture(const QString& path);
QPixmap ReadPixmap(const QString& path);
QIcon ReadIcon(const QString& path);

}  // namespace ostak
