// The hub exchange on libcurl: a fresh handle, connection and TLS context for every request; only
// the settings and the parsed trusted certificates are shared, and those are only read.
#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/http_exchange.h"

namespace kelbo {

struct ExchangeSettings {
  // PEM certificates of the authorities that server certificates are verified against; nothing
  // else is trusted.
  std::string trustedCertificates;
  std::string userAgent;
};

struct CurlHandleRelease {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleRelease>;

// What every exchange shares: the settings, and the trusted certificates, parsed once on first
// use and from then on only read (each handle gets a store of its own that refers to them).
class CurlExchange {
 public:
  explicit CurlExchange(ExchangeSettings settings);
  ~CurlExchange();
  CurlExchange(const CurlExchange&) = delete;
  CurlExchange& operator=(const CurlExchange&) = delete;

  // A handle for one exchange: HTTP/1.1, no proxy, connection given up after 30 s, at most four
  // redirects in a row, gzip, the trusted certificates and no others.
  CurlHandle newHandle() const;
  // Safe to call from any number of threads at once.
  Result<HttpAnswer> exchange(const FetchRequest& request) const;

  const std::vector<X509*>& trustedCertificates() const;

 private:
  ExchangeSettings settings_;
  mutable std::once_flag parsed_;
  mutable std::vector<X509*> trusted_;
};

HttpExchange curlExchange(ExchangeSettings settings);

}  // namespace kelbo
