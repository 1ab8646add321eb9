#include "inf/case_fold.h"

#include <algorithm>

namespace {

CaseFold::Table Cp1252Table() {
  CaseFold::Table t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
  // À..Þ pair with à..þ, except × (0xD7) and ÷ (0xF7), which have no partner.
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = static_cast<unsigned char>(c + 0x20);
  t[0x8A] = 0x9A;  // Š š
  t[0x8C] = 0x9C;  // Œ œ
  t[0x8E] = 0x9E;  // Ž ž
  t[0x9F] = 0xFF;  // Ÿ ÿ
  return t;
}

}  // namespace

const CaseFold& CaseFold::Cp1252() {
  static const CaseFold fold(Cp1252Table());
  return fold;
}

std::string CaseFold::Fold(std::string_view s) const {
  std::string out(s);
  for (char& c : out) c = Fold(c);
  return out;
}

bool CaseFold::Same(std::string_view a, std::string_view b) const {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [this](char x, char y) { return Fold(x) == Fold(y); });
}
