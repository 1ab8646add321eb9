// A medium without setup.inf or setup.cab: the user reads which file is missing, the wizard
// panel never shows, and the program ends once the box is answered.
#include <gtest/gtest.h>

#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

namespace e2e {
namespace {

constexpr const char* kNoInf =
    "Installer cannot find the Setup Information File .... Terminating !!";
constexpr const char* kNoCab = "Installer cannot find the Cabinet File .... Terminating !!";

struct MissingCase {
  const char* name;
  bool inf, cab;
  const char* message;  // the only box the user reads
};

TEST(Start, MissingFileIsNamedAndTheProgramEnds) {
  const MissingCase cases[] = {
      {"no-inf", false, true, kNoInf},
      {"no-cab", true, false, kNoCab},
      // The second box opens while the end is pending and closes by itself.
      {"neither", false, false, kNoInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = ScratchDir(std::string("start-") + c.name);
    CopyInto(SetupExe(), dir + "\\setup.exe");
    if (c.inf) CopyInto(ExampleSource() + "\\setup.inf", dir + "\\setup.inf");
    if (c.cab) WriteFile(dir + "\\setup.cab", "not read");

    Wizard w(dir);
    MsgBox box = w.WaitBox();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(w.Page(), -1) << "the wizard panel must stay hidden";
    Answer(box, "OK");
    EXPECT_TRUE(w.WaitEnd(15000)) << "the program did not end after the message";
  }
}

}  // namespace
}  // namespace e2e
