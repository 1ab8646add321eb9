/*
 * Writes the database engine's settings into the registry as a fixed list of steps.
 * EngineConfigSteps builds the list, system keys and values first and driver keys after, each step
 * either creating a key or writing string values into one; WriteEngineConfig checks the root keys
 * and then replays the list in order on an open TRegistry. Only the engine folder varies between
 * calls; every other value is fixed text.
 */
#include "install/engine_config.h"

#include "base/exception.h"
#include "sys/registry.h"

namespace install {
namespace {

// Each path ends in "\" so that a sub-key joins by plain concatenation, and each builds on a
// string above it; these are initialised in declaration order within this file, so each line must
// stay below the ones it reads.
const std::string kEngine = "SOFTWARE\\Borland\\Database Engine\\";
const std::string kSettings = kEngine + "Settings\\";
const std::string kSystem = kSettings + "SYSTEM\\";
const std::string kFormats = kSystem + "FORMATS\\";
const std::string kDrivers = kSettings + "DRIVERS\\";

// A create step carries only the key path; its value list stays empty.
EngineConfigStep Create(const std::string& path) { return {EngineConfigStep::kCreate, {path, {}}}; }

// The values are taken by value and moved into the step rather than copied again.
EngineConfigStep Write(const std::string& path, std::vector<RegValue> values) {
  return {EngineConfigStep::kWrite, {path, std::move(values)}};
}

// e is the engine folder, joined to file names with "\": "C:\Engine" gives CONFIGFILE01
// "C:\Engine\idapi32.cfg" and LOCALE_LIB1 "C:\Engine\USA.BLL", while a folder ending in "\" would
// give a doubled separator. The list has ten steps, four creates and six writes.
std::vector<EngineConfigStep> SystemSteps(const std::string& e) {
  return {
      Create(kSettings),
      Create(kDrivers),
      Write(kEngine, {{"CONFIGFILE01", e + "\\idapi32.cfg"},
                      {"DLLPATH", e},
                      {"RESOURCE", "0009"},
                      {"SaveConfig", "WIN32"},
                      {"UseCount", "1"}}),
      Create(kSystem),
      Create(kFormats),
      Write(kFormats + "DATE\\", {{"FOURDIGITYEAR", "TRUE"},
                                  {"LEADINGZEROD", "TRUE"},
                                  {"LEADINGZEROM", "TRUE"},
                                  {"MODE", "1"},
                                  {"SEPARATOR", "/"},
                                  {"YEARBIASED", "TRUE"}}),
      Write(kFormats + "NUMBER\\", {{"DECIMALDIGITS", "2"},
                                    {"DECIMALSEPARATOR", "."},
                                    {"LEADINGZERON", "TRUE"},
                                    {"THOUSANDSEPARATOR", ","}}),
      Write(kFormats + "TIME\\", {{"AMSTRING", "AM"},
                                  {"MILSECONDS", "FALSE"},
                                  {"PMSTRING", "PM"},
                                  {"SECONDS", "TRUE"},
                                  {"TWELVEHOUR", "TRUE"}}),
      Write(kSystem + "INIT\\", {{"AUTO ODBC", "FALSE"},
                                 {"DATA REPOSITORY", ""},
                                 {"DEFAULT DRIVER", "PARADOX"},
                                 {"LANGDRIVER", "ascii"},
                                 {"LOCAL SHARE", "FALSE"},
                                 {"LOW MEMORY USAGE LIMIT", "32"},
                                 {"MAXBUFSIZE", "2048"},
                                 {"MAXFILEHANDLES", "256"},
                                 {"MEMSIZE", "16"},
                                 {"MINBUFSIZE", "128"},
                                 {"SHAREDMEMLOCATION", ""},
                                 {"SHAREDMEMSIZE", "2048"},
                                 {"SQLQRYMODE", ""},
                                 {"SYSFLAGS", "0"},
                                 {"VERSION", "4.0"}}),
      Write("SOFTWARE\\Borland\\BLW32\\", {{"BLAPIPATH", e},
                                           {"LOCALE_LIB1", e + "\\USA.BLL"},
                                           {"LOCALE_LIB2", e + "\\EUROPE.BLL"},
                                           {"LOCALE_LIB3", e + "\\OTHER.BLL"},
                                           {"LOCALE_LIB4", e + "\\CHARSET.BLL"},
                                           {"LOCALE_LIB5", e + "\\CEEUROPE.BLL"},
                                           {"LOCALE_LIB6", e + "\\FAREAST.BLL"},
                                           {"LOCALE_LIB7", e + "\\JAPAN.BLL"}}),
  };
}

// Driver steps take no folder because their values are fixed; each of the three drivers gets a
// create of its own key followed by writes to its sub-keys, nine steps in all.
std::vector<EngineConfigStep> DriverSteps() {
  return {
      Create(kDrivers + "PARADOX\\"),
      Write(kDrivers + "PARADOX\\INIT\\",
            {{"LANGDRIVER", "ascii"}, {"TYPE", "FILE"}, {"VERSION", "4.0"}}),
      Write(kDrivers + "PARADOX\\TABLE\\", {{"NET DIR", "C:\\"},
                                            {"BLOCK SIZE", "10240"},
                                            {"FILL FACTOR", "95"},
                                            {"LEVEL", "7"},
                                            {"STRICTINTEGRTY", "TRUE"}}),
      Create(kDrivers + "MSACCESS\\"),
      Write(kDrivers + "MSACCESS\\DB OPEN\\", {{"DATABASE NAME", "DRIVE:/PATH/DATABASE.MDB"},
                                               {"LANGDRIVER", "ACCGEN"},
                                               {"OPEN MODE", "READ/WRITE"},
                                               {"SYSTEM DATABASE", ""},
                                               {"USER NAME", "ADMIN"}}),
      Write(kDrivers + "MSACCESS\\INIT\\", {{"DLL32", "IDDA3532.DLL"},
                                            {"DRIVER FLAGS", ""},
                                            {"TRACE MODE", "0"},
                                            {"TYPE", "SERVER"},
                                            {"VERSION", "1.0"}}),
      Create(kDrivers + "MSSQL\\"),
      Write(kDrivers + "MSSQL\\DB OPEN\\", {{"APPLICATION NAME", ""},
                                            {"BATCH COUNT", "200"},
                                            {"BLOB EDIT LOGGING", ""},
                                            {"BLOB SIZE", "32"},
                                            {"BLOBS TO CACHE", "64"},
                                            {"DATABASE NAME", ""},
                                            {"DATE MODE", "0"},
                                            {"ENABLE BCD", "FALSE"},
                                            {"ENABLE SCHEMA CACHE", "FALSE"},
                                            {"HOST NAME", ""},
                                            {"LANGDRIVER", ""},
                                            {"MAX QUERY TIME", "300"},
                                            {"MAX ROWS", "-1"},
                                            {"NATIONAL LANG NAME", ""},
                                            {"OPEN MODE", "READ/WRITE"},
                                            {"SCHEMA CACHE DIR", ""},
                                            {"SCHEMA CACHE SIZE", "8"},
                                            {"SCHEMA CACHE TIME", "-1"},
                                            {"SERVER NAME", "MSS_SERVER"},
                                            {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
                                            {"SQLQRYMODE", "LOCAL"},
                                            {"TDS PACKET SIZE", "4096"},
                                            {"USER NAME", "MYNAME"}}),
      Write(kDrivers + "MSSQL\\INIT\\", {{"CONNECT TIMEOUT", "60"},
                                         {"DLL32", "SQLMSS32.DLL"},
                                         {"DRIVER FLAGS", ""},
                                         {"MAX DBPROCESSES", "31"},
                                         {"TIMEOUT", "300"},
                                         {"TRACE MODE", "0"},
                                         {"TYPE", "SERVER"},
                                         {"VENDOR INIT", ""},
                                         {"VERSION", "4.0"}}),
  };
}

}  // namespace

// System steps come first, so the engine, settings and format keys are handled before any driver
// key; with ten and nine steps the list has nineteen.
std::vector<EngineConfigStep> EngineConfigSteps(const std::string& engine_folder) {
  std::vector<EngineConfigStep> steps = SystemSteps(engine_folder);
  // Steps are moved out of the temporary driver list, which lives until the loop ends.
  for (EngineConfigStep& step : DriverSteps()) steps.push_back(std::move(step));
  return steps;
}

// Order of work: SOFTWARE must already be present, then the parent key and kProductKey are created
// when missing, then every step runs in list order. Nothing is undone here, so an exception from
// any step leaves the earlier keys and values in place.
void WriteEngineConfig(sys::TRegistry& registry, const std::string& engine_folder) {
  // A registry view without SOFTWARE stops before any key is created, with an Exception naming
  // that key.
  if (!registry.KeyExists("SOFTWARE")) throw Exception("SOFTWARE key does not exist.");
  if (!registry.KeyExists("SOFTWARE\\Borland\\")) CreateKeyOrFail(registry, "SOFTWARE\\Borland\\");
  if (!registry.KeyExists(kProductKey)) CreateKeyOrFail(registry, kProductKey);
  for (const EngineConfigStep& step : EngineConfigSteps(engine_folder)) {
    // Anything not kCreate is treated as a write, so the step's path and values go to WriteKey
    // together.
    if (step.kind == EngineConfigStep::kCreate) {
      CreateKeyOrFail(registry, step.key.path);
    } else {
      WriteKey(registry, step.key);
    }
  }
}

}  // namespace install
