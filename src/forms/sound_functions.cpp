#include "forms/sound_functions.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "forms/mci_interpreter.h"
#include "forms/qt_media_player.h"
#include "forms/run_cleanup.h"
#include "platform/file_names.h"

namespace pasrun {
namespace {

// The players of one process: the devices of the MCI commands and the one
// sound of sndPlaySound.
class SoundSystem {
 public:
  SoundSystem() : mci_(factory_) {}

  void playSound(const std::string& fileName) {
    sound_.reset();  // a new sound replaces the one before
    sound_ = factory_.open(fileName);
    if (sound_) sound_->play({}, false);
  }

  void command(const std::string& text) { mci_.execute(text); }

  void stopAll() {
    sound_.reset();
    mci_.closeAll();
  }

 private:
  QtMediaPlayerFactory factory_;
  MciInterpreter mci_;
  std::unique_ptr<MediaPlayer> sound_;
};

SoundSystem* gSoundSystem = nullptr;

SoundSystem& soundSystem() {
  if (!gSoundSystem) {
    // Kept to the end of the process (players are closed after each run);
    // destroying it among the statics would outlive the Qt application.
    gSoundSystem = new SoundSystem();
    registerRunCleanup(&stopAllSounds);
  }
  return *gSoundSystem;
}

bool isFile(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(platform::nativePath(fileName), error);
}

const HostFunction kSoundFunctions[] = {
    {"procedure sndPlaySound(FileName: string);", PASRUN_HOST(sndPlaySound)},
    {"procedure sndMCIString(const str : String);", PASRUN_HOST(sndMCIString)},
};

}  // namespace

void sndPlaySound(const std::string& FileName) {
  if (isFile(FileName)) soundSystem().playSound(FileName);
}

void sndMCIString(const std::string& str) { soundSystem().command(str); }

void stopAllSounds() {
  if (gSoundSystem) gSoundSystem->stopAll();
}

HostFunctionFamily soundFunctions() { return kSoundFunctions; }

}  // namespace pasrun
