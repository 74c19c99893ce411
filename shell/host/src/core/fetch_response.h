// The hub's answer as the page receives it from kv_fetch.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/http_exchange.h"

namespace kelbo {

// One (lower-case name, value) pair for each header name of the answer: the first value of that
// name, trimmed; a name whose first value is not printable ASCII (tab allowed) is left out.
std::vector<std::pair<std::string, std::string>> answerHeaders(
    const std::vector<std::string>& headerLines);

// {"status":…,"headers":{…},"body":"<base64>"} without white space. Takes the answer so that its
// body is released as soon as it has been encoded.
std::string fetchResponseJson(HttpAnswer answer);

}  // namespace kelbo
