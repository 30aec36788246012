// Element types the MATLAB converters write, and the type each label column holds.
#pragma once

#include <cstdint>

enum OutputType : int32_t {
  output_uint8 = 0,
  output_uint16 = 1,
  output_uint32 = 2,
  output_int32 = 3,
  output_int16 = 4,
  output_uint64 = 5,
  output_complex_single = 6,  // (real, imaginary) pair of singles per element
  output_single = 7,
};

// The OutputType that writes elements of type T.
template <typename T>
struct OutputTypeOf;
// One line per type: the table reads as one.
// clang-format off
template <> struct OutputTypeOf<uint8_t> { static constexpr OutputType value = output_uint8; };
template <> struct OutputTypeOf<uint16_t> { static constexpr OutputType value = output_uint16; };
template <> struct OutputTypeOf<uint32_t> { static constexpr OutputType value = output_uint32; };
template <> struct OutputTypeOf<int32_t> { static constexpr OutputType value = output_int32; };
template <> struct OutputTypeOf<int16_t> { static constexpr OutputType value = output_int16; };
template <> struct OutputTypeOf<uint64_t> { static constexpr OutputType value = output_uint64; };
template <> struct OutputTypeOf<float> { static constexpr OutputType value = output_single; };
// clang-format on
