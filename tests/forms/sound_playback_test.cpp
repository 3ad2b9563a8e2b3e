#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "forms/qt_media_player.h"

// libpulse keeps the context of a connection to a sound server that failed
// (a machine without one); that is not this program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\n"; }

namespace pasrun {
namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a 440 Hz tone.
void writeTone(const std::string& path, int milliseconds) {
  constexpr std::uint32_t kRate = 22050;
  const std::uint32_t samples = kRate * static_cast<std::uint32_t>(milliseconds) / 1000;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  put(out, 36 + samples * 2, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // channels
  put(out, kRate, 4);
  put(out, kRate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i)
    put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / kRate))), 2);
}

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("pasrun_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const char* name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

TEST_F(SoundFiles, MissingFilesOpenNoPlayer) {
  QtMediaPlayerFactory factory;
  EXPECT_EQ(factory.open(path("missing.wav")), nullptr);
  EXPECT_EQ(factory.open(folder_.string()), nullptr);
}

// Skipped without an audio output; PASRUN_TRY_PLAYBACK=1 tries it all the
// same (GStreamer then plays to no device, keeping time).
TEST_F(SoundFiles, PlaysAGeneratedToneToItsEnd) {
  if (std::getenv("PASRUN_TRY_PLAYBACK") == nullptr && !audioOutputAvailable())
    GTEST_SKIP() << "no audio output on this machine: real playback not tried";
  writeTone(path("tone.wav"), 600);
  QtMediaPlayerFactory factory;
  auto player = factory.open(path("tone.wav"));
  ASSERT_NE(player, nullptr);
  const auto start = std::chrono::steady_clock::now();
  player->play({}, true);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(400));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  // A range ends where it says.
  const auto rangeStart = std::chrono::steady_clock::now();
  player->play({100, 300}, true);
  EXPECT_LT(std::chrono::steady_clock::now() - rangeStart, std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace pasrun
