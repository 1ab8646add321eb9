/*
 * Splits a command's arguments into positional words, flags and valued options in one pass,
 * checking each "--" word against the names the command lists. Values are kept as text, and
 * number() parses and range-checks them on request. An unknown option or a missing value raises
 * UsageError during parsing.
 */
#include "tools/cabtool/options.h"

#include <algorithm>
#include <charconv>

namespace cabtool {

namespace {

bool listed(std::initializer_list<std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Options::Options(const std::vector<std::string>& args,
                 std::initializer_list<std::string_view> valued,
                 std::initializer_list<std::string_view> flags) {
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Words not starting with "--" are positional, including "-" and single-dash words, and so is
    // everything after a bare "--".
    if (options_end || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      positional_.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    const auto eq = a.find('=');
    // The name stops at the first "=", so "--level=5" gives "level"; without "=", the whole rest
    // of the word is the name.
    const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    // A flag written with "=" is not taken as a flag; unless its name is also valued, it is
    // refused as unknown.
    if (listed(flags, name) && eq == std::string::npos) {
      flags_.insert(name);
    } else if (listed(valued, name)) {
      if (eq != std::string::npos) {
        // A repeated option keeps its last value, and "--name=" stores an empty one.
        values_[name] = a.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even when it starts with "--", e.g. "--drive
        // --x" sets drive to "--x".
        values_[name] = args[++i];
      } else {
        throw UsageError("the option --" + name + " needs a value");
      }
    } else {
      throw UsageError("unknown option " + a);
    }
  }
}

std::optional<std::string> Options::value(std::string_view name) const {
  const auto it = values_.find(std::string(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<int64_t> Options::number(std::string_view name, int64_t low, int64_t high) const {
  const auto text = value(name);
  if (!text) return std::nullopt;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  // The whole text must be the number, so "7x" and " 7" fail, and from_chars takes no "+" sign.
  if (ec != std::errc() || end != text->data() + text->size() || v < low || v > high)
    throw UsageError("--" + std::string(name) + " takes a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", not '" + *text + "'");
  return v;
}

}  // namespace cabtool
