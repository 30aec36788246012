// Element conversion rules of the label converters. Expected values are worked
// out by hand from the rules: truncation toward zero, low-order bits for
// integer targets, nearest single for integer sources, saturation and NaN -> 0
// for floating values beyond an integer target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "CastElements.h"

namespace {

// Converts one element with stride 1 and no imaginary source. The target type is picked through
// OutputTypeOf, so a test states only the C++ type it wants.
template <typename D, typename S>
D cast_one(S v) {
  D out{};
  EXPECT_TRUE(cast_elements(&v, static_cast<const S*>(nullptr), 1, 1, OutputTypeOf<D>::value, &out));
  return out;
}

// 2^63 is one more than the largest int64_t and is exact in double precision, so it shows whether
// uint64_t targets go through a signed conversion.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(PlenhuCast, FloatingTruncatesTowardZero) {
  EXPECT_EQ(cast_one<int32_t>(-2.7), -2);
  EXPECT_EQ(cast_one<int32_t>(2.7), 2);
  EXPECT_EQ(cast_one<uint16_t>(2.9), 2);
  EXPECT_EQ(cast_one<uint16_t>(1.5f), 1);
  EXPECT_EQ(cast_one<uint8_t>(-0.5), 0);
  // The fraction is dropped before the range matters: -32768.9 becomes -32768, which still fits.
  EXPECT_EQ(cast_one<int16_t>(-32768.9), -32768);
  EXPECT_EQ(cast_one<uint32_t>(4294967295.5), 4294967295u);
  // The whole unsigned 64-bit range, 2^63 and up included.
  EXPECT_EQ(cast_one<uint64_t>(kTwo63), 9223372036854775808ull);
  // This is 2^64 - 2048, the largest double below 2^64, so it must convert exactly and not
  // saturate.
  EXPECT_EQ(cast_one<uint64_t>(18446744073709549568.0), 18446744073709549568ull);
  EXPECT_EQ(cast_one<uint64_t>(3.0e9f), 3000000000ull);
}

TEST(PlenhuCast, FloatingBeyondTheTargetSaturatesAndNanIsZero) {
  EXPECT_EQ(cast_one<uint16_t>(70000.0), 65535);
  EXPECT_EQ(cast_one<uint32_t>(-1.0), 0u);
  EXPECT_EQ(cast_one<int32_t>(1e10), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(cast_one<int32_t>(-kInf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(cast_one<int16_t>(-1e10f), -32768);
  // 2^64 is the first value past the target's range and gives the maximum.
  EXPECT_EQ(cast_one<uint64_t>(18446744073709551616.0), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(cast_one<uint64_t>(-5.0), 0u);
  EXPECT_EQ(cast_one<uint8_t>(kNaN), 0);
  EXPECT_EQ(cast_one<int32_t>(kNaN), 0);
  EXPECT_EQ(cast_one<uint64_t>(static_cast<float>(kNaN)), 0u);
}

TEST(PlenhuCast, IntegersKeepLowBitsWithSignOrZeroExtension) {
  // Negative sources are sign-extended before the low bits are taken: -1 has all bits set, so 16
  // of them read as 65535.
  EXPECT_EQ(cast_one<uint16_t>(int16_t{-1}), 65535);
  EXPECT_EQ(cast_one<int32_t>(int8_t{-3}), -3);
  EXPECT_EQ(cast_one<uint64_t>(int8_t{-1}), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(cast_one<uint64_t>(uint32_t{4294967295u}), 4294967295ull);
  EXPECT_EQ(cast_one<int32_t>(uint16_t{65535}), 65535);
  EXPECT_EQ(cast_one<int32_t>(uint32_t{4294967295u}), -1);
  EXPECT_EQ(cast_one<uint16_t>(int32_t{70000}), 4464);  // 70000 - 65536
  EXPECT_EQ(cast_one<uint8_t>(int32_t{-1}), 255);
  EXPECT_EQ(cast_one<int16_t>(uint8_t{200}), 200);
  EXPECT_EQ(cast_one<uint32_t>(uint64_t{(1ull << 63) + 5}), 5u);
  // The low 16 bits are 0x8000, which is -32768 as int16_t; the higher bits are dropped without
  // saturation.
  EXPECT_EQ(cast_one<int16_t>(uint64_t{0xFFFF8000ull}), -32768);
}

TEST(PlenhuCast, SingleTargetsRoundToNearest) {
  // 2^24 + 1 lies halfway between two singles and goes to the one with the even significand, 2^24.
  // The negative value below is a tie as well, between -16777218 and -16777220.
  EXPECT_EQ(cast_one<float>(uint32_t{16777217u}), 16777216.0f);
  EXPECT_EQ(cast_one<float>(int32_t{-16777219}), -16777220.0f);  // ties to even
  // Singles just below 2^64 are 2^40 apart, so the largest uint64_t rounds up to 2^64 itself.
  EXPECT_EQ(cast_one<float>(uint64_t{std::numeric_limits<uint64_t>::max()}), 18446744073709551616.0f);
  EXPECT_EQ(cast_one<float>(int8_t{-128}), -128.0f);
  EXPECT_EQ(cast_one<float>(0.1), 0.1f);
  EXPECT_EQ(cast_one<float>(1.0 + 1e-9), 1.0f);
  EXPECT_EQ(cast_one<float>(-2.5f), -2.5f);
}

TEST(PlenhuCast, StridedSourcesReadRealParts) {
  // Interleaved complex storage: (1.9, 7), (-3.2, 8).
  const double z[] = {1.9, 7.0, -3.2, 8.0};
  int32_t out[2] = {};
  // Stride 2 skips the imaginary parts, and an integer target ignores them although their pointer
  // is passed.
  ASSERT_TRUE(cast_elements(z, z + 1, 2, 2, output_int32, out));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], -3);
}

TEST(PlenhuCast, ComplexSingleOnlyFromDouble) {
  const double z[] = {1.5, -2.0, 1e-9, 3.0};
  float pairs[4] = {9, 9, 9, 9};
  // The output holds interleaved pairs, so two elements fill all four floats.
  ASSERT_TRUE(cast_elements(z, z + 1, 2, 2, output_complex_single, pairs));
  EXPECT_EQ(pairs[0], 1.5f);
  EXPECT_EQ(pairs[1], -2.0f);
  EXPECT_EQ(pairs[2], 1e-9f);
  EXPECT_EQ(pairs[3], 3.0f);
  const double re[] = {4.0};
  // Without an imaginary source the second half of the pair is written as 0, replacing the -2 left
  // by the call above.
  ASSERT_TRUE(cast_elements(re, static_cast<const double*>(nullptr), 1, 1, output_complex_single, pairs));
  EXPECT_EQ(pairs[0], 4.0f);
  EXPECT_EQ(pairs[1], 0.0f);

  const float f[] = {1.0f};
  const int16_t i[] = {1};
  EXPECT_FALSE(cast_elements(f, static_cast<const float*>(nullptr), 1, 1, output_complex_single, pairs));
  EXPECT_FALSE(cast_elements(i, static_cast<const int16_t*>(nullptr), 1, 1, output_complex_single, pairs));
  // The value 8 is refused as an output type even though the double source is one that complex
  // output accepts.
  EXPECT_FALSE(cast_elements(re, static_cast<const double*>(nullptr), 1, 1, static_cast<OutputType>(8), pairs));
}

TEST(PlenhuCast, NoElementsConvertsNothingButStillChecksTheType) {
  float out = 7.0f;
  const float f[] = {1.0f};
  EXPECT_TRUE(cast_elements(f, static_cast<const float*>(nullptr), 1, 0, output_single, &out));
  EXPECT_EQ(out, 7.0f);
  // The type check comes before the empty count can count as success, so a refused pairing returns
  // false even with nothing to convert.
  EXPECT_FALSE(cast_elements(f, static_cast<const float*>(nullptr), 1, 0, output_complex_single, &out));
}
