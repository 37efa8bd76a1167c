/*
 * Picture reading in layers: ReadPictureBytes gets the bytes through ReadLimited under the picture
 * bound, ReadPicture decodes them in memory, and ReadPixmap and ReadIcon convert that image, so a
 * failure anywhere below ends as an empty array, a null image or pixmap, or an empty icon.
 */
#include "shell/files/Pictures.h"

#include <QFile>
#include <QFileInfo>

#include "shell/files/ReadLimited.h"

namespace ostak {

QByteArray ReadPictureBytes(const QString& path) {
  const FileRead read = ReadLimited(QFile::encodeName(path).toStdString(), FileKind::Picture);
  if (!read.Ok()) return {};
  return QByteArray(read.bytes.data(), qsizetype(read.bytes.size()));
}

QImage ReadPicture(const QString& path) {
  const QByteArray bytes = ReadPictureBytes(path);
  if (bytes.isEmpty()) return {};
  // The format comes from the bytes; the suffix only helps where they say little.
  QImage image = QImage::fromData(bytes, QFileInfo(path).suffix().toLatin1().constData());
  // A suffix that misnames the format fails the first decode, so decoding again lets the bytes
  // alone decide.
  if (image.isNull()) image = QImage::fromData(bytes);
  if (!image.isNull() && QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x")))
    image.setDevicePixelRatio(2.0);
  return image;
}

QPixmap ReadPixmap(const QString& path) { return QPixmap::fromImage(ReadPicture(path)); }

QIcon ReadIcon(const QString& path) {
  const QPixmap pixmap = ReadPixmap(path);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace ostak
