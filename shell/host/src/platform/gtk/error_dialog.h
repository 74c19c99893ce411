// A modal message that ends a part of the program the user relied on.
#pragma once

#include <string>

namespace kelbo::gtk {

// Shows an error message titled `title` and returns once the user has closed it.
void showErrorDialog(const std::string& title, const std::string& text);

}  // namespace kelbo::gtk
