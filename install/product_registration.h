// The product's values under "Software\NWD\": who it is registered to, where it lives, the
// chosen back end and server, then the software's own entries.
#pragma once

#include <string>
#include <vector>

#include "install/registry_values.h"
#include "install/trim.h"

namespace install {

struct ProductInfo {
  std::string software_name;   // caption of HLabel1
  std::string version;         // caption of VLabel1
  std::string user_name;
  std::string organization;
  std::string company;         // SelCompany
  std::string install_dir;
  int back_end_index;          // 0 Paradox, 1 Access, 2 Interbase, 3 Microsoft SQL
  std::string server_name;
  std::vector<std::string> registry_lines;  // "name=value" lines of RegMemo
};

// Name, a blank and version, trimmed.
std::string ApplicationTitle(const std::string& name, const std::string& version);
// "PDX-WIN-95", "MSA-WIN-95", "INT-WIN-95", "SQL-WIN-95"; empty for no item.
std::string BackEndCode(int index);

// The values in the order they are written; later names replace earlier ones in the registry.
std::vector<RegValue> ProductValues(const ProductInfo& product);

// Opens the product key (creating it), writes the values and closes it.
void WriteProductRegistration(sys::TRegistry& registry, const ProductInfo& product);

}  // namespace install
