#pragma once
// The compiled-script container: base type codes, header layout, table flags,
// operand kinds, opcodes and operator bytes. The compiler's writer and the
// executor's loader both use these definitions and nothing else defines them.
//
// Container layout (all numbers little-endian):
//   header (kHeaderSize bytes) | type table | procedure table | global table
//   | code areas (anywhere; the compiler puts them after the global table)
#include <cstdint>

namespace pasrun {

// One-byte base type code of every type, shared by compiler and runtime.
// Codes 129..131 exist only inside the compiler and are never written.
enum TPSBaseType : std::uint8_t {
  tcReturnAddress = 0,  // a return address on the executor's stack
  tcU8 = 1,             // also Boolean and small enumerations
  tcS8 = 2,
  tcU16 = 3,
  tcS16 = 4,
  tcU32 = 5,
  tcS32 = 6,
  tcSingle = 7,
  tcDouble = 8,
  tcExtended = 9,  // 80-bit float, 10 bytes
  tcString = 10,   // 8-bit, reference-counted
  tcRecord = 11,
  tcArray = 12,  // dynamic array
  tcPointer = 13,
  tcPChar = 14,            // held as a string
  tcResourcePointer = 15,  // unused; rejected in a type entry
  tcVariant = 16,
  tcS64 = 17,
  tcChar = 18,
  tcWideString = 19,
  tcWideChar = 20,
  tcProcPtr = 21,
  tcStaticArray = 22,
  tcSet = 23,
  tcCurrency = 24,  // 64-bit integer scaled by 10000
  tcClass = 25,
  tcInterface = 26,
  tcNotificationVariant = 27,  // compile time; written as tcU32
  tcUnicodeString = 28,
  tcEnum = 129,      // compile time; written as tcU8, tcU16 or tcU32
  tcType = 130,      // compile time; written as tcU32
  tcExtClass = 131,  // compile time; written as the class it stands for
};

namespace format {

// ---- header -------------------------------------------------------------

inline constexpr std::uint32_t kMagic = 0x53504649;  // the bytes "IFPS"
inline constexpr std::uint32_t kMinVersion = 12;
inline constexpr std::uint32_t kMaxVersion = 23;
inline constexpr std::uint32_t kCurrentVersion = 23;  // what the compiler writes
// Type entries carry an attribute block from this version on.
inline constexpr std::uint32_t kAttributesSinceVersion = 21;
inline constexpr std::uint32_t kNoMainProc = 0xFFFFFFFF;
inline constexpr std::uint32_t kHeaderSize = 28;

// Byte offsets of the header fields (each a u32).
inline constexpr std::uint32_t kHeaderMagic = 0;
inline constexpr std::uint32_t kHeaderVersion = 4;
inline constexpr std::uint32_t kHeaderTypeCount = 8;
inline constexpr std::uint32_t kHeaderProcCount = 12;
inline constexpr std::uint32_t kHeaderVarCount = 16;
inline constexpr std::uint32_t kHeaderMainProc = 20;
inline constexpr std::uint32_t kHeaderReserved = 24;  // written 0, never read

inline constexpr bool isAcceptedVersion(std::uint32_t v) { return v >= kMinVersion && v <= kMaxVersion; }

// ---- type table ---------------------------------------------------------

inline constexpr std::uint8_t kTypeCodeMask = 0x7F;    // bits 0-6: base type
inline constexpr std::uint8_t kTypeExportFlag = 0x80;  // an export name follows
inline constexpr std::uint32_t kMaxClassNameLength = 255;
inline constexpr std::uint32_t kMaxProcPtrDeclLength = 255;
inline constexpr std::uint32_t kMaxSetBits = 256;
inline constexpr std::uint32_t kMaxStaticArrayLength = 0x1FFFFFFF;
inline constexpr std::uint32_t kMaxExportNameLength = 0x40000000;
inline constexpr std::uint32_t kGuidSize = 16;

// Base types whose type entry has no payload.
inline constexpr bool isPlainTypeCode(std::uint8_t c) {
  return (c >= tcU8 && c <= tcString) || c == tcPointer || c == tcPChar || (c >= tcVariant && c <= tcWideChar) ||
         c == tcCurrency || c == tcUnicodeString;
}

// Base types a type entry may carry at all (0, 15, 27 and the compile-time
// codes are rejected).
inline constexpr bool isStorableTypeCode(std::uint8_t c) {
  return isPlainTypeCode(c) || c == tcRecord || c == tcArray || c == tcProcPtr || c == tcStaticArray || c == tcSet ||
         c == tcClass || c == tcInterface;
}

// Bytes a set of the given bit size occupies.
inline constexpr std::uint32_t setByteSize(std::uint32_t bits) { return (bits + 7) / 8; }

// ---- procedure table ----------------------------------------------------

inline constexpr std::uint8_t kProcExternal = 0x01;    // host procedure
inline constexpr std::uint8_t kProcExport = 0x02;      // external: import decl; internal: export name+decl
inline constexpr std::uint8_t kProcAttributes = 0x04;  // attribute block ends the entry

// ---- global variable table ---------------------------------------------

inline constexpr std::uint8_t kVarExportName = 0x01;

// ---- operands -----------------------------------------------------------

enum OperandKind : std::uint8_t {
  okVariable = 0,    // u32 variable number
  okConstant = 1,    // u32 type number, then the value
  okIndexed = 2,     // u32 variable number, u32 constant index
  okVarIndexed = 3,  // u32 variable number, u32 index variable number
};

// An operand starts with its kind and a u32: this many bytes must be left.
inline constexpr std::uint32_t kOperandHeadSize = 5;

// Variable numbers below kFirstStackVar are globals; from it on they are
// stack slots: slot = stack base + (number - kStackBaseVar), modulo 2^32.
// The stack base is the return-address slot, so kStackBaseVar + 1 + i is local
// i, kStackBaseVar - 1 the slot just below the return address.
inline constexpr std::uint32_t kFirstStackVar = 0x40000000;
inline constexpr std::uint32_t kStackBaseVar = 0x60000000;

// Bytes of a fixed-size constant or attribute value of the given base type;
// 0 for types whose value is length-prefixed (strings), sized by the type
// (sets) or not allowed as a constant. Attribute values of tcCurrency, which
// constants do not allow, take 8 bytes.
inline constexpr std::uint32_t fixedValueSize(std::uint8_t c) {
  switch (c) {
    case tcU8:
    case tcS8:
    case tcChar:
      return 1;
    case tcU16:
    case tcS16:
    case tcWideChar:
      return 2;
    case tcU32:
    case tcS32:
    case tcSingle:
    case tcProcPtr:
      return 4;
    case tcDouble:
    case tcS64:
      return 8;
    case tcExtended:
      return 10;
    default:
      return 0;
  }
}

// ---- instructions -------------------------------------------------------

enum Opcode : std::uint8_t {
  opAssign = 0,     // dest (no constant), source
  opCalculate = 1,  // operator byte, dest (no constant), source
  opPush = 2,       // source
  opPushVar = 3,    // variable (no constant): pointer slot to it
  opPop = 4,
  opCall = 5,         // u32 procedure number
  opJump = 6,         // i32 offset
  opJumpIfTrue = 7,   // i32 offset, condition
  opJumpIfFalse = 8,  // i32 offset, condition
  opReturn = 9,
  opPushType = 11,            // u32 type number: a fresh temporary
  opCompare = 12,             // comparison byte, dest (no constant), left, right
  opCallVar = 13,             // procedure-pointer operand
  opSetPointer = 14,          // pointer variable, target variable (no following)
  opBooleanNot = 15,          // variable
  opNegate = 16,              // variable
  opSetFlag = 17,             // condition, u8 invert
  opJumpIfFlag = 18,          // i32 offset
  opPushExceptionFrame = 19,  // u32 finally, u32 except, u32 second finally, u32 end
  opPopExceptionFrame = 20,   // u8 kind (PopFrameKind)
  opIntegerNot = 21,          // variable
  opSetPointerToCopy = 22,    // pointer variable, source (no following)
  opIncrement = 23,           // variable
  opDecrement = 24,           // variable
  opPopJump = 25,             // i32 offset: pop, then jump
  opPopPopJump = 26,          // i32 offset: pop twice, then jump
  opNop = 255,
};

inline constexpr bool isValidOpcode(std::uint8_t c) {
  return (c <= opReturn) || (c >= opPushType && c <= opPopPopJump) || c == opNop;
}

// Jump offsets count from the end of the instruction (for the conditional
// jumps, after the condition operand). Absent exception-frame offsets:
inline constexpr std::uint32_t kNoFrameOffset = 0xFFFFFFFF;

enum PopFrameKind : std::uint8_t {
  pfEndTry = 0,
  pfEndFinally = 1,
  pfEndExcept = 2,
  pfEndSecondFinally = 3,
};

// Operator byte of opCalculate.
enum CalcOperator : std::uint8_t {
  caAdd = 0,
  caSub = 1,
  caMul = 2,
  caDiv = 3,
  caMod = 4,
  caShl = 5,
  caShr = 6,
  caAnd = 7,
  caOr = 8,
  caXor = 9,
  caClassCast = 10,  // dest holds an object; source: tcU32 type number of a tcClass type
};
inline constexpr std::uint8_t kLastCalcOperator = caClassCast;

// Comparison byte of opCompare.
enum CompareOperator : std::uint8_t {
  cmpGreaterEqual = 0,
  cmpLessEqual = 1,
  cmpGreater = 2,
  cmpLess = 3,
  cmpNotEqual = 4,
  cmpEqual = 5,
  cmpIn = 6,  // element in set
  cmpIs = 7,  // object of a class
};
inline constexpr std::uint8_t kLastCompareOperator = cmpIs;

}  // namespace format
}  // namespace pasrun
