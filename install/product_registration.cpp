/*
 * Builds the product's registry values in write order and writes them into the product key through
 * WriteKey. The fixed values come first, then the two server values for back-end index 3 only,
 * then each non-blank line of the request's own registry lines.
 */
#include "install/product_registration.h"

#include "base/text_rules.h"
#include "install/engine_config.h"

namespace install {

std::string ApplicationTitle(const std::string& name, const std::string& version) {
  return text::Trim(name + " " + version);
}

std::string BackEndCode(int index) {
  static const char* const kCodes[] = {"PDX-WIN-95", "MSA-WIN-95", "INT-WIN-95", "SQL-WIN-95"};
  // An index outside 0 to 3 gives an empty code, which is still written as the BackEnd value.
  return index >= 0 && index < 4 ? kCodes[index] : "";
}

std::vector<RegValue> ProductValues(const InstallRequest& product) {
  std::vector<RegValue> values = {
      {"Application Name", ApplicationTitle(product.software_name, product.version)},
      {"User Name", product.user_name},
      {"Organization", product.organization},
      {"CompanyName", product.company},
      {"InstallPath", product.install_dir},
      {"BackEnd", BackEndCode(product.back_end_index)},
  };
  // Index 3 is the fourth code; both names get the same server name.
  if (product.back_end_index == 3) {
    values.push_back({"ServerName", product.server_name});
    values.push_back({"HostName", product.server_name});
  }
  for (const std::string& raw : product.registry_lines) {
    std::string line = text::Trim(raw);
    if (line.empty()) continue;
    // Without "=" the name is empty (the key's default value) and the line is the data.
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      values.push_back({"", line});
    } else {
      // Only the first "=" splits, and the parts are not trimmed again: "A = b=c" gives the name
      // "A " and the data " b=c".
      values.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
  }
  return values;
}

void WriteProductRegistration(sys::TRegistry& registry, const InstallRequest& product) {
  WriteKey(registry, {kProductKey, ProductValues(product)});
}

}  // namespace install
