#pragma once
// Wave files written by the tests: headers as the audio layer reads them.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace ostak::testing {

inline QByteArray LE(quint32 v, int bytes) {
  QByteArray b;
  for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  return b;
}

inline QByteArray Chunk(const char* id, const QByteArray& body) {
  QByteArray c = QByteArray(id, 4) + LE(body.size(), 4) + body;
  if (body.size() % 2) c.append('\0');
  return c;
}

inline QByteArray Fmt(int channels, int rate, int bits) {
  const int block = channels * bits / 8;
  return Chunk("fmt ", LE(1, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate * block, 4) +
                           LE(block, 2) + LE(bits, 2));
}

inline QByteArray Riff(const QByteArray& chunks) {
  return "RIFF" + LE(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// A quiet tone of `frames` frames: real samples, so the audio layer may decode it.
inline QByteArray Wave(int channels, int rate, int frames) {
  QByteArray data;
  for (int i = 0; i < frames * channels; ++i) data += LE(quint16(qint16((i % 50) * 20 - 500)), 2);
  return Riff(Fmt(channels, rate, 16) + Chunk("data", data));
}

inline void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace ostak::testing
