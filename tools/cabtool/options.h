// Command-line options of every command: "--name value", "--name=value", flags, "--".
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cabtool/commands.h"

namespace cabtool {

class Options {
 public:
  // valued: options that take a value; flags: options without one. Raises UsageError.
  Options(const std::vector<std::string>& args, std::initializer_list<std::string_view> valued,
          std::initializer_list<std::string_view> flags);

  bool flag(std::string_view name) const { return flags_.count(std::string(name)) > 0; }
  std::optional<std::string> value(std::string_view name) const;
  // A whole number in [low, high]; raises UsageError otherwise.
  std::optional<int64_t> number(std::string_view name, int64_t low, int64_t high) const;
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
  std::vector<std::string> positional_;
};

}  // namespace cabtool
