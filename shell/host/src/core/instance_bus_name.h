// The session-bus name under which the program on one data folder can be found.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// `identifier` (reverse domain) made fit for the bus, followed by an element derived from
// `dataFolder`: programs on different folders never answer for each other.
std::string instanceBusName(std::string_view identifier, std::string_view dataFolder);

}  // namespace kelbo
