// The hub exchange on libcurl: a fresh handle for every request, nothing shared between calls.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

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

// A handle with the settings every exchange shares: HTTP/1.1, no proxy, connection given up after
// 30 s, at most four redirects in a row, gzip, the trusted certificates and no others. It points
// into `settings`, which must outlive it.
CurlHandle newExchangeHandle(const ExchangeSettings& settings);

// Safe to call from any number of threads at once.
HttpExchange curlExchange(ExchangeSettings settings);

}  // namespace kelbo
