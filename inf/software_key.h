// The software key of an item of "Softwares": the text after its last "=" (empty without one).
#pragma once

#include <string>
#include <string_view>

inline std::string SoftwareKey(std::string_view item) {
  const auto eq = item.rfind('=');
  return eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1));
}
