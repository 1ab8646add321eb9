// The encoder's blocks must decode, through the installer's own checked decoder, to exactly the
// encoded bytes, whatever the data: the faults guarded are wrong control-word placement (every
// 17th item), copy offsets or lengths off by one, run counts at their limits, and blocks that
// grow past the stored form or the 32783-byte limit.
#include "archive/lzrw_encoder.h"

#include <gtest/gtest.h>

#include <random>

#include "archive/format.h"
#include "archive/lzrw1kh.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RoundTrip(const Bytes& data, std::vector<uint8_t>* block_out = nullptr) {
  archive::LzrwEncoder encoder;
  Bytes block;
  encoder.Encode(data.data(), data.size(), block);
  EXPECT_GE(block.size(), 1u);
  EXPECT_LE(block.size(), data.size() + 1);
  EXPECT_LE(block.size(), std::size_t(archive::kLzrwBlockMax));
  Bytes out(archive::kLzrwBlockMax);
  uint16_t produced = 0;
  EXPECT_EQ(archive::lzrw_decode(block.data(), uint16_t(block.size()), out.data(), produced),
            archive::LzrwStatus::Ok);
  out.resize(produced);
  if (block_out) *block_out = block;
  return out;
}

Bytes Random(std::size_t n, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(rng() % alphabet);
  return b;
}

Bytes Periodic(std::size_t n, std::size_t period, uint32_t seed) {
  const Bytes unit = Random(period, seed);
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = unit[i % period];
  return b;
}

TEST(LzrwEncoderTest, AdversarialDataRoundTrips) {
  const std::size_t sizes[] = {
      1, 2, 3, 4, 15, 16, 17, 18, 19, 100, 4111, 4126, 4127, 8300, archive::kLzrwPieceMax};
  for (std::size_t n : sizes) {
    const Bytes same(n, 0x58);
    EXPECT_EQ(RoundTrip(same), same) << "all equal, n=" << n;
    for (std::size_t period = 1; period <= 19; ++period) {
      const Bytes p = Periodic(n, period, uint32_t(period));
      EXPECT_EQ(RoundTrip(p), p) << "period " << period << ", n=" << n;
    }
    for (int alphabet : {2, 4, 256}) {
      const Bytes r = Random(n, uint32_t(n * 7 + alphabet), alphabet);
      EXPECT_EQ(RoundTrip(r), r) << "random over " << alphabet << ", n=" << n;
    }
  }
}

TEST(LzrwEncoderTest, MixedRunsMatchesAndLiteralsRoundTrip) {
  // Runs of every length near the item limits between random stretches and far repeats, so that
  // items of all kinds straddle control-word boundaries.
  std::mt19937 rng(42);
  for (int round = 0; round < 50; ++round) {
    Bytes data;
    while (data.size() < archive::kLzrwPieceMax - 5000) {
      switch (rng() % 4) {
        case 0: data.insert(data.end(), 14 + rng() % 8, uint8_t(rng())); break;
        case 1: data.insert(data.end(), 4100 + rng() % 30, uint8_t(rng())); break;
        case 2: {
          const Bytes r = Random(1 + rng() % 40, rng());
          data.insert(data.end(), r.begin(), r.end());
          break;
        }
        default:
          if (data.size() > 4200) {
            const std::size_t from = data.size() - 1 - rng() % 4200;
            for (std::size_t k = 0, len = 3 + rng() % 30; k < len; ++k)
              data.push_back(data[from + k]);
          }
      }
    }
    EXPECT_EQ(RoundTrip(data), data) << "round " << round;
  }
}

TEST(LzrwEncoderTest, RepetitiveDataShrinksAndNoiseIsStored) {
  Bytes block;
  const Bytes run(archive::kLzrwPieceMax, 0);
  RoundTrip(run, &block);
  EXPECT_LT(block.size(), 50u);  // eight run items of 4111 and their control word
  EXPECT_NE(block[0], 0x80);

  const Bytes noise = Random(1000, 7);
  RoundTrip(noise, &block);
  ASSERT_EQ(block.size(), noise.size() + 1);
  EXPECT_EQ(block[0], 0x80);
  EXPECT_TRUE(std::equal(noise.begin(), noise.end(), block.begin() + 1));
}

TEST(LzrwEncoderTest, StoringOnRequestAndEmptyInput) {
  archive::LzrwEncoder encoder;
  Bytes block;
  const Bytes text(64, 'a');
  encoder.Encode(text.data(), text.size(), block, false);
  ASSERT_EQ(block.size(), 65u);
  EXPECT_EQ(block[0], 0x80);
  encoder.Encode(nullptr, 0, block);
  EXPECT_EQ(block, Bytes{0x80});
}

}  // namespace
