// The null-terminated pointer list that exec and posix_spawn take for arguments and environment.
#pragma once

#include <string>
#include <vector>

namespace kelbo {

// Points into `texts`, which must outlive the list.
inline std::vector<char*> execPointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace kelbo
