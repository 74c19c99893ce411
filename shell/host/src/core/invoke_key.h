#pragma once

#include <string>

namespace kelbo {

// 128 random bits as 32 lower-case hex digits, drawn anew at every start.
std::string randomInvokeKey();

}  // namespace kelbo
