/*
 * Runs a tool with its standard output on a pipe and gathers the output until the tool ends or the
 * time limit passes. After the spawn, runTool loops over a non-blocking waitpid, the deadline
 * check and a short wait for output. Pipe owns both descriptors, so each return path closes them.
 */
#include "platform/process_output.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace pasrun::platform {
namespace {

class Pipe {
 public:
  Pipe() {
    // O_CLOEXEC keeps both ends out of the started program; -1 marks a pipe that could not be
    // made.
    if (::pipe2(ends_, O_CLOEXEC) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool valid() const { return ends_[0] >= 0; }
  int readEnd() const { return ends_[0]; }
  int writeEnd() const { return ends_[1]; }
  void closeEnd(int which) {
    if (ends_[which] >= 0) ::close(ends_[which]);
    // The -1 lets the destructor run over an end that runTool has already closed.
    ends_[which] = -1;
  }

 private:
  int ends_[2];
};

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Reads what is there now; false at the end of the stream.
bool readAvailable(int fd, std::string& output) {
  char buffer[4096];
  for (;;) {
    // The descriptor must be non-blocking, or this would hang on an empty pipe instead of
    // returning to the deadline check.
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

std::optional<ToolOutcome> runTool(const std::string& program, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds limit) {
  if (program.empty()) return std::nullopt;
  Pipe pipe;
  if (!pipe.valid()) return std::nullopt;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copy on descriptor 1 does not carry the close-on-exec flag, so it survives into the tool.
  posix_spawn_file_actions_adddup2(&actions, pipe.writeEnd(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::fflush(nullptr);
  pid_t pid = 0;
  const bool searchPath = program.find('/') == std::string::npos;
  int error = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                         : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  // While this process held a write end, the read end would never report the end of the stream.
  pipe.closeEnd(1);
  ::fcntl(pipe.readEnd(), F_SETFL, ::fcntl(pipe.readEnd(), F_GETFL) | O_NONBLOCK);

  // Reading stops when the tool has ended, not at the end of the stream: a
  // helper the tool leaves behind (a session bus, say) may keep the pipe open.
  ToolOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool streamOpen = true;
  for (;;) {
    int status = 0;
    // Checked before the deadline, so a tool that ended just in time keeps its own exit status.
    pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      // Picks up what was written between the last read and the exit.
      if (streamOpen) readAvailable(pipe.readEnd(), outcome.output);
      outcome.exitCode = exitCodeOf(status);
      return outcome;
    }
    if (ended < 0 && errno != EINTR) return outcome;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // The killed child must still be reaped; SIGKILL gives 128 + 9 = 137, and the output read so
      // far is kept.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      outcome.exitCode = exitCodeOf(status);
      return outcome;
    }
    // The waits are short (20 ms, or 10 ms once the stream is closed) so that the exit and the
    // deadline are noticed soon. A closed stream makes poll return at once, hence the sleep
    // instead.
    if (streamOpen) {
      pollfd wait{pipe.readEnd(), POLLIN, 0};
      ::poll(&wait, 1, 20);
      streamOpen = readAvailable(pipe.readEnd(), outcome.output);
    } else {
      ::usleep(10000);
    }
  }
}

}  // namespace pasrun::platform
