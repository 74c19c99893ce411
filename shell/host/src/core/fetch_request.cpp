/*
 * Turns the JSON arguments of kv_fetch into a FetchRequest and checks it for sending.
 * readFetchRequest judges only which members are there and their JSON types; the syntax of method
 * and headers is left to prepareForSending, which also changes the request in place. withinHub is
 * a separate test that neither of them calls, so whoever handles the request has to make it. Bad
 * input comes back as an Error value, not as an exception.
 */
#include "core/fetch_request.h"

#include <algorithm>
#include <utility>

#include "core/ascii_case.h"
#include "core/http_syntax.h"

namespace kelbo {

namespace {

using Json = nlohmann::json;

Error argumentError(std::string_view member, std::string_view reason) {
  return Error{"invalid argument \"" + std::string(member) + "\" of command " +
               std::string(kvFetchCommandName) + ": " + std::string(reason)};
}

std::string expectedText(const Json& value) {
  return std::string("expected a string, found ") + value.type_name();
}

// A member that may be absent or null; nothing for both.
const Json* optionalMember(const Json& args, std::string_view name) {
  const auto member = args.find(name);
  return member == args.end() || member->is_null() ? nullptr : &*member;
}

// Each reader fills its part of the request or gives the argument error.
std::optional<Error> readRequiredText(const Json& args, std::string_view name, std::string& out) {
  const auto member = args.find(name);
  if (member == args.end()) return argumentError(name, "missing");
  // Null does not count as missing here: it gives "expected a string, found null".
  if (!member->is_string()) return argumentError(name, expectedText(*member));
  out = member->get<std::string>();
  return std::nullopt;
}

// Absent and null both leave out unset, while "" sets it to an empty text, so an empty body stays
// distinct from no body.
std::optional<Error> readOptionalText(const Json& args, std::string_view name,
                                      std::optional<std::string>& out) {
  const Json* member = optionalMember(args, name);
  if (!member) return std::nullopt;
  if (!member->is_string()) return argumentError(name, expectedText(*member) + " or null");
  out = member->get<std::string>();
  return std::nullopt;
}

std::optional<Error> readHeaderFields(const Json& args, std::string_view name,
                                      std::vector<HeaderField>& out) {
  const Json* member = optionalMember(args, name);
  if (!member) return std::nullopt;
  if (!member->is_object())
    return argumentError(name,
                         std::string("expected an object or null, found ") + member->type_name());
  // items() yields the names in sorted order, not in the order the page wrote them. A number under
  // "X-Id" gives the reason: member "X-Id": expected a string, found number.
  for (const auto& [fieldName, value] : member->items()) {
    if (!value.is_string())
      return argumentError(name, "member " + Json(fieldName).dump() + ": " + expectedText(value));
    out.push_back({fieldName, value.get<std::string>()});
  }
  return std::nullopt;
}

}  // namespace

Result<FetchRequest> readFetchRequest(const Json& args) {
  if (!args.is_object())
    return Error{"invalid arguments of command " + std::string(kvFetchCommandName) +
                 ": expected a JSON object, found " + args.type_name()};
  FetchRequest request;
  // Result is a variant, so the Error has to be moved out of its optional to become the return
  // value.
  if (auto error = readRequiredText(args, "url", request.url)) return std::move(*error);
  if (auto error = readRequiredText(args, "method", request.method)) return std::move(*error);
  if (auto error = readOptionalText(args, "body", request.body)) return std::move(*error);
  if (auto error = readHeaderFields(args, "headers", request.headers)) return std::move(*error);
  return request;
}

bool withinHub(std::string_view url, std::string_view hubBaseUrl) {
  return url.starts_with(hubBaseUrl);
}

std::optional<Error> prepareForSending(FetchRequest& request) {
  if (!isHttpToken(request.method)) return Error{"invalid HTTP method"};
  // Removed before the loop below, so a malformed host or content-length value does not fail the
  // request.
  std::erase_if(request.headers, [](const HeaderField& field) {
    return equalsIgnoringCase(field.name, "host") ||
           equalsIgnoringCase(field.name, "content-length");
  });
  for (const HeaderField& field : request.headers) {
    // The name is checked before the value because the value's error message quotes it.
    if (!isHttpToken(field.name)) return Error{"invalid HTTP header name"};
    // A line break inside a value would end its line early and start another header on the wire.
    if (!isPrintableAsciiOrTab(field.value))
      return Error{"invalid HTTP header value of " + field.name};
  }
  return std::nullopt;
}

}  // namespace kelbo
