#include "MediaLink.h"

#include "MainWindow.h"

namespace ostak {

MediaLink::MediaLink(MainWindow& window) : window_(window) {}
MediaLink::~MediaLink() = default;

void MediaLink::LoadMusicWindow() {}
void MediaLink::PlaySound(const QString&) {}
int64_t MediaLink::PlaySoundWait(const QString&) { return 0; }
void MediaLink::StartMusic() {}
void MediaLink::StopMusic() {}
void MediaLink::ShowMusicBox() {}

}  // namespace ostak
