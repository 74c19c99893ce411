// The served files with the end-to-end tests' fixture pages below "/fixtures/", on the window's own
// origin, where the shell takes page commands.
#pragma once

#include "kelbo/served_files.h"

namespace kelbo {

ServedFileTable embeddedServedFilesWithFixtures();

}  // namespace kelbo
