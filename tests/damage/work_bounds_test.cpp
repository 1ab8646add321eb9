// Crafted archives whose lengths claim far more than the file holds: the restore stays within
// its fixed buffers and ends when its input does, never looping on what the lengths promise.
// Work is counted through the restore's own seams (chunks read, prompts asked); memory through
// the largest single allocation, recorded by a replaced operator new outside sanitizer builds.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "tests/fuzz/fixtures.h"
#include "tests/fuzz/restore_harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define SETUP_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SETUP_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef SETUP_COUNTS_ALLOCATIONS
#define SETUP_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::size_t> g_largest{0};
}

#if SETUP_COUNTS_ALLOCATIONS
// Replaced as a pair: malloc behind new, free behind delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  std::size_t seen = g_largest.load();
  while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using fuzz::ArchiveBuilder;
using fuzz::RestoreOutcome;

// The restore's own buffers: 64 KiB of read buffer and the chunk buffers are all below this.
constexpr std::size_t kLargestAllowed = 256 * 1024;

struct Crafted {
  const char* what;
  fuzz::Bytes bytes;
  enum { Throws, FailsFile, Succeeds } expect;
  int max_chunks;
};

ArchiveBuilder with_header() {
  ArchiveBuilder a;
  a.header("T", 100);
  return a;
}

std::vector<Crafted> crafted() {
  std::vector<Crafted> out;
  out.push_back({"title length near 2 GiB",
                 ArchiveBuilder().i32(INT_MAX).raw("T").i32(1).i32(0).end().bytes(),
                 Crafted::Throws, 0});
  out.push_back({"negative title length", ArchiveBuilder().i32(-8).i32(1).i32(0).end().bytes(),
                 Crafted::Throws, 0});
  out.push_back({"name length near 2 GiB", with_header().i32(INT_MAX).raw("C:\\A").bytes(),
                 Crafted::Throws, 0});
  {
    ArchiveBuilder a = with_header();
    for (int i = 0; i < 20000; ++i) a.i32(-1);
    out.push_back({"empty slots up to the end of the file", a.bytes(), Crafted::Throws, 0});
    out.push_back({"empty slots, then the end entry", a.end().bytes(), Crafted::Succeeds, 0});
  }
  {
    ArchiveBuilder a = with_header();
    a.file("C:\\T.DAT", fuzz::kWorkedTime).raw(std::string_view(archive::kTagLzrw, 4)).i32(INT_MAX);
    for (int i = 0; i < 50; ++i) a.i32(3).raw(ArchiveBuilder::stored_block("ab"));
    out.push_back(
        {"stream length T that the chunks never use up", a.bytes(), Crafted::FailsFile, 51});
  }
  for (int32_t c : {0, -4, -1, INT_MIN, 32784, INT_MAX}) {
    ArchiveBuilder a = with_header();
    a.file("C:\\T.DAT", fuzz::kWorkedTime)
        .raw(std::string_view(archive::kTagLzrw, 4))
        .i32(1000)
        .i32(c)
        .raw(std::string(64, 'x'))
        .end();
    out.push_back({"block length out of 1..32783", a.bytes(), Crafted::FailsFile, 1});
  }
  for (int32_t c : {INT_MIN, INT_MAX, 16385, -16385}) {
    ArchiveBuilder a = with_header();
    a.file("C:\\T.DAT", fuzz::kWorkedTime)
        .raw(std::string_view(archive::kTagZlib, 4))
        .i32(c)
        .raw(std::string(64, 'x'))
        .i32(0)
        .end();
    out.push_back({"zlib chunk length beyond 16384", a.bytes(), Crafted::FailsFile, 1});
  }
  {
    ArchiveBuilder a = with_header();
    a.file("C:\\T.DAT", fuzz::kWorkedTime).raw(std::string_view(archive::kTagZlib, 4));
    for (int i = 0; i < 2000; ++i) a.i32(-1).raw("z");
    out.push_back({"zlib stream without its end record", a.bytes(), Crafted::FailsFile, 2001});
  }
  return out;
}

TEST(WorkBounds, CraftedLengthsEndWithTheInputWithinFixedBuffers) {
  fuzz::Sandbox box;
  for (const auto& c : crafted()) {
    SCOPED_TRACE(c.what);
    box.clear_target();
    box.write_volumes({reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()}, {}, false);
    g_largest = 0;
    const auto o = fuzz::run_restore(box.archive(), box.target(), {});
    if (SETUP_COUNTS_ALLOCATIONS) {
      EXPECT_LE(g_largest.load(), kLargestAllowed);
    }
    EXPECT_FALSE(o.foreign_exception) << o.message;
    EXPECT_LE(o.chunks, c.max_chunks);
    switch (c.expect) {
      case Crafted::Throws: EXPECT_EQ(o.kind, RestoreOutcome::Threw); break;
      case Crafted::FailsFile:
        EXPECT_EQ(o.kind, RestoreOutcome::Result) << o.message;
        EXPECT_FALSE(o.result);
        EXPECT_EQ(o.boxes, std::vector<std::string>{"Cannot read file"});
        break;
      case Crafted::Succeeds:
        EXPECT_EQ(o.kind, RestoreOutcome::Result) << o.message;
        EXPECT_TRUE(o.result);
        break;
    }
  }
}

// A volume whose marker names itself would be read again after every OK, appending to the
// file each round: a volume already read in this restore is refused, however it is named.
TEST(WorkBounds, VolumeThatNamesItselfEndsTheRestoreOnItsSecondRead) {
  ArchiveBuilder v1, v2;
  v1.header("T", 4).file("C:\\A.TXT", fuzz::kWorkedTime).ec2({"ab"}, false).marker("NEXT:DISK002");
  v2.ec2({"cd"}, false).marker("NEXT:DISK002");
  fuzz::Sandbox box;
  box.write_volumes({reinterpret_cast<const char*>(v1.bytes().data()), v1.size()},
                    {reinterpret_cast<const char*>(v2.bytes().data()), v2.size()}, true);
  fuzz::RestoreSettings s;
  s.ok_answers = 5;
  const auto o = fuzz::run_restore(box.archive(), box.target(), s);
  ASSERT_EQ(o.kind, RestoreOutcome::Threw);
  EXPECT_EQ(o.message, "Cannot read archive");
  EXPECT_EQ(o.prompts, 2);
  EXPECT_EQ(box.target_file("A.TXT"), "abcd");
}

}  // namespace
