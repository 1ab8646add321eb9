// Long blocks: the decoder's word-wide fast loop runs only where the block and the output have
// room for a whole control word, so short worked blocks never reach it. These blocks are built
// item by item with their expected output (small, mid and far copy offsets, literal runs of every
// length, runs), and damage is placed deep inside them, where the fast loop is the one to see it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "archive/format.h"
#include "archive/lzrw1kh.h"

namespace {

using archive::LzrwStatus;
using Bytes = std::vector<uint8_t>;

// Writes items and keeps what they decode to; a control word is placed only when an item follows.
class BlockBuilder {
 public:
  Bytes block{0x40};
  Bytes expected;

  void literal(uint8_t b) {
    bit(false);
    block.push_back(b);
    expected.push_back(b);
  }
  // Also for offsets beyond the output so far (damage): then nothing is expected.
  void copy(std::size_t offset, std::size_t len) {
    bit(true);
    block.push_back(static_cast<uint8_t>(offset >> 4));
    block.push_back(static_cast<uint8_t>((offset & 15) << 4 | (len - 3)));
    if (offset > expected.size()) return;
    for (std::size_t k = 0; k < len; ++k) expected.push_back(expected[expected.size() - offset]);
  }
  void run(std::size_t count, uint8_t b) {
    bit(true);
    block.push_back(0);
    block.push_back(static_cast<uint8_t>((count - 16) >> 8));
    block.push_back(static_cast<uint8_t>((count - 16) & 255));
    block.push_back(b);
    expected.insert(expected.end(), count, b);
  }

  // Random items until the output holds `until` bytes exactly.
  void random_items(std::mt19937& rng, std::size_t until) {
    auto pick = [&](std::size_t lo, std::size_t hi) {
      return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
    };
    while (expected.size() < until) {
      const std::size_t room = until - expected.size();
      const std::size_t kind = pick(0, 99);
      if (kind < 45 || expected.size() < 20 || room < 3) {
        literal(static_cast<uint8_t>(pick(0, 255)));
      } else if (kind < 97 || room < 16) {
        const std::size_t far = std::min<std::size_t>(4095, expected.size());
        const std::size_t bucket = pick(0, 2);
        const std::size_t offset = bucket == 0   ? pick(1, 7)
                                   : bucket == 1 ? pick(8, 15)
                                                 : pick(16, far);
        copy(offset, pick(3, std::min<std::size_t>(18, room)));
      } else {
        run(pick(16, std::min<std::size_t>(300, room)), static_cast<uint8_t>(pick(0, 255)));
      }
    }
  }

 private:
  void bit(bool one) {
    if (used_ == 16) {
      control_at_ = block.size();
      block.push_back(0);
      block.push_back(0);
      used_ = 0;
    }
    if (one) {
      const unsigned mask = 0x8000u >> used_;
      block[control_at_] |= static_cast<uint8_t>(mask >> 8);
      block[control_at_ + 1] |= static_cast<uint8_t>(mask);
    }
    ++used_;
  }
  std::size_t control_at_ = 0;
  int used_ = 16;
};

constexpr std::size_t kGuard = 64;

struct Result {
  LzrwStatus status;
  Bytes out;
  bool guard_intact;
};

// The output buffer is followed by guard bytes: a wide store past 32783 bytes would show there.
Result decode(const Bytes& block) {
  Bytes buffer(archive::kLzrwBlockMax + kGuard, 0xA5);
  uint16_t produced = 0;
  const auto status = archive::lzrw_decode(block.data(), static_cast<uint16_t>(block.size()),
                                           buffer.data(), produced);
  bool intact = true;
  for (std::size_t i = archive::kLzrwBlockMax; i < buffer.size(); ++i) intact &= buffer[i] == 0xA5;
  return {status, Bytes(buffer.begin(), buffer.begin() + produced), intact};
}

TEST(LzrwLongBlock, RandomItemsDecodeExactlyUpToAFullBuffer) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    BlockBuilder b;
    // Up to the last byte of the buffer: the fast loop must hand over before it runs out of room.
    b.random_items(rng, archive::kLzrwBlockMax);
    ASSERT_LE(b.block.size(), std::size_t(archive::kLzrwBlockMax));
    const Result r = decode(b.block);
    EXPECT_EQ(r.status, LzrwStatus::Ok) << "seed " << seed;
    EXPECT_EQ(r.out, b.expected) << "seed " << seed;
    EXPECT_TRUE(r.guard_intact) << "seed " << seed;
    EXPECT_EQ(LzrwDecompress(b.block.data(), Bytes(archive::kLzrwBlockMax).data(),
                             static_cast<uint16_t>(b.block.size())),
              b.expected.size());
  }
}

TEST(LzrwLongBlock, DamageDeepInsideIsReportedWithTheGoodPrefix) {
  struct Case {
    const char* what;
    LzrwStatus status;
    std::size_t at;  // output before the damage (copies reach 4095 bytes back at most)
    std::size_t (*damage)(BlockBuilder&);  // returns the output size that stays good
  };
  const Case cases[] = {
      {"copy from before the start of the output", LzrwStatus::BadOffset, 1000,
       [](BlockBuilder& b) {
         const std::size_t good = b.expected.size();
         b.copy(good + 1, 3);
         return good;
       }},
      {"run past the end of the output", LzrwStatus::Overflow, 29000,
       [](BlockBuilder& b) {
         const std::size_t good = b.expected.size();
         b.run(archive::kLzrwBlockMax - good + 1, 'X');
         return good;
       }},
      {"long copies up to and past the end of the output", LzrwStatus::Overflow, 32700,
       [](BlockBuilder& b) {
         while (b.expected.size() + 18 <= std::size_t(archive::kLzrwBlockMax)) b.copy(16, 18);
         const std::size_t good = b.expected.size();
         b.copy(16, 18);
         return good;
       }},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
      std::mt19937 rng(seed);
      BlockBuilder b;
      b.random_items(rng, c.at + seed * 7);
      const std::size_t good_size = c.damage(b);
      const Bytes good(b.expected.begin(), b.expected.begin() + good_size);
      for (int i = 0; i < 200; ++i) b.literal('z');  // the block goes on well past the damage
      const Result r = decode(b.block);
      EXPECT_EQ(r.status, c.status) << c.what << ", seed " << seed;
      EXPECT_EQ(r.out, good) << c.what << ", seed " << seed;
      EXPECT_TRUE(r.guard_intact) << c.what << ", seed " << seed;
    }
  }
}

}  // namespace
