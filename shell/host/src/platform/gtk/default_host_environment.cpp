// The program runs on the machine's own folders and handler.
#include "core/host_environment.h"

namespace kelbo {

HostEnvironment defaultHostEnvironment(const ProductInfo& product) {
  return machineHostEnvironment(product);
}

}  // namespace kelbo
