// The public root certificates that the hub's server certificate is verified against: Debian's
// ca-certificates bundle, compiled in when the program is built, so the system's store at run time
// plays no part.
#pragma once

#include <cstdint>
#include <span>

namespace kelbo {

// PEM text.
std::span<const std::uint8_t> publicRootCertificates();

}  // namespace kelbo
