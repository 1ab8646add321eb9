// Writing string values through the registry accessor, turning refusals into the accessor's
// errors (ERegistryException).
#pragma once

#include <string>
#include <vector>

namespace sys {
class TRegistry;
}

namespace install {

struct RegValue {
  std::string name;
  std::string data;
};

// A key opened (created if missing), filled in order and closed before the next.
struct RegKeyValues {
  std::string path;
  std::vector<RegValue> values;
};

// "Failed to create key %s"
void CreateKeyOrFail(sys::TRegistry& registry, const std::string& path);
// "Failed to set data for '%s'"
void WriteStringOrFail(sys::TRegistry& registry, const RegValue& value);
// The open is not tested: a key that cannot be opened makes the first write fail.
void WriteKey(sys::TRegistry& registry, const RegKeyValues& key);

}  // namespace install
