#include "platform/curl/curl_exchange.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include "core/ascii_case.h"

namespace kelbo {

namespace {

constexpr long connectTimeoutSeconds = 30;
// Four redirects in a row are followed; a fifth fails the request.
constexpr long maxRedirects = 4;

struct Transfer {
  std::vector<std::string> headerLines;
  std::string body;
  bool bodyCut = false;
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* transfer) {
  auto& into = *static_cast<Transfer*>(transfer);
  std::string_view line(data, size * count);
  while (line.ends_with('\r') || line.ends_with('\n')) line.remove_suffix(1);
  // Every answer (redirects and interim ones included) starts with its status line; only the
  // last answer's headers are kept.
  if (line.starts_with("HTTP/"))
    into.headerLines.clear();
  else if (!line.empty())
    into.headerLines.emplace_back(line);
  return size * count;
}

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* transfer) {
  auto& into = *static_cast<Transfer*>(transfer);
  const std::size_t length = size * count;
  const std::size_t room = maxAnswerBodyBytes - into.body.size();
  if (length > room) {
    // Ends the transfer here; the answer keeps what fits.
    into.body.append(data, room);
    into.bodyCut = true;
    return 0;
  }
  into.body.append(data, length);
  return length;
}

struct HeaderListRelease {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListRelease>;

void append(HeaderList& list, const std::string& line) {
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (!extended) throw std::bad_alloc();
  (void)list.release();
  list.reset(extended);
}

HeaderList requestHeaders(const FetchRequest& request) {
  HeaderList list;
  const auto pageGave = [&request](std::string_view name) {
    return std::ranges::any_of(request.headers, [name](const HeaderField& field) {
      return equalsIgnoringCase(field.name, name);
    });
  };
  // "Name;" is libcurl's way of sending a header with an empty value ("Name:" would remove it).
  for (const HeaderField& field : request.headers)
    append(list, field.value.empty() ? field.name + ";" : field.name + ": " + field.value);
  // libcurl would add these on its own for a body; the page's request carries only what it gave.
  for (const char* name : {"Content-Type", "Expect"})
    if (!pageGave(name)) append(list, std::string(name) + ":");
  return list;
}

void setMethodAndBody(CURL* handle, const FetchRequest& request) {
  if (request.body) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
    if (request.method != "POST")
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "HEAD") {
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET") {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
}

// Run by libcurl for each new TLS context, before the handshake: the context's store, which
// libcurl leaves empty (no CA file, folder or list is set), gets the trusted certificates.
CURLcode addTrustedCertificates(CURL*, void* sslContext, void* exchange) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  for (X509* certificate : static_cast<const CurlExchange*>(exchange)->trustedCertificates())
    if (!X509_STORE_add_cert(store, certificate)) return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

std::vector<X509*> parsePem(const std::string& pem) {
  std::vector<X509*> certificates;
  BIO* text = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!text) throw std::bad_alloc();
  while (X509* certificate = PEM_read_bio_X509(text, nullptr, nullptr, nullptr))
    certificates.push_back(certificate);
  BIO_free(text);
  ERR_clear_error();  // the end of the text reads as an error
  return certificates;
}

}  // namespace

CurlExchange::CurlExchange(ExchangeSettings settings) : settings_(std::move(settings)) {}

CurlExchange::~CurlExchange() {
  for (X509* certificate : trusted_) X509_free(certificate);
}

const std::vector<X509*>& CurlExchange::trustedCertificates() const {
  std::call_once(parsed_, [this] { trusted_ = parsePem(settings_.trustedCertificates); });
  return trusted_;
}

Result<HttpAnswer> CurlExchange::exchange(const FetchRequest& request) const {
  const CurlHandle handle = newHandle();
  CURL* h = handle.get();
  char errorText[CURL_ERROR_SIZE] = "";
  Transfer transfer;
  const HeaderList headers = requestHeaders(request);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  setMethodAndBody(h, request);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeaderLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBodyBytes);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);

  const CURLcode result = curl_easy_perform(h);
  if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.bodyCut))
    return Error{errorText[0] ? errorText : curl_easy_strerror(result)};
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return HttpAnswer{static_cast<std::uint16_t>(status), std::move(transfer.headerLines),
                    std::move(transfer.body)};
}

CurlHandle CurlExchange::newHandle() const {
  CurlHandle handle(curl_easy_init());
  if (!handle) throw std::bad_alloc();
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, maxRedirects);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(h, CURLOPT_USERAGENT, settings_.userAgent.c_str());
  // An empty proxy turns proxies off, those named in the environment included.
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  // Only the trusted certificates: the CA file and folder that libcurl was built with are cleared,
  // or it would trust the system's store as well. The certificates go in as parsed objects rather
  // than as a PEM list, which libcurl would parse again for every handle.
  curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, addTrustedCertificates);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this);
  return handle;
}

HttpExchange curlExchange(ExchangeSettings settings) {
  return [exchange = std::make_shared<const CurlExchange>(std::move(settings))](
             const FetchRequest& request) { return exchange->exchange(request); };
}

}  // namespace kelbo
