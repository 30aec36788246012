/*
 * Sizes, empties and extends the label columns through for_each_column, so that one call changes
 * all of them alike; only Init updates count.
 */
#include "LabelObjBasic.h"

#include <cassert>
#include <cstddef>

LabelObjBasic::LabelObjBasic(int32_t n) { Init(n); }

void LabelObjBasic::Init(int32_t n) {
  assert(n >= 0);
  count = n;
  for_each_column([n](const char*, auto& column) { column.resize(static_cast<std::size_t>(n)); });
}

void LabelObjBasic::Clear() {
  for_each_column([](const char*, auto& column) { column.clear(); });
}

void LabelObjBasic::Duplicate(int32_t i) {
  // A negative i wraps to a huge position, -1 to 4294967295, so the single bound test covers it.
  const std::size_t at = static_cast<std::size_t>(static_cast<uint32_t>(i));
  if (at >= typ.size()) return;
  for_each_column([at](const char*, auto& column) {
    assert(at < column.size());
    const auto value = column[at];
    column.push_back(value);
  });
}
