#pragma once
// Downloading a URL to a file and posting to one, over HTTP and HTTPS.
#include <string>

namespace pasrun::library {

// GET with HTTP/1.1, "Connection: close", no redirects followed and no user
// agent; the file is created first and receives the body of a 200 answer.
// Any other status raises "Unexpected response status code: N" and leaves
// the file empty; network and TLS failures raise their reason.
void netHttpGet(const std::string& url, const std::string& local);
// POST with an empty body and the same settings; the body of any answer,
// error pages included, goes to the file.
void netHttpPost(const std::string& url, const std::string& local);
// GET with HTTP/1.0 and a browser's user agent, plain HTTP only; the old
// file is deleted first. Whatever the status, the body goes to the file; a
// network failure leaves it empty and raises nothing.
void netHttpGet2(const std::string& filename, const std::string& url);

}  // namespace pasrun::library
