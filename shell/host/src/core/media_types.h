// Media types by file extension, shared by the file scheme and the page assembler's data URLs.
#pragma once

#include <optional>
#include <string_view>

namespace kelbo {

// The media type that the extension of the path's last name stands for, letter case ignored;
// nothing for an unknown or missing extension.
std::optional<std::string_view> mediaTypeOfExtension(std::string_view path);

}  // namespace kelbo
