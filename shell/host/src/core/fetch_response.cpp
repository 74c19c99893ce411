#include "core/fetch_response.h"

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ascii_case.h"
#include "core/base64.h"
#include "core/http_syntax.h"

namespace kelbo {

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blank = " \t\r\n";
  const auto first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> answerHeaders(
    const std::vector<std::string>& headerLines) {
  // Joins lines folded onto the next one before anything is judged.
  std::vector<std::pair<std::string, std::string>> fields;
  for (std::string_view line : headerLines) {
    if ((line.starts_with(' ') || line.starts_with('\t')) && !fields.empty()) {
      fields.back().second += ' ';
      fields.back().second += trimmed(line);
      continue;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    fields.emplace_back(asciiLowerCase(trimmed(line.substr(0, colon))),
                        std::string(trimmed(line.substr(colon + 1))));
  }

  std::vector<std::string> seen;
  std::vector<std::pair<std::string, std::string>> headers;
  for (auto& [name, value] : fields) {
    if (std::ranges::find(seen, name) != seen.end()) continue;
    seen.push_back(name);
    if (isPrintableAsciiOrTab(value)) headers.emplace_back(std::move(name), std::move(value));
  }
  return headers;
}

std::string fetchResponseJson(HttpAnswer answer) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (auto& [name, value] : answerHeaders(answer.headerLines)) headers[name] = std::move(value);

  // The body goes straight from its bytes into the text (base64 needs no escaping), so that a
  // large answer is held at most twice: as bytes and as text.
  std::string json = R"({"status":)" + std::to_string(answer.status) + R"(,"headers":)" +
                     headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                     R"(,"body":")";
  json.reserve(json.size() + base64Length(answer.body.size()) + 2);
  appendBase64(json, answer.body);
  std::string().swap(answer.body);
  json += "\"}";
  return json;
}

}  // namespace kelbo
