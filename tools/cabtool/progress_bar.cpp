/*
 * Draws a one-line percentage bar on stderr, redrawn in place after a carriage return only when
 * the whole percentage changes. If anything was drawn, the destructor ends the line with a
 * newline.
 */
#include "tools/cabtool/progress_bar.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
// Maps the two POSIX calls to their Windows CRT names so the constructor reads the same on both.
#define CABTOOL_ISATTY _isatty
#define CABTOOL_FILENO _fileno
#else
#include <unistd.h>
#define CABTOOL_ISATTY isatty
#define CABTOOL_FILENO fileno
#endif

namespace cabtool {

ProgressBar::ProgressBar(std::string label, bool quiet)
    : label_(std::move(label)), enabled_(!quiet && CABTOOL_ISATTY(CABTOOL_FILENO(stderr))) {}

ProgressBar::~ProgressBar() {
  if (enabled_ && shown_ >= 0) std::fputc('\n', stderr);
}

void ProgressBar::update(uint64_t done, uint64_t total) {
  if (!enabled_) return;
  // A zero total counts as complete; otherwise, e.g., 3 of 8 gives 37.
  const int percent = total == 0 ? 100 : int(done * 100 / total);
  if (percent == shown_) return;  // redraw only when the figure changes
  shown_ = percent;
  constexpr int kWidth = 40;
  // With 40 columns, 37 % fills 14 marks and pads with 26 spaces.
  const int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r%s [%.*s%*s] %3d %%", label_.c_str(), filled,
               "########################################", kWidth - filled, "", percent);
  std::fflush(stderr);
}

}  // namespace cabtool
