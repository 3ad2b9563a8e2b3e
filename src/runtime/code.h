#pragma once
// The executor's pre-decoded instruction form. Each script procedure's byte
// code is decoded once at load time into a vector of Instr: operands are
// resolved to descriptors (global index, stack offset or a pre-made constant),
// jump and exception-frame targets to instruction indexes. Faults that the
// byte code makes certain (a bad opcode, a truncated operand, a constant of a
// type that cannot be a constant) become fault instructions or fault
// operands that report their code when executed, so a run observes the same
// errors as one that decodes every instruction as it goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/errors.h"
#include "runtime/types.h"

namespace pasrun {

enum OperandKind : std::uint8_t {
  okFixed,          // a global variable of a non-pointer type: ctype/cdata is its slot
  okGlobal,         // var = global variable number (a pointer slot)
  okStack,          // var = offset from the stack base
  okConst,          // constant: ctype/cdata
  okGlobalIndexed,  // kind 2 on a global: index = constant element index
  okStackIndexed,
  okGlobalVarIndexed,  // kind 3 on a global: index var in indexVar/indexIsStack
  okStackVarIndexed,
  okFault,               // reports `fault` when resolved
  okFixedArrayIndex,     // element of a global array by a global 32-bit index: cdata/ctype the
                         // array, idata the index (fault: its base type)
  okFixedArrayVarIndex,  // okGlobalVarIndexed on a global array (var, index and indexIsStack
                         // as there): cdata/ctype the array
};

struct Operand {
  std::uint8_t kind = okFault;
  std::uint8_t fault = ErOutOfRange;
  std::uint8_t indexIsStack = 0;  // kind 3: the index variable is a stack slot
  std::uint8_t pad = 0;
  std::int32_t var = 0;  // global number or stack offset
  union {
    std::uint32_t index = 0;  // kind 2: element; kind 3: index variable (number/offset)
    std::uint8_t* idata;      // okFixedArrayIndex: the index variable's value
  };
  const TPSTypeRec* ctype = nullptr;
  std::uint8_t* cdata = nullptr;
};

// Internal opcodes beyond the byte-code ones.
enum InternalOpcode : std::uint8_t {
  iopFault = 200,            // reports `sub` (a TIFException code) at pos
  iopContinue = 201,         // invisible jump to target (joins decoded sequences)
  iopFetchOutOfRange = 202,  // the position is outside the code: ErOutOfRange
  // Fused forms, chosen at load time; each runs its plain instructions when
  // its fast case does not apply, so errors and positions stay the same.
  iopCompareJump = 203,  // compare, then the jump-if-true/false on its destination
  iopFusedIf = 204,      // push-temporary, compare into it, set-flag, pop, jump-if-flag
  iopPushAssign = 205,   // push-temporary, then assign to it (a value argument)
  iopPopPop = 206,       // two pops
  // Forms for operands whose address and type are known at load time
  // (globals and constants): no fault is possible, the types are fixed.
  iopMoveFixed = 207,       // assign of a plain value of 1/2/4/8 bytes (size in sub)
  iopCalcS32Fixed = 208,    // calculate add/sub/mul/and/or/xor on tcS32/tcU32 (operator in sub)
  iopIncDecFixed32 = 209,   // increment/decrement of a 32-bit integer (target: the step, 1 or 2^32-1)
  iopCompareJumpS32 = 210,  // iopCompareJump with tcS32 left and right
  // Forms on operands the run loop reaches without reporting (fastRef):
  // stack slots, constants, globals, elements and fields. Any case but the
  // plain one runs the general instruction.
  iopCalcFast = 211,      // calculate whose operands the fast forms can address (fastRef)
  iopAssignFast = 212,    // assign whose operands the fast forms can address
  iopPushVarStack = 213,  // push-var of a stack slot
  // push-temporary T; assign T := x; calculate T op= y (a three-address
  // form: the temporary is made with its value)
  iopPushCalc = 214,
  iopCompareFast = 215,  // compare whose operands the fast forms can address, into a Boolean
  iopFlagJump = 216,     // set-flag; pop; jump-if-flag
  // Calls of the standard StrGet and Length (callee: the procedure), done
  // in place for a String; anything else calls the procedure.
  iopCallStrGet = 217,
  iopCallLength = 218,
  // A run of push-temporary, assign, calculate, compare and pop on 32-bit
  // integers and bytes that leaves the stack as it found it (its ExprProgram
  // in a.cdata); the run's temporaries live in the program's cells, not on
  // the stack.
  iopExpr = 219,
  // Arguments of calls.
  // iopPushAssign / iopPushCalc of an Integer temporary from Integers (stack
  // slots, whose type the run loop checks, globals and constants), with an
  // operator that cannot fail (+ - * and or xor): the value is computed
  // first and the temporary pushed with it. sub: 1 when the calculation
  // follows. Anything else runs the push-temporary as decoded.
  iopPushInt = 220,
  // Record field forms beside the integer runs.
  // pushtype T (nothing to finalize); iopPushPointerAssign whose assignment
  // writes T: T is made with the field's value in one step
  iopPushFieldRead = 228,
  // The step of a for loop: compare-and-jump (out of the loop), the loop
  // variable's increment or decrement (kStepDown: decrement), and the jump
  // back (to `target`, past no-op moves there); iopCompareJump's operands,
  // run when both are 32-bit signed integers.
  iopForStep = 236,
  // the same with a global loop variable and bound of type Integer: `<`
  // and an increment, or `>` and a decrement
  iopForUpS32 = 237,
  iopForDownS32 = 238,
  iopAddS32Fixed = 239,  // iopCalcS32Fixed of an addition
  // Element access and floating-point forms.
  // push-temporary P of a pointer type; set-pointer P := x: the pointer is
  // made pointing at x (an element or field, as a.f of a[i].f)
  iopPushSetPointer = 240,
  // + - * / into a Double or Extended from a Double, Extended or Integer
  // (stack slots, globals, constants): the first run looks at the operand
  // types and makes the instruction iopRealCalc for them or iopCalcFast
  iopRealCalcFirst = 241,
  // the same with the operand types fixed in `target` (RealForm) and, for a
  // stack slot, the slot type expected in its operand's ctype; a slot of
  // another type runs iopCalcFast
  iopRealCalc = 242,
  iopRealAssignFirst = 243,  // assignment of the same pairs, as iopRealCalcFirst
  iopRealAssign = 244,
  // iopPushSetPointer P; assign x := P.f (iopAssignFast, kPopAfter); pop:
  // x takes the field straight from the element
  iopPushPointerAssign = 245,
  // Floating-point runs.
  // A run of push-temporary, assign, calculate (+ - * /), compare and pop on
  // Double, Extended and Boolean temporaries with Double, Extended and
  // Integer operands that leaves the stack as it found it or ends in
  // set-flag/pop/jump-if-flag (its RealProgram in a.cdata)
  iopRealExpr = 246,
};

// Instr::target of iopRealCalc / iopRealAssign
enum RealForm : std::uint32_t {
  kRealDestExtended = 1,  // else Double
  kRealSourceExtended = 2,
  kRealSourceInteger = 4,  // else Double (unless kRealSourceExtended)
  kRealDestSlot = 8,       // a is a stack slot (else its address is cdata)
  kRealSourceSlot = 16,
  kRealSameType = 32,  // one type on both sides: an assignment copies the bytes
};

// Instr::flags
enum InstrFlag : std::uint8_t {
  kPopAfter = 1,  // the next instruction is a pop no jump lands on: a fast form may do it too
  kStepDown = 2,  // iopForStep: the loop variable is decremented
};

inline constexpr std::uint32_t kNoTarget = 0xFFFFFFFF;

struct FrameOffsets {
  std::uint32_t target[4];  // instruction indexes (kNoTarget: absent)
  std::uint32_t bytes[4];   // the byte offsets (for ExceptionPos)
};

struct Instr {
  std::uint8_t op = 0;
  std::uint8_t sub = 0;          // operator / comparison byte / invert / kind / fault code
  std::uint8_t flags = 0;        // InstrFlag
  std::uint8_t plain = 0;        // the opcode as decoded, before any fusing: what runs while hooks are on
  std::uint32_t pos = 0;         // byte offset of the instruction
  std::uint32_t target = 0;      // jump target index, procedure number, type number, frame index
  std::uint32_t index = 0;       // this instruction's own index
  const void* callee = nullptr;  // call of a script procedure: its TPSInternalProcRec
  Operand a, b, c;               // iopExpr (a push-temporary, which has no operands): a.cdata is its ExprProgram
};

// Where stack offset `var` stands among the temporaries of a run whose first
// temporary is at `first`, in 64 bits: a compiled script may hold any offset.
inline std::int64_t TempIndex(std::int32_t var, std::int32_t first) { return std::int64_t{var} - first; }

// The program of an iopExpr run. Every value is a 32-bit cell: the run's
// temporaries and constants in `store`, globals at their address, stack
// variables (below the first temporary) resolved when the run starts and
// checked to be 32-bit integers. Bytes (Booleans among them) are held
// zero-extended and only assigned, compared and combined with and/or/xor, so
// their cells hold what the byte would. An element of a 32-bit integer array
// (static or dynamic, a global or a stack variable, by a 32-bit integer
// index cell) is a cell whose address a kElement step finds just before the
// step that uses it, checking the index against the array's length. The
// faults a step can meet are a division by zero and an index out of range:
// then the temporaries alive at that instruction are pushed with their values
// and the instruction runs as decoded, reporting the error where the plain
// instructions would.
struct ExprProgram {
  static constexpr std::size_t kMaxCells = 64;
  static constexpr std::size_t kMaxTemps = 16;
  static constexpr std::size_t kMaxArrays = 8;
  // Three-address steps d := s op t. The calculate operators keep their byte
  // (caAdd ... caXor); comparisons are kCompare + their byte. kElement makes
  // cell d the element of arrays[t] at the index in cell s; kElementDynamic
  // does it for a global dynamic array, looking at the array itself. The
  // kinds are dense: the run loop takes its step handlers from a table by
  // kind.
  enum Kind : std::uint8_t {
    kAssign = 10,
    kCompare = 11,
    kFlagJump = kCompare + 6,
    kEnd,
    kElement,
    kElementDynamic,
    kKinds
  };
  struct Step {
    std::uint8_t kind;
    std::uint8_t d, s, t;  // cells; kFlagJump: t is the invert byte; kElement: t is the array
    std::uint32_t instr;   // the instruction whose operation this step finishes (or, kElement, needs)
  };
  struct StackInput {
    std::int32_t var;  // offset from the stack base
    std::uint8_t cell;
    bool read;  // read by the run; one that is only assigned may also be a 32-bit unsigned
  };
  // An array whose elements the run reaches: a global one (its variable's
  // address known now; a dynamic one is looked at by each kElementDynamic
  // step) or a stack variable's (a pointer slot followed), found when the
  // run starts and checked to be an array of 32-bit integers. Nothing in a
  // run can resize an array, so its elements stay where they were found.
  struct ArrayInput {
    std::uint8_t* global = nullptr;  // a global array variable, else the stack variable `var`
    std::int32_t var = 0;
    bool dynamic = false;  // global: a dynamic array (else static, `length` fixed now)
    mutable std::uint8_t* elements = nullptr;
    mutable std::uint32_t length = 0;
  };
  std::uint32_t head = 0;        // the first instruction (a push-temporary)
  std::int32_t firstTemp = 0;    // stack offset of the first temporary
  std::uint32_t next = 0;        // the instruction after the run
  std::uint32_t jumpTarget = 0;  // kFlagJump: where the flag jumps
  std::uint8_t maxTemps = 0;     // the most temporaries alive at once
  std::uint8_t headOp = 0;       // the first instruction's form, run when the run cannot start
  bool findAtStart = false;      // stack inputs or arrays of stack variables
  std::vector<StackInput> inputs;
  std::vector<ArrayInput> arrays;
  std::vector<Step> steps;
  mutable std::uint8_t* cells[kMaxCells] = {};
  mutable std::int32_t store[kMaxCells] = {};
};

// The program of an iopRealExpr run: three-address steps d := s op t over
// cells of Double, Extended or (as a source only) 32-bit integer values
// (variables, constants, temporaries and fields of record elements),
// computed in long double and rounded once into the destination's type, as
// the general path does. The temporaries (each push its own cell) and the
// constants live in `store` in their own format, globals at their address;
// stack variables below the first temporary are resolved when the run starts
// and take the class of the type they hold then. The decoder joins
// T := x; T op= y only where the assignment is exact (also with steps
// between that write temporaries only and touch neither T nor x: a fault
// among them finds T holding x, see Deferred), and lets an operation
// write straight into the variable its temporary is assigned to only where
// that rounds the same. A division by zero pushes the temporaries alive at
// its instruction with their values and runs that instruction as decoded.
struct RealProgram {
  static constexpr std::size_t kMaxTemps = 8;       // alive at once
  static constexpr std::size_t kMaxTempCells = 16;  // pushes in one run
  static constexpr std::size_t kMaxCells = 40;
  // kFlag: a Boolean temporary, the destination of a comparison that the
  // run's set-flag reads
  enum CellClass : std::uint8_t { kDouble, kExtended, kInteger, kFlag };
  // The class a run gives a value of type t, or -1 for a type it does not take.
  static int classOf(const TPSTypeRec* t) {
    if (!t) return -1;
    if (t->baseType == tcDouble) return kDouble;
    if (t->baseType == tcExtended) return kExtended;
    if (t->baseType == tcS32) return kInteger;
    return -1;
  }
  // The calculate operators keep their byte (caAdd ... caDiv, 0 to 3);
  // comparisons are kCompare + their byte (an order comparison, 0 to 5) of
  // a Double or Extended with a Double, Extended or Integer into a flag;
  // kFlagJump (set-flag, pop, jump-if-flag: t is the invert byte) ends a run.
  enum Kind : std::uint8_t { kAssign = 4, kEnd, kCompare, kFlagJump = kCompare + 6 };
  // The form of a step: its kind and the classes of s, t and d
  // ((kind * 3 + class of s) * 3 + class of t) * 2 + class of d, an
  // assignment with t's class 0), fixed on the first run.
  static constexpr std::uint8_t formOf(unsigned kind, unsigned s, unsigned t, unsigned d) {
    return static_cast<std::uint8_t>(((kind * 3 + s) * 3 + t) * 2 + d);
  }
  static constexpr std::uint8_t kEndForm = kEnd * 18;            // formOf(kEnd, 0, 0, 0)
  static constexpr std::uint8_t kFlagJumpForm = kFlagJump * 18;  // formOf(kFlagJump, 0, 0, 0)
  struct Step {
    std::uint8_t kind;
    std::uint8_t d, s, t;       // cells
    std::uint32_t instr;        // the instruction whose operation this step finishes
    mutable std::uint8_t form;  // formOf, once the run has started
  };
  struct StackInput {
    std::int32_t var;  // offset from the stack base
    std::uint8_t cell;
    bool written;                              // a destination: a Double or Extended, never an Integer
    mutable const TPSTypeRec* type = nullptr;  // the type met on the first run, expected from then on
  };
  std::uint32_t head = 0;        // the first instruction (a push-temporary)
  std::int32_t firstTemp = 0;    // stack offset of the first temporary
  std::uint32_t next = 0;        // the instruction after the run
  std::uint8_t maxTemps = 0;     // the most temporaries alive at once
  std::uint32_t jumpTarget = 0;  // kFlagJump: where the flag jumps
  std::uint8_t headOp = 0;       // the first instruction's form, run when the run cannot start
  mutable bool ready = false;    // the first run has fixed the stack variables' types and the forms
  mutable bool resolve = true;   // each run resolves stack variables or elements (or is the first)
  std::uint32_t room = 0;        // the stack room (8-byte units) of the temporaries alive at once; 0: no division
  // A pointer temporary set to an element of a record array (a[i] of
  // a[i].f): the element is found when the run starts (nothing in the run
  // can change the array or its index; one out of range runs the plain
  // instructions), its fields are cells.
  struct Element {
    Operand source;  // the set-pointer's source (okFixedArrayIndex, okFixedArrayVarIndex)
    const TPSTypeRec* record;
    mutable std::uint8_t* data = nullptr;
  };
  struct Field {
    std::uint8_t element;
    std::uint8_t cell;
    std::uint32_t offset;
  };
  std::vector<Element> elements;     // each element once
  std::vector<std::uint8_t> setsTo;  // the element of each of the run's set-pointers, in order
  std::vector<Field> fields;
  // An assignment T := x joined with a later T op= y: a fault between the
  // two finds T holding x.
  struct Deferred {
    std::uint8_t temp, source;
    std::uint32_t assign;   // the assignment's instruction
    std::uint32_t consume;  // the calculation's
  };
  std::vector<Deferred> deferred;
  std::vector<StackInput> inputs;
  std::vector<Step> steps;
  mutable std::uint8_t cls[kMaxCells] = {};  // CellClass
  mutable std::uint8_t* cells[kMaxCells] = {};
  mutable long double store[kMaxCells] = {};
};

struct ConstValue {
  const TPSTypeRec* type;
  std::unique_ptr<std::uint8_t[]> data;
};

struct DecodedProc;
// The decoder's pass for the argument forms above (decode_calls.cpp).
void FuseArgumentPushes(DecodedProc& proc, const std::vector<std::unique_ptr<TPSTypeRec>>& types);

struct DecodedProc {
  std::vector<Instr> code;
  std::vector<FrameOffsets> frames;
  std::vector<std::unique_ptr<ConstValue>> constants;
  std::vector<std::unique_ptr<ExprProgram>> exprs;
  std::vector<std::unique_ptr<RealProgram>> realExprs;
  std::vector<std::int32_t> indexOfOffset;  // byte offset -> instruction index or -1
  std::uint32_t outOfRangeIndex = 0;        // the iopFetchOutOfRange instruction
  ~DecodedProc();
};

}  // namespace pasrun
