#pragma once
// What the HTTP and FTP functions ask of a client library, in plain terms.
// The one implementation is on libcurl (network_curl.cpp, the only file that
// includes it), loaded when a script first transfers something, so that a
// script that never does starts without it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pasrun::library {

// Receives a response body (HTTP) or a downloaded file (FTP) as it arrives.
class TransferSink {
 public:
  virtual ~TransferSink() = default;
  // Called once before the first byte with the response status (HTTP; 0
  // for FTP). False refuses the body and ends the transfer.
  virtual bool start(long status) = 0;
  // False ends the transfer (the data could not be kept).
  virtual bool write(std::string_view data) = 0;
};

// Supplies an upload.
class TransferSource {
 public:
  virtual ~TransferSource() = default;
  virtual std::int64_t size() const = 0;  // -1 when not known
  // Up to capacity bytes into buffer: the count, 0 at the end, -1 when the
  // data cannot be read.
  virtual std::ptrdiff_t read(char* buffer, std::size_t capacity) = 0;
};

// Hears how far a transfer is.
class TransferProgress {
 public:
  virtual ~TransferProgress() = default;
  // done bytes so far of total (0 when the size is not known).
  virtual void update(std::int64_t done, std::int64_t total) = 0;
};

struct HttpRequest {
  enum class Method : std::uint8_t { kGet, kPost };  // a POST sends an empty body
  enum class Version : std::uint8_t { k1_0, k1_1 };
  Method method = Method::kGet;
  Version version = Version::k1_1;
  std::string url;
  bool keepAlive = false;      // asks for "Connection: keep-alive", else "Connection: close"
  std::string userAgent;       // empty: no User-Agent header
  int idleTimeoutSeconds = 0;  // the longest wait for the server; 0: the library's own
  bool allowTls = true;        // false: an "https" address fails like an unreachable server
  TransferProgress* progress = nullptr;
};

struct FtpRequest {
  std::string host;
  std::uint16_t port = 21;
  std::string folder;      // changed into after login; a failure is ignored
  std::string remoteName;  // the file, relative to the folder the client is in
  std::string user;
  std::string password;
  int idleTimeoutSeconds = 0;
  TransferProgress* progress = nullptr;
};

struct TransferOutcome {
  bool completed = false;  // the whole exchange finished
  long status = 0;         // HTTP status of the response; 0 when none came
  std::string error;       // why it did not complete
};

class NetworkTransport {
 public:
  virtual ~NetworkTransport() = default;
  // Redirects are never followed; TLS certificates and host names are
  // always verified (trust store: CURL_CA_BUNDLE or SSL_CERT_FILE when set,
  // else the system's).
  virtual TransferOutcome http(const HttpRequest& request, TransferSink& body) = 0;
  // Passive mode, binary transfers.
  virtual TransferOutcome ftpDownload(const FtpRequest& request, TransferSink& data) = 0;
  virtual TransferOutcome ftpUpload(const FtpRequest& request, TransferSource& data) = 0;
};

// The transport, loading the client library on the first call; throws
// HostError saying why when it cannot be loaded.
NetworkTransport& networkTransport();

}  // namespace pasrun::library
