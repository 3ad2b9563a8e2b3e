#pragma once
// Records of the class library that host code exchanges with scripts.
#include <cstdint>
#include <tuple>

#include "objects/object.h"

namespace pasrun {

// "record Left, Top, Right, Bottom: Integer; end;"
struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};
template <>
struct RecordFields<TRect> {
  static constexpr auto kFields = std::make_tuple(&TRect::Left, &TRect::Top, &TRect::Right, &TRect::Bottom);
};

// "record x,y: Longint; end;"
struct TPoint {
  int32_t x = 0, y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};
template <>
struct RecordFields<TPoint> {
  static constexpr auto kFields = std::make_tuple(&TPoint::x, &TPoint::y);
};

}  // namespace pasrun
