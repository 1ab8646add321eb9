// The product's values under "Software\NWD\": who it is registered to, where it lives, the
// chosen back end and server, then the software's own entries.
#pragma once

#include <string>
#include <vector>

#include "install/install_request.h"
#include "install/registry_values.h"

namespace install {

// Name, a blank and version, trimmed.
std::string ApplicationTitle(const std::string& name, const std::string& version);
// "PDX-WIN-95", "MSA-WIN-95", "INT-WIN-95", "SQL-WIN-95"; empty for no item.
std::string BackEndCode(int index);

// The values in the order they are written; later names replace earlier ones in the registry.
std::vector<RegValue> ProductValues(const InstallRequest& product);

// Opens the product key (creating it), writes the values and closes it.
void WriteProductRegistration(sys::TRegistry& registry, const InstallRequest& product);

}  // namespace install
