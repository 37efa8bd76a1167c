#pragma once
// Which window sizes fit the desktop: a size is offered only when the whole
// window at that size (its frame, menu bar and client) fits the area of its
// screen that panels leave free.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <span>

namespace ostak {

// The window's outer size at a size in per cent: client, menu bar and frame.
using OuterSizeAt = std::function<QSize(int percent)>;

// The largest of `sizes` (ascending) not above `wanted` whose outer size fits
// `area`; the smallest when none fits, so the window is never smaller than
// designed.
int LargestFittingSize(std::span<const int> sizes, int wanted, const OuterSizeAt& outerAt,
                       const QRect& area);

// A frame of `size` centred on `centre`, moved as little as needed to lie
// inside `area` (its top left corner inside when it is larger).
QRect CentredInside(QSize size, QPoint centre, const QRect& area);

}  // namespace ostak
