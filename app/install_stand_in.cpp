// Built only while the engine provides no install::InstallSoftware (see CMakeLists.txt):
// the wizard then installs nothing.
#include "install/install_view.h"

namespace install {
void InstallSoftware(InstallView&) {}
}  // namespace install
