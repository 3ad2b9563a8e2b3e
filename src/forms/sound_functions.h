#pragma once
// The snd* family: sndPlaySound and sndMCIString over Qt Multimedia. The
// players are made when a sound function first needs one; whatever still
// plays when the script's run ends is stopped then.
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

// Plays the file asynchronously in place of the sound played before; a file
// that does not exist changes nothing.
void sndPlaySound(const std::string& FileName);

// One MCI command string (mci_interpreter.h); the result is not reported.
void sndMCIString(const std::string& str);

// Stops and closes every sound the script started (also done after the run).
void stopAllSounds();

// Registration order: sndPlaySound, sndMCIString.
HostFunctionFamily soundFunctions();

}  // namespace pasrun
