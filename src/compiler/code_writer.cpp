// Code generation: operands, temporaries, assignments, calls and jumps.
#include "compiler/compiler_internal.h"

namespace pasrun {

namespace {

// Looks through aliases first. A missing type gives 0, so values without a type can be tested too.
std::uint8_t baseOf(TPSType* t) {
  t = resolveAlias(t);
  return t ? t->baseType() : 0;
}

// Integer types of up to 32 bits, whose variables can serve directly as the index of an operand. A
// 64-bit index is not among them and goes through computeIndex.
bool isSmallIntBase(std::uint8_t b) {
  return b == tcU8 || b == tcS8 || b == tcU16 || b == tcS16 || b == tcU32 || b == tcS32;
}

}  // namespace

// The buffer of the procedure being compiled. Code positions and jump offsets here are relative to
// it.
format::ByteWriter& TPSPascalCompiler::code() { return proc_->code; }

// Emits a push and mirrors it in stackDepth_, which must always equal the run-time depth because
// the returned variable number is derived from it: at depth 2 the new slot is kStackBaseVar + 3.
// The type must resolve to a real one.
std::uint32_t TPSPascalCompiler::pushTemp(TPSType* t) {
  t = resolveAlias(t);
  markTypeUsed(t);
  code().u8(format::opPushType);
  code().u32(static_cast<std::uint32_t>(t->finalTypeNo));
  ++stackDepth_;
  return format::kStackBaseVar + stackDepth_;
}

// Slots are freed from the top only, so a caller may pop its temporaries only after everything
// pushed later is gone.
void TPSPascalCompiler::popTemps(std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) code().u8(format::opPop);
  stackDepth_ -= count;
}

// Writes the operand kind, the type number and then a payload whose size follows from the type
// alone. The cases must therefore agree with what the reader of the code expects for each base
// type.
void TPSPascalCompiler::emitConstOperand(const TPSConstValue& v) {
  format::ByteWriter& c = code();
  TPSType* t = resolveAlias(v.type);
  markTypeUsed(t);
  c.u8(format::okConstant);
  c.u32(static_cast<std::uint32_t>(t->finalTypeNo));
  switch (t->baseType()) {
    case tcU8:
    case tcS8:
    case tcChar:
      // Signed and unsigned types share a case since only the low bits are stored; -1 as a signed
      // byte is written as 255.
      c.u8(static_cast<std::uint8_t>(v.i));
      break;
    case tcU16:
    case tcS16:
    case tcWideChar:
      c.u16(static_cast<std::uint16_t>(v.i));
      break;
    case tcU32:
    case tcS32:
    case tcProcPtr:
    case tcType:
    case tcNotificationVariant:
      c.u32(static_cast<std::uint32_t>(v.i));
      break;
    case tcSingle:
      c.f32(static_cast<float>(v.f));
      break;
    case tcDouble:
      c.f64(static_cast<double>(v.f));
      break;
    case tcS64:
      c.i64(v.i);
      break;
    case tcExtended:
      c.f80(v.f);
      break;
    case tcString:
    case tcPChar:
      c.text(v.s);
      break;
    case tcWideString:
    case tcUnicodeString:
      // The length counts UTF-16 units, not characters: a surrogate pair counts as 2.
      c.u32(static_cast<std::uint32_t>(v.w.size()));
      for (char16_t ch : v.w) c.u16(ch);
      break;
    case tcSet:
      // No length goes before the set's bits, unlike the string cases.
      c.bytes(v.setBits);
      break;
    case tcEnum: {
      // The width depends on the highest value of the enumeration, not on the value stored: a
      // highest value of 255 takes one byte, 256 takes two and 65536 takes four.
      std::uint32_t hi = static_cast<TPSEnumType*>(t)->highValue;
      if (hi <= 255)
        c.u8(static_cast<std::uint8_t>(v.i));
      else if (hi <= 65535)
        c.u16(static_cast<std::uint16_t>(v.i));
      else
        c.u32(static_cast<std::uint32_t>(v.i));
      break;
    }
    default:
      c.u32(0);
      break;  // not reached: such constants are converted first
  }
}

// A constant is either borrowed from the value it came from or held in the operand itself, and the
// borrowed one wins. Other kinds write their variable number, and the indexed kinds add an index:
// a fixed number for okIndexed, a variable number for okVarIndexed.
void TPSPascalCompiler::emitOperand(const Operand& o) {
  format::ByteWriter& c = code();
  if (o.kind == format::okConstant) {
    emitConstOperand(o.constant ? *o.constant : o.ownConstant);
    return;
  }
  c.u8(o.kind);
  c.u32(o.varNo);
  if (o.kind == format::okIndexed || o.kind == format::okVarIndexed) c.u32(o.index);
}

// Leaves the value in a new slot of its own type and adds that slot to `temps`; popping it is up
// to the caller.
bool TPSPascalCompiler::computeIntoTemp(TPSValue* v, Operand& out, std::uint32_t& temps) {
  TPSType* t = resolveAlias(v->type);
  if (!t) return err(ceTypeMismatch);
  std::uint32_t tv = pushTemp(t);
  ++temps;
  Operand d;
  d.varNo = tv;
  d.type = t;
  // Marking the slot as fresh lets an operator build its result there directly. Without it
  // storeValue could ask for a temporary again, and so on without end.
  if (!storeValue(d, t, v, nullptr, true)) return false;
  out = d;
  return true;
}

// A sub item that an operand can address by itself: a field or constant
// index, or an index held in a plain integer variable (from 0). Sets the
// operand's kind and index; the caller sets its variable.
bool TPSPascalCompiler::directStep(TPSSubItem& s, Operand& out) {
  if (!s.computed) {
    out.kind = format::okIndexed;
    out.index = s.number;
    return true;
  }
  TPSValue* iv = s.value.get();
  // The start index must be 0 because an operand has no place for a subtraction; a variable
  // indexing an array that starts at 1 has to be adjusted in a temporary.
  if (s.startIndex == 0 && iv->kind == TPSValue::Var && iv->subs.empty() && isSmallIntBase(baseOf(iv->type))) {
    out.kind = format::okVarIndexed;
    out.index = iv->varNo;
    return true;
  }
  return false;
}

// Computes a computed index into a new temporary (from 0). An Integer
// index is computed straight into an Integer temporary; any other type goes
// into a Cardinal through the assignment's conversion. Both hold the same
// 32 bits, so the element reached and the range check are the same.
bool TPSPascalCompiler::computeIndex(TPSSubItem& s, std::uint32_t& idx) {
  TPSValue* iv = s.value.get();
  const bool inPlace = baseOf(iv->type) == tcS32;
  TPSType* t = inPlace ? resolveAlias(iv->type) : u32Type();
  idx = pushTemp(t);
  Operand io;
  io.varNo = idx;
  if (!storeValue(io, t, iv, nullptr, inPlace)) return false;
  // Turns the script's index into a position from 0: in an array starting at 5, index 7 becomes 2.
  if (s.startIndex != 0) {
    code().u8(format::opCalculate);
    code().u8(format::caSub);
    emitOperand(io);
    TPSConstValue sv;
    sv.type = longIntType_;
    sv.i = s.startIndex;
    emitConstOperand(sv);
  }
  return true;
}

// Expects `out` in its default state with the type already set. No sub item gives the variable
// itself, one gives an indexed operand, and more give a pointer walk. Slots the operand still
// depends on are added to `temps` and must stay until it has been emitted.
bool TPSPascalCompiler::prepareVarOperand(std::uint32_t baseVar, std::vector<TPSSubItem>& subs, Operand& out,
                                          std::uint32_t& temps) {
  if (subs.empty()) {
    out.varNo = baseVar;
    return true;
  }
  if (subs.size() == 1) {
    TPSSubItem& s = subs[0];
    if (!s.computed) {
      out.kind = format::okIndexed;
      out.varNo = baseVar;
      out.index = s.number;
      return true;
    }
    TPSValue* iv = s.value.get();
    if (s.startIndex == 0 && iv->kind == TPSValue::Var && iv->subs.empty() && isSmallIntBase(baseOf(iv->type))) {
      out.kind = format::okVarIndexed;
      out.varNo = baseVar;
      out.index = iv->varNo;
      return true;
    }
    std::uint32_t idx;
    if (!computeIndex(s, idx)) return false;
    ++temps;
    out.kind = format::okVarIndexed;
    out.varNo = baseVar;
    out.index = idx;
    return true;
  }
  // a longer chain: a pointer walked step by step. The first step reads the
  // base directly when its index is a constant or a plain integer variable,
  // and the last step is left to the operand itself (an element or field of
  // what the pointer refers to).
  std::uint32_t ptr = pushTemp(pointerType_);
  ++temps;
  Operand po;
  po.varNo = ptr;
  // The instruction is begun before its source is known, which works because directStep only fills
  // in the operand and writes no code.
  code().u8(format::opSetPointer);
  emitOperand(po);
  Operand base;
  base.varNo = baseVar;
  // With a plain variable i, a[i].f[3] sets the pointer to a[i], moves it to field f and returns
  // element 3 of the pointer as the operand. For a[i + 1].f the first index is not direct, so the
  // pointer starts at a itself and the loop begins at item 0.
  std::size_t first = 0;
  if (directStep(subs[0], base)) {
    base.varNo = baseVar;
    first = 1;
  }
  emitOperand(base);
  const std::size_t last = subs.size() - 1;
  for (std::size_t i = first; i < subs.size(); ++i) {
    TPSSubItem& s = subs[i];
    if (i == last) {
      Operand step;
      step.varNo = ptr;
      if (directStep(s, step)) {
        step.varNo = ptr;
        // The step operand is new and has no type yet, so the type of the whole expression is
        // carried over before it replaces `out`.
        step.type = out.type;
        out = step;
        return true;
      }
    }
    Operand step;
    step.varNo = ptr;
    if (!s.computed) {
      step.kind = format::okIndexed;
      step.index = s.number;
    } else {
      std::uint32_t idx;
      // The index is computed before opSetPointer is written, since computeIndex emits
      // instructions of its own that must not land inside another one.
      if (!computeIndex(s, idx)) return false;
      ++temps;
      step.kind = format::okVarIndexed;
      step.index = idx;
    }
    code().u8(format::opSetPointer);
    // The pointer is both the destination and the base of the source, so one slot serves the whole
    // chain.
    emitOperand(po);
    emitOperand(step);
  }
  // Reached when the last index had to be computed: the pointer then refers to the element itself
  // and is used like a plain variable.
  out.varNo = ptr;
  return true;
}

// Turns a value into something an instruction can name, emitting code only where it must be
// computed first. Slots added to `temps` have to be popped by the caller after the operand is
// used. With forWrite set, literals, calls and other computed values are refused with
// ceVariableExpected.
bool TPSPascalCompiler::prepareOperand(TPSValue* v, Operand& out, std::uint32_t& temps, bool forWrite) {
  out = Operand();
  out.type = resolveAlias(v->type);
  switch (v->kind) {
    case TPSValue::Var:
      return prepareVarOperand(v->varNo, v->subs, out, temps);
    case TPSValue::Replace: {
      // a record or array returned by a call: computed into a temporary first
      if (forWrite) return errAt(ceVariableExpected, {}, v->pos, v->row, v->col);
      Operand whole;
      if (!computeIntoTemp(v->callee.get(), whole, temps)) return false;
      return prepareVarOperand(whole.varNo, v->subs, out, temps);
    }
    case TPSValue::Data: {
      if (forWrite) return errAt(ceVariableExpected, {}, v->pos, v->row, v->col);
      std::uint8_t b = baseOf(v->type);
      out.kind = format::okConstant;
      // The integer in the data is the amount times 10000, so 12345 is emitted as the Extended
      // value 1.2345; emitConstOperand has no case for Currency.
      if (b == tcCurrency) {
        out.ownConstant.type = extendedType_;
        out.ownConstant.f = v->data.i / 10000.0L;
      } else if (b == tcVariant || b == tcRecord || b == tcArray || b == tcStaticArray || b == tcClass ||
                 b == tcInterface || b == tcPointer) {
        return err(ceTypeMismatch);
      } else {
        // Borrowed, not copied: the value must stay alive and unchanged until the operand is
        // emitted.
        out.constant = &v->data;
      }
      return true;
    }
    case TPSValue::Nil:
    case TPSValue::ProcPtr:
      // Nil is passed as the Cardinal 0 and a procedure pointer as its procedure number.
      out.kind = format::okConstant;
      out.ownConstant.type = u32Type();
      out.ownConstant.i = v->kind == TPSValue::ProcPtr ? v->procNo : 0;
      out.type = u32Type();
      return true;
    case TPSValue::TypeValue:
      markTypeUsed(v->typeRef);
      out.kind = format::okConstant;
      out.ownConstant.type = u32Type();
      // A type used as a value is represented by its number in the finished program.
      out.ownConstant.i = resolveAlias(v->typeRef)->finalTypeNo;
      out.type = u32Type();
      return true;
    case TPSValue::Array:
      return emitArrayConstructor(v, nullptr, out, temps);
    default:
      if (forWrite) return errAt(ceVariableExpected, {}, v->pos, v->row, v->col);
      if (v->isCall() && !v->hasResult) return errAt(ceNoResult, {}, v->pos, v->row, v->col);
      return computeIntoTemp(v, out, temps);
  }
}

// Errs on the side of yes: an element or field access counts as touching every variable, because
// its indexes are not examined here. A needless yes costs only a temporary.
bool TPSPascalCompiler::refersTo(TPSValue* v, std::uint32_t varNo) const {
  if (!v) return false;
  if (v->kind == TPSValue::Var) {
    if (v->varNo == varNo || !v->subs.empty()) return true;
    return false;
  }
  if (refersTo(v->left.get(), varNo) || refersTo(v->right.get(), varNo) || refersTo(v->callee.get(), varNo))
    return true;
  for (auto& p : v->params)
    if (refersTo(p.value.get(), varNo)) return true;
  return false;
}

// Whether evaluating v can end in a run-time error: a division, a call, an
// element or field access (its index may be out of range), or a variant.
// Such an expression is computed into a temporary first, so that a failing
// assignment leaves its destination as it was.
bool TPSPascalCompiler::mayRaise(TPSValue* v) const {
  if (!v) return false;
  switch (v->kind) {
    case TPSValue::Var:
      return !v->subs.empty() || baseOf(v->type) == tcVariant;
    case TPSValue::Data:
    case TPSValue::Nil:
    case TPSValue::ProcPtr:
    case TPSValue::TypeValue:
      return false;
    case TPSValue::ProcNo:
    case TPSValue::ProcVal:
    case TPSValue::Replace:
      return true;
    case TPSValue::BinOp:
      // The division operators can fail by themselves; the others are judged by their operands
      // below.
      if (v->op == otIntDiv || v->op == otMod || v->op == otDivide) return true;
      [[fallthrough]];
    default:
      if (baseOf(v->type) == tcVariant || mayRaise(v->left.get()) || mayRaise(v->right.get())) return true;
      for (auto& p : v->params)
        if (mayRaise(p.value.get())) return true;
      return false;
  }
}

static std::uint8_t calcByte(std::uint8_t op) {
  switch (op) {
    case otAdd:
      return format::caAdd;
    case otSub:
      return format::caSub;
    case otMul:
      return format::caMul;
    // Both divisions give the same code byte, so the instruction alone does not tell them apart.
    case otDivide:
    case otIntDiv:
      return format::caDiv;
    case otMod:
      return format::caMod;
    case otShl:
      return format::caShl;
    case otShr:
      return format::caShr;
    case otAnd:
      return format::caAnd;
    case otOr:
      return format::caOr;
    case otXor:
      return format::caXor;
    // Any operator without a case of its own ends up as a class cast, so a new operator needs its
    // own entry above.
    default:
      return format::caClassCast;
  }
}

// Whether the left operand of an operation assigned to destValue is that
// variable itself (x := x + y, x := -x): it holds its value already, so the
// operation works on it without first assigning it to itself.
bool TPSPascalCompiler::leftIsDest(TPSValue* src, TPSType* destType, TPSValue* destValue) const {
  const TPSValue* left = src->left.get();
  // The types must match as well as the variable, since otherwise the value would still need a
  // conversion. A destination without a value behind it, such as a temporary, never matches.
  return destValue && destValue->kind == TPSValue::Var && destValue->subs.empty() && left &&
         left->kind == TPSValue::Var && left->subs.empty() && left->varNo == destValue->varNo && left->type &&
         sameTypes(destType, resolveAlias(left->type));
}

// Emits the code that puts src into dest and, on success, leaves the stack as deep as it was.
// destValue is the expression behind dest, or null for a slot made by the compiler; freshDest says
// that the old content does not matter, so intermediate results may be written there.
bool TPSPascalCompiler::storeValue(const Operand& dest, TPSType* destType, TPSValue* src, TPSValue* destValue,
                                   bool freshDest) {
  destType = resolveAlias(destType);
  TPSType* st = resolveAlias(src->type);
  bool sameType = st && sameTypes(destType, st);
  // Computes in the source's own type and lets opAssign do the conversion. The destination is
  // written only after the whole computation has succeeded.
  auto viaTemp = [&]() -> bool {
    std::uint32_t temps = 0;
    Operand t;
    if (!computeIntoTemp(src, t, temps)) return false;
    code().u8(format::opAssign);
    emitOperand(dest);
    emitOperand(t);
    popTemps(temps);
    return true;
  };
  switch (src->kind) {
    case TPSValue::ProcNo:
    case TPSValue::ProcVal:
      if (!src->hasResult) return errAt(ceNoResult, {}, src->pos, src->row, src->col);
      // With equal types the call writes its result straight into the destination, saving a slot.
      if (sameType && baseOf(destType) != tcPointer) return emitCall(src, &dest, destType);
      return viaTemp();
    case TPSValue::BinOp: {
      std::uint8_t op = src->op;
      bool cmp = (op >= otGreaterEqual && op <= otNotEqual) || op == otIs || op == otIn;
      if (!sameType) return viaTemp();
      // Both sides are prepared before the one instruction that writes dest, so a comparison may
      // read its own destination.
      if (cmp) {
        std::uint32_t temps = 0;
        Operand l, r;
        if (!prepareOperand(src->left.get(), l, temps, false)) return false;
        // Nil would become a Cardinal; against a string a string constant without text takes its
        // place, so that both sides have string types.
        if (src->right->kind == TPSValue::Nil && isStringBase(baseOf(src->left->type))) {
          r.kind = format::okConstant;
          r.ownConstant.type = stringType_;
        } else if (!prepareOperand(src->right.get(), r, temps, false)) {
          return false;
        }
        // The left side was already prepared as a Cardinal, but a constant emits no code, so the
        // operand can simply be replaced.
        if (src->left->kind == TPSValue::Nil && isStringBase(baseOf(src->right->type))) {
          l = Operand();
          l.kind = format::okConstant;
          l.ownConstant.type = stringType_;
        }
        code().u8(format::opCompare);
        code().u8(compareByteOf(op));
        emitOperand(dest);
        emitOperand(l);
        emitOperand(r);
        popTemps(temps);
        return true;
      }
      // The left side is stored in dest and tested there. If it settles the result (false for and,
      // true for or) the jump leaves it in place; otherwise the right side overwrites it.
      if (BooleanShortCircuit && (op == otAnd || op == otOr) && isBooleanType(st)) {
        if (!storeValue(dest, destType, src->left.get(), destValue)) return false;
        code().u8(op == otAnd ? format::opJumpIfFalse : format::opJumpIfTrue);
        std::uint32_t at = static_cast<std::uint32_t>(code().size());
        code().u32(0x12345678);
        emitOperand(dest);
        // The tested operand follows the offset field, so the instruction ends here and not 4
        // bytes after the field; that is why patchJumpHere cannot be used. If the right side takes
        // 20 bytes, 20 is patched in.
        std::uint32_t after = static_cast<std::uint32_t>(code().size());
        if (!storeValue(dest, destType, src->right.get(), destValue)) return false;
        code().patchI32(at, static_cast<std::int32_t>(code().size() - after));
        return true;
      }
      std::uint32_t destVar = dest.varNo;
      // Working in place overwrites dest with the left side first. For x := y - x with y = 10 and
      // x = 3 that would give 10 - 10 = 0, while a temporary gives 7. Element destinations and
      // expressions that may fail take the same way.
      if (!freshDest && (dest.kind != format::okVariable || refersTo(src->right.get(), destVar) ||
                         (destValue && refersTo(src->right.get(), destValue->varNo)) || mayRaise(src)))
        return viaTemp();
      // Chains build up from the left: for x := a + b + c this call puts a + b into x, and the
      // code below adds c.
      if (!leftIsDest(src, destType, destValue) && !storeValue(dest, destType, src->left.get(), destValue, freshDest))
        return false;
      std::uint32_t temps = 0;
      Operand r;
      if (!prepareOperand(src->right.get(), r, temps, false)) return false;
      code().u8(format::opCalculate);
      code().u8(calcByte(op));
      emitOperand(dest);
      emitOperand(r);
      popTemps(temps);
      return true;
    }
    case TPSValue::UnOp: {
      if (src->op == uoCast) {
        TPSValue* inner = src->left.get();
        // The cast's own type comes first: the value is brought into it in a temporary and only
        // then converted to the destination.
        if (!sameType) return viaTemp();
        std::uint8_t db = baseOf(destType), ib = baseOf(inner->type);
        // an ordinal cast between different widths goes through the assign rules
        if (inner->isCall() || inner->kind == TPSValue::BinOp || inner->kind == TPSValue::UnOp) {
          if (!sameTypes(inner->type, destType)) {
            std::uint32_t temps = 0;
            Operand t;
            if (!computeIntoTemp(inner, t, temps)) return false;
            code().u8(format::opAssign);
            emitOperand(dest);
            emitOperand(t);
            popTemps(temps);
            return true;
          }
          return storeValue(dest, destType, inner, destValue);
        }
        (void)db, (void)ib;
        // A plain value needs no computation, so one assignment both converts and stores it.
        std::uint32_t temps = 0;
        Operand o;
        if (!prepareOperand(inner, o, temps, false)) return false;
        code().u8(format::opAssign);
        emitOperand(dest);
        emitOperand(o);
        popTemps(temps);
        return true;
      }
      if (!sameType || (!freshDest && dest.kind != format::okVariable)) return viaTemp();
      // The unary instruction has a single operand and works on it in place, so the value must be
      // in dest beforehand. For x := -x it already is, and only the instruction is written.
      if (!leftIsDest(src, destType, destValue) && !storeValue(dest, destType, src->left.get(), destValue, freshDest))
        return false;
      code().u8(unaryOpcodeOf(src->op, isBooleanType(destType)));
      emitOperand(dest);
      return true;
    }
    case TPSValue::Array: {
      std::uint8_t db = baseOf(destType);
      if (db == tcSet) {
        // A set is emitted as one constant, so its elements must be known at compile time; if the
        // conversion fails, so does the assignment.
        if (!convertConstTo(*src, destType)) return false;
        code().u8(format::opAssign);
        emitOperand(dest);
        emitConstOperand(src->data);
        return true;
      }
      std::uint32_t temps = 0;
      Operand a;
      // A destination that is not a dynamic array passes no type, and the constructor then falls
      // back to an array of variants.
      if (!emitArrayConstructor(src, db == tcArray ? destType : nullptr, a, temps)) return false;
      code().u8(format::opAssign);
      emitOperand(dest);
      emitOperand(a);
      popTemps(temps);
      return true;
    }
    default: {
      std::uint32_t temps = 0;
      Operand s;
      if (!prepareOperand(src, s, temps, false)) return false;
      code().u8(format::opAssign);
      emitOperand(dest);
      emitOperand(s);
      popTemps(temps);
      return true;
    }
  }
}

// Builds the array in a new slot, the only one left on the stack and added to `temps`: the length
// is set first, then the elements are stored one by one. [1, 2] gets length 2 and fills elements 0
// and 1.
bool TPSPascalCompiler::emitArrayConstructor(TPSValue* arr, TPSType* arrayType, Operand& out, std::uint32_t& temps) {
  TPSType* at = resolveAlias(arrayType);
  if (!at || at->baseType() != tcArray) at = resolveAlias(FindTypeByName("!OPENARRAYOFVARIANT"));
  if (!at) at = resolveAlias(variantArrayType_);
  TPSType* el = resolveAlias(static_cast<TPSArrayType*>(at)->elementType);
  std::uint32_t a = pushTemp(at);
  ++temps;
  Operand ao;
  ao.varNo = a;
  ao.type = at;
  // SETARRAYLENGTH(var arr; count)
  int no = findProcUpper("SETARRAYLENGTH", nameHashOf("SETARRAYLENGTH"));
  if (no < 0) return err(ceInternalError, "SETARRAYLENGTH");
  // Arguments are pushed last to first, as in emitCall: the count goes below and the pointer to
  // the array on top.
  std::uint32_t cnt = pushTemp(longIntType_);
  Operand co;
  co.varNo = cnt;
  code().u8(format::opAssign);
  emitOperand(co);
  TPSConstValue n;
  n.type = longIntType_;
  n.i = static_cast<std::int64_t>(arr->params.size());
  emitConstOperand(n);
  std::uint32_t ptr = pushTemp(pointerType_);
  Operand po;
  po.varNo = ptr;
  code().u8(format::opSetPointer);
  emitOperand(po);
  emitOperand(ao);
  code().u8(format::opCall);
  code().u32(static_cast<std::uint32_t>(no));
  // Removes the two arguments and leaves the array's slot on top for the elements.
  popTemps(2);
  for (std::size_t i = 0; i < arr->params.size(); ++i) {
    TPSValue* e = arr->params[i].value.get();
    Operand eo;
    eo.kind = format::okIndexed;
    eo.varNo = a;
    eo.index = static_cast<std::uint32_t>(i);
    if (el->baseType() == tcPointer) {
      // Counted apart from `temps`, so that each element's helper slots are gone before the next
      // one starts.
      std::uint32_t inner = 0;
      Operand src;
      if (!prepareOperand(e, src, inner, false)) return false;
      if (src.kind == format::okConstant) {
        // a constant needs a slot of its own to be copied from
        TPSType* ct = resolveAlias(src.type);
        std::uint32_t t = pushTemp(ct);
        ++inner;
        Operand to;
        to.varNo = t;
        code().u8(format::opAssign);
        emitOperand(to);
        emitOperand(src);
        src = to;
      }
      // The element gets a copy of its own, because the slot it is copied from may be popped right
      // after.
      code().u8(format::opSetPointerToCopy);
      emitOperand(eo);
      emitOperand(src);
      popTemps(inner);
    } else {
      if (!isAssignable(el, e)) return err(ceTypeMismatch);
      if (!storeValue(eo, el, e, nullptr)) return false;
    }
  }
  out = ao;
  return true;
}

// Builds the stack from the bottom up: slots of the callee, open-array copies, arguments from last
// to first, then the result. After the call they are popped in reverse. On success the depth is
// back to where it started.
bool TPSPascalCompiler::emitCall(TPSValue* call, const Operand* dest, TPSType* /*destType*/) {
  std::uint32_t calleeTemps = 0;
  Operand callee;
  // Done before any argument is pushed, so that helper slots of the procedure value lie below the
  // arguments and not among them.
  if (call->kind == TPSValue::ProcVal && !prepareOperand(call->callee.get(), callee, calleeTemps, false)) return false;
  std::uint32_t argTemps = 0;
  // A var open-array argument is passed as a pointer to a copy of the array
  // reference. The copies go below all argument slots, so that each
  // parameter keeps exactly one slot.
  std::vector<std::uint32_t> openArrayCopies(call->params.size());
  // Testing before the decrement lets an unsigned counter run down to 0, and a call without
  // parameters skips the loop.
  for (std::size_t k = call->params.size(); k-- > 0;) {
    TPSParameter& prm = call->params[k];
    if (prm.mode == pmIn || !prm.openArray || prm.value->kind != TPSValue::Var) continue;
    TPSType* pt = resolveAlias(prm.expected);
    openArrayCopies[k] = pushTemp(pt);
    ++argTemps;
    Operand co;
    co.varNo = openArrayCopies[k];
    if (!storeValue(co, pt, prm.value.get(), nullptr)) return false;
  }
  for (std::size_t k = call->params.size(); k-- > 0;) {
    TPSParameter& prm = call->params[k];
    TPSType* pt = resolveAlias(prm.expected);
    if (prm.mode == pmIn) {
      if (prm.value->kind == TPSValue::Array && pt && pt->baseType() != tcSet) {
        Operand a;
        std::uint32_t t = 0;
        if (!emitArrayConstructor(prm.value.get(), pt, a, t)) return false;
        // The constructor leaves exactly one slot, and that slot is the argument itself.
        argTemps += t;
        continue;
      }
      // A PChar parameter is passed in a string slot, so the text is stored as a string.
      TPSType* slotType = pt && pt->baseType() == tcPChar ? stringType_ : pt;
      std::uint32_t v = pushTemp(slotType);
      ++argTemps;
      Operand d;
      d.varNo = v;
      // Helper slots used by storeValue are popped before it returns, which leaves the argument on
      // top.
      if (!storeValue(d, slotType, prm.value.get(), nullptr)) return false;
      continue;
    }
    if (prm.openArray && prm.value->kind == TPSValue::Var) {
      Operand co;
      co.varNo = openArrayCopies[k];
      std::uint32_t p = pushTemp(pointerType_);
      ++argTemps;
      Operand po;
      po.varNo = p;
      code().u8(format::opSetPointer);
      emitOperand(po);
      emitOperand(co);
      continue;
    }
    // The pointer slot is pushed before its target is prepared, so helper slots lie above it and
    // can be popped without losing the argument.
    std::uint32_t p = pushTemp(pointerType_);
    ++argTemps;
    Operand po;
    po.varNo = p;
    std::uint32_t inner = 0;
    Operand target;
    if (!prepareOperand(prm.value.get(), target, inner, true)) return false;
    code().u8(format::opSetPointer);
    emitOperand(po);
    emitOperand(target);
    popTemps(inner);
  }
  if (call->hasResult) {
    if (!dest) return err(ceInternalError, "call result");
    code().u8(format::opPushVar);
    emitOperand(*dest);
    // opPushVar adds a slot without going through pushTemp, so the depth is counted by hand;
    // popTemps takes it back after the call.
    ++stackDepth_;
  }
  if (call->kind == TPSValue::ProcNo) {
    code().u8(format::opCall);
    code().u32(static_cast<std::uint32_t>(call->procNo));
  } else {
    code().u8(format::opCallVar);
    // Slots are numbered from the stack's base, so the operand prepared at the start still names
    // the same variable after all the pushes.
    emitOperand(callee);
  }
  if (call->hasResult) popTemps(1);
  popTemps(argTemps);
  popTemps(calleeTemps);
  return true;
}

bool TPSPascalCompiler::emitDiscardedCall(TPSValue* call) {
  if (!call->hasResult) return emitCall(call, nullptr, nullptr);
  // The call still writes its result somewhere, so it gets a slot that is dropped at once.
  std::uint32_t r = pushTemp(call->type);
  Operand d;
  d.varNo = r;
  if (!emitCall(call, &d, call->type)) return false;
  popTemps(1);
  return true;
}

// Checks the types, prepares the destination and then stores. Computed indexes of the destination
// are therefore evaluated before the source.
bool TPSPascalCompiler::emitAssignment(TPSValue* dest, TPSValue* src) {
  TPSType* dt = resolveAlias(dest->type);
  if (src->isCall() && !src->hasResult) return err(ceNoResult);
  if (!isAssignable(dt, src)) return err(ceTypeMismatch);
  if (src->kind == TPSValue::Array && baseOf(dt) == tcSet && !convertConstTo(*src, dt)) return false;
  std::uint32_t temps = 0;
  Operand d;
  if (!prepareOperand(dest, d, temps, true)) return false;
  // Passing dest along lets storeValue notice when the source uses the variable being assigned.
  if (!storeValue(d, dt, src, dest)) return false;
  popTemps(temps);
  return true;
}

// Stores the condition as a Boolean in a variable the caller provides and tests later; no slot is
// left here. A variant is accepted and converted by the assignment.
bool TPSPascalCompiler::emitCondition(TPSValue* cond, std::uint32_t& tempVar) {
  if (cond->isCall() && !cond->hasResult) return err(ceNoResult);
  if (!isBooleanType(cond->type) && !isVariantBase(baseOf(cond->type))) return err(ceTypeMismatch);
  Operand d;
  d.varNo = tempVar;
  return storeValue(d, booleanType_, cond, nullptr);
}

// Returns the position of the 4-byte offset field, which patchJumpHere fills once the target is
// reached.
std::uint32_t TPSPascalCompiler::emitJumpPlaceholder(std::uint8_t opcode) {
  code().u8(opcode);
  std::uint32_t at = static_cast<std::uint32_t>(code().size());
  code().u32(0x12345678);
  return at;
}

void TPSPascalCompiler::patchJumpHere(std::uint32_t offsetPos) {
  // offsets count from the end of the instruction; for plain jumps that is offsetPos + 4
  code().patchI32(offsetPos, static_cast<std::int32_t>(code().size() - (offsetPos + 4)));
}

// The target is an earlier code size, so the offset is negative: with the opcode at 100 the
// instruction ends at 105, and a jump to 40 stores -65.
void TPSPascalCompiler::emitJumpBack(std::uint8_t opcode, std::uint32_t target) {
  code().u8(opcode);
  std::int64_t end = static_cast<std::int64_t>(code().size()) + 4;
  code().i32(static_cast<std::int32_t>(static_cast<std::int64_t>(target) - end));
}

// Ties a source position to the current end of the code, so it has to be called before the
// statement's instructions are written. The callback gets copies and may replace position and file
// name; without one the file name stays empty.
void TPSPascalCompiler::writeLineRecordAt(std::int64_t pos, std::uint32_t row, std::uint32_t col) {
  std::uint32_t p = static_cast<std::uint32_t>(pos), r = row, c = col;
  std::string file;
  if (OnTranslateLineInfo) OnTranslateLineInfo(*this, p, r, c, file);
  debug_.u8(4);
  debug_.bytes(file);
  debug_.u8(1);
  debug_.u32(static_cast<std::uint32_t>(procNo_));
  debug_.u32(static_cast<std::uint32_t>(code().size()));
  debug_.u32(p);
  debug_.u32(r);
  debug_.u32(c);
}

// Uses the parser's current token, so it must run before the parser moves past the start of the
// statement.
void TPSPascalCompiler::writeLineRecord() { writeLineRecordAt(tokPos(*p_), tokRow(*p_), tokCol(*p_)); }

}  // namespace pasrun
