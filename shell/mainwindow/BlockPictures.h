#pragma once
// The 21 block pictures, held apart from any window: cell 0
// is the plain background colour, 1..7 come from the chosen skin and 8..20
// from the magic folder. Each is kept as a ready cell-sized square.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

#include "core/GameRecord.h"
#include "shell/mainwindow/Metrics.h"

namespace ostak {

inline constexpr int kSkinCount = 5;

class BlockPictures {
 public:
  explicit BlockPictures(QString programFolder);

  void SetMetrics(const Metrics& metrics);
  // Loading of the window: the thirteen magic pictures, then the skin.
  void Load(int skinNumber);
  // LoadPicturesSkinsDefault (1) and LoadPicturesSkins2..5; other numbers load
  // nothing and return false. An unreadable file keeps the picture it replaces.
  bool LoadSkin(int skinNumber);
  void SetBackColor(const QColor& color);
  QColor BackColor() const { return back_; }

  // The CellSize square copied for a cell value (0..20; others count as 0).
  const QImage& Cell(int value) const;
  bool HasPicture(int value) const;
  // Files that could not be read by the last loads, for the curious.
  const QStringList& Unreadable() const { return unreadable_; }

  static QString SkinFolder(int skinNumber);  // "default", "skin2" ... "skin5"

 private:
  void LoadInto(int value, const QString& file);
  void Rebuild(int value);

  QString folder_;
  Metrics metrics_;
  QColor back_{0, 0, 0};
  std::array<QImage, kPictureCount> source_;
  std::array<QImage, kPictureCount> cells_;
  QStringList unreadable_;
};

}  // namespace ostak
