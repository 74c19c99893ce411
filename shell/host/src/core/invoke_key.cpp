/*
 * Joins four draws from std::random_device, each zero-padded to eight digits so that the key's
 * length never varies.
 */
#include "core/invoke_key.h"

#include <cstdio>
#include <random>

namespace kelbo {

std::string randomInvokeKey() {
  std::random_device source;
  std::string key;
  for (int word = 0; word < 4; ++word) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(source()));
    key += hex;
  }
  return key;
}

}  // namespace kelbo
