// What the user sees of the installation: the upper bar's positions and the task check boxes
// of the "Final Setup" page, in the order the installation reaches them.
#pragma once

#include <optional>

namespace install {

enum class Task {
  CheckingDiskSpace = 1,    // Task1: marked on the form from the start
  CopyingFiles = 2,         // Task2
  UpdatingRegistry = 3,     // Task3
  RegisteringControls = 4,  // Task4: marked by the wizard once the engine has returned
};

struct Milestone {
  int main_bar;
  std::optional<Task> task;  // marked (checked, then shown) before the bar moves
};

inline constexpr Milestone kStarted{10, std::nullopt};  // the form's initial position
inline constexpr Milestone kSetupCabRestored{30, std::nullopt};
inline constexpr Milestone kRootCabRestored{50, std::nullopt};
inline constexpr Milestone kFilesRestored{75, Task::CopyingFiles};
inline constexpr Milestone kRegistryWritten{88, Task::UpdatingRegistry};
inline constexpr Milestone kInstalled{100, Task::RegisteringControls};

class InstallProgress {
 public:
  virtual ~InstallProgress() = default;
  virtual void Reach(const Milestone& milestone) = 0;
  // Lets the window handle its pending messages; a run without a window does nothing.
  virtual void ProcessMessages() = 0;
};

}  // namespace install
