// A restore under test: a scratch folder, a component whose events and message boxes are
// recorded, and scripted answers for the boxes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "archive/backup.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_folder.h"

namespace testing_archive {

using test_common::ArchiveBuilder;
using test_common::Bytes;
using test_common::ScratchFolder;

struct ProgressEvent {
  std::string file;
  int percent;
  bool operator==(const ProgressEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ProgressEvent& e) {
  return os << "{" << e.file << ", " << e.percent << "}";
}

struct Box {
  std::string text;
  archive::MessageKind kind;
  archive::MessageButtons buttons;
};

class RestoreTest : public ::testing::Test {
 protected:
  RestoreTest() {
    backup.OnProgress = [this](TBackupFile&, std::string file, TPercentage percent, bool&) {
      progress.push_back({file, percent});
    };
    backup.MessageDialog = [this](const std::string& text, archive::MessageKind kind,
                                  archive::MessageButtons buttons) {
      boxes.push_back({text, kind, buttons});
      if (answers.empty()) return archive::MessageResult::Cancel;
      const auto a = answers.front();
      answers.pop_front();
      return a;
    };
    backup.ProcessMessages = [this] { ++pumps; };
  }

  // Writes the archive as setup.cab and restores it into the folder "out".
  bool restore(const ArchiveBuilder& a, const std::string& name = "setup.cab") {
    dir.write(name, a.bytes());
    return backup.Restore(dir.path(name), dir.path("out"));
  }
  std::string out(const std::string& relative) const { return dir.read("out\\" + relative); }
  bool restored(const std::string& relative) const { return dir.exists("out\\" + relative); }

  ScratchFolder dir;
  TBackupFile backup;
  std::vector<ProgressEvent> progress;
  std::vector<Box> boxes;
  std::deque<archive::MessageResult> answers;
  int pumps = 0;
};

// 15 March 1998 12:30:00, as in the worked archive.
constexpr int32_t kStamp1998 = 0x246F63C0;

}  // namespace testing_archive
