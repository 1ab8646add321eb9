// The database engine's configuration under HKEY_LOCAL_MACHINE: the same for every
// installation but for the engine folder its paths point to.
#pragma once

#include <string>
#include <vector>

#include "install/registry_values.h"

namespace install {

// One step after the root checks: a key created (with its parents) and left empty, or a key
// written with its values.
struct EngineConfigStep {
  enum Kind { kCreate, kWrite } kind;
  RegKeyValues key;
};

// In the order they are applied; engine_folder has no trailing "\".
std::vector<EngineConfigStep> EngineConfigSteps(const std::string& engine_folder);

// Needs the accessor on HKEY_LOCAL_MACHINE; leaves it with no key open and the product key
// present. Fails on a missing "SOFTWARE" and on any key or value the registry refuses.
void WriteEngineConfig(sys::TRegistry& registry, const std::string& engine_folder);

inline constexpr char kProductKey[] = "Software\\NWD\\";

}  // namespace install
