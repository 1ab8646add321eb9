// "cabtool medium" on a small tree: the OUT folder holds what the installer reads, setup.cab
// spans disks when asked, and restoring it as the installer does (setup.cab into a temporary
// folder, then root.cab and engine.cab flat) gives back the source folders' files.
#include <gtest/gtest.h>

#include "tools/cabtool/commands.h"
#include "writer_test_support.h"

namespace {

using namespace writer_test;

// One software, SW1, lists two files: one under %INSDIR% in a subfolder and one under %SYSDIR%.
// Both are supplied from the files folder. [SW1_Files] is the last section, so a line appended to
// the file lands in it.
const char kInf[] =
    "[Softwares]\nStock Manager=SW1\n"
    "[SW1_Setup]\nSoftware=Stock Manager\nExecutable=stock.exe\n"
    "[SW1_Files]\n1=%INSDIR%\\data\\stock.dat\n2=%SYSDIR%\\stockrt.dll\n";

class MediumTest : public ::testing::Test {
 protected:
  // Builds the whole source tree from nothing. The refusal test calls it again after emptying the
  // folder, so root_ and engine_ are reassigned here rather than added to.
  void SetUp() override {
    WriteFile(dir_.root() / "setup.inf", Bytes(kInf, kInf + sizeof kInf - 1));
    // Each file is larger than or close to the 40000-byte disk size passed in Args, so setup.cab
    // has to span several disks.
    root_ = {{"stock.exe", Content(60000, 0, 1)},
             {"readme.txt", Content(5000, 3, 2)},
             {"sub/help.hlp", Content(40000, 1, 3)}};
    engine_ = {{"idapi32.dll", Content(50000, 0, 4)}, {"idapi32.cfg", Content(300, 3, 5)}};
    for (const auto& [n, d] : root_) WriteFile(dir_.root() / "root" / n, d);
    for (const auto& [n, d] : engine_) WriteFile(dir_.root() / "engine" / n, d);
    // unused.txt is named by no setup.inf line and does not appear in the expected OUT listing;
    // stock.exe is the Executable.
    for (const char* n : {"stock.dat", "stockrt.dll", "stock.exe", "unused.txt"})
      WriteFile(dir_.root() / "files" / n, Content(100, 3, 6));
    WriteFile(dir_.root() / "setup.exe", Bytes{'M', 'Z'});
  }

  // The OUT folder is the last positional argument. --disk-size 40000 is the per-file limit
  // checked on every output file below.
  std::vector<std::string> Args(const std::string& out) {
    return {"--quiet",      "--inf",    dir_ / "setup.inf", "--root",
            dir_ / "root",  "--engine", dir_ / "engine",    "--files",
            dir_ / "files", "--setup",  dir_ / "setup.exe", "--disk-size",
            "40000",        out};
  }

  ScratchFolder dir_{"medium"};
  // The relative names and bytes written to root/ and engine/, kept as the expected contents after
  // the restore.
  std::map<std::string, Bytes> root_, engine_;
};

TEST_F(MediumTest, BuildsTheMediumAndItRestoresAsTheInstallerDoes) {
  const std::string out = dir_ / "out";
  ASSERT_EQ(run_command("medium", Args(out)), 0);
  std::vector<std::string> listing;
  // directory_iterator gives no fixed order, so the names are sorted before the comparison.
  for (const auto& e : fs::directory_iterator(out)) listing.push_back(e.path().filename().string());
  std::sort(listing.begin(), listing.end());
  // Three volumes follow setup.cab. Of the files folder, only the two listed files and the
  // executable are copied.
  EXPECT_EQ(listing, (std::vector<std::string>{"setup.002", "setup.003", "setup.004", "setup.cab",
                                               "setup.exe", "setup.inf", "stock.dat", "stock.exe",
                                               "stockrt.dll"}));
  for (const auto& n : listing) EXPECT_LE(fs::file_size(fs::path(out) / n), 40000u) << n;

  ScratchFolder temp("temp"), inst("inst");
  // full_path is false, so every stored file lands straight in the folder given.
  ASSERT_TRUE(Restore(out + "/setup.cab", temp.root().string(), false));
  // root.cab is restored flat, so sub/help.hlp comes back as help.hlp, which is why the check uses
  // filename().
  ASSERT_TRUE(Restore(temp / "root.cab", inst.root().string(), false));
  ASSERT_TRUE(Restore(temp / "engine.cab", inst / "mlengine", false));
  for (const auto& [n, d] : root_)
    EXPECT_TRUE(ReadFile(inst.root() / fs::path(n).filename()) == d) << n;
  for (const auto& [n, d] : engine_) EXPECT_TRUE(ReadFile(inst.root() / "mlengine" / n) == d) << n;
  EXPECT_TRUE(ReadFile(fs::path(out) / "setup.inf") == ReadFile(dir_.root() / "setup.inf"));
}

TEST_F(MediumTest, RefusesWhatTheInstallerWouldReject) {
  // what labels the failure and names the case's output folder, spoil damages the fresh tree, and
  // status is the expected exit code. The third case differs from readme.txt only in case; because
  // root is restored flat, the two would share one place.
  struct Case {
    const char* what;
    std::function<void()> spoil;
    int status;
  } cases[] = {
      {"bare listed name",
       [&] { std::ofstream(dir_.root() / "setup.inf", std::ios::app) << "3=readme.txt\n"; }, 1},
      {"listed file missing", [&] { fs::remove(dir_.root() / "files/stockrt.dll"); }, 1},
      {"two files of one name in root", [&] { WriteFile(dir_.root() / "root/x/README.TXT", {}); },
       1},
      {"no setup.exe", [&] { fs::remove(dir_.root() / "setup.exe"); }, 1},
  };
  for (const Case& c : cases) {
    // Rebuilds the tree that the previous pass removed.
    SetUp();
    c.spoil();
    const std::string out = dir_ / (std::string("out_") + c.what);
    EXPECT_EQ(run_command("medium", Args(out)), c.status) << c.what;
    EXPECT_FALSE(fs::exists(fs::path(out) / "setup.cab")) << c.what;
    // The folder is emptied and recreated so that one case's damage, such as root/x/README.TXT,
    // cannot leak into the next case.
    fs::remove_all(dir_.root());
    fs::create_directories(dir_.root());
  }
  // Without --inf, --root and --engine, the run is bad usage, which gives exit status 2.
  EXPECT_EQ(run_command("medium", {"--quiet", dir_ / "out"}), 2);  // --inf, --root, --engine
}

}  // namespace
