// Where the web view keeps the page's local storage: one SQLite database for the program's origin
// in a folder below the data folder.
#pragma once

#include <string>

namespace kelbo {

std::string localStorageFolder(const std::string& dataDirectory);
std::string localStorageDatabase(const std::string& dataDirectory);

}  // namespace kelbo
