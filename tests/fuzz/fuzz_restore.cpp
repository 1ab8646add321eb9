// A whole restore from arbitrary archive bytes (one volume, or two when the input carries the
// separator of restore_input.h): first with rmAll, then again into the same folder with the
// mode the input chooses, so that the modes meet existing files. After each pass nothing may
// lie outside the target folder, the work must stay within what the input's size allows, and
// only the outcomes the format admits may come: a result, or an exception of the base class.
// The path guard (path_guard.h) refuses, and reports, any write outside the target folder, also
// one through the links the sandbox plants in it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "archive/file_io.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/path_guard.h"
#include "tests/fuzz/restore_harness.h"
#include "tests/fuzz/restore_input.h"

namespace {

std::unique_ptr<fuzz::Sandbox> g_sandbox;

using fuzz::check;

void check_pass(const fuzz::RestoreOutcome& o, const fuzz::RestoreInput& in, int ok_answers) {
  check(!o.foreign_exception, "an exception outside the base class left Restore");
  check(o.percent_in_range, "a progress percentage above 100");
  check(o.chunks <= fuzz::chunk_bound(in.volume1.size(), in.volume2.size(), ok_answers),
        "more chunks than the input can hold");
  check(o.prompts <= ok_answers + 1, "volume prompts after Cancel");
  check(o.boxes.size() <= 1, "more than one error box");
  if (o.kind == fuzz::RestoreOutcome::Result) check(o.final_event, "no closing progress event");
  if (o.result) check(o.boxes.empty(), "an error box for a successful restore");
  const auto escaped = g_sandbox->escaped();
  for (const auto& e : escaped)
    std::fprintf(stderr, "fuzz_restore: outside the target: %s\n", e.c_str());
  check(escaped.empty(), "something was created outside the target folder");
}

// The guard must really sit between the file layer and the system: a write outside is refused.
void probe_guard() {
  fuzz_guard::set_abort_on_violation(false);
  fuzz_guard::Armed armed;
  archive::File probe;
  const std::string outside = g_sandbox->root() + "probe";
  check(!probe.create(outside) && fuzz_guard::refused_calls() == 1, "path guard not in effect");
  // A write through a link planted in the target folder is a write outside as well.
  g_sandbox->plant_links();
  check(!probe.create(g_sandbox->target() + "/DANGLING") && fuzz_guard::refused_calls() == 2,
        "path guard does not see through links");
  check(!probe.create(g_sandbox->target() + "/LINK/probe") && fuzz_guard::refused_calls() == 3,
        "path guard does not see through folder links");
  fuzz_guard::set_abort_on_violation(true);
}

fuzz::RestoreOutcome guarded_restore(const fuzz::RestoreSettings& settings) {
  fuzz_guard::Armed armed;
  return fuzz::run_restore(g_sandbox->archive(), g_sandbox->target(), settings);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_sandbox = std::make_unique<fuzz::Sandbox>();
  // Relative paths land in the sandbox too (and are refused there by the guard).
  check(chdir(g_sandbox->root().c_str()) == 0, "cannot enter the sandbox");
  fuzz_guard::allow_writes_under(g_sandbox->target());
  probe_guard();
  std::atexit([] { g_sandbox.reset(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::RestoreInput in = fuzz::split_restore_input(data, size);
  g_sandbox->write_volumes(in.volume1, in.volume2, in.has_volume2);
  g_sandbox->clear_target();
  g_sandbox->plant_links();

  fuzz::RestoreSettings first;
  first.full_path = (in.settings & 0x08) != 0;
  first.ok_answers = (in.settings & 0x10) ? 0 : 2;
  first.need_disk_handler = (in.settings & 0x20) != 0;
  check_pass(guarded_restore(first), in, first.ok_answers);

  fuzz::RestoreSettings second = first;
  second.mode = static_cast<TRestoreMode>((in.settings & 7) % kRestoreModeCount);
  check_pass(guarded_restore(second), in, second.ok_answers);
  return 0;
}
