#pragma once
// The value tree an expression is read into before it is checked, folded
// and emitted.
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/compiler_types.h"

namespace pasrun {

struct TPSValue;
using TPSValuePtr = std::unique_ptr<TPSValue>;

// Binary operator codes of the value tree.
enum TPSBinOperator : std::uint8_t {
  otAdd = 0,
  otSub,
  otMul,
  otDivide,
  otMod,
  otShl,
  otShr,
  otAnd,
  otOr,
  otXor,
  otAs,
  otIntDiv,
  otGreaterEqual,
  otLessEqual,
  otGreater,
  otLess,
  otEqual,
  otNotEqual,
  otIs,
  otIn
};

// Unary operators.
enum TPSUnOperator : std::uint8_t { uoNot = 0, uoMinus = 1, uoCast = 2 };

// The comparison byte of a comparison operator (otGreaterEqual to otNotEqual,
// otIn, otIs): what both the code and constant folding compute.
inline format::CompareOperator compareByteOf(std::uint8_t op) {
  switch (op) {
    case otGreaterEqual:
      return format::cmpGreaterEqual;
    case otLessEqual:
      return format::cmpLessEqual;
    case otGreater:
      return format::cmpGreater;
    case otLess:
      return format::cmpLess;
    case otNotEqual:
      return format::cmpNotEqual;
    case otEqual:
      return format::cmpEqual;
    case otIn:
      return format::cmpIn;
    default:
      return format::cmpIs;
  }
}

// The opcode of uoNot or uoMinus: not of a Boolean is the Boolean not, of
// anything else the bitwise one.
inline format::Opcode unaryOpcodeOf(std::uint8_t op, bool booleanOperand) {
  if (op == uoMinus) return format::opNegate;
  return booleanOperand ? format::opBooleanNot : format::opIntegerNot;
}

// One step after a variable: a field or constant index (number), or an index
// computed at run time (value).
struct TPSSubItem {
  bool computed = false;
  std::uint32_t number = 0;
  TPSValuePtr value;
  std::int64_t startIndex = 0;  // subtracted from a computed static-array index
  TPSType* type = nullptr;      // type after the step
};

// An argument of a call.
struct TPSParameter {
  TPSValuePtr value;
  TPSType* expected = nullptr;  // the parameter's type after AnyString/untyped resolution
  TPSParameterMode mode = pmIn;
  bool openArray = false;
};

struct TPSValue {
  enum Kind : std::uint8_t {
    Var,   // variable with sub-items; varNo is the operand number
    Data,  // constant
    UnOp,
    BinOp,
    Nil,
    ProcPtr,    // @Name: procedure number in data.i
    ProcNo,     // call of a procedure by number
    ProcVal,    // call through a procedure-pointer value (callee)
    Array,      // bracket constructor, elements in params
    TypeValue,  // a type used as a value (typeRef)
    Replace,    // fields or elements of a value computed first (callee), with subs
  };
  Kind kind;
  std::int64_t pos = 0;
  std::uint32_t row = 0, col = 0;
  TPSType* type = nullptr;

  // Var
  std::uint32_t varNo = 0;
  int globalIndex = -1;  // for globals: index into the variable table
  std::vector<TPSSubItem> subs;

  // Data, ProcPtr
  TPSConstValue data;

  // UnOp / BinOp
  std::uint8_t op = 0;
  TPSValuePtr left, right;

  // ProcNo / ProcVal / Array
  int procNo = -1;
  TPSValuePtr callee;
  std::vector<TPSParameter> params;
  bool hasResult = false;

  // TypeValue
  TPSType* typeRef = nullptr;

  // Calls the assignment may rewrite: an indexed string/variant read, or a
  // property whose write is pending (the object and indexes in params).
  enum Special : std::uint8_t { None = 0, IndexedRead = 1, PropertyWrite = 2 };
  std::uint8_t special = None;
  TPSClassItem* property = nullptr;

  std::uint32_t depth = 1;  // height of the tree below this node

  explicit TPSValue(Kind k) : kind(k) {}
  bool isCall() const { return kind == ProcNo || kind == ProcVal; }
  bool isConst() const { return kind == Data; }
};

}  // namespace pasrun
