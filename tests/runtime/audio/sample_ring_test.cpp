// The ring between the feeder and the device: order kept across the wrap, never more than
// it holds, and a writer and a reader on two threads see the same sequence.
#include "runtime/audio/sample_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

std::vector<float> frames(int first, int count) {
  std::vector<float> v;
  for (int i = first; i < first + count; ++i) v.insert(v.end(), {static_cast<float>(i), static_cast<float>(-i)});
  return v;
}

TEST(SampleRing, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
  rt::SampleRing ring(6, 2);  // rounded up to 8 frames
  ASSERT_EQ(ring.capacity(), 8u);
  std::vector<float> out(16);
  EXPECT_EQ(ring.read(out.data(), 4), 0u) << "empty: nothing to give";
  EXPECT_EQ(ring.write(frames(0, 6).data(), 6), 6u);
  EXPECT_EQ(ring.read(out.data(), 5), 5u);
  EXPECT_EQ(out[8], 4.0f);
  EXPECT_EQ(ring.write(frames(6, 10).data(), 10), 7u) << "only the free room is taken";
  EXPECT_EQ(ring.buffered(), 8u);
  EXPECT_EQ(ring.read(out.data(), 8), 8u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 16), frames(5, 8));
}

TEST(SampleRing, AWriterAndAReaderOnTwoThreadsSeeOneSequence) {
  constexpr int kTotal = 200000;
  rt::SampleRing ring(512, 2);
  std::thread writer([&] {
    for (int next = 0; next < kTotal;) {
      const int n = std::min(97, kTotal - next);
      const auto piece = frames(next, n);
      next += static_cast<int>(ring.write(piece.data(), static_cast<std::size_t>(n)));
    }
  });
  std::vector<float> out(2 * 61);
  int expected = 0, wrong = 0;
  while (expected < kTotal) {
    const std::size_t got = ring.read(out.data(), 61);
    for (std::size_t i = 0; i < got; ++i, ++expected) {
      if (out[2 * i] != static_cast<float>(expected) || out[2 * i + 1] != -static_cast<float>(expected)) ++wrong;
    }
  }
  writer.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
