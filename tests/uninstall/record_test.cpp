// The uninstall record as the uninstaller reads it: lines written are read back unchanged, a
// line a user broke or forged is refused with a reason and never acted on, and a record of two
// installations over one folder is undone once per item, in reverse.
#include "uninstall/record.h"

#include <gtest/gtest.h>

namespace uninstall {
namespace {

// Builds a file entry. existed decides whether the line says "replaced" or "new", and state holds
// the two numbers written after that word.
Entry File(std::string path, bool existed, FileState state) {
  Entry e{.kind = Kind::File, .path = std::move(path), .existed = existed, .state = state};
  return e;
}

// A previous value of nullopt records that the value did not exist before the installation wrote
// it.
Entry Value(std::string key, std::string name, std::optional<PreviousValue> previous) {
  return {.kind = Kind::RegValue,
          .key = std::move(key),
          .name = std::move(name),
          .previous = std::move(previous)};
}

// Every kind is formatted and parsed back. The parsed entry must equal the original, and no line
// may contain CR or LF.
TEST(UninstallRecord, EveryKindRoundTripsThroughItsLine) {
  const Entry entries[] = {
      {.kind = Kind::Product, .key = "STOCK", .name = "Stock Keeper Version 2.1"},
      {.kind = Kind::Folder, .path = "c:\\stock\\data"},
      File("c:\\stock\\stock.exe", false, {123456, 133497000000000000ull}),
      File("C:\\WINDOWS\\stock.ini", true, {0, 1}),
      {.kind = Kind::RegKey, .key = "SOFTWARE\\Borland\\Database Engine"},
      Value("Software\\NWD", "User Name", std::nullopt),
      // A previous value with bytes a line cannot hold as they are: NUL, tab, line ends, "%".
      Value("SOFTWARE\\Borland\\Database Engine", "DLLPATH",
            PreviousValue{1, std::string("c:\\old\0\t\r\n%", 12)}),
      Value("Software\\NWD", "tab\there%20", PreviousValue{4, std::string("\x01\0\0\0", 4)}),
      {.kind = Kind::Group, .name = "Stock Keeper"},
      {.kind = Kind::Font, .path = "C:\\WINDOWS\\Fonts\\stock.ttf"},
      {.kind = Kind::Shared,
       .path = "C:\\WINDOWS\\system32\\oc30.dll",
       .existed = false,
       .state = {40960, 5}},
      {.kind = Kind::Shared, .path = "C:\\WINDOWS\\system32\\ntwdblib.dll", .existed = true},
      {.kind = Kind::Control, .path = "C:\\WINDOWS\\system32\\vcf132.ocx"},
      {.kind = Kind::File, .path = "c:\\stock\\100%\tnew\nname"},
  };
  for (const Entry& e : entries) {
    const std::string line = FormatLine(e);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    std::string why;
    const std::optional<Entry> back = ParseLine(line, &why);
    ASSERT_TRUE(back.has_value()) << line << ": " << why;
    EXPECT_EQ(*back, e) << line;
  }
  // A file line has five tab-separated fields: the kind, "replaced" or "new", the two state
  // numbers, and the path, with a blank in the path left as it is.
  EXPECT_EQ(FormatLine(File("c:\\s\\a b.exe", true, {10, 20})),
            "file\treplaced\t10\t20\tc:\\s\\a b.exe");
  // The previous data "ab" is written as its bytes in hex, 61 and 62, after "old" and the value
  // type 1.
  EXPECT_EQ(FormatLine(Value("K", "V", PreviousValue{1, "ab"})), "regvalue\tK\tV\told\t1\t6162");
}

TEST(UninstallRecord, BrokenLinesAreRefusedWithTheirReason) {
  // Each line must be refused, and the reason must contain the given text. Hex with an odd digit
  // count ("6") or a value type that is not a number cannot be read. A "new" value carrying data
  // is also refused, as are a "%" with fewer than two digits after it and a non-hex digit.
  const std::pair<const char*, const char*> cases[] = {
      {"delete\tc:\\stock\\a", "unknown kind"},
      {"folder", "wrong number of fields"},
      {"folder\tc:\\a\tc:\\b", "wrong number of fields"},
      {"file\tnew\t1\tc:\\stock\\a", "wrong number of fields"},
      {"file\tmaybe\t1\t2\tc:\\stock\\a", "neither \"new\" nor \"replaced\""},
      {"file\tnew\t-1\t2\tc:\\stock\\a", "no number"},
      {"file\tnew\t1\t99999999999999999999999\tc:\\stock\\a", "no number"},
      {"shared\treplaced\t1\t2\tc:\\w\\s\\a.dll", "neither \"new\" nor \"existing\""},
      {"regvalue\tK\tV\tgone", "neither \"new\" nor \"old\""},
      {"regvalue\tK\tV\told\t1\t6", "cannot be read"},
      {"regvalue\tK\tV\told\tx\t61", "cannot be read"},
      {"regvalue\tK\tV\tnew\t1\t61", "cannot be read"},
      {"folder\tc:\\a%2", "broken %-escape"},
      {"folder\tc:\\a%G0", "broken %-escape"},
  };
  for (const auto& [line, reason] : cases) {
    std::string why;
    EXPECT_FALSE(ParseLine(line, &why).has_value()) << line;
    EXPECT_NE(why.find(reason), std::string::npos) << line << ": " << why;
  }
}

// This describes the places the installation wrote to. Files are accepted anywhere under folders,
// but only own_folders, together with install_dir, may themselves be removed as folders.
Places Machine() {
  return {.install_dir = "c:\\stock",
          .folders = {"C:\\WINDOWS", "C:\\users\\ann\\Desktop", "c:\\TEMP"},
          .own_folders = {"c:\\TEMP"},
          .system_dir = "C:\\WINDOWS\\system32",
          .registry_keys = {"SOFTWARE\\Borland", "Software\\NWD"}};
}

// The uninstaller acts only inside the places the installation wrote to, and only on paths that
// mean what they say.
TEST(UninstallRecord, HostileEntriesAreJudgedBeforeAnyAction) {
  // Judge returns an empty string for an accepted entry, and otherwise the reason it refuses.
  struct Case {
    Entry entry;
    const char* refusal;  // a part of the reason; empty: accepted
  } cases[] = {
      {File("c:\\stock\\stock.exe", false, {}), ""},
      {File("C:\\STOCK\\Data\\x.dat", false, {}), ""},  // letter case does not matter
      {File("\\\\srv\\share\\x", false, {}), "outside"},
      {File("c:\\stock\\..\\boot.ini", false, {}), "\"..\""},
      {File("c:\\stock\\.\\x", false, {}), "\"..\""},
      {File("c:\\stock\\.. \\x", false, {}), "\"..\""},  // Windows drops the trailing blank
      {File("c:\\stock\\\\x", false, {}), "empty part"},
      {File("c:\\stock\\", false, {}), "empty part"},
      {File("stock\\x", false, {}), "relative"},
      {File("\\stock\\x", false, {}), "relative"},
      {File("c:stock\\x", false, {}), "relative"},
      {File("c:\\stock/../x", false, {}), "no path holds"},
      {File("c:\\stock\\x:stream", false, {}), "\":\""},
      {File("c:\\stock\\a\x01", false, {}), "control character"},
      {File("c:\\stockpile\\x", false, {}), "outside"},  // a prefix is no folder
      {File("c:\\stock", false, {}), "outside"},         // a place itself is no file
      {File("C:\\WINDOWS\\stock.ini", false, {}), ""},
      {File("D:\\WINDOWS\\x", false, {}), "outside"},
      {{.kind = Kind::Folder, .path = "c:\\stock"}, ""},
      {{.kind = Kind::Folder, .path = "c:\\stock\\data"}, ""},
      {{.kind = Kind::Folder, .path = "c:\\temp"}, ""},
      {{.kind = Kind::Folder, .path = "c:\\temp\\nwd"}, ""},
      {{.kind = Kind::Folder, .path = "C:\\users\\ann\\Desktop"}, "outside"},
      {{.kind = Kind::Folder, .path = "C:\\WINDOWS"}, "outside"},
      {{.kind = Kind::Folder, .path = "C:\\"}, "empty part"},
      {{.kind = Kind::Font, .path = "C:\\WINDOWS\\Fonts\\a.ttf"}, ""},
      {{.kind = Kind::Shared, .path = "C:\\Windows\\System32\\oc30.dll"}, ""},
      {{.kind = Kind::Shared, .path = "C:\\WINDOWS\\oc30.dll"}, "outside the system folder"},
      {{.kind = Kind::Control, .path = "c:\\stock\\evil.dll"}, "outside the system folder"},
      {{.kind = Kind::Control, .path = "C:\\WINDOWS\\system32\\sub\\x.ocx"}, "outside the system"},
      {{.kind = Kind::Control, .path = "C:\\WINDOWS\\system32\\..\\x.ocx"}, "\"..\""},
      {{.kind = Kind::RegKey, .key = "SOFTWARE\\Borland"}, ""},
      {{.kind = Kind::RegKey, .key = "software\\borland\\Database Engine"}, ""},
      {{.kind = Kind::RegKey, .key = "SOFTWARE"}, "outside"},
      {{.kind = Kind::RegKey, .key = "SOFTWARE\\BorlandX"}, "outside"},
      {{.kind = Kind::RegKey, .key = "SOFTWARE\\Borland\\..\\Microsoft"}, "\"..\""},
      {{.kind = Kind::RegKey, .key = "\\SOFTWARE\\Borland"}, "empty"},
      {Value("SYSTEM\\CurrentControlSet", "x", std::nullopt), "outside"},
      {Value("Software\\NWD", "anything\tat all", std::nullopt), ""},
      {{.kind = Kind::Group, .name = "Stock Keeper"}, ""},
      {{.kind = Kind::Group, .name = "x\")][DeleteGroup(\"Startup"}, "cannot be sent"},
      {{.kind = Kind::Group, .name = ""}, "cannot be sent"},
      {{.kind = Kind::Product, .key = "STOCK", .name = "Stock"}, ""},
      {{.kind = Kind::Product, .key = "..\\..\\Run", .name = "x"}, "cannot name"},
  };
  const Places places = Machine();
  for (const Case& c : cases) {
    const std::string why = Judge(c.entry, places);
    // An empty refusal marks a case that must be accepted. Otherwise the reason must contain the
    // given text.
    if (std::string(c.refusal).empty())
      EXPECT_EQ(why, "") << FormatLine(c.entry);
    else
      EXPECT_NE(why.find(c.refusal), std::string::npos) << FormatLine(c.entry) << ": " << why;
  }
}

TEST(UninstallRecord, ARecordWithoutItsSignatureGivesNothing) {
  const Record forged = ParseRecord("folder\tc:\\stock\\data\n");
  EXPECT_TRUE(forged.entries.empty());
  ASSERT_EQ(forged.refused.size(), 1u);
  EXPECT_NE(forged.refused[0].find("line 1: not an uninstall record"), std::string::npos);
  EXPECT_EQ(ParseRecord("").refused, std::vector<std::string>{"an empty record"});

  const std::string text =
      HeaderLine() + "\r\nproduct\tSTOCK\tStock\r\n\r\nfolder\tc:\\a\r\nbogus\r\n";
  const Record record = ParseRecord(text);
  ASSERT_EQ(record.entries.size(), 2u);
  EXPECT_EQ(record.entries[1].path, "c:\\a");  // CR LF line ends
  ASSERT_TRUE(record.product.has_value());
  EXPECT_EQ(record.product->key, "STOCK");
  EXPECT_EQ(record.refused, std::vector<std::string>{"line 5: an unknown kind of line"});
}

// Each item appears once in the result, in reverse order of first writing, and product entries are
// dropped. A file or value keeps its first existed flag or previous data, so the state before any
// run is restored. A file takes the state from its last entry.
TEST(UninstallRecord, TwoInstallationsOverOneFolderAreUndoneOnceInReverse) {
  const Entry shared1{.kind = Kind::Shared, .path = "C:\\W\\S\\oc30.dll", .existed = false};
  const Entry shared2{.kind = Kind::Shared, .path = "C:\\W\\S\\oc30.dll", .existed = true};
  const std::vector<Entry> entries = {
      {.kind = Kind::Product, .key = "STOCK"},
      {.kind = Kind::Folder, .path = "c:\\stock"},
      File("c:\\stock\\a.exe", false, {1, 1}),
      Value("Software\\NWD", "User Name", std::nullopt),
      Value("SOFTWARE\\Borland", "X", PreviousValue{1, "before"}),
      shared1,
      {.kind = Kind::Product, .key = "STOCK"},
      File("C:\\STOCK\\A.EXE", true, {2, 2}),  // the same file, replaced by the second run
      Value("Software\\NWD", "User Name", PreviousValue{1, "first run's user"}),
      Value("SOFTWARE\\Borland", "X", PreviousValue{1, "first run's data"}),
      shared2,
  };
  // Shared entries are not merged: both appear, the later first, so each run's claim on the file
  // is undone.
  const std::vector<Entry> expected = {
      shared2,
      shared1,
      Value("SOFTWARE\\Borland", "X", PreviousValue{1, "before"}),  // the data before the first
      Value("Software\\NWD", "User Name", std::nullopt),            // created by the first
      File("c:\\stock\\a.exe", false, {2, 2}),  // new at first, as the last run left it
      {.kind = Kind::Folder, .path = "c:\\stock"},
  };
  EXPECT_EQ(RemovalOrder(entries), expected);
}

}  // namespace
}  // namespace uninstall
