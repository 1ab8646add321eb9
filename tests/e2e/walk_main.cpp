// Walks the wizard of a medium page by page and has a screenshot taken of each step
// (scripts/demo takes them; alone, it writes BMP files itself). Usage: e2e_walk MEDIUM_DIR SHOT_DIR [INSTALL_DIR]
// With INSTALL_DIR it also installs there (declining the restart); without, it cancels.
#include <cstdio>
#include <string>

#include "tests/e2e/dde_recorder.h"
#include "tests/e2e/driver/screen.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

using namespace e2e;

namespace {

// Asks the demo script for a screenshot (it watches for NAME.want, takes the picture with X's
// own tools and removes the file); without an answer the picture is taken here with GDI.
void Shot(const std::string& dir, const char* name) {
  Sleep(700);  // let the window finish painting
  const std::string want = dir + "\\" + name + ".want";
  WriteFile(want, name);
  if (!WaitUntil([&] { return !FileExists(want); }, 15000)) {
    DeleteFileA(want.c_str());
    SaveScreenshot(dir + "\\" + name + ".bmp");
  }
  std::printf("screenshot %s\n", name);
  std::fflush(stdout);
}

void Walk(const std::string& medium, const std::string& shots, const std::string& install) {
  DdeRecorder progman;  // answers the installer's program group commands
  Wizard w(medium);
  if (!w.WaitPage(0)) throw DriverError("the wizard did not show its first page");
  Shot(shots, "1-start");
  w.Choose(kStockItem);
  w.WaitEnabled(kNext, true);
  Shot(shots, "2-welcome");
  w.Press(kNext);
  w.WaitPage(1);
  w.Type("Name", "Ann Smith");
  w.Type("Server Name", "db01");
  Shot(shots, "3-user");
  w.Press(kNext);
  w.WaitPage(2);
  Shot(shots, "4-directory");
  if (install.empty()) {
    w.Press(kCancel);
    w.WaitBox();
    Shot(shots, "5-cancel");
    Answer(w.WaitBox(), "Yes");
    w.WaitEnd();
    return;
  }
  w.Type("Installation Directory", install);
  w.Press(kInstall);
  MsgBox q = w.WaitBox();
  Shot(shots, "5-question");
  Answer(q, "Yes");
  for (int shot = 0;; ++shot) {
    MsgBox box = w.WaitBox(120000);
    if (shot == 0) Shot(shots, "6-installing");
    if (box.text.rfind("Close all Open Programs", 0) == 0) {
      Shot(shots, "7-restart");
      Answer(box, "Cancel");
      break;
    }
    if (box.text.rfind("Please insert disk", 0) != 0) {
      Shot(shots, "7-failure");
      std::printf("the installation failed: %s\n", box.text.c_str());
      Answer(box, "OK");
      return;
    }
    Answer(box, "OK");
  }
  w.WaitEnd();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_walk MEDIUM_DIR SHOT_DIR [INSTALL_DIR]\n");
    return 2;
  }
  try {
    Walk(DosPath(argv[1]), DosPath(argv[2]), argc > 3 ? argv[3] : "");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2e_walk: %s\n", e.what());
    return 1;
  }
}
