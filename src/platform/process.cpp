/*
 * Starts programs through posix_spawn and reports an exit code or the system's error number. A
 * child that is waited for is reaped at once; the pid of any other goes into one process-wide
 * list, which collectFinishedProcesses polls without blocking. startProcess runs that collection
 * first, so ended children are released as new ones start.
 */
#include "platform/process.h"

#include <errno.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char** environ;

namespace pasrun::platform {
namespace {

// Children started without waiting, collected once they end.
std::vector<pid_t>& runningChildren() {
  static std::vector<pid_t> children;
  return children;
}

int waitForChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by signal 9 gives 128 + 9 = 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

void collectFinishedProcesses() {
  auto& children = runningChildren();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) {
                                  int status = 0;
                                  pid_t result = waitpid(pid, &status, WNOHANG);
                                  // A result of 0 means still running, so the pid stays listed;
                                  // ECHILD means there is nothing left to wait for, so it is
                                  // dropped.
                                  return result == pid || (result < 0 && errno == ECHILD);
                                }),
                 children.end());
}

ProcessOutcome startProcess(const ProcessStart& request) {
  collectFinishedProcesses();
  ProcessOutcome outcome;
  if (request.program.empty()) {
    outcome.errorNumber = ENOENT;
    return outcome;
  }
  std::vector<char*> argv;
  // The pointers refer to the strings in request, which must stay unchanged until the spawn
  // returns.
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const auto& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // What this process has written so far comes before the program's output.
  std::fflush(nullptr);
  pid_t pid = 0;
  // A name without a slash is looked up in PATH, as the program's own
  // command lines are.
  const bool searchPath = request.program.find('/') == std::string::npos;
  // The spawn functions return the error number instead of setting errno.
  int error = searchPath ? posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                         : posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    outcome.errorNumber = error;
    return outcome;
  }
  outcome.started = true;
  if (request.waitForExit)
    outcome.exitCode = waitForChild(pid);
  else
    runningChildren().push_back(pid);
  return outcome;
}

}  // namespace pasrun::platform

namespace pasrun::platform {

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  // The regular-file test is needed because X_OK on a directory means it may be searched.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace pasrun::platform
