/*
 * Turns MATLAB arrays into plain C++ buffers, with the element conversion picked at run time from
 * the array's class. The label reader first sizes all columns from typ, then sends each field
 * through that conversion straight into column storage. Data indices take a separate path that
 * also makes them 0-based. Unsupported classes and unfit shapes are thrown as std::string, so
 * callers must catch that type.
 */
#include "MexConverters.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "CastElements.h"
#include "mexutil.h"

namespace {

// Complex data are read as interleaved pairs: the imaginary pointer starts one element after the
// real one and both advance by 2, so element 3 is at positions 6 and 7. A real target type takes
// the real parts only.
template <typename S>
bool cast_from(const mxArray* a, OutputType type, void* out, std::size_t n) {
  const S* re = mexutil::data<const S>(a);
  const bool complex = mxIsComplex(a) && re != nullptr;
  return cast_elements(re, complex ? re + 1 : nullptr, complex ? 2 : 1, n, type, out);
}

// cast_from for the element type of array's class; false for a class it cannot read.
bool cast_by_class(const mxArray* array, OutputType type, void* out, std::size_t n) {
  switch (mxGetClassID(array)) {
    case mxDOUBLE_CLASS: return cast_from<double>(array, type, out, n);
    case mxSINGLE_CLASS: return cast_from<float>(array, type, out, n);
    case mxUINT8_CLASS: return cast_from<uint8_t>(array, type, out, n);
    case mxUINT16_CLASS: return cast_from<uint16_t>(array, type, out, n);
    case mxUINT32_CLASS: return cast_from<uint32_t>(array, type, out, n);
    case mxINT8_CLASS: return cast_from<int8_t>(array, type, out, n);
    case mxINT16_CLASS: return cast_from<int16_t>(array, type, out, n);
    case mxINT32_CLASS: return cast_from<int32_t>(array, type, out, n);
    case mxUINT64_CLASS: return cast_from<uint64_t>(array, type, out, n);
    default: return false;
  }
}

// The element type of a label column.
template <typename Column>
using element_of = typename std::decay_t<Column>::value_type;

}  // namespace

bool MEX_cast_input(const mxArray* array, OutputType type, void* out, std::size_t n) {
  if (!array) return false;
  // A shorter array lowers n, and the rest of out is then left unwritten.
  n = std::min<std::size_t>(n, mxGetNumberOfElements(array));
  // Sparse arrays are refused before their data is read, because their storage holds only the
  // nonzeros.
  const bool done = !mxIsSparse(array) && cast_by_class(array, type, out, n);
  if (!done) throw std::string("Datatype not supported.");
  return true;
}

LabelObjBasic MEX_Labels_mat2c(const mxArray* labels) {
  LabelObjBasic out;
  const mxArray* typ = mxGetNumberOfElements(labels) > 0 ? mxGetField(labels, 0, "typ") : nullptr;
  if (!typ) throw std::string("Labels must have a field typ.");
  // mxGetN multiplies all dimensions after the first, so a 5x1x2 typ gives n = 10 against 5 rows
  // and is refused, as is a 1x5 row.
  const std::size_t rows = mxGetM(typ);
  const std::size_t n = rows * mxGetN(typ);
  // Every field is read over its rows, so typ itself must be a column.
  if (n != rows) throw std::string("Labels.typ must be a column vector.");
  if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::string("Labels.typ has too many elements.");
  }
  out.Init(static_cast<int32_t>(n));
  out.for_each_column([&](const char* name, auto& column) {
    // This column keeps the zeros from Init, as does the column of any field the struct lacks.
    if (std::strcmp(name, "spare") == 0) return;
    const mxArray* field = mxGetField(labels, 0, name);
    if (!field) return;
    // The row count alone is not enough: an n x 0 field has n rows but no elements. With both
    // tests passed, the cast below is never shortened.
    if (mxGetM(field) < n || mxGetNumberOfElements(field) < n) {
      throw "Labels." + std::string(name) + " must have at least as many rows as Labels.typ.";
    }
    MEX_cast_input(field, OutputTypeOf<element_of<decltype(column)>>::value, column.data(), n);
  });
  return out;
}

std::vector<uint32_t> MEX_DataInd2Vector(const mxArray* dataInd) {
  const mwSize nd = mxGetNumberOfDimensions(dataInd);
  const mwSize* d = mxGetDimensions(dataInd);
  std::size_t m = 1;
  for (mwSize i = 1; i < nd; ++i) m *= d[i];
  // A 0x5 array has a size product of 5 but nothing to read.
  if (mxGetNumberOfElements(dataInd) == 0) m = 0;
  std::vector<uint32_t> out(m, 0);
  const std::size_t stride = mxIsComplex(dataInd) ? 2 : 1;
  // 1-based to 0-based modulo 2^32: floating values go through a 64-bit
  // integer, of which the low 32 bits count.
  const auto from_float = [&](const auto* p) {
    for (std::size_t k = 0; k < m; ++k) {
      // The subtraction is unsigned and wraps: 3.7 becomes 2, and 0 becomes 4294967295. The uint32
      // branch wraps the same way.
      out[k] = static_cast<uint32_t>(plenhu_cast::truncate<int64_t>(static_cast<double>(p[k * stride]))) - 1u;
    }
  };
  if (mexutil::is_full_class(dataInd, "single")) {
    from_float(mexutil::data<const float>(dataInd));
  } else if (mexutil::is_full_class(dataInd, "double")) {
    from_float(mexutil::data<const double>(dataInd));
  } else if (mexutil::is_full_class(dataInd, "uint32")) {
    const uint32_t* p = mexutil::data<const uint32_t>(dataInd);
    for (std::size_t k = 0; k < m; ++k) out[k] = p[k] - 1u;
  } else {
    throw std::string("plenhu: Data type of DataInd unsupported.");
  }
  return out;
}
