#pragma once
// Media players on Qt Multimedia (GStreamer decodes WAV, MP3 and the other
// formats it has plug-ins for). Nothing of Qt Multimedia is created before
// the first file is opened.
#include <memory>
#include <string>

#include "forms/media_player.h"

namespace pasrun {

class QtMediaPlayerFactory : public MediaPlayerFactory {
 public:
  // Waits until the file is loaded (MCI's open is synchronous too); nullptr
  // for a missing file or one the back end cannot play.
  std::unique_ptr<MediaPlayer> open(const std::string& fileName) override;
};

// True when the system has an audio output device.
bool audioOutputAvailable();

}  // namespace pasrun
