// How one fuzz input of the restore target is laid out:
//   byte 0      settings: bits 0-2 the restore mode of the second pass (value modulo the number
//               of modes), bit 3 RestoreFullPath, bit 4 answer Cancel to the first volume prompt,
//               bit 5 answer through an OnNeedDisk handler instead of the built-in prompt
//   bytes 1..   the first volume; when the separator below follows, the rest is setup.002
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

constexpr std::string_view kVolumeSeparator = "@@SETUP.002@@";

struct RestoreInput {
  uint8_t settings = 0;
  std::string_view volume1;
  std::string_view volume2;
  bool has_volume2 = false;
};

inline RestoreInput split_restore_input(const uint8_t* data, std::size_t size) {
  RestoreInput in;
  if (size == 0) return in;
  in.settings = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto cut = rest.find(kVolumeSeparator);
  in.volume1 = rest.substr(0, cut);
  if (cut != std::string_view::npos) {
    in.has_volume2 = true;
    in.volume2 = rest.substr(cut + kVolumeSeparator.size());
  }
  return in;
}

inline std::vector<uint8_t> join_restore_input(uint8_t settings, const std::vector<uint8_t>& v1,
                                               const std::vector<uint8_t>& v2, bool has_v2) {
  std::vector<uint8_t> out{settings};
  out.insert(out.end(), v1.begin(), v1.end());
  if (has_v2) {
    out.insert(out.end(), kVolumeSeparator.begin(), kVolumeSeparator.end());
    out.insert(out.end(), v2.begin(), v2.end());
  }
  return out;
}

}  // namespace fuzz
