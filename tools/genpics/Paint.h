// Small drawing helpers shared by the block and window pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdint>

namespace genpics {

// Linear blend: t = 0 gives a, t = 1 gives b (alpha blended too).
QColor mix(const QColor& a, const QColor& b, double t);
inline QColor tint(const QColor& c, double t) { return mix(c, QColor(255, 255, 255), t); }
inline QColor shade(const QColor& c, double t) { return mix(c, QColor(0, 0, 0), t); }
QColor withAlpha(QColor c, int alpha);

// Text as an outline path, centred on `centre`, `height` pixels from cap top to
// baseline. Paths let us fill text with gradients and stroke it at any scale.
QPainterPath textPath(const QString& text, double capHeight, bool bold = true, bool serif = false,
                      double letterSpacing = 0.0);
QPainterPath centredOn(const QPainterPath& path, QPointF centre);

// Deterministic smooth value noise in [0, 1]; `seed` picks the pattern.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}
  double at(double x, double y) const;
  // Sum of octaves, still in [0, 1].
  double fractal(double x, double y, int octaves) const;

 private:
  double lattice(int x, int y) const;
  std::uint32_t seed_;
};

// Small deterministic generator so every build draws the same pictures.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next();
  double uniform(double lo, double hi);

 private:
  std::uint32_t state_;
};

// Image with an opaque fill, ready to paint on.
QImage canvas(int width, int height, const QColor& fill);

// A painter with antialiasing on, the way every picture is drawn.
void prepare(QPainter& p);

}  // namespace genpics
