// The network transport on libcurl. The library is opened at run time on the
// first transfer (the program does not link it), so this is the one file
// that includes its header, for the types and constants; every call goes
// through the function pointers of CurlApi.
#define CURL_DISABLE_DEPRECATION  // the protocol bit mask, for libraries before 7.85
#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/host_error.h"
#include "library/network_transport.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

constexpr const char* kCurlLibraryName = "libcurl.so.4";

// The libcurl functions this transport uses.
struct CurlApi {
  CURLcode (*globalInit)(long flags);
  CURL* (*easyInit)();
  CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easyPerform)(CURL* handle);
  CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...);
  void (*easyCleanup)(CURL* handle);
  const char* (*easyStrerror)(CURLcode code);
  curl_slist* (*slistAppend)(curl_slist* list, const char* text);
  void (*slistFreeAll)(curl_slist* list);
};

// Opens libcurl and binds CurlApi; false with the reason in error.
bool loadCurl(CurlApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kCurlLibraryName, error);
  if (!library) return false;
  std::string missing;
  const bool complete = library->bind("curl_global_init", api.globalInit, missing) &&
                        library->bind("curl_easy_init", api.easyInit, missing) &&
                        library->bind("curl_easy_setopt", api.easySetopt, missing) &&
                        library->bind("curl_easy_perform", api.easyPerform, missing) &&
                        library->bind("curl_easy_getinfo", api.easyGetinfo, missing) &&
                        library->bind("curl_easy_cleanup", api.easyCleanup, missing) &&
                        library->bind("curl_easy_strerror", api.easyStrerror, missing) &&
                        library->bind("curl_slist_append", api.slistAppend, missing) &&
                        library->bind("curl_slist_free_all", api.slistFreeAll, missing);
  if (!complete) {
    error = std::string(kCurlLibraryName) + " has no " + missing;
    return false;
  }
  if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = std::string(kCurlLibraryName) + " could not be initialised";
    return false;
  }
  // Kept until the process ends: unloading it at exit would pull its TLS
  // layer away under the handlers that layer registered.
  library->keepLoaded();
  return true;
}

// The trust store the environment names, as curl's own tool reads it;
// empty for the library's built-in one (the system's).
std::string caBundleFromEnvironment() {
  for (const char* name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

// What the callbacks of one transfer share.
struct TransferState {
  const CurlApi* api = nullptr;
  CURL* handle = nullptr;
  TransferSink* sink = nullptr;
  TransferSource* source = nullptr;
  TransferProgress* progress = nullptr;
  bool started = false;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TransferState*>(user);
  const size_t bytes = size * count;
  if (!state.started) {
    state.started = true;
    long status = 0;
    state.api->easyGetinfo(state.handle, CURLINFO_RESPONSE_CODE, &status);
    if (!state.sink->start(status)) return CURL_WRITEFUNC_ERROR;
  }
  return state.sink->write(std::string_view(data, bytes)) ? bytes : CURL_WRITEFUNC_ERROR;
}

size_t onRead(char* buffer, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TransferState*>(user);
  const std::ptrdiff_t got = state.source->read(buffer, size * count);
  return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
}

int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
               curl_off_t uploaded) {
  auto& state = *static_cast<TransferState*>(user);
  if (state.source)
    state.progress->update(uploaded, uploadTotal);
  else
    state.progress->update(downloaded, downloadTotal);
  return 0;
}

// One easy handle with its header and command lists; options that fail are
// remembered, and perform() then refuses to run.
class Transfer {
 public:
  explicit Transfer(const CurlApi& api) : api_(api), handle_(api.easyInit()) {
    state_.api = &api;
    state_.handle = handle_;
    errorText_[0] = '\0';
    if (!handle_) {
      failure_ = "the network library could not create a transfer";
      return;
    }
    set(CURLOPT_ERRORBUFFER, errorText_);
    set(CURLOPT_NOSIGNAL, 1L);
    // Direct connections, as the documented clients make them: proxy
    // variables of the environment are not used.
    set(CURLOPT_PROXY, "");
  }
  ~Transfer() {
    if (handle_) api_.easyCleanup(handle_);
    for (curl_slist* list : {headers_, commands_})
      if (list) api_.slistFreeAll(list);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  template <class T>
  void set(CURLoption option, T value) {
    if (handle_ && failure_.empty() && api_.easySetopt(handle_, option, value) != CURLE_OK)
      failure_ = "the network library refused option " + std::to_string(static_cast<int>(option));
  }

  // The protocols this transfer may use, as names ("http,https").
  void allowProtocols(const char* names, long mask) {
    if (!handle_ || !failure_.empty()) return;
    if (api_.easySetopt(handle_, CURLOPT_PROTOCOLS_STR, names) != CURLE_OK) set(CURLOPT_PROTOCOLS, mask);
  }

  void verifyPeers() {
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::string bundle = caBundleFromEnvironment(); !bundle.empty()) set(CURLOPT_CAINFO, bundle.c_str());
  }

  void addHeader(const std::string& line) { append(headers_, line, CURLOPT_HTTPHEADER); }
  void addCommand(const std::string& line) { append(commands_, line, CURLOPT_QUOTE); }

  void waitAtMost(int idleTimeoutSeconds) {
    if (idleTimeoutSeconds <= 0) return;
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(idleTimeoutSeconds));
    // No data at all for that long ends the transfer; a slow one goes on.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(idleTimeoutSeconds));
  }

  void receiveInto(TransferSink& sink) {
    state_.sink = &sink;
    set(CURLOPT_WRITEFUNCTION, &onWrite);
    set(CURLOPT_WRITEDATA, &state_);
  }

  void sendFrom(TransferSource& source) {
    state_.source = &source;
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_READFUNCTION, &onRead);
    set(CURLOPT_READDATA, &state_);
    if (source.size() >= 0) set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.size()));
  }

  void reportTo(TransferProgress* progress) {
    if (!progress) return;
    state_.progress = progress;
    set(CURLOPT_XFERINFOFUNCTION, &onProgress);
    set(CURLOPT_XFERINFODATA, &state_);
    set(CURLOPT_NOPROGRESS, 0L);
  }

  TransferOutcome perform() {
    TransferOutcome outcome;
    if (!failure_.empty()) {
      outcome.error = failure_;
      return outcome;
    }
    const CURLcode code = api_.easyPerform(handle_);
    long status = 0;
    if (api_.easyGetinfo(handle_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) outcome.status = status;
    outcome.completed = code == CURLE_OK;
    if (!outcome.completed) outcome.error = errorText_[0] ? errorText_ : api_.easyStrerror(code);
    return outcome;
  }

 private:
  void append(curl_slist*& list, const std::string& line, CURLoption option) {
    if (!handle_ || !failure_.empty()) return;
    curl_slist* longer = api_.slistAppend(list, line.c_str());
    if (!longer) {
      failure_ = "out of memory";
      return;
    }
    list = longer;
    set(option, list);
  }

  const CurlApi& api_;
  CURL* handle_;
  curl_slist* headers_ = nullptr;
  curl_slist* commands_ = nullptr;
  TransferState state_;
  std::string failure_;
  char errorText_[CURL_ERROR_SIZE];
};

// "ftp://host:port/name" with the name's bytes percent-encoded, '/' kept.
std::string ftpUrl(const FtpRequest& request) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "ftp://";
  const bool ipv6 = request.host.find(':') != std::string::npos;
  url += ipv6 ? "[" + request.host + "]" : request.host;
  url += ":" + std::to_string(request.port) + "/";
  for (unsigned char c : request.remoteName) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

class CurlTransport : public NetworkTransport {
 public:
  explicit CurlTransport(const CurlApi& api) : api_(api) {}

  TransferOutcome http(const HttpRequest& request, TransferSink& body) override {
    Transfer transfer(api_);
    transfer.set(CURLOPT_URL, request.url.c_str());
    if (request.allowTls)
      transfer.allowProtocols("http,https", CURLPROTO_HTTP | CURLPROTO_HTTPS);
    else
      transfer.allowProtocols("http", CURLPROTO_HTTP);
    transfer.verifyPeers();
    transfer.set(CURLOPT_HTTP_VERSION, request.version == HttpRequest::Version::k1_0 ? long{CURL_HTTP_VERSION_1_0}
                                                                                     : long{CURL_HTTP_VERSION_1_1});
    transfer.set(CURLOPT_FOLLOWLOCATION, 0L);
    transfer.addHeader(request.keepAlive ? "Connection: keep-alive" : "Connection: close");
    if (!request.userAgent.empty()) transfer.set(CURLOPT_USERAGENT, request.userAgent.c_str());
    if (request.method == HttpRequest::Method::kPost) {
      transfer.set(CURLOPT_POST, 1L);
      transfer.set(CURLOPT_POSTFIELDS, "");
      transfer.set(CURLOPT_POSTFIELDSIZE, 0L);
    }
    transfer.waitAtMost(request.idleTimeoutSeconds);
    transfer.receiveInto(body);
    transfer.reportTo(request.progress);
    return transfer.perform();
  }

  TransferOutcome ftpDownload(const FtpRequest& request, TransferSink& data) override {
    Transfer transfer(api_);
    prepareFtp(transfer, request);
    transfer.receiveInto(data);
    return transfer.perform();
  }

  TransferOutcome ftpUpload(const FtpRequest& request, TransferSource& data) override {
    Transfer transfer(api_);
    prepareFtp(transfer, request);
    transfer.sendFrom(data);
    return transfer.perform();
  }

 private:
  static void prepareFtp(Transfer& transfer, const FtpRequest& request) {
    const std::string url = ftpUrl(request);
    transfer.set(CURLOPT_URL, url.c_str());  // copied by the library
    transfer.allowProtocols("ftp", CURLPROTO_FTP);
    transfer.set(CURLOPT_USERNAME, request.user.c_str());
    transfer.set(CURLOPT_PASSWORD, request.password.c_str());
    // Passive mode (PASV) and the name handed to RETR/STOR as it is, in the
    // folder the client is in: the folder change comes before it as a
    // command whose failure is ignored ('*').
    transfer.set(CURLOPT_FTP_USE_EPSV, 0L);
    transfer.set(CURLOPT_FTP_FILEMETHOD, long{CURLFTPMETHOD_NOCWD});
    transfer.set(CURLOPT_TRANSFERTEXT, 0L);
    if (!request.folder.empty()) transfer.addCommand("*CWD " + request.folder);
    transfer.waitAtMost(request.idleTimeoutSeconds);
    if (request.idleTimeoutSeconds > 0)
      transfer.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(request.idleTimeoutSeconds));
    transfer.reportTo(request.progress);
  }

  const CurlApi& api_;
};

}  // namespace

NetworkTransport& networkTransport() {
  static CurlApi api{};
  static std::unique_ptr<CurlTransport> transport;
  if (!transport) {
    std::string error;
    if (!loadCurl(api, error)) throw HostError("The network library could not be loaded: " + error);
    transport = std::make_unique<CurlTransport>(api);
  }
  return *transport;
}

}  // namespace pasrun::library
