// Pre-decoding of each script procedure's byte code into the Instr form
// (code.h). Runs once per load; nothing here reports errors itself: faults
// the code makes certain become fault instructions and fault operands.
#include <cstring>
#include <functional>
#include <limits>

#include "runtime/exec.h"
#include "runtime/format/byte_reader.h"
#include "runtime/format/format.h"
#include "runtime/format/operators.h"
#include "runtime/standard_procedures.h"

namespace pasrun {

// Declared here and defined elsewhere. It reads a literal of type t at the reader's position into
// p, which must already be initialised, and returns ErNoError or the error code that the operand
// then carries.
int ReadConstantValue(format::ByteReader& r, const TPSTypeRec* t, std::uint8_t* p);

// The constants live in raw byte buffers, so freeing a buffer would not release what a value such
// as a string holds. Each value is finalized through its type first, which means the type records
// must outlive the decoded procedure.
DecodedProc::~DecodedProc() {
  for (auto& c : constants)
    if (c->type && c->data) FinalizeValue(c->data.get(), c->type);
}

namespace {

using format::ByteReader;

struct Decoder {
  const std::string& bytes;
  DecodedProc& out;
  const std::vector<std::unique_ptr<TPSTypeRec>>& types;
  TPSStack& globals;
  std::size_t globalCount;
  std::size_t procCount;

  // A branch whose byte target is known but whose instruction index is not. The instruction is
  // held by index, because out.code reallocates as it grows and a pointer into it would dangle.
  struct Fixup {
    std::uint32_t instr;
    int field;  // -1: target; 0-3: frame offset
    std::int64_t byteTarget;
  };
  std::vector<Fixup> fixups;

  // An operand fault leaves the instruction's opcode as it is; only the operand is marked. This
  // differs from faultInstr, which replaces the whole instruction by iopFault.
  void fault(Operand& o, int code) {
    o.kind = okFault;
    o.fault = static_cast<std::uint8_t>(code);
  }

  // Maps a variable number; false when it makes the operand a fault.
  bool mapVar(std::uint32_t n, bool& isStack, std::int32_t& var, Operand& o) {
    // Numbers below kFirstStackVar are globals and can be checked now, since the count is fixed.
    // Stack numbers get no range check here.
    if (n < format::kFirstStackVar) {
      if (n >= globalCount) {
        fault(o, erOutOfGlobalVarsRange);
        return false;
      }
      isStack = false;
      var = static_cast<std::int32_t>(n);
      return true;
    }
    isStack = true;
    // The unsigned subtraction wraps and the cast makes it a signed distance from the base:
    // kStackBaseVar + 3 gives 3, and kStackBaseVar - 2 gives -2.
    var = static_cast<std::int32_t>(n - format::kStackBaseVar);
    return true;
  }

  // A field of a global record or an element of a global static array by a
  // constant index in range: its address is known now.
  void fixField(Operand& o) {
    // Each early return leaves the operand as the okGlobalIndexed form that operand() has just
    // set, so an index out of range or an unsuitable type is left to the general path. For a
    // static array with 4-byte elements, index 3 becomes the slot's address plus 12.
    const TPSSlot& base = globals[static_cast<std::size_t>(o.var)];
    const TPSTypeRec* t = base.type;
    const TPSTypeRec* el = nullptr;
    std::uint64_t offset = 0;
    if (t->baseType == tcRecord) {
      const auto* r = static_cast<const TPSTypeRec_Record*>(t);
      if (o.index >= r->fieldTypes.size()) return;
      el = r->fieldTypes[o.index];
      offset = r->fieldOffsets[o.index];
    } else if (t->baseType == tcStaticArray) {
      const auto* a = static_cast<const TPSTypeRec_StaticArray*>(t);
      if (o.index >= a->length) return;
      el = a->elementType;
      offset = static_cast<std::uint64_t>(o.index) * el->memSize;
    } else {
      return;
    }
    // Pointer elements keep the indexed form, because the address fixed here would be that of the
    // pointer itself and not of what it refers to.
    if (el->baseType == tcPointer) return;
    o.kind = okFixed;
    o.ctype = el;
    o.cdata = base.data + offset;
  }

  // A global array indexed by a stack slot: the array's address is known now.
  void fixArrayVarIndex(Operand& o) {
    const TPSSlot& base = globals[static_cast<std::size_t>(o.var)];
    if (base.type->baseType != tcArray && base.type->baseType != tcStaticArray) return;
    o.kind = okFixedArrayVarIndex;
    o.ctype = base.type;
    o.cdata = base.data;
  }

  // A global array indexed by a global 32-bit integer.
  void fixArrayIndex(Operand& o) {
    // Only the two addresses are settled here. The index value is not known yet, so nothing is
    // bounds-checked, and a global that is not an array or an index of another integer size keeps
    // the general form.
    const TPSSlot& base = globals[static_cast<std::size_t>(o.var)];
    const TPSSlot& index = globals[o.index];
    const TPSTypeRec* el = ElementTypeOf(base.type);
    if (!el || el->baseType == tcPointer) return;
    if (index.type->baseType != tcS32 && index.type->baseType != tcU32) return;
    o.kind = okFixedArrayIndex;
    // ctype is the array's type here, not the element's, unlike in okFixed. That is why isKnown()
    // does not count this kind.
    o.ctype = base.type;
    o.cdata = base.data;
    o.idata = index.data;
  }

  // Reads one operand; false when the operand is a fault (the rest of the
  // instruction cannot be read).
  bool operand(ByteReader& r, Operand& o, bool allowConst) {
    std::uint8_t kind;
    std::uint32_t num;
    if (!r.has(format::kOperandHeadSize)) {
      fault(o, ErOutOfRange);
      return false;
    }
    r.u8(kind);
    r.u32(num);
    switch (kind) {
      case format::okVariable: {
        bool st;
        if (!mapVar(num, st, o.var, o)) return false;
        o.kind = st ? okStack : okGlobal;
        if (!st && globals[static_cast<std::size_t>(o.var)].type->baseType != tcPointer) {
          // Global slots never move once loaded: resolve the address now.
          o.kind = okFixed;
          o.ctype = globals[static_cast<std::size_t>(o.var)].type;
          o.cdata = globals[static_cast<std::size_t>(o.var)].data;
        }
        return true;
      }
      case format::okConstant: {
        if (num >= types.size()) {
          fault(o, erInvalidType);
          return false;
        }
        const TPSTypeRec* t = types[num].get();
        auto c = std::make_unique<ConstValue>();
        c->type = t;
        c->data = std::make_unique<std::uint8_t[]>(t->memSize ? t->memSize : 1);
        InitValue(c->data.get(), t);
        const int rc = ReadConstantValue(r, t, c->data.get());
        if (rc != ErNoError) {
          FinalizeValue(c->data.get(), t);
          fault(o, rc);
          return false;
        }
        o.kind = okConst;
        o.ctype = t;
        o.cdata = c->data.get();
        out.constants.push_back(std::move(c));
        if (!allowConst) {
          fault(o, erInvalidOpcodeParameter);
          return false;
        }
        return true;
      }
      case format::okIndexed:
      case format::okVarIndexed: {
        bool st;
        if (!mapVar(num, st, o.var, o)) return false;
        std::uint32_t idx;
        if (!r.u32(idx)) {
          fault(o, ErOutOfRange);
          return false;
        }
        if (kind == format::okIndexed) {
          o.kind = st ? okStackIndexed : okGlobalIndexed;
          o.index = idx;
          if (!st) fixField(o);
          return true;
        }
        bool ist;
        std::int32_t ivar;
        if (!mapVar(idx, ist, ivar, o)) return false;
        o.kind = st ? okStackVarIndexed : okGlobalVarIndexed;
        o.indexIsStack = ist;
        o.index = static_cast<std::uint32_t>(ivar);
        if (!st && !ist) fixArrayIndex(o);
        if (!st && ist) fixArrayVarIndex(o);
        return true;
      }
      default:
        fault(o, erInvalidOpcodeParameter);
        return false;
    }
  }

  // Appends a copy and returns its index. The opcode is kept in plain as well, because fuse()
  // later overwrites op while the instruction stays in its place.
  std::uint32_t emit(const Instr& in) {
    out.code.push_back(in);
    out.code.back().plain = in.op;
    out.code.back().index = static_cast<std::uint32_t>(out.code.size() - 1);
    return out.code.back().index;
  }

  // Decodes one instruction at r's position into `in`. Returns false when the
  // sequence cannot continue after it (the instruction always faults or
  // never falls through).
  bool instruction(ByteReader& r, Instr& in, std::int64_t& jumpTo, bool& hasJump) {
    hasJump = false;
    std::uint8_t op;
    // The result is not tested because sequence() calls this only with a position inside the byte
    // code.
    r.u8(op);
    in.op = op;
    auto faultInstr = [&](int code) {
      in.op = iopFault;
      in.sub = static_cast<std::uint8_t>(code);
      return false;
    };
    switch (op) {
      case format::opAssign:
        if (!operand(r, in.a, false) || !operand(r, in.b, true)) return false;
        return true;
      case format::opCalculate: {
        std::uint8_t k;
        if (!r.u8(k)) return faultInstr(ErOutOfRange);
        in.sub = k;
        if (!operand(r, in.a, false) || !operand(r, in.b, true)) return false;
        // Checked after the operands, so a faulty operand takes precedence over a bad operator.
        // The same order holds for the comparison operator below.
        if (k > format::kLastCalcOperator) return faultInstr(erInvalidOpcodeParameter);
        return true;
      }
      case format::opPush:
        return operand(r, in.a, true);
      case format::opPushVar:
      case format::opBooleanNot:
      case format::opNegate:
      case format::opIntegerNot:
      case format::opIncrement:
      case format::opDecrement:
        return operand(r, in.a, false);
      case format::opPop:
      case format::opNop:
        return true;
      // Decoding carries on behind a return, and behind an unconditional jump too. Bytes there are
      // decoded in line even if nothing leads to them.
      case format::opReturn:
        return true;
      case format::opCall: {
        std::uint32_t n;
        if (!r.u32(n)) return faultInstr(ErOutOfRange);
        if (n >= procCount) return faultInstr(erOutOfProcRange);
        // For a call, target is a procedure number, not an instruction index. decodeProcs() later
        // turns it into a record pointer for script procedures.
        in.target = n;
        return true;
      }
      case format::opJump:
      case format::opJumpIfFlag:
      case format::opPopJump:
      case format::opPopPopJump: {
        std::int32_t off;
        if (!r.i32(off)) return faultInstr(ErOutOfRange);
        // Jump offsets count from the byte after the instruction. A jump at byte 10 takes 5 bytes,
        // so the reader stands at 15 and an offset of -5 leads back to 10.
        jumpTo = static_cast<std::int64_t>(r.position()) + off;
        hasJump = true;
        return true;
      }
      case format::opJumpIfTrue:
      case format::opJumpIfFalse: {
        std::int32_t off;
        if (!r.i32(off)) return faultInstr(ErOutOfRange);
        // The operand follows the offset in the byte code, so it must be read before the target is
        // computed; the offset counts from the end of the operand. If the operand is a fault, no
        // jump is recorded.
        if (!operand(r, in.a, true)) return false;
        jumpTo = static_cast<std::int64_t>(r.position()) + off;
        hasJump = true;
        return true;
      }
      case format::opPushType: {
        std::uint32_t n;
        if (!r.u32(n)) return faultInstr(ErOutOfRange);
        if (n >= types.size()) return faultInstr(erInvalidType);
        in.target = n;
        return true;
      }
      case format::opCompare: {
        std::uint8_t k;
        if (!r.u8(k)) return faultInstr(ErOutOfRange);
        in.sub = k;
        if (!operand(r, in.a, false) || !operand(r, in.b, true) || !operand(r, in.c, true)) return false;
        if (k > format::kLastCompareOperator) return faultInstr(erInvalidOpcodeParameter);
        return true;
      }
      case format::opCallVar:
        return operand(r, in.a, true);
      case format::opSetPointer:
        if (!operand(r, in.a, false) || !operand(r, in.b, false)) return false;
        return true;
      case format::opSetPointerToCopy:
        if (!operand(r, in.a, false) || !operand(r, in.b, true)) return false;
        return true;
      case format::opSetFlag: {
        if (!operand(r, in.a, true)) return false;
        std::uint8_t inv;
        if (!r.u8(inv)) return faultInstr(ErOutOfRange);
        in.sub = inv;
        return true;
      }
      case format::opPushExceptionFrame: {
        std::uint32_t off[4];
        for (auto& o : off)
          if (!r.u32(o)) return faultInstr(ErOutOfRange);
        FrameOffsets f{};
        // The four offsets count from the end of the instruction. At byte 20, with 1 opcode byte
        // and 16 offset bytes, the end is 37, and an offset of 8 becomes the absolute byte 45. An
        // unused offset keeps its marker and gets kNoTarget.
        const std::int64_t end = static_cast<std::int64_t>(r.position());
        for (int i = 0; i < 4; ++i) {
          f.bytes[i] = off[i];
          f.target[i] = kNoTarget;
          if (off[i] == format::kNoFrameOffset) continue;
          const std::int64_t abs = end + off[i];
          // One offset outside the code makes the whole instruction a fault. The frame has not
          // been stored by then, so no unused entry is left in out.frames.
          if (abs < 0 || abs >= static_cast<std::int64_t>(bytes.size())) return faultInstr(ErOutOfRange);
          f.bytes[i] = static_cast<std::uint32_t>(abs);
        }
        // Here target is an index into out.frames. The instruction indexes of the handlers are
        // filled into that entry by run().
        in.target = static_cast<std::uint32_t>(out.frames.size());
        out.frames.push_back(f);
        return true;
      }
      case format::opPopExceptionFrame: {
        std::uint8_t k;
        if (!r.u8(k)) return faultInstr(ErOutOfRange);
        in.sub = k;
        return true;
      }
      default:
        return faultInstr(erInvalidOpcode);
    }
  }

  // Decodes the instructions from byte offset `start` until the sequence
  // ends or joins already decoded code; returns the index of the first.
  std::uint32_t sequence(std::uint32_t start) {
    const std::uint32_t first = static_cast<std::uint32_t>(out.code.size());
    std::size_t pos = start;
    while (true) {
      // Code that runs off its end is led to the sentinel, so execution meets an instruction there
      // instead of reading past the vector.
      if (pos >= bytes.size()) {
        Instr j;
        j.op = iopContinue;
        j.pos = static_cast<std::uint32_t>(pos);
        j.target = out.outOfRangeIndex;
        emit(j);
        break;
      }
      // The bytes from here on are already decoded, so an iopContinue links to them instead of
      // repeating them. This also bounds the work: each byte offset starts at most one decoded
      // instruction, even when a jump lands in the middle of another.
      if (out.indexOfOffset[pos] >= 0) {
        if (pos == start) return static_cast<std::uint32_t>(out.indexOfOffset[pos]);
        Instr j;
        j.op = iopContinue;
        j.pos = static_cast<std::uint32_t>(pos);
        j.target = static_cast<std::uint32_t>(out.indexOfOffset[pos]);
        emit(j);
        break;
      }
      ByteReader r(bytes);
      r.seek(pos);
      Instr in;
      in.pos = static_cast<std::uint32_t>(pos);
      std::int64_t jumpTo = 0;
      bool hasJump = false;
      const bool goesOn = instruction(r, in, jumpTo, hasJump);
      const std::uint32_t idx = emit(in);
      out.indexOfOffset[pos] = static_cast<std::int32_t>(idx);
      if (hasJump) fixups.push_back({idx, -1, jumpTo});
      // A frame instruction that failed to decode has become iopFault by now, so target is used as
      // a frame index only when the frame exists.
      if (in.op == format::opPushExceptionFrame) {
        const FrameOffsets& f = out.frames[in.target];
        for (int i = 0; i < 4; ++i)
          if (f.bytes[i] != format::kNoFrameOffset) fixups.push_back({idx, i, f.bytes[i]});
      }
      if (!goesOn) break;
      pos = r.position();
    }
    return first;
  }

  // Returns the instruction index for a byte offset, decoding from there if needed, which can
  // append both code and new fixups. Offsets below 0 or at or past the end give the sentinel: with
  // 40 bytes of code, 39 is the last valid target.
  std::uint32_t resolve(std::int64_t byteTarget) {
    if (byteTarget < 0 || byteTarget >= static_cast<std::int64_t>(bytes.size())) return out.outOfRangeIndex;
    const auto t = static_cast<std::uint32_t>(byteTarget);
    if (out.indexOfOffset[t] >= 0) return static_cast<std::uint32_t>(out.indexOfOffset[t]);
    return sequence(t);
  }

  // The instructions some jump or exception frame lands on.
  std::vector<bool> landedMap() const {
    std::vector<bool> landed(out.code.size(), false);
    for (const Instr& in : out.code)
      if (in.plain == format::opJump || in.plain == format::opJumpIfTrue || in.plain == format::opJumpIfFalse ||
          in.plain == format::opJumpIfFlag || in.plain == format::opPopJump || in.plain == format::opPopPopJump ||
          in.plain == iopContinue)
        if (in.target < landed.size()) landed[in.target] = true;
    for (const FrameOffsets& f : out.frames)
      for (std::uint32_t t : f.target)
        if (t != kNoTarget && t < landed.size()) landed[t] = true;
    return landed;
  }

  // Fuses the compiler's condition patterns (see iopCompareJump/iopFusedIf).
  // Instructions some jump or frame lands on are never swallowed.
  void fuse() {
    const std::vector<bool> landed = landedMap();
    auto sameVar = [](const Operand& x, const Operand& y) {
      return x.kind == okStack && y.kind == okStack && x.var == y.var;
    };
    auto intType = [](std::uint8_t b) {
      return b == tcU8 || b == tcS8 || b == tcU16 || b == tcS16 || b == tcU32 || b == tcS32;
    };
    for (std::size_t i = 0; i + 1 < out.code.size(); ++i) {
      Instr& in = out.code[i];
      if (in.op == format::opPushType && i + 4 < out.code.size() && intType(types[in.target]->baseType)) {
        const Instr& cmp = out.code[i + 1];
        const Instr& flag = out.code[i + 2];
        const Instr& pop = out.code[i + 3];
        const Instr& jmp = out.code[i + 4];
        if (cmp.op == format::opCompare && format::isOrderComparison(cmp.sub) && flag.op == format::opSetFlag &&
            pop.op == format::opPop && jmp.op == format::opJumpIfFlag && sameVar(cmp.a, flag.a) && !landed[i + 1] &&
            !landed[i + 2] && !landed[i + 3] && !landed[i + 4]) {
          in.op = iopFusedIf;
          continue;
        }
      }
      if (in.op == format::opPushType && types[in.target]->baseType == tcPointer &&
          out.code[i + 1].op == format::opSetPointer && out.code[i + 1].a.kind == okStack && !landed[i + 1]) {
        in.op = iopPushSetPointer;
        expectRecord(i + 1);
        continue;
      }
      if (in.op == format::opPushType && !types[in.target]->needsFinalization) {
        const Instr& as = out.code[i + 1];
        if (as.op == format::opAssign && as.a.kind == okStack && !landed[i + 1]) {
          in.op = iopPushAssign;
          if (i + 2 < out.code.size()) {
            const Instr& ca = out.code[i + 2];
            if (ca.op == format::opCalculate && ca.sub <= format::caXor && sameVar(ca.a, as.a) && fastKind(ca.b) &&
                fastKind(as.b) && !landed[i + 2])
              in.op = iopPushCalc;
          }
        }
        continue;
      }
      if (in.op == format::opSetFlag && i + 2 < out.code.size() && out.code[i + 1].op == format::opPop &&
          out.code[i + 2].op == format::opJumpIfFlag && !landed[i + 1] && !landed[i + 2]) {
        in.op = iopFlagJump;
        continue;
      }
      if (in.op == format::opPop && out.code[i + 1].op == format::opPop && !landed[i + 1]) {
        in.op = iopPopPop;
        continue;
      }
      if (in.op == format::opCompare && format::isOrderComparison(in.sub)) {
        const Instr& j = out.code[i + 1];
        if ((j.op == format::opJumpIfTrue || j.op == format::opJumpIfFalse) && !landed[i + 1] &&
            ((sameVar(in.a, j.a)) || (in.a.kind == okFixed && j.a.kind == okFixed && in.a.cdata == j.a.cdata))) {
          in.op = iopCompareJump;
          if (known(in.b, tcS32) && known(in.c, tcS32)) in.op = iopCompareJumpS32;
        }
      }
    }
    for (Instr& in : out.code) {
      if (in.op == format::opAssign && in.a.kind == okFixed && isKnown(in.b) && in.a.ctype == in.b.ctype &&
          !in.a.ctype->needsFinalization) {
        const auto size = in.a.ctype->memSize;
        if (size == 1 || size == 2 || size == 4 || size == 8) {
          in.op = iopMoveFixed;
          in.sub = static_cast<std::uint8_t>(size);
        }
      } else if (in.op == format::opCalculate &&
                 (in.sub <= format::caMul || (in.sub >= format::caAnd && in.sub <= format::caXor)) &&
                 (known(in.a, tcS32) || known(in.a, tcU32)) && in.a.kind == okFixed &&
                 (known(in.b, tcS32) || known(in.b, tcU32))) {
        in.op = in.sub == format::caAdd ? iopAddS32Fixed : iopCalcS32Fixed;
      } else if (in.op == format::opCalculate && in.sub <= format::caDiv && realDest(in.a) && realSource(in.b)) {
        in.op = iopRealCalcFirst;
      } else if (in.op == format::opCalculate && in.sub <= format::caXor && fastDest(in.a) && fastKind(in.b) &&
                 calcTyped(in.a) && calcTyped(in.b)) {
        in.op = iopCalcFast;
      } else if (in.op == format::opAssign && realDest(in.a) && realSource(in.b)) {
        in.op = iopRealAssignFirst;
      } else if (in.op == format::opAssign && fastDest(in.a) && fastKind(in.b) && assignTyped(in.a) &&
                 assignTyped(in.b)) {
        in.op = iopAssignFast;
      } else if (in.op == format::opCompare && format::isOrderComparison(in.sub) && fastDest(in.a) && fastKind(in.b) &&
                 fastKind(in.c)) {
        in.op = iopCompareFast;
      } else if (in.op == format::opPushVar && in.a.kind == okStack) {
        in.op = iopPushVarStack;
      } else if ((in.op == format::opIncrement || in.op == format::opDecrement) && in.a.kind == okFixed &&
                 (known(in.a, tcS32) || known(in.a, tcU32))) {
        in.target = format::applyIntegerUnary(in.op, 0u);  // the step that is added
        in.op = iopIncDecFixed32;
      }
    }
    for (std::size_t i = 0; i + 1 < out.code.size(); ++i) {
      Instr& in = out.code[i];
      if ((in.op == iopCalcFast || in.op == iopAssignFast || in.op == iopCompareFast || in.op == iopRealCalcFirst ||
           in.op == iopRealAssignFirst) &&
          out.code[i + 1].op == format::opPop && !landed[i + 1])
        in.flags |= kPopAfter;
    }
    forSteps(landed);
    for (std::size_t i = 0; i + 3 < out.code.size(); ++i) {
      Instr& in = out.code[i];
      const Instr& as = out.code[i + 2];
      const std::int32_t var = out.code[i + 1].a.var;
      if (in.op == iopPushSetPointer && as.op == iopAssignFast && (as.flags & kPopAfter) && !landed[i + 2] &&
          as.b.kind == okStackIndexed && as.b.var == var && as.b.ctype && !usesSlot(as.a, var))
        in.op = iopPushPointerAssign;
    }
    fieldReads(landed);
  }

  // pushtype T; iopPushPointerAssign whose assignment writes T (the slot just
  // below its pointer): iopPushFieldRead.
  void fieldReads(const std::vector<bool>& landed) {
    for (std::size_t i = 0; i + 4 < out.code.size(); ++i) {
      Instr& in = out.code[i];
      const Instr& sp = out.code[i + 2];
      const Instr& as = out.code[i + 3];
      if (in.op == format::opPushType && in.target < types.size() && !types[in.target]->needsFinalization &&
          out.code[i + 1].op == iopPushPointerAssign && !landed[i + 1] && as.a.kind == okStack &&
          as.a.var == sp.a.var - 1)
        in.op = iopPushFieldRead;
    }
  }

  // A for loop's step: compare-jump, increment/decrement of the compared
  // variable, jump back, none of the last two landed on. The jump back goes
  // past moves of a global to itself (nothing to do, nothing to fail).
  void forSteps(const std::vector<bool>& landed) {
    auto sameVariable = [](const Operand& x, const Operand& y) {
      return (x.kind == okStack && y.kind == okStack && x.var == y.var) ||
             (x.kind == okFixed && y.kind == okFixed && x.cdata == y.cdata);
    };
    auto isStep = [](const Instr& s) {
      return s.op == iopIncDecFixed32 || s.plain == format::opIncrement || s.plain == format::opDecrement;
    };
    for (std::size_t i = 0; i + 3 < out.code.size(); ++i) {
      Instr& in = out.code[i];
      const Instr& step = out.code[i + 2];
      const Instr& back = out.code[i + 3];
      if ((in.op != iopCompareJump && in.op != iopCompareJumpS32) || !isStep(step) || landed[i + 2] || landed[i + 3] ||
          back.op != format::opJump || !sameVariable(in.b, step.a) || (in.b.kind == okFixed && !known(in.b, tcS32)))
        continue;
      std::uint32_t head = back.target;
      while (head < out.code.size() && out.code[head].op == iopMoveFixed &&
             out.code[head].a.cdata == out.code[head].b.cdata)
        ++head;
      const bool down = step.op == iopIncDecFixed32 ? step.target != 1 : step.plain == format::opDecrement;
      in.op = iopForStep;
      if (down) in.flags |= kStepDown;
      if (known(in.b, tcS32) && known(in.c, tcS32) && in.sub == (down ? format::cmpGreater : format::cmpLess))
        in.op = down ? iopForDownS32 : iopForUpS32;
      in.target = head;
    }
  }

  // Whether the operand reads or writes the stack slot `var`.
  static bool usesSlot(const Operand& o, std::int32_t var) {
    const bool base = o.kind == okStack || o.kind == okStackIndexed || o.kind == okStackVarIndexed;
    const bool index =
        (o.kind == okStackVarIndexed || o.kind == okGlobalVarIndexed || o.kind == okFixedArrayVarIndex) &&
        o.indexIsStack && static_cast<std::int32_t>(o.index) == var;
    return (base && o.var == var) || index;
  }

  // After a set-pointer of a stack pointer to an element or variable whose
  // type is a record known now, the fields of that pointer in the next few
  // instructions note the record type in their ctype: the run loop then
  // finds such a field without looking the record up (it checks the type
  // it meets against this one, so a guess that does not hold costs nothing
  // but the look-up).
  void expectRecord(std::size_t at) {
    const Operand& src = out.code[at].b;
    const TPSTypeRec* t = nullptr;
    if (src.kind == okFixedArrayIndex || src.kind == okFixedArrayVarIndex)
      t = ElementTypeOf(src.ctype);
    else if (src.kind == okFixed)
      t = src.ctype;
    if (!t || t->baseType != tcRecord) return;
    const auto* rec = static_cast<const TPSTypeRec_Record*>(t);
    const std::int32_t var = out.code[at].a.var;
    constexpr std::size_t kReach = 8;
    for (std::size_t j = at + 1; j < out.code.size() && j <= at + kReach; ++j) {
      Instr& in = out.code[j];
      if (in.op == format::opSetPointer && in.a.kind == okStack && in.a.var == var) break;
      for (Operand* o : {&in.a, &in.b, &in.c})
        if (o->kind == okStackIndexed && o->var == var && o->index < rec->fieldTypes.size() &&
            rec->fieldTypes[o->index]->baseType != tcPointer)
          o->ctype = rec;
    }
  }

  // ---- iopExpr runs ----

  // The first temporary's offset when stack offset `newest` is the newest of
  // `live` temporaries; false when there are none, or when an offset of a
  // compiled script leaves no room below it for them (it takes no run).
  static bool firstTempOf(std::int32_t newest, std::size_t live, std::int32_t& first) {
    if (live == 0 || newest < std::numeric_limits<std::int32_t>::min() + static_cast<std::int64_t>(live)) return false;
    first = newest - static_cast<std::int32_t>(live - 1);
    return true;
  }

  // A value class of the runs: 32-bit signed integers, or bytes held zero-extended.
  enum ValueClass : std::uint8_t { kNone, kInt, kByte };
  static ValueClass classOf(const TPSTypeRec* t) {
    if (!t || t->needsFinalization) return kNone;
    if (t->baseType == tcS32) return kInt;
    if (t->baseType == tcU8) return kByte;
    return kNone;
  }

  // Finds the runs iopExpr takes (see ExprProgram) and marks their first
  // instruction. A run starts at a push-temporary no jump lands on, contains
  // no instruction a jump or frame lands on after its start, and ends where
  // its last temporary is popped, or with set-flag, pop and jump-if-flag.
  void exprRuns() {
    const std::vector<bool> landed = landedMap();
    for (std::size_t i = 0; i < out.code.size(); ++i) {
      const Instr& in = out.code[i];
      // (a lone condition is iopFusedIf's, which does it in one step)
      if (in.plain != format::opPushType || in.op == iopFusedIf || in.target >= types.size() ||
          classOf(types[in.target].get()) == kNone)
        continue;
      auto program = exprRun(static_cast<std::uint32_t>(i), landed);
      if (!program) continue;
      const std::uint32_t end = program->next;
      program->headOp = in.op;
      program->findAtStart = !program->inputs.empty();
      for (const ExprProgram::ArrayInput& a : program->arrays)
        if (!a.global) program->findAtStart = true;
      out.code[i].op = iopExpr;
      out.code[i].a.cdata = reinterpret_cast<std::uint8_t*>(program.get());
      out.exprs.push_back(std::move(program));
      // no run starts inside another (an inner one is no jump target anyway)
      i = end - 1;
    }
  }

  std::unique_ptr<ExprProgram> exprRun(std::uint32_t head, const std::vector<bool>& landed) {
    auto pr = std::make_unique<ExprProgram>();
    pr->head = head;
    ValueClass temps[ExprProgram::kMaxTemps];
    bool written[ExprProgram::kMaxTemps];
    std::size_t live = 0;
    bool haveBase = false;
    std::size_t cellCount = ExprProgram::kMaxTemps;  // temporaries first
    ValueClass cellClass[ExprProgram::kMaxCells] = {};
    for (std::size_t j = 0; j < ExprProgram::kMaxTemps; ++j) {
      pr->cells[j] = reinterpret_cast<std::uint8_t*>(&pr->store[j]);
      cellClass[j] = kNone;
    }
    std::size_t operations = 0;
    std::size_t current = head;  // the instruction being taken
    std::function<int(const Operand&)> elementCell;
    // The cell of an operand, or -1 when the run cannot take it. A read of a
    // temporary needs it written before. An element's cell comes with the
    // kElement step that finds it, added to the steps now.
    auto cellOf = [&](const Operand& o, bool read) -> int {
      switch (o.kind) {
        case okConst: {
          const ValueClass c = classOf(o.ctype);
          if (c == kNone || cellCount >= ExprProgram::kMaxCells) return -1;
          pr->store[cellCount] = c == kInt ? Load<std::int32_t>(o.cdata) : *o.cdata;
          pr->cells[cellCount] = reinterpret_cast<std::uint8_t*>(&pr->store[cellCount]);
          cellClass[cellCount] = c;
          return static_cast<int>(cellCount++);
        }
        case okFixed: {
          // a 32-bit unsigned variable only as the destination of an assignment
          const bool assigned = !read && o.ctype && o.ctype->baseType == tcU32;
          if (classOf(o.ctype) != kInt && !assigned) return -1;
          for (std::size_t k = ExprProgram::kMaxTemps; k < cellCount; ++k)
            if (pr->cells[k] == o.cdata) return static_cast<int>(k);
          if (cellCount >= ExprProgram::kMaxCells) return -1;
          pr->cells[cellCount] = o.cdata;
          cellClass[cellCount] = kInt;
          return static_cast<int>(cellCount++);
        }
        case okStack: {
          if (o.var >= pr->firstTemp) {
            const auto j = static_cast<std::size_t>(TempIndex(o.var, pr->firstTemp));
            if (j >= live || (read && !written[j])) return -1;
            cellClass[j] = temps[j];
            return static_cast<int>(j);
          }
          for (auto& input : pr->inputs)
            if (input.var == o.var) {
              input.read = input.read || read;
              return input.cell;
            }
          if (cellCount >= ExprProgram::kMaxCells) return -1;
          pr->inputs.push_back({o.var, static_cast<std::uint8_t>(cellCount), read});
          cellClass[cellCount] = kInt;  // checked when the run starts
          return static_cast<int>(cellCount++);
        }
        case okFixedArrayIndex:
        case okFixedArrayVarIndex:
        case okStackVarIndexed:
          return elementCell(o);
        default:
          return -1;
      }
    };
    // An element of a 32-bit integer array by a 32-bit integer index: a
    // global array (element type known now) or a stack variable's (checked
    // when the run starts); the index a temporary, a stack variable or a
    // global.
    elementCell = [&](const Operand& o) -> int {
      int index;
      ExprProgram::ArrayInput array;
      if (o.kind == okStackVarIndexed) {
        if (o.var >= pr->firstTemp) return -1;
        array.var = o.var;
        Operand iv;
        if (o.indexIsStack) {
          iv.kind = okStack;
          iv.var = static_cast<std::int32_t>(o.index);
        } else {
          iv.kind = okFixed;
          iv.ctype = globals[o.index].type;
          iv.cdata = globals[o.index].data;
        }
        index = cellOf(iv, true);
      } else {
        const TPSTypeRec* el = ElementTypeOf(o.ctype);
        if (classOf(el) != kInt) return -1;
        array.global = o.cdata;
        array.dynamic = o.ctype->baseType == tcArray;
        if (!array.dynamic) {
          array.elements = o.cdata;
          array.length = static_cast<const TPSTypeRec_StaticArray*>(o.ctype)->length;
        }
        if (o.kind == okFixedArrayVarIndex) {
          Operand iv;
          iv.kind = okStack;
          iv.var = static_cast<std::int32_t>(o.index);
          index = cellOf(iv, true);
        } else {
          // a global 32-bit integer, signed or not: either is compared unsigned with the length
          index = -1;
          for (std::size_t k = ExprProgram::kMaxTemps; k < cellCount; ++k)
            if (pr->cells[k] == o.idata) index = static_cast<int>(k);
          if (index < 0 && cellCount < ExprProgram::kMaxCells) {
            pr->cells[cellCount] = o.idata;
            cellClass[cellCount] = kInt;
            index = static_cast<int>(cellCount++);
          }
        }
      }
      if (index < 0 || cellClass[index] != kInt || cellCount >= ExprProgram::kMaxCells) return -1;
      std::size_t a = 0;
      while (a < pr->arrays.size() && (pr->arrays[a].global != array.global || pr->arrays[a].var != array.var)) ++a;
      if (a == pr->arrays.size()) {
        if (a >= ExprProgram::kMaxArrays) return -1;
        pr->arrays.push_back(array);
      }
      const auto cell = static_cast<std::uint8_t>(cellCount++);
      pr->cells[cell] = nullptr;
      cellClass[cell] = kInt;
      const bool dynamic = pr->arrays[a].global && pr->arrays[a].dynamic;
      pr->steps.push_back({dynamic ? ExprProgram::kElementDynamic : ExprProgram::kElement, cell,
                           static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(a),
                           static_cast<std::uint32_t>(current)});
      return cell;
    };
    auto step = [&](std::uint8_t kind, int d, int s, int t, std::size_t at) {
      pr->steps.push_back({kind, static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(s),
                           static_cast<std::uint8_t>(t < 0 ? 0 : t), static_cast<std::uint32_t>(at)});
      ++operations;
    };
    // Whether the last step assigned temporary d (so that an operation on d
    // can take the assignment's source as its left operand).
    auto assignedJustNow = [&](int d) {
      return !pr->steps.empty() && pr->steps.back().kind == ExprProgram::kAssign && pr->steps.back().d == d &&
             d < static_cast<int>(ExprProgram::kMaxTemps);
    };
    auto markWritten = [&](const Operand& o) {
      if (o.kind == okStack && o.var >= pr->firstTemp) written[TempIndex(o.var, pr->firstTemp)] = true;
    };
    for (std::size_t at = head; at < out.code.size(); ++at) {
      const Instr& in = out.code[at];
      if (at != head && landed[at]) return nullptr;
      current = at;
      switch (in.plain) {
        case format::opPushType: {
          const ValueClass c = in.target < types.size() ? classOf(types[in.target].get()) : kNone;
          if (c == kNone || live >= ExprProgram::kMaxTemps) return nullptr;
          temps[live] = c;
          written[live] = false;
          ++live;
          if (live > pr->maxTemps) pr->maxTemps = static_cast<std::uint8_t>(live);
          continue;
        }
        case format::opPop:
          if (live == 0) return nullptr;
          --live;
          if (live == 0) {
            if (operations < 2) return nullptr;
            step(ExprProgram::kEnd, 0, 0, -1, at + 1);
            pr->next = static_cast<std::uint32_t>(at + 1);
            return pr;
          }
          continue;
        case format::opAssign:
        case format::opCalculate:
        case format::opCompare: {
          if (in.a.kind != okStack && in.a.kind != okFixed && in.a.kind != okFixedArrayIndex &&
              in.a.kind != okFixedArrayVarIndex && in.a.kind != okStackVarIndexed)
            return nullptr;
          if (!haveBase) {
            // the first operation writes the newest temporary
            if (in.a.kind != okStack || !firstTempOf(in.a.var, live, pr->firstTemp)) return nullptr;
            haveBase = true;
          }
          const bool calc = in.plain == format::opCalculate;
          const int d = cellOf(in.a, calc);
          const int s = cellOf(in.b, true);
          if (d < 0 || s < 0) return nullptr;
          if (in.plain == format::opAssign) {
            if (cellClass[d] != cellClass[s]) return nullptr;
            // an operation into temporary s that is popped right after: its
            // result goes to d at once (operations that cannot fail only)
            ExprProgram::Step* last = pr->steps.empty() ? nullptr : &pr->steps.back();
            if (last && last->d == s && s == static_cast<int>(live - 1) && last->kind <= format::caXor &&
                last->kind != format::caDiv && last->kind != format::caMod && at + 1 < out.code.size() &&
                out.code[at + 1].plain == format::opPop && !landed[at + 1]) {
              last->d = static_cast<std::uint8_t>(d);
              last->instr = static_cast<std::uint32_t>(at);
            } else {
              step(ExprProgram::kAssign, d, s, -1, at);
            }
          } else if (calc) {
            if (in.sub > format::caXor || cellClass[d] != cellClass[s]) return nullptr;
            if (cellClass[d] == kByte && in.sub < format::caAnd) return nullptr;
            if (assignedJustNow(d)) {
              // assign T := x; T op= y: one step T := x op y
              ExprProgram::Step& last = pr->steps.back();
              last.kind = in.sub;
              last.t = static_cast<std::uint8_t>(s == d ? last.s : s);
              last.instr = static_cast<std::uint32_t>(at);
            } else {
              step(in.sub, d, d, s, at);
            }
          } else {
            const int t = cellOf(in.c, true);
            if (t < 0 || !format::isOrderComparison(in.sub) || cellClass[d] != kByte || cellClass[s] != cellClass[t])
              return nullptr;
            step(static_cast<std::uint8_t>(ExprProgram::kCompare + in.sub), d, s, t, at);
          }
          markWritten(in.a);
          continue;
        }
        case format::opSetFlag: {
          // set-flag T; pop T; jump-if-flag: the run's end
          if (live != 1 || at + 2 >= out.code.size() || out.code[at + 1].plain != format::opPop ||
              out.code[at + 2].plain != format::opJumpIfFlag || landed[at + 1] || landed[at + 2])
            return nullptr;
          const int s = cellOf(in.a, true);
          if (s < 0 || cellClass[s] != kByte || s >= static_cast<int>(ExprProgram::kMaxTemps) || operations < 1)
            return nullptr;
          step(ExprProgram::kFlagJump, 0, s, in.sub, at);
          pr->next = static_cast<std::uint32_t>(at + 3);
          pr->jumpTarget = out.code[at + 2].target;
          return pr;
        }
        default:
          return nullptr;
      }
    }
    return nullptr;
  }

  // ---- iopRealExpr runs ----

  // Finds the runs iopRealExpr takes (see RealProgram) and marks their first
  // instruction: a push-temporary of a Double, Extended or pointer no jump lands on,
  // up to the pop of its last temporary, with nothing a jump or frame lands
  // on after its start.
  void realRuns() {
    const std::vector<bool> landed = landedMap();
    for (std::size_t i = 0; i < out.code.size(); ++i) {
      const Instr& in = out.code[i];
      if (in.plain != format::opPushType || in.op == iopExpr || in.op == iopFusedIf || in.target >= types.size())
        continue;
      const int c = RealProgram::classOf(types[in.target].get());
      const std::uint8_t b = types[in.target]->baseType;
      if (c != RealProgram::kDouble && c != RealProgram::kExtended && b != tcPointer && b != tcU8) continue;
      auto program = realRun(static_cast<std::uint32_t>(i), landed);
      if (!program) continue;
      const std::uint32_t end = program->next;
      program->headOp = in.op;
      out.code[i].op = iopRealExpr;
      out.code[i].a.cdata = reinterpret_cast<std::uint8_t*>(program.get());
      out.realExprs.push_back(std::move(program));
      i = end - 1;
    }
  }

  // A run without a division cannot fail: it never pushes its temporaries,
  // and needs no room for them.
  static std::unique_ptr<RealProgram> finishReal(std::unique_ptr<RealProgram> pr) {
    bool divides = false;
    for (const RealProgram::Step& s : pr->steps) divides = divides || s.kind == format::caDiv;
    if (!divides) pr->room = 0;
    return pr;
  }

  static bool sameElement(const Operand& x, const Operand& y) {
    if (x.kind != y.kind || x.ctype != y.ctype || x.cdata != y.cdata) return false;
    if (x.kind == okFixedArrayIndex) return x.idata == y.idata;
    return x.indexIsStack == y.indexIsStack && x.index == y.index;
  }

  std::unique_ptr<RealProgram> realRun(std::uint32_t head, const std::vector<bool>& landed) {
    using RP = RealProgram;
    auto pr = std::make_unique<RP>();
    pr->head = head;
    constexpr std::uint8_t kPointer = 0xFF;
    std::uint8_t liveCell[RP::kMaxTemps];  // the cell of each live temporary, oldest first (kPointer: a pointer)
    int liveElement[RP::kMaxTemps];        // a pointer temporary's element, -1 while not set
    std::uint32_t liveUnits[RP::kMaxTemps];
    std::uint32_t units = 0;
    bool written[RP::kMaxCells] = {};
    bool unknown[RP::kMaxCells] = {};  // a stack variable: its class is seen when the run starts
    std::size_t live = 0;
    std::size_t pushes = 0;
    bool haveBase = false;
    std::size_t cellCount = RP::kMaxTempCells;  // temporaries first
    for (std::size_t j = 0; j < RP::kMaxCells; ++j) pr->cells[j] = reinterpret_cast<std::uint8_t*>(&pr->store[j]);
    std::size_t instructions = 0;  // assignments and calculations
    // The cell of an operand, or -1 when the run cannot take it. A read of a
    // temporary needs it written before; a destination is never an Integer.
    auto cellOf = [&](const Operand& o, bool read, bool dest) -> int {
      switch (o.kind) {
        case okConst: {
          const int c = RealProgram::classOf(o.ctype);
          if (c < 0 || dest || cellCount >= RP::kMaxCells) return -1;
          std::memcpy(&pr->store[cellCount], o.cdata, o.ctype->memSize);
          pr->cls[cellCount] = static_cast<std::uint8_t>(c);
          return static_cast<int>(cellCount++);
        }
        case okFixed: {
          const int c = RealProgram::classOf(o.ctype);
          if (c < 0 || (dest && c == RP::kInteger)) return -1;
          for (std::size_t k = RP::kMaxTempCells; k < cellCount; ++k)
            if (pr->cells[k] == o.cdata) return static_cast<int>(k);
          if (cellCount >= RP::kMaxCells) return -1;
          pr->cells[cellCount] = o.cdata;
          pr->cls[cellCount] = static_cast<std::uint8_t>(c);
          return static_cast<int>(cellCount++);
        }
        case okStack: {
          if (o.var >= pr->firstTemp) {
            const auto j = static_cast<std::size_t>(TempIndex(o.var, pr->firstTemp));
            if (j >= live || liveCell[j] == kPointer || (read && !written[liveCell[j]])) return -1;
            return liveCell[j];
          }
          for (auto& input : pr->inputs)
            if (input.var == o.var) {
              input.written = input.written || dest;
              return input.cell;
            }
          if (cellCount >= RP::kMaxCells) return -1;
          pr->inputs.push_back({o.var, static_cast<std::uint8_t>(cellCount), dest, nullptr});
          unknown[cellCount] = true;
          return static_cast<int>(cellCount++);
        }
        case okStackIndexed: {
          // a field of the element a pointer temporary was set to
          if (!haveBase || o.var < pr->firstTemp) return -1;
          const auto j = static_cast<std::size_t>(TempIndex(o.var, pr->firstTemp));
          if (j >= live || liveCell[j] != kPointer || liveElement[j] < 0) return -1;
          const auto k = static_cast<std::uint8_t>(liveElement[j]);
          const auto* rec = static_cast<const TPSTypeRec_Record*>(pr->elements[k].record);
          if (o.index >= rec->fieldTypes.size()) return -1;
          const int c = RealProgram::classOf(rec->fieldTypes[o.index]);
          if (c < 0 || (dest && c == RP::kInteger)) return -1;
          const std::uint32_t offset = rec->fieldOffsets[o.index];
          for (const RP::Field& f : pr->fields)
            if (f.element == k && f.offset == offset) return f.cell;
          if (cellCount >= RP::kMaxCells) return -1;
          pr->fields.push_back({k, static_cast<std::uint8_t>(cellCount), offset});
          pr->cls[cellCount] = static_cast<std::uint8_t>(c);
          return static_cast<int>(cellCount++);
        }
        default:
          return -1;
      }
    };
    auto step = [&](std::uint8_t kind, int d, int s, int t, std::size_t at) {
      pr->steps.push_back({kind, static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(s),
                           static_cast<std::uint8_t>(t < 0 ? 0 : t), static_cast<std::uint32_t>(at), RP::kEndForm});
    };
    auto isTemp = [](int cell) { return cell < static_cast<int>(RP::kMaxTempCells); };
    auto isFlag = [&](int cell) { return isTemp(cell) && pr->cls[cell] == RP::kFlag; };
    for (std::size_t at = head; at < out.code.size(); ++at) {
      const Instr& in = out.code[at];
      if (at != head && landed[at]) return nullptr;
      switch (in.plain) {
        case format::opPushType: {
          if (in.target >= types.size() || live >= RP::kMaxTemps) return nullptr;
          const TPSTypeRec* t = types[in.target].get();
          const int c = RealProgram::classOf(t);
          if (t->baseType == tcPointer) {
            liveCell[live] = kPointer;
            liveElement[live] = -1;
          } else if ((c == RP::kDouble || c == RP::kExtended || t->baseType == tcU8) && pushes < RP::kMaxTempCells) {
            pr->cls[pushes] = static_cast<std::uint8_t>(t->baseType == tcU8 ? RP::kFlag : c);
            liveCell[live] = static_cast<std::uint8_t>(pushes++);
          } else {
            return nullptr;
          }
          liveUnits[live] = static_cast<std::uint32_t>((t->memSize + 7) / 8);
          units += liveUnits[live++];
          if (live > pr->maxTemps) pr->maxTemps = static_cast<std::uint8_t>(live);
          if (units > pr->room) pr->room = units;
          continue;
        }
        case format::opCompare: {
          // flag temporary := a Double or Extended compared with a Double, Extended or Integer
          if (in.a.kind != okStack || !haveBase || !format::isOrderComparison(in.sub)) return nullptr;
          ++instructions;
          const int d = cellOf(in.a, false, true);
          const int l = cellOf(in.b, true, false);
          const int r = cellOf(in.c, true, false);
          if (d < 0 || l < 0 || r < 0 || !isFlag(d) || isFlag(l) || isFlag(r) ||
              (!unknown[l] && pr->cls[l] == RP::kInteger))
            return nullptr;
          step(static_cast<std::uint8_t>(RP::kCompare + in.sub), d, l, r, at);
          written[d] = true;
          continue;
        }
        case format::opSetFlag: {
          // set-flag F; pop F; jump-if-flag: the run's end
          if (live != 1 || at + 2 >= out.code.size() || out.code[at + 1].plain != format::opPop ||
              out.code[at + 2].plain != format::opJumpIfFlag || landed[at + 1] || landed[at + 2] || instructions < 1)
            return nullptr;
          const int f = cellOf(in.a, true, false);
          if (f < 0 || !isFlag(f)) return nullptr;
          step(RP::kFlagJump, 0, f, in.sub, at);
          pr->next = static_cast<std::uint32_t>(at + 3);
          pr->jumpTarget = out.code[at + 2].target;
          return finishReal(std::move(pr));
        }
        case format::opSetPointer: {
          // a pointer temporary not set yet := an element of a record array
          if (in.a.kind != okStack || live == 0) return nullptr;
          if (!haveBase) {
            if (!firstTempOf(in.a.var, live, pr->firstTemp)) return nullptr;
            haveBase = true;
          }
          if (in.a.var < pr->firstTemp) return nullptr;
          const auto j = static_cast<std::size_t>(TempIndex(in.a.var, pr->firstTemp));
          if (j >= live || liveCell[j] != kPointer || liveElement[j] >= 0 ||
              (in.b.kind != okFixedArrayIndex && in.b.kind != okFixedArrayVarIndex))
            return nullptr;
          const TPSTypeRec* el = ElementTypeOf(in.b.ctype);
          if (!el || el->baseType != tcRecord) return nullptr;
          // the same array by the same index is the same element
          std::size_t k = 0;
          while (k < pr->elements.size() && !sameElement(pr->elements[k].source, in.b)) ++k;
          if (k == pr->elements.size()) {
            if (k >= RP::kMaxTemps) return nullptr;
            pr->elements.push_back({in.b, el, nullptr});
          }
          liveElement[j] = static_cast<int>(k);
          pr->setsTo.push_back(static_cast<std::uint8_t>(k));
          continue;
        }
        case format::opPop:
          if (live == 0) return nullptr;
          --live;
          units -= liveUnits[live];
          if (live == 0) {
            if (instructions < 2) return nullptr;
            step(RP::kEnd, 0, 0, -1, at + 1);
            pr->next = static_cast<std::uint32_t>(at + 1);
            return finishReal(std::move(pr));
          }
          continue;
        case format::opAssign:
        case format::opCalculate: {
          if (in.a.kind != okStack && in.a.kind != okFixed && in.a.kind != okStackIndexed) return nullptr;
          if (!haveBase) {
            // the first operation writes the newest temporary
            if (in.a.kind != okStack || !firstTempOf(in.a.var, live, pr->firstTemp)) return nullptr;
            haveBase = true;
          }
          ++instructions;
          const bool calc = in.plain == format::opCalculate;
          const int d = cellOf(in.a, calc, true);
          const int s = cellOf(in.b, true, false);
          if (d < 0 || s < 0 || isFlag(d) || isFlag(s)) return nullptr;
          if (!calc) {
            // an operation into temporary s that is popped right after: its
            // result goes to d at once where that rounds as the assignment
            // would (from an Extended, or Double to a known Double); never a
            // division, which may fail
            RP::Step* last = pr->steps.empty() ? nullptr : &pr->steps.back();
            const bool sameRounding = pr->cls[s] == RP::kExtended || (!unknown[d] && pr->cls[d] == RP::kDouble);
            if (last && last->d == s && s == liveCell[live - 1] && last->kind <= format::caMul && sameRounding &&
                at + 1 < out.code.size() && out.code[at + 1].plain == format::opPop && !landed[at + 1]) {
              last->d = static_cast<std::uint8_t>(d);
              last->instr = static_cast<std::uint32_t>(at);
            } else {
              step(RP::kAssign, d, s, -1, at);
            }
          } else {
            if (in.sub > format::caDiv) return nullptr;
            // assign T := x; ...; T op= y: one step T := x op y when T holds x
            // exactly, where the steps between touch neither T nor x (they
            // write temporaries only, and x is none)
            std::size_t p = pr->steps.size();
            if (isTemp(d)) {
              while (p > 0 && pr->steps[p - 1].d != d && pr->steps[p - 1].s != d && pr->steps[p - 1].t != d &&
                     isTemp(pr->steps[p - 1].d))
                --p;
              p = p > 0 ? p - 1 : pr->steps.size();
            }
            const RP::Step* from = p < pr->steps.size() ? &pr->steps[p] : nullptr;
            const bool exact =
                from && (pr->cls[d] == RP::kExtended || (!unknown[from->s] && pr->cls[from->s] != RP::kExtended));
            if (from && from->kind == RP::kAssign && from->d == d && exact &&
                (p + 1 == pr->steps.size() || (!isTemp(from->s) && pr->deferred.size() < RP::kMaxTempCells))) {
              const RP::Step joined{in.sub,
                                    static_cast<std::uint8_t>(d),
                                    from->s,
                                    static_cast<std::uint8_t>(s == d ? from->s : s),
                                    static_cast<std::uint32_t>(at),
                                    RP::kEndForm};
              if (p + 1 != pr->steps.size())
                pr->deferred.push_back(
                    {static_cast<std::uint8_t>(d), from->s, from->instr, static_cast<std::uint32_t>(at)});
              pr->steps.erase(pr->steps.begin() + static_cast<std::ptrdiff_t>(p));
              pr->steps.push_back(joined);
            } else {
              step(in.sub, d, d, s, at);
            }
          }
          if (isTemp(d)) written[d] = true;
          continue;
        }
        default:
          return nullptr;
      }
    }
    return nullptr;
  }

  static bool isKnown(const Operand& o) { return o.kind == okFixed || o.kind == okConst; }
  // Operands the fast forms address themselves (ExecAccess::fastRef).
  static bool fastKind(const Operand& o) { return o.kind != okFault && o.kind != okGlobal; }
  static bool fastDest(const Operand& o) { return fastKind(o) && o.kind != okConst; }
  // An operand whose type is known now and is one fastCalc / fastAssign
  // never takes is left to the general instruction (no second look-up).
  static bool calcTyped(const Operand& o) {
    if (!isKnown(o)) return true;
    const std::uint8_t b = o.ctype->baseType;
    return b == tcS32 || b == tcU32 || b == tcDouble || b == tcExtended || b == tcU8;
  }
  static bool assignTyped(const Operand& o) {
    return !isKnown(o) || !o.ctype->needsFinalization || o.ctype->baseType == tcString;
  }
  static bool known(const Operand& o, std::uint8_t base) { return isKnown(o) && o.ctype->baseType == base; }
  // Operands the floating-point forms may take: a stack slot (its type is
  // seen on the first run) or a Double or Extended variable; as a source
  // also an Integer variable and such constants.
  static bool realDest(const Operand& o) {
    return o.kind == okStack || (o.kind == okFixed && (known(o, tcDouble) || known(o, tcExtended)));
  }
  static bool realSource(const Operand& o) {
    return o.kind == okStack || known(o, tcDouble) || known(o, tcExtended) || known(o, tcS32);
  }

  void run() {
    out.indexOfOffset.assign(bytes.size(), -1);
    Instr sentinel;
    sentinel.op = iopFetchOutOfRange;
    sentinel.pos = static_cast<std::uint32_t>(bytes.size());
    out.outOfRangeIndex = emit(sentinel);
    sequence(0);
    for (std::size_t i = 0; i < fixups.size(); ++i) {
      const Fixup f = fixups[i];
      const std::uint32_t target = resolve(f.byteTarget);
      if (f.field < 0)
        out.code[f.instr].target = target;
      else
        out.frames[out.code[f.instr].target].target[f.field] = target;
    }
    fuse();
    exprRuns();
    realRuns();
    FuseArgumentPushes(out, types);
  }
};

}  // namespace

bool TPSExec::decodeProcs() {
  static const TPSProcEntry strGet = StandardProcedureEntry("STRGET");
  static const TPSProcEntry length = StandardProcedureEntry("LENGTH");
  for (auto& p : procs_) {
    if (p->isExternal) continue;
    auto* in = static_cast<TPSInternalProcRec*>(p.get());
    in->decoded = std::make_unique<DecodedProc>();
    Decoder d{in->code, *in->decoded, types_, globals_, globals_.Count(), procs_.size(), {}};
    d.run();
    in->codeBase = in->decoded->code.data();
    in->entry = static_cast<std::uint32_t>(in->decoded->indexOfOffset[0]);
  }
  for (auto& p : procs_) {
    if (p->isExternal) continue;
    auto* in = static_cast<TPSInternalProcRec*>(p.get());
    for (Instr& i : in->decoded->code) {
      if (i.op == format::opCall && !procs_[i.target]->isExternal) i.callee = procs_[i.target].get();
      if (i.op == format::opCall && procs_[i.target]->isExternal) {
        // the standard procedures as bound, not a host's own of that name
        // (the run loop checks the binding again: callee stays empty, as
        // for every host procedure)
        const TPSProcEntry entry = static_cast<TPSExternalProcRec*>(procs_[i.target].get())->entry;
        if (entry && entry == strGet) i.op = iopCallStrGet;
        if (entry && entry == length) i.op = iopCallLength;
      }
      // Push-temporaries, whatever form they were fused into, keep their type at hand.
      if (i.plain == format::opPushType && i.target < types_.size()) i.callee = types_[i.target].get();
    }
  }
  return true;
}

}  // namespace pasrun
