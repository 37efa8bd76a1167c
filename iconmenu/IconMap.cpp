/*
 * Keeps an ordered list of caption and index pairs, looked up by caption without regard to case;
 * an index of 0 stands for no entry.
 */
#include "iconmenu/IconMap.h"

qsizetype cIconMap::Find(const QString& caption) const {
  for (qsizetype i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].first.compare(caption, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

std::optional<int> cIconMap::Get(const QString& caption) const {
  const qsizetype i = Find(caption);
  if (i < 0) return std::nullopt;
  return m_entries[i].second;
}

std::optional<int> cIconMap::At(int position) const {
  // Positions count from 1.
  if (position < 1 || position > m_entries.size()) return std::nullopt;
  return m_entries[position - 1].second;
}

void cIconMap::Put(const QString& caption, int index) {
  const qsizetype i = Find(caption);
  if (index == 0) {
    if (i >= 0) m_entries.removeAt(i);
  } else if (i >= 0) {
    // The new caption's case replaces the stored one.
    m_entries[i] = {caption, index};
  } else {
    m_entries.append({caption, index});
  }
}

void cIconMap::Move(const QString& from, const QString& to) {
  qsizetype i = Find(from);
  if (i < 0) return;
  const qsizetype j = Find(to);
  if (j >= 0 && j != i) {
    m_entries.removeAt(j);
    // Removing an entry before i shifts i down by one.
    if (j < i) --i;
  }
  m_entries[i].first = to;
}
