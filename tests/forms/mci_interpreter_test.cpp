/*
 * Tests the command interpreter without any sound: RecordingFactory hands out players that write
 * down the calls they receive, and the tests compare that log with the expected text. A command
 * string goes into execute(), which may ask the factory for a player or call one opened before.
 * Ignored commands are recognised by a silent log and a device that is still open. The players
 * hold a reference to the factory's log, so the factory must be declared before the interpreter
 * and outlive it.
 */
#include "forms/mci_interpreter.h"

#include <gtest/gtest.h>

#include <map>

namespace pasrun {
namespace {

// Players that write each call as a line "NAME: call" to one shared log.
class RecordingFactory : public MediaPlayerFactory {
 public:
  std::unique_ptr<MediaPlayer> open(const std::string& fileName) override {
    // A name containing "missing" plays the part of a file that cannot be opened; it leaves no log
    // line and uses up no number.
    if (fileName.find("missing") != std::string::npos) return nullptr;
    // The running number tells players apart even when they have the same file, as a.wav#1 and
    // a.wav#2.
    const std::string name = fileName + "#" + std::to_string(++opened_);
    log += "open " + name + "\n";
    return std::make_unique<Player>(name, log);
  }
  std::string log;

 private:
  class Player : public MediaPlayer {
   public:
    Player(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}
    // Closing has no call of its own: destroying the player is what closes it, so the destructor
    // logs it.
    ~Player() override { write("closed"); }
    void play(const PlayRange& range, bool wait) override {
      write("play from " + text(range.fromMs) + " to " + text(range.toMs) + (wait ? " wait" : ""));
    }
    void pause() override { write("pause"); }
    void resume() override { write("resume"); }
    void stop() override { write("stop"); }
    void seek(std::int64_t positionMs) override { write("seek " + std::to_string(positionMs)); }
    void seekToEnd() override { write("seek end"); }

   private:
    // An absent bound is written as "-", which keeps it apart from an explicit 0.
    static std::string text(const std::optional<std::int64_t>& at) { return at ? std::to_string(*at) : "-"; }
    void write(const std::string& call) { log_ += name_ + ": " + call + "\n"; }
    std::string name_;
    std::string& log_;
  };
  int opened_ = 0;
};

struct Case {
  const char* what;
  std::vector<const char*> commands;
  const char* log;
};

TEST(MciInterpreter, CommandsBecomePlayerCalls) {
  const Case cases[] = {
      {"open with type and alias, play with a range and wait",
       {"open C:\\media\\a.wav type waveaudio alias snd", "play snd from 250 to 1500 wait"},
       "open C:\\media\\a.wav#1\nC:\\media\\a.wav#1: play from 250 to 1500 wait\n"},
      {"keywords and names in any letter case; blanks of any length",
       {"OPEN  \"C:\\my media\\b.mp3\"\tAlias Music", "PLAY music", "Pause MUSIC", "resume music", "stop music"},
       "open C:\\my media\\b.mp3#1\nC:\\my media\\b.mp3#1: play from - to -\nC:\\my media\\b.mp3#1: pause\n"
       "C:\\my media\\b.mp3#1: resume\nC:\\my media\\b.mp3#1: stop\n"},
      {"without an alias the file names the device",
       {"open a.wav", "play A.WAV to 10", "close a.wav", "play a.wav"},
       "open a.wav#1\na.wav#1: play from - to 10\na.wav#1: closed\n"},
      {"the device type may stand before the file",
       {"open waveaudio!x.wav alias w", "play w notify"},
       "open x.wav#1\nx.wav#1: play from - to -\n"},
      {"seek to start, end and a position",
       {"open a.wav alias s", "seek s to start", "seek s to end wait", "seek s to 4200"},
       "open a.wav#1\na.wav#1: seek 0\na.wav#1: seek end\na.wav#1: seek 4200\n"},
      {"the time format of milliseconds is known and changes nothing",
       {"open a.wav alias s", "set s time format milliseconds", "set s time format ms", "play s from 5"},
       "open a.wav#1\na.wav#1: play from 5 to -\n"},
      {"close all closes every device",
       {"open a.wav alias one", "open b.wav alias two", "close all", "play one", "play two"},
       "open a.wav#1\nopen b.wav#2\na.wav#1: closed\nb.wav#2: closed\n"},
      {"a name already in use is not opened again",
       {"open a.wav alias s", "open b.wav alias S", "play s"},
       "open a.wav#1\na.wav#1: play from - to -\n"},
      {"a file that cannot be opened leaves no device", {"open missing.wav alias s", "play s"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingFactory factory;
    {
      MciInterpreter mci(factory);
      for (const char* command : c.commands) mci.execute(command);
      // Leaving the block destroys the interpreter, which closes the devices still open and so
      // adds to the log. The marker goes in before that, so the comparison below can cut those
      // lines off and still see an explicit close.
      factory.log += "--\n";
    }
    EXPECT_EQ(factory.log.substr(0, factory.log.find("--\n")), c.log);
  }
}

TEST(MciInterpreter, AnythingElseChangesNothing) {
  const char* const ignored[] = {
      "",
      "play",
      "play nothere",
      "record s",
      "status s mode",
      "play s from",
      "play s from x",
      "play s from -5",
      "play s to 10 extra",
      "seek s",
      "seek s 100",
      "seek s to soon",
      "pause s now",
      "open b.wav alias",
      "open b.wav type",
      "open b.wav loudly",
      "close",
      "close s later",
      "set s time format frames",
      "\"unterminated",
  };
  for (const char* command : ignored) {
    SCOPED_TRACE(command);
    RecordingFactory factory;
    MciInterpreter mci(factory);
    mci.execute("open a.wav alias s");
    // The line from opening s is dropped, so what the log holds afterwards comes from the tested
    // command.
    factory.log.clear();
    mci.execute(command);
    EXPECT_EQ(factory.log, "");
    // The device must survive even "close s later", where just the extra word makes the command
    // invalid.
    EXPECT_TRUE(mci.isOpen("s"));
  }
}

TEST(MciInterpreter, ClosingTheInterpreterClosesItsDevices) {
  RecordingFactory factory;
  {
    MciInterpreter mci(factory);
    mci.execute("open a.wav alias s");
    mci.execute("play s");
  }
  // The interpreter is gone here but the factory is not, so its log can still be read, closing
  // line included.
  EXPECT_EQ(factory.log, "open a.wav#1\na.wav#1: play from - to -\na.wav#1: closed\n");
}

TEST(MciWords, SplitsAtBlanksAndKeepsQuotedWordsWhole) {
  EXPECT_EQ(mciWords("  open \"a b.wav\"  alias x "), (std::vector<std::string>{"open", "a b.wav", "alias", "x"}));
  EXPECT_EQ(mciWords("open \"\" x"), (std::vector<std::string>{"open", "", "x"}));
  // An unclosed quote runs to the end of the text and still yields one word, blank included.
  EXPECT_EQ(mciWords("open \"a b"), (std::vector<std::string>{"open", "a b"}));
}

}  // namespace
}  // namespace pasrun
