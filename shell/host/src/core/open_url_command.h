// The page command open_url: {"url": address} to the system's default handler.
#pragma once

#include "core/command_dispatch.h"
#include "core/host_environment.h"

namespace kelbo {

ShellCommand openUrlCommand(OpenWithSystem openWithSystem);

}  // namespace kelbo
