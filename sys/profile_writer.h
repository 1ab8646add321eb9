// Writes entries of an INI file through the system's profile functions, each write going to
// the file at once: a new section goes after the existing ones, a new entry after the
// entries of its section, an existing entry gets the new value.
#pragma once

#include <string>
#include <utility>

class ProfileWriter {
 public:
  explicit ProfileWriter(std::string path) : path_(std::move(path)) {}

  // An empty value writes "name=". Raises Exception "Unable to write to <path>" on failure.
  void WriteString(const std::string& section, const std::string& name, const std::string& value);

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
