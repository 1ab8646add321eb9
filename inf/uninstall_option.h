// "Uninstall" of <key>_Setup: the opt-in for an uninstall record and an entry in Windows' list of
// installed programs. The installer and cabtool check-inf read it with this one rule.
#pragma once

#include <optional>
#include <string_view>

namespace inf {

inline constexpr char kUninstallEntry[] = "Uninstall";

// "Yes" or "No" in any case; absent or empty is No. Anything else is none, and the installer
// takes it as No: a medium is never made to record by a typing error.
inline std::optional<bool> UninstallOption(std::string_view value) {
  auto same = [value](std::string_view word) {
    if (value.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = value[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (value.empty() || same("no")) return false;
  if (same("yes")) return true;
  return std::nullopt;
}

inline bool UninstallWanted(std::string_view value) {
  return UninstallOption(value).value_or(false);
}

}  // namespace inf
