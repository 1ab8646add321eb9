// Letter case of single-byte names, folded as the Windows profile functions compare them: through
// the character set of the ANSI code page, not A-Z only. Portable code uses code page 1252 (the
// table below); the installer builds the table of the system's code page (sys/ansi_case_fold).
#pragma once

#include <array>
#include <string>
#include <string_view>

class CaseFold {
 public:
  // Each byte maps to its lower-case partner, or to itself.
  using Table = std::array<unsigned char, 256>;

  explicit CaseFold(const Table& lower) : lower_(lower) {}
  static const CaseFold& Cp1252();

  char Fold(char c) const { return static_cast<char>(lower_[static_cast<unsigned char>(c)]); }
  std::string Fold(std::string_view s) const;
  bool Same(std::string_view a, std::string_view b) const;
  const Table& table() const { return lower_; }

 private:
  Table lower_;
};
