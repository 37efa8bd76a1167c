/*
 * Provides colour blending, text turned into outline paths, seeded value noise, a xorshift random
 * generator, and canvas and painter setup for the picture drawers. Noise hashes each integer
 * lattice point together with the seed and blends the four surrounding corners along a smoothstep
 * curve. fractal sums octaves at doubling frequency and halving weight. Rng advances its state on
 * each call, so one seed always replays the same sequence.
 */
#include "tools/genpics/Paint.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace genpics {

// t is clamped, so values outside 0..1 give a or b exactly. Each channel is rounded separately:
// mixing (255,0,0) with white at 0.5 gives (255,128,128), because 127.5 rounds up.
QColor mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto lerp = [t](double x, double y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(std::clamp(alpha, 0, 255));
  return c;
}

QPainterPath textPath(const QString& text, double capHeight, bool bold, bool serif,
                      double letterSpacing) {
  // Lay the text out large, then scale: QFont sizes are whole pixels only.
  constexpr int base = 200;
  QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(base);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  if (letterSpacing != 0.0) {
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 + letterSpacing);
  }
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QFontMetricsF metrics(font);
  // Falls back to 0.72 of the ascent when the font reports no cap height, so the divisor below is
  // never zero.
  const double cap = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.72;
  QTransform scale;
  // Uniform scale by capHeight / cap, so the laid-out cap height becomes exactly capHeight and the
  // proportions are kept.
  scale.scale(capHeight / cap, capHeight / cap);
  return scale.map(path);
}

QPainterPath centredOn(const QPainterPath& path, QPointF centre) {
  const QRectF box = path.boundingRect();
  return path.translated(centre - box.center());
}

namespace {
std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
}  // namespace

double Noise::lattice(int x, int y) const {
  const std::uint32_t h = hash(static_cast<std::uint32_t>(x) * 73856093u ^
                               static_cast<std::uint32_t>(y) * 19349663u ^ hash(seed_));
  // Keeps the low 24 bits and divides by their maximum, so the result lies in [0, 1].
  return (h & 0xffffffu) / double(0xffffff);
}

double Noise::at(double x, double y) const {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = smooth(x - fx), ty = smooth(y - fy);
  const double a = lattice(ix, iy), b = lattice(ix + 1, iy);
  const double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  // Bilinear blend of the four corners with smoothed weights, so the result stays between the
  // smallest and largest corner value.
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double Noise::fractal(double x, double y, int octaves) const {
  double sum = 0, weight = 1, total = 0, freq = 1;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is shifted by its own offset, so octaves do not share lattice points at the
    // origin. With three octaves the weights are 1, 0.5 and 0.25, and the sum is divided by 1.75.
    sum += at(x * freq + i * 17.3, y * freq - i * 9.1) * weight;
    total += weight;
    weight *= 0.5;
    freq *= 2.0;
  }
  return sum / total;
}

std::uint32_t Rng::next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// next() / 2^32 lies in [0, 1), so the result lies in [lo, hi).
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

QImage canvas(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

void prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
}

}  // namespace genpics
