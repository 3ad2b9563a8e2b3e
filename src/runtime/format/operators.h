#pragma once
// What the comparison bytes of opCompare and the unary opcodes compute on
// plain values. The executor's operations and fast paths and the compiler's
// constant folding all use these, so each operator is written only here.
#include <cstdint>
#include <type_traits>

#include "runtime/format/format.h"

namespace pasrun::format {

// The six comparisons that order two values of one kind; cmpIn and cmpIs
// have rules of their own.
inline constexpr bool isOrderComparison(std::uint8_t op) { return op <= cmpEqual; }

// a op b for an order comparison op (anything else is taken as cmpEqual).
template <typename T>
[[gnu::always_inline]] inline constexpr bool compareOrdered(std::uint8_t op, const T& a, const T& b) {
  switch (op) {
    case cmpGreaterEqual:
      return a >= b;
    case cmpLessEqual:
      return a <= b;
    case cmpGreater:
      return a > b;
    case cmpLess:
      return a < b;
    case cmpNotEqual:
      return a != b;
    default:
      return a == b;
  }
}

// A unary opcode on an integer of the operand's width, given as the unsigned
// type of that width: results wrap around. opBooleanNot gives 1 for 0 and 0
// for anything else. op must be a unary opcode (anything else decrements).
template <typename U>
[[gnu::always_inline]] inline constexpr U applyIntegerUnary(std::uint8_t op, U x) {
  static_assert(std::is_unsigned_v<U>, "the unary operations work on the unsigned form of the value");
  switch (op) {
    case opBooleanNot:
      return static_cast<U>(x == 0);
    case opNegate:
      return static_cast<U>(U{0} - x);
    case opIntegerNot:
      return static_cast<U>(~x);
    case opIncrement:
      return static_cast<U>(x + 1u);
    default:
      return static_cast<U>(x - 1u);
  }
}

}  // namespace pasrun::format
