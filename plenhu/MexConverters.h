// Conversion of MATLAB inputs into the plug-in's own types. Failures are thrown
// as the message text (std::string), for the entry's guard to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LabelObjBasic.h"
#include "OutputType.h"
#include "mex.h"

// Converts the first n elements of array (its real parts; for
// output_complex_single also its imaginary parts) into out, as n elements of
// `type`; never reads beyond the array's elements. A null array writes nothing
// and gives false. Throws "Datatype not supported." for a class other than
// double, single, uint8, uint16, uint32, int8, int16, int32 and uint64 (or a
// sparse array), and for output_complex_single from anything but double.
bool MEX_cast_input(const mxArray* array, OutputType type, void* out, std::size_t n);

// The label columns from the fields of the first element of the Labels struct;
// absent fields give columns of zeros, as long as typ.
LabelObjBasic MEX_Labels_mat2c(const mxArray* labels);

// 0-based label numbers from DataInd (1-based; one entry per column, the first
// dimension is not counted).
std::vector<uint32_t> MEX_DataInd2Vector(const mxArray* dataInd);
