// Walks the wizard of a medium page by page, as scripts/demo and scripts/test.d/e2e-restart
// need it. Usage: e2e_walk MEDIUM_DIR [--shots DIR] [--install DIR] [--restart]
//   --shots    a screenshot of each step (scripts/demo takes them; alone, BMP files via GDI)
//   --install  installs there; without it the walk ends with "&Cancel" on page 2
//   --restart  answers OK to the restart question (default Cancel), then waits to be ended
#include <cstdio>
#include <string>

#include "tests/common/dde_recorder.h"
#include "tests/e2e/driver/screen.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

using namespace e2e;

namespace {

struct Options {
  std::string medium, shots, install;
  bool restart = false;
};

// Asks the demo script for a screenshot (it watches for NAME.want, takes the picture with X's
// own tools and removes the file); without an answer the picture is taken here with GDI.
void Shot(const Options& o, const char* name) {
  if (o.shots.empty()) return;
  Sleep(700);  // let the window finish painting
  const std::string want = o.shots + "\\" + name + ".want";
  WriteFile(want, name);
  if (!WaitUntil([&] { return !FileExists(want); }, 15000)) {
    DeleteFileA(want.c_str());
    SaveScreenshot(o.shots + "\\" + name + ".bmp");
  }
  std::printf("screenshot %s\n", name);
  std::fflush(stdout);
}

// Answers the boxes of a running installation; true when the restart question came.
bool FollowInstallation(Wizard& w, const Options& o) {
  for (int shot = 0;; ++shot) {
    MsgBox box = w.WaitBox(120000);
    if (shot == 0) Shot(o, "6-installing");
    if (box.text.rfind("Close all Open Programs", 0) == 0) {
      Shot(o, "7-restart");
      std::printf("restart question answered %s\n", o.restart ? "OK" : "Cancel");
      std::fflush(stdout);
      Answer(box, o.restart ? "OK" : "Cancel");
      return true;
    }
    if (box.text.rfind("Please insert disk", 0) != 0) {
      Shot(o, "7-failure");
      std::printf("the installation failed: %s\n", box.text.c_str());
      Answer(box, "OK");
      return false;
    }
    Answer(box, "OK");
  }
}

int Walk(const Options& o) {
  testsupport::DdeRecorder progman;  // answers the installer's program group commands
  Wizard w(o.medium);
  if (!w.WaitPage(0)) throw DriverError("the wizard did not show its first page");
  Shot(o, "1-start");
  w.Choose(kStockItem);
  w.WaitEnabled(kNext, true);
  Shot(o, "2-welcome");
  w.Press(kNext);
  w.WaitPage(1);
  w.Type("Name", "Ann Smith");
  w.Type("Server Name", "db01");
  Shot(o, "3-user");
  w.Press(kNext);
  w.WaitPage(2);
  Shot(o, "4-directory");
  if (o.install.empty()) {
    w.Press(kCancel);
    w.WaitBox();
    Shot(o, "5-cancel");
    Answer(w.WaitBox(), "Yes");
    w.WaitEnd();
    return 0;
  }
  w.Type("Installation Directory", o.install);
  w.Press(kInstall);
  MsgBox q = w.WaitBox();
  Shot(o, "5-question");
  Answer(q, "Yes");
  if (!FollowInstallation(w, o)) return 1;
  w.WaitEnd();
  if (o.restart) {
    // A restart ends every process of the prefix, this one included: still being here later
    // means it did not happen.
    Sleep(30000);
    std::printf("still running after the restart was asked for\n");
    return 3;
  }
  return 0;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.medium = DosPath(argv[1]);
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--restart")
      o.restart = true;
    else if (a == "--shots" && i + 1 < argc)
      o.shots = DosPath(argv[++i]);
    else if (a == "--install" && i + 1 < argc)
      o.install = argv[++i];
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr, "usage: e2e_walk MEDIUM_DIR [--shots DIR] [--install DIR] [--restart]\n");
    return 2;
  }
  try {
    return Walk(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2e_walk: %s\n", e.what());
    return 1;
  }
}
