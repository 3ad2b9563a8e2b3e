#pragma once
// The common MCI command strings over media players:
//   open FILE [type T] [alias A]     (FILE may be "quoted" or TYPE!FILE)
//   play A [from N] [to M] [wait]
//   pause A, resume A, stop A
//   seek A to start|end|N
//   close A | close all
//   set A time format milliseconds   (also "ms"; the only format there is)
// A device is named by its alias, or by FILE as written when it has none;
// names are compared without letter case. "wait" and "notify" are accepted
// on every command. Anything else, and any command that fails (an unknown
// device, a file that cannot be opened, a name already in use), changes
// nothing; results are never reported.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/media_player.h"

namespace pasrun {

class MciInterpreter {
 public:
  explicit MciInterpreter(MediaPlayerFactory& factory) : factory_(factory) {}

  void execute(std::string_view command);

  // Closes every device (stopping what plays).
  void closeAll() { devices_.clear(); }
  bool isOpen(std::string_view name) const { return find(name) != nullptr; }

 private:
  struct Device {
    std::string name;
    std::unique_ptr<MediaPlayer> player;
  };
  using Words = std::vector<std::string>;

  MediaPlayer* find(std::string_view name) const;
  void open(const Words& words);
  void play(MediaPlayer& player, const Words& words);
  void seek(MediaPlayer& player, const Words& words);
  void close(const Words& words);

  MediaPlayerFactory& factory_;
  std::vector<Device> devices_;
};

// The words of a command string: split at blanks, a word in double quotes
// kept whole (quotes removed).
std::vector<std::string> mciWords(std::string_view command);

}  // namespace pasrun
