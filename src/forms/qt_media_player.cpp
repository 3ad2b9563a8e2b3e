/*
 * Plays sound files through Qt Multimedia and turns its asynchronous player into one that callers
 * can wait on. Opening a file pumps the event loop until loading ends, an error appears or the
 * time limit passes, and a waiting play pumps it the same way until playback ends. The end of a
 * play range is kept in stopAt_ and enforced by stopAtEndOfRange, which the timer, the position
 * signal and the wait loop share. Stopping or seeking drops a pending range end.
 */
#include "forms/qt_media_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "gui/gui_application.h"
#include "platform/file_names.h"

namespace pasrun {
namespace {

constexpr int kLoadLimitMs = 5000;
// A player whose position has not moved for this long while playing is
// taken as stuck (no audio device, a broken stream), so a "wait" ends.
constexpr int kStallLimitMs = 3000;
// How often positionChanged arrives is up to the back end, so a timer checks the range end as
// well.
constexpr int kStopCheckMs = 10;

// Lets queued signals of the media back end arrive; user input stays queued,
// so no script event runs inside a sound call.
void letBackEndWork() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // processEvents returns at once when nothing is queued, so without this pause the waiting loops
  // would keep a processor core busy.
  QThread::msleep(2);
}

class QtMediaPlayer final : public MediaPlayer {
 public:
  QtMediaPlayer() {
    player_.setAudioOutput(&output_);
    stopCheck_.setInterval(kStopCheckMs);
    QObject::connect(&stopCheck_, &QTimer::timeout, &player_, [this] { stopAtEndOfRange(); });
    QObject::connect(&player_, &QMediaPlayer::positionChanged, &player_, [this] { stopAtEndOfRange(); });
  }
  // Stops in the destructor body, while the output, timer and range end that a stop signal may
  // reach still exist.
  ~QtMediaPlayer() override { player_.stop(); }

  bool load(const QUrl& source) {
    player_.setSource(source);
    QElapsedTimer clock;
    clock.start();
    while (player_.mediaStatus() == QMediaPlayer::LoadingMedia && player_.error() == QMediaPlayer::NoError &&
           clock.elapsed() < kLoadLimitMs)
      letBackEndWork();
    return player_.error() == QMediaPlayer::NoError && player_.mediaStatus() != QMediaPlayer::InvalidMedia &&
           player_.mediaStatus() != QMediaPlayer::NoMedia;
  }

  void play(const PlayRange& range, bool wait) override {
    // The move leaves the player paused at the start position, and play() below continues from
    // there. For a range of 1000 to 3000, playback starts at 1000 and is paused at the first check
    // that finds the position at 3000 or later.
    if (range.fromMs) moveTo(*range.fromMs);
    stopAt_ = range.toMs;
    if (stopAt_) stopCheck_.start();
    player_.play();
    if (wait) waitWhilePlaying();
  }

  void pause() override { player_.pause(); }

  void resume() override {
    if (player_.playbackState() == QMediaPlayer::PausedState) player_.play();
  }

  void stop() override {
    endRange();
    player_.stop();
  }

  void seek(std::int64_t positionMs) override {
    endRange();
    moveTo(positionMs);
  }

  void seekToEnd() override { seek(player_.duration()); }

 private:
  // A stopped player forgets positions; a paused one keeps them.
  void moveTo(std::int64_t positionMs) {
    if (player_.playbackState() != QMediaPlayer::PausedState) player_.pause();
    player_.setPosition(positionMs);
  }

  void endRange() {
    stopAt_.reset();
    stopCheck_.stop();
  }

  void stopAtEndOfRange() {
    if (!stopAt_) return;
    if (player_.playbackState() != QMediaPlayer::PlayingState) {
      // A paused player keeps its range, so that resume() still ends where play() was told to.
      if (player_.playbackState() == QMediaPlayer::StoppedState) endRange();
      return;
    }
    if (player_.position() < *stopAt_) return;
    // Cleared before pausing, so a signal sent by pause() finds no range and returns.
    endRange();
    player_.pause();
  }

  void waitWhilePlaying() {
    QElapsedTimer stalled;
    stalled.start();
    // The loop ends when the player leaves the playing state. If the position stays at 500, say,
    // for more than 3000 ms, stop() forces that change.
    qint64 lastPosition = player_.position();
    while (player_.playbackState() == QMediaPlayer::PlayingState) {
      letBackEndWork();
      stopAtEndOfRange();
      if (player_.position() != lastPosition) {
        lastPosition = player_.position();
        stalled.restart();
      } else if (stalled.elapsed() > kStallLimitMs) {
        stop();
      }
    }
  }

  // The output is declared first so that it outlives the player using it.
  QAudioOutput output_;
  QMediaPlayer player_;
  QTimer stopCheck_;
  std::optional<std::int64_t> stopAt_;
};

}  // namespace

std::unique_ptr<MediaPlayer> QtMediaPlayerFactory::open(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(platform::nativePath(fileName), error);
  // Checked before Qt is touched, so a missing file does not start the application object.
  if (error || !std::filesystem::is_regular_file(path, error)) return nullptr;
  gui::guiApplication();
  auto player = std::make_unique<QtMediaPlayer>();
  if (!player->load(QUrl::fromLocalFile(QString::fromStdString(path.string())))) return nullptr;
  return player;
}

bool audioOutputAvailable() {
  gui::guiApplication();
  return !QMediaDevices::audioOutputs().isEmpty();
}

}  // namespace pasrun
