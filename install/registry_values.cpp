#include "install/registry_values.h"

#include "sys/errors.h"
#include "sys/registry.h"

namespace install {

void CreateKeyOrFail(sys::TRegistry& registry, const std::string& path) {
  if (registry.CreateKey(path) != ERROR_SUCCESS) {
    throw ERegistryException("Failed to create key " + path);
  }
}

void WriteStringOrFail(sys::TRegistry& registry, const RegValue& value) {
  if (registry.WriteString(value.name, value.data) != ERROR_SUCCESS) {
    throw ERegistryException("Failed to set data for '" + value.name + "'");
  }
}

void WriteKey(sys::TRegistry& registry, const RegKeyValues& key) {
  registry.OpenKey(key.path, true);
  for (const RegValue& value : key.values) WriteStringOrFail(registry, value);
  registry.CloseKey();
}

}  // namespace install
