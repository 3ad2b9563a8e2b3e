#pragma once
// What the sound functions need of a media player, so that the MCI command
// interpreter works over any player (Qt Multimedia in the program, a
// recording fake in tests). Positions are milliseconds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pasrun {

struct PlayRange {
  std::optional<std::int64_t> fromMs;  // else from the current position
  std::optional<std::int64_t> toMs;    // else to the end
};

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;  // stops playing
  // Starts playing and returns at once; with `wait`, when playing has ended.
  virtual void play(const PlayRange& range, bool wait) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;  // after pause
  virtual void stop() = 0;
  // Stops playing and moves to the position.
  virtual void seek(std::int64_t positionMs) = 0;
  virtual void seekToEnd() = 0;
};

class MediaPlayerFactory {
 public:
  virtual ~MediaPlayerFactory() = default;
  // A player for the file (a script's file name); nullptr when the file is
  // missing or cannot be played.
  virtual std::unique_ptr<MediaPlayer> open(const std::string& fileName) = 0;
};

}  // namespace pasrun
