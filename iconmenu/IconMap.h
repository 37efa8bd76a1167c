// Bindings of item captions to image indexes, in the order they were made.
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class cIconMap {
 public:
  // Captions are compared without regard to letter case.
  std::optional<int> Get(const QString& caption) const;
  // Binding at a 1-based position.
  std::optional<int> At(int position) const;
  // Binds or rebinds a caption; index 0 removes the binding instead.
  void Put(const QString& caption, int index);
  // Gives the binding of `from` to `to` in place, replacing any binding `to` had. Does
  // nothing when `from` has none.
  void Move(const QString& from, const QString& to);
  int Count() const { return int(m_entries.size()); }
  void Clear() { m_entries.clear(); }

 private:
  qsizetype Find(const QString& caption) const;

  QList<std::pair<QString, int>> m_entries;
};
