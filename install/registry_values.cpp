/*
 * Writes string values into HKEY_LOCAL_MACHINE keys through the registry accessor, logging each
 * step. Key creation and each value's previous data are recorded for uninstall before the change
 * is made. Refused writes are logged with the system's message and raised as ERegistryException.
 */
#include "install/registry_values.h"

#include "sys/errors.h"
#include "sys/registry.h"
#include "install/install_log.h"
#include "install/uninstall_recorder.h"

namespace install {

void CreateKeyOrFail(sys::TRegistry& registry, const std::string& path) {
  // Recorded before the creation, since the record notes only the parts that are missing at that
  // moment.
  RecordKeyCreation(path);
  if (LONG code = registry.CreateKey(path); code != ERROR_SUCCESS) {
    Log("cannot create key HKLM\\" + path + ": " + SystemError(code));
    throw ERegistryException("Failed to create key " + path);
  }
}

void WriteStringOrFail(sys::TRegistry& registry, const RegValue& value) {
  if (LONG code = registry.WriteString(value.name, value.data); code != ERROR_SUCCESS) {
    Log("cannot write " + value.name + ": " + SystemError(code));
    throw ERegistryException("Failed to set data for '" + value.name + "'");
  }
}

void WriteKey(sys::TRegistry& registry, const RegKeyValues& key) {
  // The open's result decides only the log line; the writes are tried either way.
  RecordKeyCreation(key.path);
  if (LONG code = registry.OpenKey(key.path, true); code != ERROR_SUCCESS)
    Log("cannot open key HKLM\\" + key.path + ": " + SystemError(code));
  else
    Log("key HKLM\\" + key.path);
  for (const RegValue& value : key.values) {
    // Takes the value's present data before WriteStringOrFail replaces it.
    RecordValueWrite(key.path, value.name);
    WriteStringOrFail(registry, value);
    Log("  " + value.name + " REG_SZ \"" + value.data + "\"");
  }
  registry.CloseKey();
}

}  // namespace install
