/*
 * Turns the colour text of setup.inf into colour bits: StringToColor tries IdentToColor's fixed
 * names, system names and clNone first, then ParseInteger's number forms, and raises EConvertError
 * when neither fits. Names compare through SameText, so only the case of A-Z is ignored, and a
 * name is always tried before a number.
 */
#include "inf/colors.h"

#include <array>
#include <utility>

#include "base/exception.h"
#include "inf/ini_file.h"

namespace inf {
namespace {

// System colours carry the high bit over their index, so clBtnFace, index 15, becomes 0x8000000F.
constexpr ColorValue kSystemColor = 0x80000000u;
// The clNone value lies above every 0x00BBGGRR colour and below every system colour, so it can be
// told apart from both.
constexpr ColorValue kNone = 0x1FFFFFFF;

constexpr std::array<std::pair<std::string_view, uint32_t>, 16> kFixed{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
}};

// In the order of the Windows system colour indexes 0 to 24.
constexpr std::array<std::string_view, 25> kSystem{
    "clScrollBar",    "clBackground",  "clActiveCaption", "clInactiveCaption",
    "clMenu",         "clWindow",      "clWindowFrame",   "clMenuText",
    "clWindowText",   "clCaptionText", "clActiveBorder",  "clInactiveBorder",
    "clAppWorkSpace", "clHighlight",   "clHighlightText", "clBtnFace",
    "clBtnShadow",    "clGrayText",    "clBtnText",       "clInactiveCaptionText",
    "clBtnHighlight", "cl3DDkShadow",  "cl3DLight",       "clInfoText",
    "clInfoBk"};

// Any non-digit gives 99, above both bases used here (10 and 16), so Digits refuses it.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Digits of the given base up to the end, accumulated with a limit; empty on anything else.
std::optional<uint64_t> Digits(std::string_view s, int base, uint64_t limit) {
  if (s.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    const int d = DigitValue(c);
    if (d >= base) return std::nullopt;
    v = v * base + d;
    // Checking after each digit keeps v at most limit * 16 + 15, far inside 64 bits, so a long run
    // of digits is refused before it can wrap.
    if (v > limit) return std::nullopt;
  }
  return v;
}

std::optional<ColorValue> ParseInteger(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // After "$" all 32 bits are allowed, so "$8000000F" gives the same value as clBtnFace; no sign
  // or blank may follow the "$".
  if (!s.empty() && s.front() == '$') {
    const auto v = Digits(s.substr(1), 16, 0xFFFFFFFFu);
    if (!v) return std::nullopt;
    return static_cast<ColorValue>(*v);
  }
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  // The negative limit is one larger so that "-2147483648" still fits, and "-1" becomes
  // 0xFFFFFFFF; a lone sign leaves no digits and is refused.
  const auto v = Digits(s, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
  if (!v) return std::nullopt;
  // Negative numbers keep their two's complement bits.
  return static_cast<ColorValue>(negative ? -static_cast<int64_t>(*v) : static_cast<int64_t>(*v));
}

}  // namespace

std::optional<ColorValue> IdentToColor(std::string_view name) {
  for (const auto& [ident, value] : kFixed)
    if (SameText(ident, name)) return value;
  // The position in kSystem is the system colour index, so the table's order is part of each
  // value.
  for (std::size_t i = 0; i < kSystem.size(); ++i)
    if (SameText(kSystem[i], name)) return static_cast<ColorValue>(kSystemColor + i);
  if (SameText("clNone", name)) return kNone;
  return std::nullopt;
}

ColorValue StringToColor(std::string_view text) {
  if (const auto c = IdentToColor(text)) return *c;
  if (const auto n = ParseInteger(text)) return *n;
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace inf
