/*
 * Runs three HTTP transfers that stream a response body into a local file through a FileSink. Each
 * builds an HttpRequest, lends it the optional console progress line, makes the call through
 * networkTransport() and then settles the file. The order after the call matters: a local file
 * error is raised first, then the outcome is judged, and finish comes last when nothing was
 * thrown.
 */
#include "library/network_http.h"

#include <memory>
#include <system_error>

#include "common/host_error.h"
#include "library/network_files.h"
#include "library/network_progress.h"
#include "library/network_transport.h"

namespace pasrun::library {
namespace {

constexpr const char* kBrowserUserAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:40.0) Gecko/20100101 Firefox/40.1";
constexpr int kPlainClientTimeoutSeconds = 90;

// The settings netHttpGet and netHttpPost share.
HttpRequest tlsClientRequest(HttpRequest::Method method, const std::string& url, TransferProgress* progress) {
  HttpRequest request;
  request.method = method;
  request.version = HttpRequest::Version::k1_1;
  request.url = url;
  request.keepAlive = false;
  request.progress = progress;
  return request;
}

}  // namespace

void netHttpGet(const std::string& url, const std::string& local) {
  FileSink file(local, FileSink::Creation::kNow);
  // The sink hears the status before the first byte, so this must be set before the transfer
  // starts.
  file.acceptOnlyStatus(200);
  std::unique_ptr<TransferProgress> progress = consoleProgress();
  const TransferOutcome outcome =
      networkTransport().http(tlsClientRequest(HttpRequest::Method::kGet, url, progress.get()), file);
  // A sink that cannot keep data ends the transfer, which leaves the outcome incomplete too.
  // Asking the file first reports the local cause.
  file.throwIfFailed();
  // Status 0 means that no response came and is left to the next check, which has the reason. A
  // 404 must stop here, since a refused body also ends the transfer early.
  if (outcome.status != 0 && outcome.status != 200) {
    file.discard();
    throw HostError("Unexpected response status code: " + std::to_string(outcome.status));
  }
  if (!outcome.completed) {
    file.discard();
    throw HostError(outcome.error);
  }
  file.finish();
}

void netHttpPost(const std::string& url, const std::string& local) {
  FileSink file(local, FileSink::Creation::kNow);
  // The request keeps only a raw pointer, so this object must outlive the call; null means no
  // progress line.
  std::unique_ptr<TransferProgress> progress = consoleProgress();
  const TransferOutcome outcome =
      networkTransport().http(tlsClientRequest(HttpRequest::Method::kPost, url, progress.get()), file);
  file.throwIfFailed();
  if (!outcome.completed) {
    file.discard();
    throw HostError(outcome.error);
  }
  file.finish();
}

void netHttpGet2(const std::string& filename, const std::string& url) {
  if (isFile(filename)) {
    std::error_code ignored;
    std::filesystem::remove(osPath(filename), ignored);
  }
  FileSink file(filename, FileSink::Creation::kNow);
  HttpRequest request;
  request.method = HttpRequest::Method::kGet;
  request.version = HttpRequest::Version::k1_0;
  request.url = url;
  request.keepAlive = true;
  request.userAgent = kBrowserUserAgent;
  // Bounds the wait for the server, not the length of the whole transfer.
  request.idleTimeoutSeconds = kPlainClientTimeoutSeconds;
  request.allowTls = false;
  std::unique_ptr<TransferProgress> progress = consoleProgress();
  request.progress = progress.get();
  const TransferOutcome outcome = networkTransport().http(request, file);
  file.throwIfFailed();
  if (!outcome.completed) file.discard();
  file.finish();
}

}  // namespace pasrun::library
