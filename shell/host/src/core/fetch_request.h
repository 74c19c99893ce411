// The request a page hands to the hub bridge (kv_fetch): read from the command's arguments,
// tested against the hub's address and made safe to put on the wire.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/error.h"

namespace kelbo {

inline constexpr std::string_view kvFetchCommandName = "kv_fetch";

struct HeaderField {
  std::string name;
  std::string value;
};

struct FetchRequest {
  std::string url;
  std::string method;
  std::optional<std::string> body;  // nothing: the request has no body
  std::vector<HeaderField> headers;
};

// Reads "url", "method", "body" and "headers" in this order; the first that fails gives the
// argument error, which names the member, the command and the reason.
Result<FetchRequest> readFetchRequest(const nlohmann::json& args);

// Whether `url` starts with `hubBaseUrl`, byte for byte: nothing decoded, nothing normalised.
bool withinHub(std::string_view url, std::string_view hubBaseUrl);

inline constexpr std::string_view notAllowedText = "nicht erlaubt";

// Leaves out the headers the client sets itself (host, content-length) and refuses a method or
// header that would not stay within its own line on the wire.
std::optional<Error> prepareForSending(FetchRequest& request);

}  // namespace kelbo
