// A progress bar on stderr for long work, drawn only when stderr is a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace cabtool {

class ProgressBar {
 public:
  ProgressBar(std::string label, bool quiet);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  void update(uint64_t done, uint64_t total);

 private:
  std::string label_;
  bool enabled_;
  int shown_ = -1;  // the percentage drawn last
};

}  // namespace cabtool
