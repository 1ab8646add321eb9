/*
 * Sets up a throwaway sandbox folder and runs one restore in it, recording what happened. Sandbox
 * makes a uniquely named folder under the system temporary folder with src/ for the volumes and
 * out/t as the restore target. It can plant links that lead out of the target and list any entry
 * that lies outside the expected layout. run_restore wires TBackupFile's callbacks to counters in
 * a RestoreOutcome, then records Restore's result or the exception it threw. Callers write the
 * volumes first, then pass archive() and target() to run_restore, using clear_target between runs.
 */
#include "tests/fuzz/restore_harness.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/exception.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Appending an empty component adds the trailing separator, e.g. "/tmp/b" becomes "/tmp/b/", so
// archive() can simply append "setup.cab" to src_.
std::string with_separator(const fs::path& p) { return (p / "").string(); }

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

Sandbox::Sandbox() {
  // The serial keeps two sandboxes in one process apart even if random_device repeats a value; the
  // loop appends "x" until the path is free.
  static std::atomic<int> serial{0};
  const std::string name =
      "setup-fuzz-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++);
  fs::path base = fs::temp_directory_path() / name;
  for (int i = 0; fs::exists(base); ++i) base += "x";
  fs::create_directories(base / "src");
  fs::create_directories(base / "out" / "t");
  root_ = with_separator(base);
  src_ = with_separator(base / "src");
  target_ = (base / "out" / "t").string();
}

Sandbox::~Sandbox() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(root_, ec);
}

void Sandbox::write_volumes(std::string_view volume1, std::string_view volume2, bool has_volume2) {
  write_file(fs::path(src_) / "setup.cab", volume1);
  std::error_code ec;
  // Removing a leftover setup.002 keeps an earlier run's second volume out of a one-volume input.
  if (has_volume2)
    write_file(fs::path(src_) / "setup.002", volume2);
  else
    fs::remove(fs::path(src_) / "setup.002", ec);
}

void Sandbox::clear_target() {
  std::error_code ec;
  // Removing all of out also removes links planted by plant_links; remove_all deletes a link
  // itself, not what it points to.
  fs::remove_all(fs::path(root_) / "out", ec);
  fs::create_directories(target_);
}

void Sandbox::plant_links() {
  std::error_code ec;
  // Failures, such as an existing link or no right to make links, are ignored through ec.
  fs::create_directory_symlink(fs::path(root_), fs::path(target_) / "LINK", ec);
  fs::create_symlink(fs::path(root_) / "planted", fs::path(target_) / "DANGLING", ec);
}

std::vector<std::string> Sandbox::escaped() const {
  std::vector<std::string> out;
  const fs::path root(root_);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    // Paths are compared in generic "/" form. The iterator does not descend into directory links,
    // so a planted LINK shows only as "out/t/LINK" and is accepted.
    const std::string rel = it->path().lexically_relative(root).generic_string();
    const bool ours = rel == "src" || rel == "src/setup.cab" || rel == "src/setup.002" ||
                      rel == "out" || rel == "out/t" || rel.rfind("out/t/", 0) == 0;
    if (!ours) out.push_back(rel);
  }
  return out;
}

std::string Sandbox::target_file(const std::string& relative) const {
  // A missing file leaves the stream failed, so the range is empty and "" is returned.
  std::ifstream in(fs::path(target_) / fs::path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Sandbox::target_has(const std::string& relative) const {
  return fs::is_regular_file(fs::path(target_) / fs::path(relative));
}

RestoreOutcome run_restore(const std::string& archive, const std::string& target,
                           const RestoreSettings& settings) {
  RestoreOutcome o;
  TBackupFile b;
  b.RestoreMode = settings.mode;
  b.RestoreFullPath = settings.full_path;
  b.ProcessMessages = [&o] { ++o.chunks; };
  b.OnProgress = [&o](TBackupFile&, std::string name, TPercentage percent, bool&) {
    ++o.progress_events;
    if (percent > 100) o.percent_in_range = false;
    if (name.empty() && percent == 100) o.final_event = true;
  };
  // The budget is shared by MessageDialog and OnNeedDisk. The post-decrement tests the old value,
  // so ok_answers 1 gives Ok to the first prompt and Cancel to every later one.
  int answers = settings.ok_answers;
  b.MessageDialog = [&o, &answers](const std::string& text, archive::MessageKind kind,
                                   archive::MessageButtons) {
    // Error boxes are answered Ok and are not counted as prompts.
    if (kind == archive::MessageKind::Error) {
      o.boxes.push_back(text);
      return archive::MessageResult::Ok;
    }
    ++o.prompts;
    return answers-- > 0 ? archive::MessageResult::Ok : archive::MessageResult::Cancel;
  };
  if (settings.need_disk_handler) {
    b.OnNeedDisk = [&o, &answers](TBackupFile&, uint16_t, bool& go_on) {
      ++o.prompts;
      go_on = answers-- > 0;
    };
  }
  // A project Exception leaves foreign_exception false; any other std::exception sets it. Other
  // thrown types are not caught.
  try {
    o.result = b.Restore(archive, target);
  } catch (const Exception& e) {
    o.kind = RestoreOutcome::Threw;
    o.message = e.Message();
  } catch (const std::exception& e) {
    o.kind = RestoreOutcome::Threw;
    o.message = e.what();
    o.foreign_exception = true;
  }
  return o;
}

}  // namespace fuzz
