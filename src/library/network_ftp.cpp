/*
 * Carries out FTP downloads and uploads for scripts, with the arguments given either singly or as
 * the first seven lines of a string list. Both forms end in ftpTransfer, which has ftpRequest
 * check and convert the arguments, attaches the progress display and runs the transport on a local
 * file. Unusable arguments and failed transfers return false, while a missing list, a local file
 * that cannot be used or a network library that cannot be loaded raises HostError.
 */
#include "library/network_ftp.h"

#include <algorithm>
#include <optional>

#include "common/host_error.h"
#include "library/network_files.h"
#include "library/network_progress.h"
#include "library/network_transport.h"
#include "platform/system_names.h"

namespace pasrun::library {
namespace {

constexpr int kFtpTimeoutSeconds = 300;

// Holds references only, so the strings must outlive the transfer call. The member order is the
// order of the script parameters and of the list lines.
struct FtpArguments {
  const std::string& host;
  const std::string& port;
  const std::string& folder;
  const std::string& remoteName;
  const std::string& localName;
  const std::string& user;
  const std::string& password;
};

enum class Direction { kDownload, kUpload };

// Texts that become part of an FTP command must stay one command: a line
// break (or NUL) in them would let the text send commands of its own.
bool fitsOneCommand(const std::string& text) {
  // The length is given because the set itself contains a NUL, at which a plain C string would
  // end.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// Characters such as '/' or '@' would change how the URL built from the host is divided, so they
// are refused. The colon is allowed for IPv6 addresses, which ftpUrl puts in brackets.
bool isHostName(const std::string& host) {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == ':';
  });
}

std::optional<std::uint16_t> portNumber(const std::string& line) {
  const std::string text = trimBlanks(line);
  // At most five digits keeps std::stoi within int, so it cannot throw. "00021" gives 21, while
  // "0", "65536" and "+21" give no port.
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int value = std::stoi(text);
  if (value < 1 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The request for the arguments; nullopt when the server cannot be asked
// for it at all (then the transfer fails without connecting).
std::optional<FtpRequest> ftpRequest(const FtpArguments& arguments) {
  const std::optional<std::uint16_t> port = portNumber(arguments.port);
  const std::string& name = arguments.remoteName;
  // A URL path that ends in '/' names a folder, for which libcurl would fetch a listing instead of
  // a file.
  if (!port || !isHostName(arguments.host) || name.empty() || name.back() == '/') return std::nullopt;
  // localName is not checked here because it is never sent to the server.
  for (const std::string* text : {&arguments.folder, &name, &arguments.user, &arguments.password})
    if (!fitsOneCommand(*text)) return std::nullopt;
  FtpRequest request;
  request.host = arguments.host;
  request.port = *port;
  request.folder = arguments.folder;
  request.remoteName = name;
  // Without a user name, a password that was passed in is ignored.
  if (arguments.user.empty()) {
    // The anonymous login's customary password names the asking machine.
    request.user = "anonymous";
    request.password = "anonymous@" + platform::computerName();
  } else {
    request.user = arguments.user;
    request.password = arguments.password;
  }
  request.idleTimeoutSeconds = kFtpTimeoutSeconds;
  return request;
}

bool ftpTransfer(Direction direction, const FtpArguments& arguments) {
  std::optional<FtpRequest> request = ftpRequest(arguments);
  std::unique_ptr<TransferProgress> progress = consoleProgress();
  if (direction == Direction::kUpload) {
    // Opened before the request is tested, so a missing local file raises its error even when the
    // other arguments are unusable too.
    FileSource file(arguments.localName);
    if (!request) return false;
    request->progress = progress.get();
    return networkTransport().ftpUpload(*request, file).completed;
  }
  if (!request) return false;
  request->progress = progress.get();
  // The file is made once the server sends it, so a failed login leaves a
  // file of that name alone.
  FileSink file(arguments.localName, FileSink::Creation::kWithFirstData);
  const TransferOutcome outcome = networkTransport().ftpDownload(*request, file);
  // Tested before the outcome, because a local write error also ends the transfer and should reach
  // the script as an error and not as a plain false.
  file.throwIfFailed();
  if (!outcome.completed) return false;
  // Also creates the file when the remote one is empty and no data arrived.
  file.finish();
  return true;
}

TStringList& requiredList(TStringList* list) {
  if (!list) throw HostError("String list not assigned");
  return *list;
}

// Expects host, port, folder, remote name, local name, user and password, in that order. A shorter
// list returns false, and lines after the seventh are ignored.
bool transferFromList(Direction direction, TStringList* lst) {
  const TStringList& list = requiredList(lst);
  if (list.Count() < 7) return false;
  // These strings own the text that FtpArguments refers to until the transfer returns.
  const std::string lines[7] = {list.Get(0), list.Get(1), list.Get(2), list.Get(3),
                                list.Get(4), list.Get(5), list.Get(6)};
  return ftpTransfer(direction, {lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6]});
}

}  // namespace

bool netFTPGet(const std::string& IP, const std::string& Port, const std::string& Dir, const std::string& Filename,
               const std::string& LocalFilename, const std::string& User, const std::string& Pass) {
  return ftpTransfer(Direction::kDownload, {IP, Port, Dir, Filename, LocalFilename, User, Pass});
}

bool netFTPPut(const std::string& IP, const std::string& Port, const std::string& Dir, const std::string& Filename,
               const std::string& LocalFilename, const std::string& User, const std::string& Pass) {
  return ftpTransfer(Direction::kUpload, {IP, Port, Dir, Filename, LocalFilename, User, Pass});
}

bool netFtpGet2(TStringList*& lst) { return transferFromList(Direction::kDownload, lst); }
bool netFtpPut2(TStringList*& lst) { return transferFromList(Direction::kUpload, lst); }

}  // namespace pasrun::library
