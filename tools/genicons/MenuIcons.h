// The game's 18 menu icons, drawn on a 16-unit grid so that they stay crisp at 16 pixels.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Keys of the images: the eight of the main menus, then ten for the "Our Games" submenu.
QStringList MenuIconKeys();

// The icon under `key` as a size x size ARGB image; a null image for an unknown key.
QImage DrawMenuIcon(const QString& key, int size);
