// The page command open_url: {"url": address} opened in the desktop's default application for it.
#pragma once

#include "core/command_dispatch.h"
#include "core/host_environment.h"

namespace kelbo {

ShellCommand openUrlCommand(OpenWithSystem openWithSystem);

}  // namespace kelbo
