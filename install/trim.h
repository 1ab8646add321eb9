// The trimming rule of the installation's texts.
#pragma once

#include <string>

namespace install {

// Characters of code 0 to 32 removed at both ends.
inline std::string TrimControls(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

}  // namespace install
