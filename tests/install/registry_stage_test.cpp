// The registry stage against a real (redirected) HKEY_LOCAL_MACHINE: the engine configuration
// must match its tables exactly, overwrite an old configuration without touching foreign values,
// and leave what it wrote when a key cannot be made.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "install/engine_config.h"
#include "install/product_registration.h"
#include "sys/errors.h"
#include "sys/registry.h"
#include "tests/install/fake_run.h"
#include "tests/install/test_support.h"

namespace {

using enginetest::HklmOverride;

const std::string kE = "C:\\Stock Dir\\mlengine";

// Transcribed independently of the code: key|value name|data, {E} for the engine folder.
const char kExpectedTables[] = R"(SOFTWARE\Borland\Database Engine|CONFIGFILE01|{E}\idapi32.cfg
SOFTWARE\Borland\Database Engine|DLLPATH|{E}
SOFTWARE\Borland\Database Engine|RESOURCE|0009
SOFTWARE\Borland\Database Engine|SaveConfig|WIN32
SOFTWARE\Borland\Database Engine|UseCount|1
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\DATE|FOURDIGITYEAR|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\DATE|LEADINGZEROD|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\DATE|LEADINGZEROM|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\DATE|MODE|1
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\DATE|SEPARATOR|/
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\DATE|YEARBIASED|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\NUMBER|DECIMALDIGITS|2
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\NUMBER|DECIMALSEPARATOR|.
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\NUMBER|LEADINGZERON|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\NUMBER|THOUSANDSEPARATOR|,
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\TIME|AMSTRING|AM
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\TIME|MILSECONDS|FALSE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\TIME|PMSTRING|PM
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\TIME|SECONDS|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\FORMATS\TIME|TWELVEHOUR|TRUE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|AUTO ODBC|FALSE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|DATA REPOSITORY|
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|DEFAULT DRIVER|PARADOX
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|LANGDRIVER|ascii
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|LOCAL SHARE|FALSE
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|LOW MEMORY USAGE LIMIT|32
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|MAXBUFSIZE|2048
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|MAXFILEHANDLES|256
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|MEMSIZE|16
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|MINBUFSIZE|128
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|SHAREDMEMLOCATION|
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|SHAREDMEMSIZE|2048
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|SQLQRYMODE|
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|SYSFLAGS|0
SOFTWARE\Borland\Database Engine\Settings\SYSTEM\INIT|VERSION|4.0
SOFTWARE\Borland\BLW32|BLAPIPATH|{E}
SOFTWARE\Borland\BLW32|LOCALE_LIB1|{E}\USA.BLL
SOFTWARE\Borland\BLW32|LOCALE_LIB2|{E}\EUROPE.BLL
SOFTWARE\Borland\BLW32|LOCALE_LIB3|{E}\OTHER.BLL
SOFTWARE\Borland\BLW32|LOCALE_LIB4|{E}\CHARSET.BLL
SOFTWARE\Borland\BLW32|LOCALE_LIB5|{E}\CEEUROPE.BLL
SOFTWARE\Borland\BLW32|LOCALE_LIB6|{E}\FAREAST.BLL
SOFTWARE\Borland\BLW32|LOCALE_LIB7|{E}\JAPAN.BLL
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\INIT|LANGDRIVER|ascii
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\INIT|TYPE|FILE
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\INIT|VERSION|4.0
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\TABLE|NET DIR|C:\
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\TABLE|BLOCK SIZE|10240
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\TABLE|FILL FACTOR|95
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\TABLE|LEVEL|7
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\PARADOX\TABLE|STRICTINTEGRTY|TRUE
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\DB OPEN|DATABASE NAME|DRIVE:/PATH/DATABASE.MDB
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\DB OPEN|LANGDRIVER|ACCGEN
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\DB OPEN|OPEN MODE|READ/WRITE
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\DB OPEN|SYSTEM DATABASE|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\DB OPEN|USER NAME|ADMIN
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\INIT|DLL32|IDDA3532.DLL
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\INIT|DRIVER FLAGS|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\INIT|TRACE MODE|0
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\INIT|TYPE|SERVER
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSACCESS\INIT|VERSION|1.0
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|APPLICATION NAME|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|BATCH COUNT|200
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|BLOB EDIT LOGGING|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|BLOB SIZE|32
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|BLOBS TO CACHE|64
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|DATABASE NAME|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|DATE MODE|0
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|ENABLE BCD|FALSE
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|ENABLE SCHEMA CACHE|FALSE
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|HOST NAME|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|LANGDRIVER|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|MAX QUERY TIME|300
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|MAX ROWS|-1
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|NATIONAL LANG NAME|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|OPEN MODE|READ/WRITE
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|SCHEMA CACHE DIR|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|SCHEMA CACHE SIZE|8
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|SCHEMA CACHE TIME|-1
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|SERVER NAME|MSS_SERVER
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|SQLPASSTHRU MODE|SHARED AUTOCOMMIT
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|SQLQRYMODE|LOCAL
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|TDS PACKET SIZE|4096
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\DB OPEN|USER NAME|MYNAME
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|CONNECT TIMEOUT|60
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|DLL32|SQLMSS32.DLL
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|DRIVER FLAGS|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|MAX DBPROCESSES|31
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|TIMEOUT|300
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|TRACE MODE|0
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|TYPE|SERVER
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|VENDOR INIT|
SOFTWARE\Borland\Database Engine\Settings\DRIVERS\MSSQL\INIT|VERSION|4.0
)";

// Keys that are made but hold no values.
const std::set<std::string> kEmptyKeys = {
    "SOFTWARE\\Borland",
    "SOFTWARE\\Borland\\Database Engine\\Settings",
    "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS",
    "SOFTWARE\\Borland\\Database Engine\\Settings\\SYSTEM",
    "SOFTWARE\\Borland\\Database Engine\\Settings\\SYSTEM\\FORMATS",
    "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\PARADOX",
    "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\MSACCESS",
    "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\MSSQL",
};

using KeyValues = std::map<std::string, std::map<std::string, std::string>>;

KeyValues ExpectedTables(const std::string& engine) {
  KeyValues expected;
  std::istringstream lines(kExpectedTables);
  for (std::string line; std::getline(lines, line);) {
    size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
    std::string data = line.substr(bar2 + 1);
    if (size_t at = data.find("{E}"); at != std::string::npos) data.replace(at, 3, engine);
    expected[line.substr(0, bar1)][line.substr(bar1 + 1, bar2 - bar1 - 1)] = data;
  }
  return expected;
}

// Every key below path, with its values as "data" (REG_SZ with exactly one closing NUL) or a
// note on what is wrong with it.
void CollectTree(HKEY root, const std::string& path, KeyValues& out) {
  auto& values = out[path];
  for (auto& [name, value] : enginetest::ReadValues(root, path)) {
    bool sound = value.type == REG_SZ && !value.bytes.empty() && value.bytes.back() == '\0' &&
                 value.bytes.find('\0') == value.bytes.size() - 1;
    values[name] = sound ? value.bytes.substr(0, value.bytes.size() - 1) : "<not a clean REG_SZ>";
  }
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::vector<std::string> children;
  char name[256];
  for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    children.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& child : children) CollectTree(root, path + "\\" + child, out);
}

void RunEngineConfig(const std::string& engine) {
  sys::TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.SetLazyWrite(false);
  install::WriteEngineConfig(registry, engine);
}

TEST(EngineConfig, WritesExactlyTheTwelveTablesAndTheEmptyKeys) {
  HklmOverride hklm;
  ASSERT_TRUE(hklm.MakeKey("SOFTWARE"));
  RunEngineConfig(kE);

  KeyValues expected = ExpectedTables(kE);
  for (const std::string& key : kEmptyKeys) expected[key];
  KeyValues actual;
  CollectTree(hklm.Root(), "SOFTWARE\\Borland", actual);
  EXPECT_EQ(actual, expected);
  size_t count = 0;
  for (auto& [key, values] : expected) count += values.size();
  EXPECT_EQ(count, 93u);  // guards the transcription above, not the code
  EXPECT_TRUE(enginetest::KeyPresent(hklm.Root(), "Software\\NWD"));
}

TEST(EngineConfig, OverwritesAnOldConfigurationAndKeepsForeignValues) {
  HklmOverride hklm;
  const std::string engine_key = "SOFTWARE\\Borland\\Database Engine";
  enginetest::SetString(hklm.Root(), engine_key, "UseCount", "7");
  enginetest::SetString(hklm.Root(), engine_key, "DLLPATH", "D:\\old\\mlengine");
  enginetest::SetString(hklm.Root(), engine_key, "Foreign", "keep me");
  enginetest::SetString(hklm.Root(), "SOFTWARE\\Borland\\Other", "X", "stays");

  RunEngineConfig("E:\\first\\mlengine");
  RunEngineConfig(kE);

  EXPECT_EQ(enginetest::ReadString(hklm.Root(), engine_key, "UseCount"), "1");
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), engine_key, "DLLPATH"), kE);
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "SOFTWARE\\Borland\\BLW32", "LOCALE_LIB7"),
            kE + "\\JAPAN.BLL");
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), engine_key, "Foreign"), "keep me");
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "SOFTWARE\\Borland\\Other", "X"), "stays");
}

TEST(EngineConfig, MissingSoftwareKeyFailsBeforeWritingAnything) {
  HklmOverride hklm;
  try {
    RunEngineConfig(kE);
    FAIL() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "SOFTWARE key does not exist.");
  }
  EXPECT_FALSE(enginetest::KeyPresent(hklm.Root(), "Software\\NWD"));
}

// A volatile key cannot get ordinary subkeys: making DRIVERS volatile lets the first six keys
// be written and makes the creation of the PARADOX driver key fail.
TEST(EngineConfig, KeyThatCannotBeMadeStopsTheStageAndUndoesNothing) {
  HklmOverride hklm;
  const std::string drivers = "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS";
  ASSERT_TRUE(hklm.MakeKey("SOFTWARE\\Borland\\Database Engine\\Settings"));
  ASSERT_TRUE(hklm.MakeKey(drivers, true));
  EXPECT_THROW(RunEngineConfig(kE), ERegistryException);

  EXPECT_EQ(enginetest::ReadValues(hklm.Root(), "SOFTWARE\\Borland\\BLW32").size(), 8u);
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "SOFTWARE\\Borland\\Database Engine", "DLLPATH"),
            kE);
  EXPECT_FALSE(enginetest::KeyPresent(hklm.Root(), drivers + "\\PARADOX"));
  EXPECT_TRUE(enginetest::KeyPresent(hklm.Root(), "Software\\NWD"));
}

install::InstallRequest SampleProduct() {
  install::InstallRequest product = enginetest::SampleRequest();
  product.install_dir = "c:\\stock";
  return product;
}

using Values = std::vector<std::pair<std::string, std::string>>;

Values Flatten(const std::vector<install::RegValue>& values) {
  Values out;
  for (const auto& value : values) out.push_back({value.name, value.data});
  return out;
}

TEST(ProductValues, FixedValuesThenServerOnlyForMicrosoftSql) {
  install::InstallRequest product = SampleProduct();
  EXPECT_EQ(Flatten(install::ProductValues(product)), (Values{{"Application Name", "Stock 2.1"},
                                                              {"User Name", "Ann Example"},
                                                              {"Organization", "Example Org"},
                                                              {"CompanyName", "NWD Ltd"},
                                                              {"InstallPath", "c:\\stock"},
                                                              {"BackEnd", "SQL-WIN-95"},
                                                              {"ServerName", "dbhost"},
                                                              {"HostName", "dbhost"}}));
  const char* codes[] = {"PDX-WIN-95", "MSA-WIN-95", "INT-WIN-95"};
  for (int index = 0; index < 3; ++index) {
    product.back_end_index = index;
    Values values = Flatten(install::ProductValues(product));
    ASSERT_EQ(values.size(), 6u) << index;
    EXPECT_EQ(values[5], (std::pair<std::string, std::string>{"BackEnd", codes[index]}));
  }
}

TEST(ProductValues, TitleAndRegistryLines) {
  install::InstallRequest product = SampleProduct();
  product.software_name = " Stock\t";
  product.version = "";
  product.server_name = "";
  product.registry_lines = {
      "  InstallPath=d:\\data \t", "Options=a=b", "Mode=", "", " \t ", "Key = spaced "};
  Values values = Flatten(install::ProductValues(product));
  EXPECT_EQ(values[0].second, "Stock");
  EXPECT_EQ(values[6], (std::pair<std::string, std::string>{"ServerName", ""}));
  EXPECT_EQ(
      Values(values.begin() + 8, values.end()),
      (Values{{"InstallPath", "d:\\data"}, {"Options", "a=b"}, {"Mode", ""}, {"Key ", " spaced"}}));
}

TEST(ProductRegistration, LaterEntriesWinAndStaleServerValuesStay) {
  HklmOverride hklm;
  enginetest::SetString(hklm.Root(), "Software\\NWD", "ServerName", "old server");
  install::InstallRequest product = SampleProduct();
  product.back_end_index = 0;
  product.registry_lines = {"InstallPath=d:\\data"};
  sys::TRegistry registry(HKEY_LOCAL_MACHINE);
  registry.SetLazyWrite(false);
  install::WriteProductRegistration(registry, product);

  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "Software\\NWD", "InstallPath"), "d:\\data");
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "Software\\NWD", "BackEnd"), "PDX-WIN-95");
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "Software\\NWD", "ServerName"), "old server");
  EXPECT_EQ(enginetest::ReadString(hklm.Root(), "Software\\NWD", "HostName"), "<missing>");
}

TEST(ProductRegistration, UnopenableKeyFailsOnTheFirstWrite) {
  HklmOverride hklm(/*volatile_root=*/true);
  sys::TRegistry registry(HKEY_LOCAL_MACHINE);
  try {
    install::WriteProductRegistration(registry, SampleProduct());
    FAIL() << "no failure";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'Application Name'");
  }
}

}  // namespace
