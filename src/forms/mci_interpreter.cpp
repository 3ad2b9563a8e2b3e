/*
 * Splits a command string into words, picks the handler by the first word and turns the rest into
 * calls on a MediaPlayer. Open devices live in one list that owns their players: open adds an
 * entry, close removes it, and the other commands look the device up by name. The handlers check
 * the words of a command before they act, so a malformed command returns silently with nothing
 * changed.
 */
#include "forms/mci_interpreter.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "common/name_hash.h"

namespace pasrun {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is(const std::string& word, std::string_view keyword) { return SameTextAscii(word, keyword); }

// "wait" and "notify" may follow any command; the interpreter always works
// synchronously except for play, which looks at "wait" itself.
bool isTimingFlag(const std::string& word) { return is(word, "wait") || is(word, "notify"); }

std::optional<std::int64_t> position(const std::string& word) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word: "12ms" stops early, "-5" is negative and a number too big
  // for 64 bits reports an error, so none of them is a position.
  if (error != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
  return value;
}

// "waveaudio!C:\a.wav" names the device type before the file.
std::string elementName(const std::string& word) {
  const std::size_t bang = word.find('!');
  if (bang == std::string::npos || bang == 0) return word;
  const std::string_view type(word.data(), bang);
  // A path character before the "!" means that it belongs to the file name, so "C:\a!b.wav" stays
  // whole.
  if (type.find_first_of("/\\.:") != std::string_view::npos) return word;
  return word.substr(bang + 1);
}

}  // namespace

// Scans once from left to right: open "C:\my file.wav" alias A gives four words, the second
// without its quotes. A quote counts only at the start of a word, and "" gives an empty word.
std::vector<std::string> mciWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < command.size()) {
    if (isBlank(command[at])) {
      ++at;
      continue;
    }
    std::size_t end;
    if (command[at] == '"') {
      end = command.find('"', at + 1);
      // Without a closing quote the word runs to the end of the command.
      if (end == std::string_view::npos) end = command.size();
      words.emplace_back(command.substr(at + 1, end - at - 1));
      // May step one past the end, which the loop condition accepts.
      at = end + 1;
      continue;
    }
    end = at;
    while (end < command.size() && !isBlank(command[end])) ++end;
    words.emplace_back(command.substr(at, end - at));
    at = end;
  }
  return words;
}

// The list keeps ownership; the pointer is good only until the device is closed.
MediaPlayer* MciInterpreter::find(std::string_view name) const {
  for (const Device& device : devices_)
    if (SameTextAscii(device.name, name)) return device.player.get();
  return nullptr;
}

void MciInterpreter::execute(std::string_view command) {
  const Words words = mciWords(command);
  // Guarantees words[1] here and in the handlers, and makes begin() + 2 a valid iterator.
  if (words.size() < 2) return;
  const std::string& verb = words[0];
  // open and close come before the device lookup: open names a device that is not in the list yet,
  // and close may name "all".
  if (is(verb, "open")) return open(words);
  if (is(verb, "close")) return close(words);
  // Milliseconds are the only time format there is: "set A time format
  // milliseconds" has nothing to change, and other settings are not known.
  if (is(verb, "set")) return;
  MediaPlayer* player = find(words[1]);
  if (!player) return;
  if (is(verb, "play")) return play(*player, words);
  if (is(verb, "seek")) return seek(*player, words);
  if (!std::all_of(words.begin() + 2, words.end(), isTimingFlag)) return;
  if (is(verb, "pause"))
    player->pause();
  else if (is(verb, "resume"))
    player->resume();
  else if (is(verb, "stop"))
    player->stop();
}

void MciInterpreter::open(const Words& words) {
  const std::string element = elementName(words[1]);
  // The default name keeps the type prefix: "open waveaudio!a.wav" opens a.wav, but the device is
  // called "waveaudio!a.wav".
  std::string name = words[1];
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (isTimingFlag(words[i]) || is(words[i], "shareable")) continue;
    // What remains are options that take a value, so one at the very end makes the command
    // invalid.
    if (i + 1 >= words.size()) return;
    if (is(words[i], "alias"))
      name = words[++i];
    else if (is(words[i], "type"))
      ++i;  // the back end finds the format itself
    else
      return;
  }
  // Checked before the factory is asked, so a name in use never opens the file a second time.
  if (find(name)) return;
  auto player = factory_.open(element);
  if (player) devices_.push_back({name, std::move(player)});
}

// Collects the range first and starts the player last: "play A from 1000 to 2000 wait" calls play
// once with 1000, 2000 and true, while a bad word returns with the player untouched.
void MciInterpreter::play(MediaPlayer& player, const Words& words) {
  PlayRange range;
  bool wait = false;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (is(words[i], "wait")) {
      wait = true;
    } else if (is(words[i], "notify")) {
    } else if ((is(words[i], "from") || is(words[i], "to")) && i + 1 < words.size()) {
      auto at = position(words[i + 1]);
      if (!at) return;
      (is(words[i], "from") ? range.fromMs : range.toMs) = *at;
      ++i;
    } else {
      // Also reached by a "from" or "to" with no word after it.
      return;
    }
  }
  player.play(range, wait);
}

void MciInterpreter::seek(MediaPlayer& player, const Words& words) {
  // Four words are the minimum, as in "seek A to 500"; this check also makes begin() + 4 valid.
  if (words.size() < 4 || !is(words[2], "to")) return;
  if (!std::all_of(words.begin() + 4, words.end(), isTimingFlag)) return;
  const std::string& target = words[3];
  if (is(target, "start")) {
    player.seek(0);
  } else if (is(target, "end")) {
    player.seekToEnd();
  } else if (auto at = position(target)) {
    player.seek(*at);
  }
}

void MciInterpreter::close(const Words& words) {
  if (!std::all_of(words.begin() + 2, words.end(), isTimingFlag)) return;
  // Tested before the names, so "all" is the keyword even if a device bears that name.
  if (is(words[1], "all")) {
    closeAll();
    return;
  }
  auto device =
      std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return SameTextAscii(d.name, words[1]); });
  // Erasing the entry destroys its player, which stops the sound.
  if (device != devices_.end()) devices_.erase(device);
}

}  // namespace pasrun
