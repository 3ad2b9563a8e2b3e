// The compilation driver, declaration sections, procedures and statements.
#include <optional>

#include "compiler/compiler_internal.h"

namespace pasrun {

namespace {

// Looks through aliases, and gives 0 for a missing type so that callers can compare without a null
// check.
std::uint8_t baseOf(TPSType* t) {
  t = resolveAlias(t);
  return t ? t->baseType() : 0;
}

// Tells compileBlock which tokens may end a block. bkOne and bkOneElse hold a single statement,
// and bkOneElse may also stop at "else"; the other kinds hold a statement list.
enum BlockKind : int {
  bkMain = 0,
  bkProc = 1,
  bkBegin = 2,
  bkOne = 3,
  bkOneElse = 4,
  bkRepeat = 5,
  bkTry = 6,
  bkHandler = 7
};

}  // namespace

// ---- driver ---------------------------------------------------------------------

bool TPSPascalCompiler::GetOutput(std::string& out) const {
  // Compile empties output_ on failure, so an empty text means there is nothing to hand out; out
  // is then left untouched.
  if (output_.empty()) return false;
  out = output_;
  return true;
}

bool TPSPascalCompiler::GetDebugOutput(std::string& out) const {
  if (debug_.size() == 0) return false;
  out = debug_.data();
  return true;
}

// Runs one compilation: clears the last results, loads the source, declares the builtins, lets the
// owner supply SYSTEM, compiles the program and finishes it. Each step runs only when the one
// before succeeded. Exceptions thrown by these steps become an error message and a false result.
bool TPSPascalCompiler::Compile(const std::string& source) {
  unitName_.clear();
  isUnit_ = false;
  parserFailed_ = false;
  failed_ = false;
  output_.clear();
  debug_.clear();
  messages_.clear();
  nesting_ = 0;
  // SYSTEM counts as used from the start, so naming it in a uses clause is a duplicate identifier.
  usedUnits_.assign(1, "SYSTEM");
  p_ = parser_.get();
  reportErrors_ = true;
  parser_->LoadText(source);

  resetTables();
  compiling_ = true;
  bool ok = false;
  {
    // The main block is compiled as an internal procedure like the others, which gives it its own
    // labels, gotos and code. The "!" keeps its name apart from Pascal identifiers.
    auto mainProc = std::make_unique<TPSInternalProcedure>();
    mainProc->name = "!MAIN";
    mainProc->originalName = "Main Proc";
    mainProc->nameHash = nameHashOf(mainProc->name);
    mainProcNo_ = addProcedure(std::move(mainProc));
    // mainProc has been moved from by now, so the pointer is fetched from procs_.
    proc_ = static_cast<TPSInternalProcedure*>(procs_[mainProcNo_].get());
    procNo_ = mainProcNo_;
    try {
      declareBuiltins();
      ok = callUses("SYSTEM");
      if (ok) ok = compileProgram();
      if (ok) ok = finishCompilation();
    } catch (const std::bad_alloc&) {
      // the memory budget (or the system) refused a buffer or a constant
      MakeError(std::string(), ceCustomError, "Out Of Memory");
      ok = false;
    } catch (const std::exception& e) {
      // registration misuse, or a failure inside one of the owner's callbacks
      MakeError(std::string(), ceCustomError, e.what());
      ok = false;
    } catch (...) {
      MakeError(std::string(), ceCustomError, std::string());
      ok = false;
    }
  }
  // A failure part way must not leave a partial result for GetOutput.
  if (!ok) output_.clear();
  compiling_ = false;
  resetTables();
  constantCharge_.hold(0);
  return ok;
}

// Without a callback a unit counts as found. A callback that returns true still fails the unit
// when failed_ is set, so an error reported during the call is not lost.
bool TPSPascalCompiler::callUses(const std::string& unitName) {
  if (!OnUses) return true;
  bool r;
  try {
    r = OnUses(*this, unitName);
  } catch (const std::exception& e) {
    MakeError(std::string(), ceCustomError, e.what());
    return false;
  }
  return r && !failed_;
}

// Enters on "uses" and leaves behind the closing semicolon. Each name is checked against
// usedUnits_ and entered there before its callback runs, so a repeated name never reaches the
// owner twice.
bool TPSPascalCompiler::readUses() {
  TPSPascalParser& p = *p_;
  advance(p);
  for (;;) {
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
    std::string up = tokText(p);
    for (auto& u : usedUnits_)
      if (u == up) return err(ceDuplicateIdentifier, up);
    usedUnits_.push_back(up);
    if (!callUses(up)) return false;
    // The parser moves on after the callback, so it still stands on the unit's name while the
    // owner runs.
    advance(p);
    if (tokKind(p) == tkSemiColon) break;
    if (tokKind(p) != tkComma) return err(ceSemicolonExpected);
    advance(p);
  }
  advance(p);
  return true;
}

// state records how far the header has come and limits where program, unit, interface,
// implementation and uses may stand. Declaration sections leave it unchanged. The loop ends at the
// main block, at a closing "end.", at the end of the text or at the first error.
bool TPSPascalCompiler::compileProgram() {
  TPSPascalParser& p = *p_;
  enum State { sStart, sAfterProgram, sUnitHeader, sInterface, sInterfaceUses, sImplementation, sDecls };
  State state = sStart;
  for (;;) {
    switch (tokKind(p)) {
      case tkEOF:
        // parserFailed_ tells a parser error from a real end of the text, so no second message is
        // added.
        if (parserFailed_) return false;
        if (AllowNoEnd) return true;
        return err(ceUnexpectedEndOfFile);
      case tkProgram:
        if (state != sStart) return err(ceBeginExpected);
        advance(p);
        if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
        advance(p);
        if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
        advance(p);
        state = sAfterProgram;
        break;
      case tkUnit:
        if (state != sStart || !AllowUnit) return err(ceBeginExpected);
        isUnit_ = true;
        advance(p);
        if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
        unitName_ = tokText(p);
        advance(p);
        if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
        advance(p);
        state = sUnitHeader;
        break;
      case tkInterface:
        if (state != sUnitHeader) return err(ceBeginExpected);
        advance(p);
        state = sInterface;
        break;
      case tkImplementation:
        if (state != sInterface && state != sInterfaceUses) return err(ceBeginExpected);
        advance(p);
        state = sImplementation;
        break;
      case tkUses:
        if (state != sStart && state != sAfterProgram && state != sUnitHeader && state != sInterface)
          return err(ceBeginExpected);
        if (!readUses()) return false;
        // After the interface's own uses clause, procedure headers must still count as interface
        // headers, hence a separate state. From the other states sDecls follows, in which neither
        // another uses nor an interface is accepted.
        state = state == sInterface ? sInterfaceUses : sDecls;
        break;
      case tkProcedure:
      case tkFunction:
      case tkOpenBlock:
        // Inside the interface a header is entered as a forward declaration, and finishCompilation
        // fails if its body never comes.
        if (!readProcedure(state == sInterface || state == sInterfaceUses)) return false;
        break;
      case tkLabel:
        if (!readLabelSection(proc_)) return false;
        break;
      case tkVar:
        if (!readVarSection(nullptr)) return false;
        break;
      case tkConst:
        if (!readConstSection()) return false;
        break;
      case tkType:
        if (!readTypeSection()) return false;
        break;
      case tkBegin:
        // The main procedure has no header, so the place of its "begin" serves as its declaration.
        proc_->declPos = tokPos(p), proc_->declRow = tokRow(p), proc_->declCol = tokCol(p);
        return compileBlock(bkMain);
      case tkEnd:
        if (!AllowNoBegin && !isUnit_) return err(ceBeginExpected);
        advance(p);
        if (tokKind(p) != tkPeriod) return err(cePeriodExpected);
        return true;
      default:
        return err(ceBeginExpected);
    }
  }
}

// Fills in the gotos of one procedure once its code is complete, because a goto may lead to a
// label further on. The labels are checked first: each declared label must have been placed, even
// one that no goto uses, since a negative codePos has no target.
bool TPSPascalCompiler::placeGotos(TPSInternalProcedure* proc) {
  for (auto& l : proc->labels)
    if (l.codePos < 0) return errAt(ceUnSetLabel, l.name, l.declPos, l.declRow, l.declCol);
  for (auto& g : proc->gotos) {
    std::int64_t target = proc->labels[g.label].codePos;
    // The offset counts from the byte behind its own 4-byte field: with the field at 20,
    // afterOffset 24 and the label at 10, -14 is written at 20.
    proc->code.patchI32(g.afterOffset - 4, static_cast<std::int32_t>(target - g.afterOffset));
  }
  return true;
}

// Does what needs the whole program: main block gotos, forwards without a body, the owner's export
// check and hints for unused globals. The output is written last, so a failed check writes none.
bool TPSPascalCompiler::finishCompilation() {
  auto* mainProc = static_cast<TPSInternalProcedure*>(procs_[mainProcNo_].get());
  // Other procedures had their gotos placed in compileProcBody, which the main block does not pass
  // through.
  if (!placeGotos(mainProc)) return false;
  for (auto& pr : procs_) {
    if (!pr->isInternal()) continue;
    auto* ip = static_cast<TPSInternalProcedure*>(pr.get());
    if (ip->forwarded) return errAt(ceUnsatisfiedForward, ip->originalName, ip->declPos, ip->declRow, ip->declCol);
  }
  if (OnExportCheck) {
    for (std::size_t i = 0; i < procs_.size(); ++i) {
      if (!procs_[i]->isInternal() || static_cast<int>(i) == mainProcNo_) continue;
      auto* ip = static_cast<TPSInternalProcedure*>(procs_[i].get());
      // A refusal ends the compilation without a message from here.
      if (!OnExportCheck(*this, *ip, exportCheckText(*ip))) return false;
    }
  }
  for (auto& v : vars_) {
    if (v->used) continue;
    TPSPascalCompilerMessage* m = MakeHint(std::string(), chVariableNotUsed, v->name);
    // The parser now stands at the end of the program, so the hint is moved to the variable's
    // declaration.
    m->SetPosition(static_cast<std::uint32_t>(v->declPos), v->declRow, v->declCol);
  }
  return writeOutput();
}

// ---- sections ---------------------------------------------------------------------

bool TPSPascalCompiler::readConstSection() {
  TPSPascalParser& p = *p_;
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
  while (tokKind(p) == tkIdentifier) {
    // Name and place are copied before the parser moves on, as the constant is created only after
    // its expression has been read.
    std::string raw = tokRaw(p), up = tokText(p);
    std::int64_t pos = tokPos(p);
    std::uint32_t row = tokRow(p), col = tokCol(p);
    if (isDuplicate(up, dupProcs | dupVars | dupConsts)) return err(ceDuplicateIdentifier, raw);
    advance(p);
    if (tokKind(p) != tkEqual) return err(ceIsExpected);
    advance(p);
    TPSValuePtr v = readExpression();
    if (!v) return false;
    // Data marks a value known at compile time; a variable or a call has another kind and is
    // refused.
    if (v->kind != TPSValue::Data) return err(ceTypeMismatch);
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
    advance(p);
    auto c = std::make_unique<TPSConstant>();
    c->originalName = raw;
    c->name = up;
    c->nameHash = nameHashOf(up);
    c->declPos = pos, c->declRow = row, c->declCol = col;
    c->value = v->data;
    c->value.type = v->type;
    // Added after its expression was read, so a constant cannot refer to itself, while the next
    // one in the section can use it.
    addConstant(std::move(c));
  }
  return true;
}

// Reads declarations until a token that starts none, which stays current for compileProgram.
// Procedures are handled in this loop too, because an attribute read here may stand before one of
// them.
bool TPSPascalCompiler::readTypeSection() {
  TPSPascalParser& p = *p_;
  advance(p);
  if (tokKind(p) != tkIdentifier && tokKind(p) != tkOpenBlock && tokKind(p) != tkProcedure && tokKind(p) != tkFunction)
    return err(ceIdentifierExpected);
  for (;;) {
    if (tokKind(p) == tkProcedure || tokKind(p) == tkFunction) {
      if (!readProcedure(false)) return false;
      continue;
    }
    if (tokKind(p) == tkOpenBlock) {
      // attributes: [Name(arguments)] are read and not kept
      while (tokKind(p) != tkCloseBlock && tokKind(p) != tkEOF) advance(p);
      if (tokKind(p) != tkCloseBlock) return err(ceCloseBlockExpected);
      advance(p);
      continue;
    }
    if (tokKind(p) != tkIdentifier) return true;
    std::string raw = tokRaw(p), up = tokText(p);
    if (isDuplicate(up, dupTypes | dupProcs | dupVars)) return err(ceDuplicateIdentifier, raw);
    advance(p);
    if (tokKind(p) != tkEqual) return err(ceIsExpected);
    advance(p);
    // Nothing else in this loop enters the type, so readTypeText gets the name to declare it
    // under; the var section passes an empty name instead.
    TPSType* t = readTypeText(raw);
    if (!t) return false;
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
    advance(p);
  }
}

// With a null proc the variables become globals, otherwise locals of proc. In "a, b: Integer" the
// type comes last, so the names are collected first and entered together once it is known.
bool TPSPascalCompiler::readVarSection(TPSInternalProcedure* proc) {
  TPSPascalParser& p = *p_;
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
  while (tokKind(p) == tkIdentifier) {
    struct Name {
      std::string raw, up;
      std::int64_t pos;
      std::uint32_t row, col;
    };
    std::vector<Name> names;
    for (;;) {
      if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
      Name n{tokRaw(p), tokText(p), tokPos(p), tokRow(p), tokCol(p)};
      std::uint32_t h = nameHashOf(n.up);
      // RESULT is refused for globals as well. A local is compared below with parameters and other
      // locals but not with global variables, so it may hide a global.
      bool dup = n.up == "RESULT" || findUsedProcUpper(n.up, h) >= 0 || findConstantUpper(n.up, h);
      // Names of the current list are in no table yet; this catches "a, a: Integer".
      for (auto& o : names) dup = dup || o.up == n.up;
      if (proc) {
        for (auto& prm : proc->decl.params) dup = dup || prm.name == n.up;
        for (auto& lv : proc->locals) dup = dup || (lv.nameHash == h && lv.name == n.up);
      } else {
        dup = dup || findVariableUpper(n.up, h) >= 0;
      }
      if (dup) return err(ceDuplicateIdentifier, n.raw);
      names.push_back(std::move(n));
      advance(p);
      if (tokKind(p) != tkComma) break;
      advance(p);
    }
    if (tokKind(p) != tkColon) return err(ceColonExpected);
    advance(p);
    TPSType* t = readTypeText(std::string());
    if (!t) return false;
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
    advance(p);
    markTypeUsed(t);
    for (auto& n : names) {
      if (proc) {
        TPSProcVar lv;
        lv.originalName = n.raw, lv.name = n.up, lv.nameHash = nameHashOf(n.up);
        lv.type = t;
        lv.declPos = n.pos, lv.declRow = n.row, lv.declCol = n.col;
        // The order matters: compileProcBody pushes one stack slot per local in this order.
        proc->locals.push_back(std::move(lv));
      } else {
        auto v = std::make_unique<TPSVar>();
        v->originalName = n.raw, v->name = n.up, v->nameHash = nameHashOf(n.up);
        v->type = t;
        v->declPos = n.pos, v->declRow = n.row, v->declCol = n.col;
        addVariable(std::move(v));
      }
    }
  }
  return true;
}

// Enters labels without a code position. compileIdentStatement sets it where the label stands, and
// placeGotos reports a label that never got one. Names are compared within this procedure, so two
// procedures may use the same label name.
bool TPSPascalCompiler::readLabelSection(TPSInternalProcedure* proc) {
  TPSPascalParser& p = *p_;
  advance(p);
  for (;;) {
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
    std::string up = tokText(p);
    std::uint32_t h = nameHashOf(up);
    for (auto& l : proc->labels)
      if (l.nameHash == h && l.name == up) return err(ceDuplicateIdentifier, tokRaw(p));
    TPSLabel l;
    l.name = up, l.nameHash = h;
    l.declPos = tokPos(p), l.declRow = tokRow(p), l.declCol = tokCol(p);
    proc->labels.push_back(std::move(l));
    advance(p);
    if (tokKind(p) == tkSemiColon) break;
    if (tokKind(p) != tkComma) return err(ceCommaExpected);
    advance(p);
  }
  advance(p);
  return true;
}

// Reads a header and then decides what follows: an external declaration, a forward, or a body that
// is compiled at once. With inInterface set, a new non-external header counts as forward even
// without that word. A leading attribute in brackets is skipped, but a procedure or function must
// come after it.
bool TPSPascalCompiler::readProcedure(bool inInterface) {
  TPSPascalParser& p = *p_;
  if (tokKind(p) == tkOpenBlock) {
    while (tokKind(p) != tkCloseBlock && tokKind(p) != tkEOF) advance(p);
    if (tokKind(p) != tkCloseBlock) return err(ceCloseBlockExpected);
    advance(p);
    if (tokKind(p) != tkProcedure && tokKind(p) != tkFunction) return err(ceBeginExpected);
  }
  bool isFunc = tokKind(p) == tkFunction;
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
  std::string raw = tokRaw(p), up = tokText(p);
  std::int64_t pos = tokPos(p);
  std::uint32_t row = tokRow(p), col = tokCol(p);
  std::uint32_t h = nameHashOf(up);
  TPSInternalProcedure* forwardProc = nullptr;
  int forwardNo = findUsedProcUpper(up, h);
  // A procedure of this name that still waits for its body is the one being completed, so the
  // duplicate check is skipped for it alone.
  if (forwardNo >= 0 && procs_[forwardNo]->isInternal() &&
      static_cast<TPSInternalProcedure*>(procs_[forwardNo].get())->forwarded) {
    forwardProc = static_cast<TPSInternalProcedure*>(procs_[forwardNo].get());
  } else if (isDuplicate(up, dupTypes | dupProcs | dupVars | dupConsts)) {
    return err(ceDuplicateIdentifier, raw);
  }
  advance(p);
  TPSParametersDecl decl;
  if (tokKind(p) == tkOpenRound && !parseParamGroups(true, true, decl, raw)) return false;
  if (isFunc) {
    if (tokKind(p) != tkColon) return err(ceColonExpected);
    advance(p);
    if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
    decl.result = FindTypeByName(tokRaw(p));
    if (!decl.result) return err(ceUnknownType, tokRaw(p));
    advance(p);
  }
  if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
  advance(p);
  markTypeUsed(decl.result);
  for (auto& prm : decl.params) markTypeUsed(prm.type);

  if (!forwardProc) {
    if (tokKind(p) == tkExternal) {
      advance(p);
      if (tokKind(p) != tkString) return err(ceStringExpected);
      std::string text = tokRaw(p);
      // Strips the quotes from the raw token: 'a b' with 5 characters leaves 3. Doubled quotes
      // inside are not reduced here.
      text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
      if (!OnExternalProc) return err(ceSemicolonExpected);
      advance(p);
      const std::size_t messagesBefore = messages_.size();
      std::unique_ptr<TPSRegProc> made = OnExternalProc(*this, decl, raw, text);
      // A hook that reported its own error is not reported twice.
      if (!made) return messages_.size() > messagesBefore ? false : err(ceCustomError, std::string());
      // A hook may choose its own name; an empty one is replaced by the declared name. The hash
      // follows, as it must match the final name.
      if (made->name.empty()) made->name = up, made->originalName = raw;
      made->nameHash = nameHashOf(made->name);
      TPSRegProc* rp = addRegProc(std::move(made));
      if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
      advance(p);
      addUsedProcedureFor(rp);
      return true;
    }
    bool isForward = inInterface;
    if (tokKind(p) == tkForward) {
      advance(p);
      if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
      advance(p);
      isForward = true;
    }
    auto np = std::make_unique<TPSInternalProcedure>();
    np->name = up, np->originalName = raw, np->nameHash = h;
    np->decl = std::move(decl);
    np->declPos = pos, np->declRow = row, np->declCol = col;
    np->forwarded = isForward;
    // addProcedure takes over np, so the raw pointer is taken first.
    TPSInternalProcedure* ip = np.get();
    int no = addProcedure(std::move(np));
    if (isForward) return true;
    forwardProc = ip;
    forwardNo = no;
  } else {
    // The body's header must repeat the forward one, parameter names included, since the forward's
    // decl is the one kept. The loop below indexes both lists by the same i, so it depends on
    // sameAs rejecting a different count.
    if (!forwardProc->decl.sameAs(decl)) return err(ceForwardParameterMismatch);
    for (std::size_t i = 0; i < decl.params.size(); ++i)
      if (forwardProc->decl.params[i].name != decl.params[i].name) return err(ceForwardParameterMismatch);
    // Clearing the flag satisfies finishCompilation and makes a second body for the same name a
    // duplicate.
    forwardProc->forwarded = false;
  }
  if (tokKind(p) == tkExport) {
    advance(p);
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
    advance(p);
    forwardProc->exported = true;
  }
  // A procedure may have var and label sections in any order and number; any other section before
  // "begin" is an error.
  for (;;) {
    if (tokKind(p) == tkVar) {
      if (!readVarSection(forwardProc)) return false;
    } else if (tokKind(p) == tkLabel) {
      if (!readLabelSection(forwardProc)) return false;
    } else if (tokKind(p) == tkBegin) {
      break;
    } else {
      return err(ceBeginExpected);
    }
  }
  return compileProcBody(forwardProc, forwardNo);
}

// Compiles a body with its own stack numbering. proc_, procNo_ and stackDepth_ belong to the
// surrounding code and are put back on success and failure alike. Hints and goto placement need a
// completely compiled body, so they are skipped after an error.
bool TPSPascalCompiler::compileProcBody(TPSInternalProcedure* proc, int procNo) {
  TPSInternalProcedure* savedProc = proc_;
  int savedNo = procNo_;
  std::uint32_t savedDepth = stackDepth_;
  proc_ = proc;
  procNo_ = procNo;
  stackDepth_ = 0;
  // Locals take the first slots, before any temporary; the body's code refers to them by that
  // position.
  for (auto& lv : proc->locals) pushTemp(lv.type);
  writeProcDebugRecords(proc, procNo);
  bool ok = compileBlock(bkProc);
  if (ok) {
    for (auto& lv : proc->locals) {
      if (lv.used) continue;
      TPSPascalCompilerMessage* m = MakeHint(std::string(), chVariableNotUsed, lv.name);
      m->SetPosition(static_cast<std::uint32_t>(lv.declPos), lv.declRow, lv.declCol);
    }
    if (proc->decl.result && !proc->resultUsed) {
      TPSPascalCompilerMessage* m = MakeHint(std::string(), chVariableNotUsed, "Result");
      // Result has no declaration of its own, so the hint points at the procedure.
      m->SetPosition(static_cast<std::uint32_t>(proc->declPos), proc->declRow, proc->declCol);
    }
    ok = placeGotos(proc);
  }
  proc_ = savedProc;
  procNo_ = savedNo;
  stackDepth_ = savedDepth;
  return ok;
}

// ---- blocks -----------------------------------------------------------------------

bool TPSPascalCompiler::compileBlock(int kind) {
  TPSPascalParser& p = *p_;
  // These three kinds enter on "begin"; for the others the caller has already consumed the opening
  // word. The token that ends the block stays current for the caller, except that bkMain and
  // bkProc also consume "end" and the period or semicolon behind it.
  if (kind == bkMain || kind == bkProc || kind == bkBegin) advance(p);  // "begin"
  for (;;) {
    TPSTokenKind k = tokKind(p);
    bool ends = false;
    switch (k) {
      case tkEnd:
        if (kind == bkMain || kind == bkProc || kind == bkBegin || kind == bkOneElse || kind == bkHandler ||
            kind == bkOne) {
          ends = true;
          break;
        }
        return err(ceIdentifierExpected);
      case tkElse:
        // An "else" ends the nearest "then" part, so in "if a then if b then x else y" the else
        // belongs to the inner if.
        if (kind == bkOneElse) return true;
        return err(ceIdentifierExpected);
      case tkUntil:
        if (kind == bkRepeat) return true;
        return err(ceIdentifierExpected);
      case tkExcept:
      case tkFinally:
        if (kind == bkTry || kind == bkHandler) return true;
        return err(ceEndExpected);
      case tkEOF:
        if (parserFailed_) return false;
        return err(ceUnexpectedEndOfFile);
      case tkSemiColon:
        // A semicolon in place of the single statement is the empty statement. It stays current
        // because it separates statements of the surrounding block, whereas a statement list just
        // skips it.
        if (kind == bkOne || kind == bkOneElse) return true;
        advance(p);
        continue;
      default: {
        bool dummy = false;
        if (!compileStatement(kind, dummy)) return false;
        TPSTokenKind n = tokKind(p);
        if (kind == bkOne || kind == bkOneElse) {
          if (n != tkElse && n != tkEnd && n != tkSemiColon) return err(ceSemicolonExpected);
          return true;
        }
        if (n == tkSemiColon) {
          advance(p);
          continue;
        }
        bool term = n == tkEnd || (kind == bkRepeat && n == tkUntil) ||
                    ((kind == bkTry || kind == bkHandler) && (n == tkExcept || n == tkFinally));
        if (!term) {
          if (n == tkEOF && parserFailed_) return false;
          return err(ceSemicolonExpected);
        }
        // The terminator is not handled here; the next pass reaches the switch above, which
        // decides how this kind of block ends.
        continue;
      }
    }
    if (ends) break;
  }
  // at "end"
  if (kind == bkMain || kind == bkProc) {
    // A body ends with its own return, so running off the last statement leaves the procedure just
    // as "exit" does.
    writeLineRecord();
    code().u8(format::opReturn);
    advance(p);
    if (kind == bkMain) {
      if (tokKind(p) != tkPeriod) return err(cePeriodExpected);
      return true;
    }
    if (tokKind(p) != tkSemiColon) return err(ceSemicolonExpected);
    advance(p);
  }
  return true;
}

// Enters on the first token of a statement and leaves on the token behind it. Nested statements
// recurse through here, so the guard on nesting_ turns overly deep source into an error before the
// native stack runs out.
bool TPSPascalCompiler::compileStatement(int /*blockKind*/, bool& /*ended*/) {
  TPSPascalParser& p = *p_;
  NestingGuard nest(nesting_);
  if (nest.tooDeep()) return err(ceInternalError, "nesting too deep");
  switch (tokKind(p)) {
    case tkIdentifier:
    case tkOpenRound:
      return compileIdentStatement();
    case tkBegin:
      if (!compileBlock(bkBegin)) return false;
      advance(p);  // "end"
      return true;
    case tkIf:
      return compileIf();
    case tkWhile:
      return compileWhile();
    case tkRepeat:
      return compileRepeat();
    case tkFor:
      return compileFor();
    case tkCase:
      return compileCase();
    case tkWith:
      return compileWith();
    case tkTry:
      return compileTry();
    case tkGoto:
      return compileGoto();
    case tkExit:
      writeLineRecord();
      code().u8(format::opReturn);
      advance(p);
      return true;
    default:
      return err(ceIdentifierExpected);
  }
}

// Handles what begins with a name or a parenthesis, in this order: a label, break or continue, an
// assignment, a call. A property, an element of a string or variant, and a notification variant
// are not stored to directly; such an assignment becomes a call whose result is dropped.
bool TPSPascalCompiler::compileIdentStatement() {
  TPSPascalParser& p = *p_;
  if (tokKind(p) == tkIdentifier) {
    const std::string& up = tokText(p);
    std::uint32_t h = nameHashOf(up);
    for (std::size_t i = 0; i < proc_->labels.size(); ++i) {
      TPSLabel& l = proc_->labels[i];
      if (l.nameHash != h || l.name != up) continue;
      // A label's name may also be used as an ordinary identifier. Unless a colon follows, the
      // parser is set back and the name is read again below.
      auto state = p.SaveState();
      advance(p);
      if (tokKind(p) == tkColon) {
        // The label marks the code about to be written, that is, the statement behind the colon.
        l.codePos = static_cast<std::int64_t>(code().size());
        advance(p);
        // the label marks the statement that follows it, if any
        switch (tokKind(p)) {
          case tkSemiColon:
          case tkEnd:
          case tkElse:
          case tkUntil:
          case tkExcept:
          case tkFinally:
          case tkEOF:
            return true;
          default: {
            bool dummy = false;
            // Through this recursion several labels can stand before one statement, as in "a: b: x
            // := 1".
            return compileStatement(0, dummy);
          }
        }
      }
      p.RestoreState(state);
      break;
    }
    // break and continue arrive as identifiers. They are tested before any lookup, so a variable
    // of that name cannot begin a statement.
    if (up == "BREAK") return compileBreakContinue(true);
    if (up == "CONTINUE") return compileBreakContinue(false);
  }
  writeLineRecord();
  TPSValuePtr left = tokKind(p) == tkIdentifier ? readIdentifierValue(false) : nullptr;
  if (tokKind(p) == tkOpenRound && !left) {
    left = readFactor();
  } else if (left) {
    left = applySuffixes(std::move(left), false);
  }
  if (!left) return false;
  if (tokKind(p) == tkAssignment) {
    // Turned into a setter call with the object, the index values and the new value: Obj.Items[3]
    // := x passes Obj, 3, x. The declaration d is built in the same order, as makeCall gets both.
    if (left->special == TPSValue::PropertyWrite) {
      TPSClassItem* item = left->property;
      if (item->access == iptR) return err(ceReadOnlyProperty);
      advance(p);
      TPSValuePtr val = readExpression();
      if (!val) return false;
      TPSType* selfType = resolveAlias(left->params[0].expected);
      TPSParametersDecl d;
      TPSParameterDecl self;
      self.name = "SELF", self.type = selfType;
      d.params.push_back(self);
      for (auto& prm : item->decl.params) d.params.push_back(prm);
      TPSParameterDecl value;
      value.name = "VALUE", value.type = item->decl.result;
      d.params.push_back(value);
      // The setter's helper is created at the first write and its number kept in the property, so
      // later writes reuse it.
      if (item->writeProcNo < 0) {
        std::string imp = "class:" + item->owner->name + "|" + item->name + "@|";
        std::uint32_t n = static_cast<std::uint32_t>(item->decl.params.size() + 1);
        // Appends the count as four bytes, lowest first: one index parameter gives n = 2 and the
        // bytes 2, 0, 0, 0.
        for (int i = 0; i < 4; ++i) imp.push_back(static_cast<char>(n >> (8 * i)));
        item->writeProcNo = helperProc(imp, d);
      }
      std::vector<TPSValuePtr> args;
      for (auto& prm : left->params) args.push_back(std::move(prm.value));
      args.push_back(std::move(val));
      TPSValuePtr call = makeCall(item->writeProcNo, d, std::move(args), left->pos, left->row, left->col);
      if (!call) return false;
      return emitDiscardedCall(call.get());
    }
    if (left->special == TPSValue::IndexedRead) {
      TPSValue* base = left->params[0].value.get();
      // The helper changes the string or array in place, so a computed value cannot be the target.
      if (base->kind != TPSValue::Var) return err(ceVariableExpected);
      std::uint8_t b = baseOf(base->type);
      advance(p);
      TPSValuePtr val = readExpression();
      if (!val) return false;
      std::uint8_t vb = baseOf(val->type);
      const char* name;
      if (isVariantBase(b)) {
        name = "VARARRAYSET";
      } else {
        // A string element takes a single character; an element of a variant array takes whatever
        // the expression gives.
        if (vb != tcChar && vb != tcWideChar) return err(ceTypeMismatch);
        name = (b == tcString || b == tcPChar) ? "STRSET" : "WSTRSET";
      }
      // The number is used as an index without a check, so the builtins must have been declared
      // before any statement is compiled.
      int no = findProcUpper(name, nameHashOf(name));
      const TPSParametersDecl& decl = static_cast<TPSExternalProcedure*>(procs_[no].get())->regProc->decl;
      std::vector<TPSValuePtr> args;
      // The helper expects value, index, target, the reverse of the written order: S[2] := 'x'
      // passes 'x', 2, S.
      args.push_back(std::move(val));
      args.push_back(std::move(left->params[1].value));
      args.push_back(std::move(left->params[0].value));
      TPSValuePtr call = makeCall(no, decl, std::move(args), left->pos, left->row, left->col);
      if (!call) return false;
      return emitDiscardedCall(call.get());
    }
    if (left->kind == TPSValue::Var) {
      advance(p);
      TPSValuePtr right = readExpression();
      if (!right) return false;
      // Applies to the whole global variable, not to a part of it. The helper gets the variable's
      // name as a string, not its address.
      if (left->globalIndex >= 0 && left->subs.empty() &&
          baseOf(vars_[left->globalIndex]->type) == tcNotificationVariant) {
        int no = findProcUpper("!NOTIFICATIONVARIANTSET", nameHashOf("!NOTIFICATIONVARIANTSET"));
        const TPSParametersDecl& decl = static_cast<TPSExternalProcedure*>(procs_[no].get())->regProc->decl;
        std::vector<TPSValuePtr> args;
        args.push_back(stringConst(vars_[left->globalIndex]->name));
        args.push_back(std::move(right));
        TPSValuePtr call = makeCall(no, decl, std::move(args), left->pos, left->row, left->col);
        if (!call) return false;
        return emitDiscardedCall(call.get());
      }
      return emitAssignment(left.get(), right.get());
    }
    // a constant, a type or a field of a computed value cannot be assigned to
    if (!left->isCall()) return err(ceVariableExpected);
  }
  // A variable alone is no statement, while a call is one and its result is thrown away.
  if (left->kind == TPSValue::Var) return err(ceAssignmentExpected);
  if (left->isCall()) return emitDiscardedCall(left.get());
  return err(ceInternalError, "20");
}

bool TPSPascalCompiler::compileBreakContinue(bool isBreak) {
  if (!loop_) return err(ceNotInLoop);
  emitLoopExit(isBreak);
  advance(*p_);
  return true;
}

// Emits a break or continue. Without a try in between it pops the extra slots and jumps, and the
// loop patches the jump later. With a try in between, the exception frame has to be left first:
// the wish is stored in the try's flag variable, the frame is popped, and code behind the try's
// "end" tests the flag and goes on from there.
void TPSPascalCompiler::emitLoopExit(bool isBreak) {
  if (!loop_->routes.empty()) {
    TryRoute* route = loop_->routes.back();
    // Releases what was pushed since the frame began: depth 7 with depthAtFrame 5 gives two pops.
    // stackDepth_ itself stays, because the code after the break is compiled as if the break had
    // not run.
    for (std::uint32_t i = route->depthAtFrame; i < stackDepth_; ++i) code().u8(format::opPop);
    Operand flag;
    flag.varNo = route->flagVar;
    code().u8(format::opAssign);
    emitOperand(flag);
    TPSConstValue v;
    v.type = FindTypeByName("BYTE");
    // 1 means break and 2 continue; the loop over "which" in compileTry tests for the same values.
    v.i = isBreak ? 1 : 2;
    emitConstOperand(v);
    code().u8(format::opPopExceptionFrame);
    // The frame is closed with the kind of the section being compiled; compileTry changes popKind
    // when a handler starts.
    code().u8(route->popKind);
    (isBreak ? route->usedBreak : route->usedContinue) = true;
    return;
  }
  // the innermost case releases its own X and T by turning the jump into a
  // pop-pop-jump; every case around it needs its two pops here
  int pops = withDepth_ + (caseDepth_ > 1 ? 2 * (caseDepth_ - 1) : 0);
  // One with slot inside two nested cases gives 1 + 2 = 3 pops; the innermost case's two slots go
  // with its rewritten jump.
  for (int i = 0; i < pops; ++i) code().u8(format::opPop);
  std::uint32_t at = emitJumpPlaceholder(format::opJump);
  (isBreak ? loop_->breaks : loop_->continues).push_back(at);
}

// Saves the loop state and the frame depths for the duration of a loop body.
struct LoopScope {
  LoopScope(TPSPascalCompiler::LoopInfo*& cur, TPSPascalCompiler::LoopInfo* mine, int& w, int& t, int& h, int& c)
      : cur_(cur), saved_(cur), w_(w), t_(t), h_(h), c_(c), sw_(w), st_(t), sh_(h), sc_(c) {
    cur = mine;
    // The counts start again at 0, since a break must release only what was stacked inside its own
    // loop.
    w = t = h = c = 0;
  }
  // Runs on early returns too, so the surrounding loop's state comes back after an error.
  ~LoopScope() {
    cur_ = saved_;
    w_ = sw_, t_ = st_, h_ = sh_, c_ = sc_;
  }
  TPSPascalCompiler::LoopInfo*& cur_;
  TPSPascalCompiler::LoopInfo* saved_;
  int &w_, &t_, &h_, &c_;
  int sw_, st_, sh_, sc_;
};

// The condition is computed into a temporary, copied to the flag and the temporary released before
// the jump. Neither branch therefore has an extra slot on the stack, and break needs no pop for an
// if.
bool TPSPascalCompiler::compileIf() {
  TPSPascalParser& p = *p_;
  writeLineRecord();
  advance(p);
  TPSValuePtr cond = readExpression();
  if (!cond) return false;
  if (tokKind(p) != tkThen) return err(ceThenExpected);
  advance(p);
  std::uint32_t t = pushTemp(booleanType_);
  if (!emitCondition(cond.get(), t)) return false;
  Operand to;
  to.varNo = t;
  code().u8(format::opSetFlag);
  emitOperand(to);
  // The 1 inverts the value, so the jump on the flag skips the then part when the condition is
  // false.
  code().u8(1);
  popTemps(1);
  std::uint32_t j1 = emitJumpPlaceholder(format::opJumpIfFlag);
  if (!compileBlock(bkOneElse)) return false;
  if (tokKind(p) == tkElse) {
    // Written before j1 is patched, so that a false condition lands behind this jump, at the else
    // part.
    std::uint32_t j2 = emitJumpPlaceholder(format::opJump);
    patchJumpHere(j1);
    advance(p);
    if (!compileBlock(bkOne)) return false;
    patchJumpHere(j2);
  } else {
    patchJumpHere(j1);
  }
  return true;
}

// A conditional jump whose condition operand follows the offset.
struct CondJump {
  // offsetPos is the field to patch and end the place the offset counts from. With a field at 10,
  // an operand ending at 20 and a target of 50, the offset is 30.
  std::uint32_t offsetPos, end;
};

// The condition is tested at the top and its result kept in one temporary that lives as long as
// the loop. False jumps out past the jump back; break ends there as well, and continue returns to
// the test.
bool TPSPascalCompiler::compileWhile() {
  TPSPascalParser& p = *p_;
  writeLineRecord();
  advance(p);
  TPSValuePtr cond = readExpression();
  if (!cond) return false;
  if (tokKind(p) != tkDo) return err(ceDoExpected);
  advance(p);
  std::uint32_t t = pushTemp(booleanType_);
  LoopInfo info;
  // Taken after the push, or each pass would push another temporary.
  std::uint32_t start = static_cast<std::uint32_t>(code().size());
  std::uint32_t loopStart = start;
  {
    LoopScope scope(loop_, &info, withDepth_, tryDepth_, handlerDepth_, caseDepth_);
    if (!emitCondition(cond.get(), t)) return false;
    std::uint32_t jf = emitJumpPlaceholder(format::opJumpIfFalse);
    Operand to;
    to.varNo = t;
    emitOperand(to);
    CondJump exitJump{jf, static_cast<std::uint32_t>(code().size())};
    if (!compileBlock(bkOne)) return false;
    writeLineRecord();
    emitJumpBack(format::opJump, loopStart);
    code().patchI32(exitJump.offsetPos, static_cast<std::int32_t>(code().size() - exitJump.end));
  }
  for (auto b : info.breaks) patchJumpHere(b);
  // Plain jumps count from behind their 4-byte field: c = 40 and loopStart = 10 give -34.
  for (auto c : info.continues)
    code().patchI32(c, static_cast<std::int32_t>(static_cast<std::int64_t>(loopStart) - (c + 4)));
  // False condition and break both land before this pop, so every way out releases the temporary.
  popTemps(1);
  return checkJumps(start, static_cast<std::uint32_t>(code().size()));
}

bool TPSPascalCompiler::compileRepeat() {
  TPSPascalParser& p = *p_;
  writeLineRecord();
  advance(p);
  std::uint32_t t = pushTemp(booleanType_);
  LoopInfo info;
  std::uint32_t start = static_cast<std::uint32_t>(code().size());
  std::uint32_t condStart;
  {
    LoopScope scope(loop_, &info, withDepth_, tryDepth_, handlerDepth_, caseDepth_);
    if (!compileBlock(bkRepeat)) return false;
    writeLineRecord();
    advance(p);  // "until"
    // continue must still test the condition, so it leads here and not to the start of the body.
    condStart = static_cast<std::uint32_t>(code().size());
    TPSValuePtr cond = readExpression();
    if (!cond) return false;
    if (!emitCondition(cond.get(), t)) return false;
    code().u8(format::opJumpIfFalse);
    std::uint32_t at = static_cast<std::uint32_t>(code().size());
    // The offset counts from behind the operand, whose length is known only once it is written, so
    // a zero holds the place until the patch below.
    code().u32(0);
    Operand to;
    to.varNo = t;
    emitOperand(to);
    code().patchI32(
        at, static_cast<std::int32_t>(static_cast<std::int64_t>(start) - static_cast<std::int64_t>(code().size())));
  }
  for (auto b : info.breaks) patchJumpHere(b);
  for (auto c : info.continues)
    code().patchI32(c, static_cast<std::int32_t>(static_cast<std::int64_t>(condStart) - (c + 4)));
  popTemps(1);
  return checkJumps(start, static_cast<std::uint32_t>(code().size()));
}

namespace {

// The values a for variable or bound of type t can hold; an enumeration is
// held as the unsigned integer just wide enough for it. False for variants.
bool ordinalRange(TPSType* t, std::int64_t& first, std::int64_t& last) {
  t = resolveAlias(t);
  switch (t ? t->baseType() : 0) {
    case tcU8:
      first = 0, last = UINT8_MAX;
      return true;
    case tcS8:
      first = INT8_MIN, last = INT8_MAX;
      return true;
    case tcU16:
      first = 0, last = UINT16_MAX;
      return true;
    case tcS16:
      first = INT16_MIN, last = INT16_MAX;
      return true;
    case tcU32:
      first = 0, last = UINT32_MAX;
      return true;
    case tcS32:
      first = INT32_MIN, last = INT32_MAX;
      return true;
    case tcS64:
      first = INT64_MIN, last = INT64_MAX;
      return true;
    case tcEnum: {
      const std::uint32_t high = static_cast<TPSEnumType*>(t)->highValue;
      // A highValue of 4 gives the range 0 to 255, and one of 300 gives 0 to 65535.
      first = 0, last = high <= UINT8_MAX ? UINT8_MAX : high <= UINT16_MAX ? UINT16_MAX : UINT32_MAX;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Accepts an integer, enumeration or variant variable and bound. The lambdas below each emit one
// building block (bound test, limit test, step), and the final part arranges them into the integer
// or the plain form. The end expression is not stored beforehand: each bound test prepares it
// again, so it is evaluated anew on every pass.
bool TPSPascalCompiler::compileFor() {
  TPSPascalParser& p = *p_;
  // Kept for the code after the body, when the parser has long moved past the for line.
  const std::int64_t forPos = tokPos(p);
  const std::uint32_t forRow = tokRow(p), forCol = tokCol(p);
  writeLineRecord();
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
  TPSValuePtr var = readIdentifierValue(true);
  if (!var) return false;
  var = applySuffixes(std::move(var), true);
  if (!var) return false;
  if (var->kind != TPSValue::Var) return err(ceVariableExpected);
  std::uint8_t vb = baseOf(var->type);
  if (!(isIntegerBase(vb) || vb == tcEnum || isVariantBase(vb))) return err(ceTypeMismatch);
  if (tokKind(p) != tkAssignment) return err(ceAssignmentExpected);
  advance(p);
  TPSValuePtr from = readExpression();
  if (!from) return false;
  bool down;
  if (tokKind(p) == tkTo)
    down = false;
  else if (tokKind(p) == tkDownto)
    down = true;
  else
    return err(ceToExpected);
  advance(p);
  TPSValuePtr to = readExpression();
  if (!to) return false;
  std::uint8_t tb = baseOf(to->type);
  if (!(isIntegerBase(tb) || tb == tcEnum || isVariantBase(tb))) return err(ceTypeMismatch);
  if (tokKind(p) != tkDo) return err(ceDoExpected);
  advance(p);

  // A variable at the last value its type holds (the first for downto) ends
  // the loop there: a step would wrap around. With an integer variable and
  // bound, "step, then V <= B" is "V < B, then step" as long as V is not at
  // that limit, and V < B already rules the limit out when B cannot pass
  // it. So the loop is
  //   V := A; if not (V <= B) then exit;
  //   body: S;
  //   continue: if not (V < B) then goto last; [if V = limit then exit;] step V; goto body;
  //   last: if V <> limit then step V;  (the first value that failed the test)
  // and costs no more per pass than the plain form. A variant variable or
  // bound keeps the plain form ("step, then V <= B"), with the limit check
  // before the step for an integer variable.
  std::int64_t first, last;
  const bool hasLimit = ordinalRange(var->type, first, last);
  const std::int64_t limitValue = down ? first : last;
  std::int64_t boundFirst, boundLast;
  const bool integerForm = hasLimit && ordinalRange(to->type, boundFirst, boundLast);
  // A constant bound has a single value. For a byte variable, "to 255" cannot pass the limit and
  // needs no limit test in the loop, whereas a 32-bit integer variable as bound could reach
  // 2147483647 and does.
  if (integerForm && to->kind == TPSValue::Data) boundFirst = boundLast = to->data.i;
  const bool boundPassesLimit = !integerForm || (down ? boundFirst < first : boundLast > last);

  if (!emitAssignment(var.get(), from.get())) return false;
  std::uint32_t t = pushTemp(booleanType_);
  Operand tOp;
  tOp.varNo = t;
  // T := V op B, then a jump on T with its offset left to patch
  auto testBound = [&](std::uint8_t op, std::uint8_t jumpOp) -> std::optional<CondJump> {
    std::uint32_t temps = 0;
    Operand vo, bo;
    if (!prepareOperand(var.get(), vo, temps, true)) return std::nullopt;
    if (!prepareOperand(to.get(), bo, temps, false)) return std::nullopt;
    code().u8(format::opCompare);
    code().u8(op);
    emitOperand(tOp);
    emitOperand(vo);
    emitOperand(bo);
    // Helper slots go before the jump, so that the stack has the same depth whether or not it is
    // taken.
    popTemps(temps);
    std::uint32_t at = emitJumpPlaceholder(jumpOp);
    emitOperand(tOp);
    return CondJump{at, static_cast<std::uint32_t>(code().size())};
  };
  // T := V = limit, then a jump on T
  auto testLimit = [&](std::uint8_t jumpOp) -> std::optional<CondJump> {
    std::uint32_t temps = 0;
    Operand vo;
    if (!prepareOperand(var.get(), vo, temps, true)) return std::nullopt;
    TPSConstValue limit;
    limit.type = resolveAlias(var->type);
    limit.i = limitValue;
    code().u8(format::opCompare);
    code().u8(format::cmpEqual);
    emitOperand(tOp);
    emitOperand(vo);
    emitConstOperand(limit);
    popTemps(temps);
    std::uint32_t at = emitJumpPlaceholder(jumpOp);
    emitOperand(tOp);
    return CondJump{at, static_cast<std::uint32_t>(code().size())};
  };
  auto step = [&]() {
    std::uint32_t temps = 0;
    Operand vo;
    if (!prepareOperand(var.get(), vo, temps, true)) return false;
    code().u8(down ? format::opDecrement : format::opIncrement);
    emitOperand(vo);
    popTemps(temps);
    return true;
  };
  auto patchHere = [&](const CondJump& j) {
    code().patchI32(j.offsetPos, static_cast<std::int32_t>(code().size() - j.end));
  };

  LoopInfo info;
  std::uint32_t start = static_cast<std::uint32_t>(code().size());
  std::uint32_t contPos;
  std::vector<CondJump> exits;
  {
    LoopScope scope(loop_, &info, withDepth_, tryDepth_, handlerDepth_, caseDepth_);
    auto firstTest = testBound(down ? format::cmpGreaterEqual : format::cmpLessEqual, format::opJumpIfFalse);
    if (!firstTest) return false;
    exits.push_back(*firstTest);
    std::uint32_t bodyStart = static_cast<std::uint32_t>(code().size());
    if (!compileBlock(bkOne)) return false;
    // continue leads here, in front of the step, so it still counts as a pass; jumping to the
    // start would repeat the same value.
    contPos = static_cast<std::uint32_t>(code().size());
    // what follows runs for the for statement (a fault in B is reported there)
    writeLineRecordAt(forPos, forRow, forCol);
    std::optional<CondJump> toLast;
    if (integerForm) {
      toLast = testBound(down ? format::cmpGreater : format::cmpLess, format::opJumpIfFalse);
      if (!toLast) return false;
    }
    // Needed only when the bound may lie beyond the variable's range; otherwise V < B has already
    // ruled the limit out.
    if (hasLimit && boundPassesLimit) {
      auto atLimit = testLimit(format::opJumpIfTrue);
      if (!atLimit) return false;
      exits.push_back(*atLimit);
    }
    if (!step()) return false;
    if (integerForm) {
      emitJumpBack(format::opJump, bodyStart);
      patchHere(*toLast);
      // Reached when V < B fails. After "1 to 3" the variable is stepped from 3 to 4, while a byte
      // that ran up to 255 leaves at 255 unstepped.
      auto atLimit = testLimit(format::opJumpIfTrue);
      if (!atLimit) return false;
      exits.push_back(*atLimit);
      if (!step()) return false;
    } else {
      // The plain form returns to the first test, which compares the stepped variable with the
      // bound.
      emitJumpBack(format::opJump, start);
    }
    // Every exit lands in front of the popTemps below, with T still on the stack, as do the breaks
    // patched next.
    for (const CondJump& e : exits) patchHere(e);
  }
  for (auto b : info.breaks) patchJumpHere(b);
  for (auto c : info.continues)
    code().patchI32(c, static_cast<std::int32_t>(static_cast<std::int64_t>(contPos) - (c + 4)));
  popTemps(1);
  return checkJumps(start, static_cast<std::uint32_t>(code().size()));
}

// Evaluates the selector once into slot X and tests the branches in written order, with the first
// match winning. The labels of a branch are joined into one condition: "1, 5..7:" becomes X = 1 or
// (X >= 5 and X <= 7). T holds each result, and X and T stay on the stack until the case ends.
bool TPSPascalCompiler::compileCase() {
  TPSPascalParser& p = *p_;
  writeLineRecord();
  advance(p);
  TPSValuePtr e = readExpression();
  if (!e) return false;
  if (tokKind(p) != tkOf) return err(ceOfExpected);
  advance(p);
  TPSType* et = resolveAlias(e->type);
  if (!et) return err(ceTypeMismatch);
  std::uint32_t start = static_cast<std::uint32_t>(code().size());
  // The counts mark which loop jumps existed before, so that just the ones written inside this
  // case are changed at its end.
  std::size_t breaksBefore = loop_ ? loop_->breaks.size() : 0;
  std::size_t contsBefore = loop_ ? loop_->continues.size() : 0;
  std::uint32_t x = pushTemp(et);
  {
    Operand xo;
    xo.varNo = x;
    if (!storeValue(xo, et, e.get(), nullptr)) return false;
  }
  std::uint32_t t = pushTemp(booleanType_);
  struct CaseDepthGuard {
    int& depth;
    // Counting by a guard keeps caseDepth_ right on the many early returns.
    explicit CaseDepthGuard(int& d) : depth(d) { ++depth; }
    ~CaseDepthGuard() { --depth; }
  } caseGuard(caseDepth_);
  // makeBinOp takes over its operands, so each comparison needs a fresh value for X.
  auto xValue = [&]() {
    auto v = std::make_unique<TPSValue>(TPSValue::Var);
    v->varNo = x;
    v->type = et;
    v->pos = tokPos(p), v->row = tokRow(p), v->col = tokCol(p);
    return v;
  };
  std::vector<std::uint32_t> endJumps;
  for (;;) {
    if (tokKind(p) == tkEnd) break;
    if (tokKind(p) == tkElse) {
      advance(p);
      if (!compileBlock(bkOne)) return false;
      if (tokKind(p) == tkSemiColon) advance(p);
      if (tokKind(p) != tkEnd) return err(ceEndExpected);
      break;
    }
    TPSValuePtr cond;
    for (;;) {
      TPSValuePtr a = readExpression();
      if (!a) return false;
      TPSValuePtr c;
      if (tokKind(p) == tkTwoDots) {
        advance(p);
        TPSValuePtr b = readExpression();
        if (!b) return false;
        std::int64_t pos = a->pos;
        std::uint32_t row = a->row, col = a->col;
        TPSValuePtr lo = makeBinOp(otGreaterEqual, xValue(), std::move(a), pos, row, col);
        if (!lo) return false;  // the first error ends the compilation
        TPSValuePtr hi = makeBinOp(otLessEqual, xValue(), std::move(b), pos, row, col);
        if (!hi) return false;
        c = makeBinOp(otAnd, std::move(lo), std::move(hi), pos, row, col);
      } else {
        std::int64_t pos = a->pos;
        std::uint32_t row = a->row, col = a->col;
        c = makeBinOp(otEqual, xValue(), std::move(a), pos, row, col);
      }
      if (!c) return false;
      if (cond) {
        std::int64_t pos = c->pos;
        std::uint32_t row = c->row, col = c->col;
        cond = makeBinOp(otOr, std::move(cond), std::move(c), pos, row, col);
        if (!cond) return false;
      } else {
        cond = std::move(c);
      }
      if (tokKind(p) != tkComma) break;
      advance(p);
    }
    if (tokKind(p) != tkColon) return err(ceColonExpected);
    advance(p);
    if (!emitCondition(cond.get(), t)) return false;
    std::uint32_t jf = emitJumpPlaceholder(format::opJumpIfFalse);
    Operand to;
    to.varNo = t;
    emitOperand(to);
    CondJump next{jf, static_cast<std::uint32_t>(code().size())};
    if (!compileBlock(bkOneElse)) return false;
    endJumps.push_back(emitJumpPlaceholder(format::opJump));
    // A failed test lands behind the branch's jump to the end, at the next test or the else part.
    code().patchI32(next.offsetPos, static_cast<std::int32_t>(code().size() - next.end));
    if (tokKind(p) == tkSemiColon) advance(p);
  }
  for (auto j : endJumps) patchJumpHere(j);
  if (loop_) {
    // jumps leaving the loop from here must also release X and T
    auto retarget = [&](std::uint32_t offsetPos) {
      // The opcode is the byte in front of the offset field, so exchanging it leaves the offset
      // valid. A jump from a nested case is set to the same opcode again by the outer case, which
      // changes nothing; the outer slots were popped by emitLoopExit.
      const_cast<char&>(code().data()[offsetPos - 1]) = static_cast<char>(format::opPopPopJump);
    };
    for (std::size_t i = breaksBefore; i < loop_->breaks.size(); ++i) retarget(loop_->breaks[i]);
    for (std::size_t i = contsBefore; i < loop_->continues.size(); ++i) retarget(loop_->continues[i]);
  }
  popTemps(2);
  advance(p);  // "end"
  return checkJumps(start, static_cast<std::uint32_t>(code().size()));
}

// Gives each object or record a stack slot that names in the body are looked up through. A class
// value is stored in the slot, while a record is not copied: the slot points to it, so writes
// reach the variable itself.
bool TPSPascalCompiler::compileWith() {
  TPSPascalParser& p = *p_;
  writeLineRecord();
  advance(p);
  std::uint32_t start = static_cast<std::uint32_t>(code().size());
  std::size_t withBefore = withStack_.size();
  std::uint32_t slots = 0;
  for (;;) {
    TPSValuePtr r = readExpression();
    if (!r) return false;
    TPSType* rt = resolveAlias(r->type);
    std::uint8_t rb = rt ? rt->baseType() : 0;
    if (rb != tcRecord && rb != tcClass) return errAt(ceClassTypeExpected, {}, r->pos, r->row, r->col);
    std::uint32_t slot;
    if (rb == tcRecord) {
      if (r->kind != TPSValue::Var) return errAt(ceVariableExpected, {}, r->pos, r->row, r->col);
      slot = pushTemp(pointerType_);
      ++slots;
      std::uint32_t inner = 0;
      Operand target;
      if (!prepareOperand(r.get(), target, inner, true)) return false;
      Operand po;
      po.varNo = slot;
      code().u8(format::opSetPointer);
      emitOperand(po);
      emitOperand(target);
      slots += inner;  // helpers stay until the statement ends
    } else {
      slot = pushTemp(rt);
      ++slots;
      Operand so;
      so.varNo = slot;
      if (!storeValue(so, rt, r.get(), nullptr)) return false;
    }
    // Entered before the next item is read, so in "with a, b do" the name b can already be a
    // member of a.
    withStack_.push_back({slot, rt});
    if (tokKind(p) != tkComma) break;
    advance(p);
  }
  if (tokKind(p) != tkDo) return err(ceDoExpected);
  advance(p);
  // Raised for the body alone, where a break or continue has to pop these slots.
  withDepth_ += static_cast<int>(slots);
  bool ok = compileBlock(bkOne);
  withDepth_ -= static_cast<int>(slots);
  withStack_.resize(withBefore);
  if (!ok) return false;
  popTemps(slots);
  return checkJumps(start, static_cast<std::uint32_t>(code().size()));
}

// Writes a frame opcode with four offsets, then the guarded block and one or two handlers, each
// closed by its own frame pop. Finally and except may come in either order. Inside a loop it also
// sets up a route, so that break and continue leave through the frame; the last part sends them
// on.
bool TPSPascalCompiler::compileTry() {
  TPSPascalParser& p = *p_;
  advance(p);
  TryRoute route;
  if (loop_) {
    route.flagVar = pushTemp(FindTypeByName("BYTE"));
    // Measured after the flag was pushed, so the pops in emitLoopExit stop above the flag.
    route.depthAtFrame = stackDepth_;
    loop_->routes.push_back(&route);
  }
  struct RouteGuard {
    LoopInfo* loop;
    // The loop holds a pointer to the local route, which must be gone before this function
    // returns, also after an error.
    ~RouteGuard() {
      if (loop) loop->routes.pop_back();
    }
  } guard{loop_};
  code().u8(format::opPushExceptionFrame);
  std::uint32_t offsets = static_cast<std::uint32_t>(code().size());
  // In order: finally, except, second finally, end of the statement. A section that is absent
  // keeps kNoFrameOffset.
  for (int i = 0; i < 4; ++i) code().u32(format::kNoFrameOffset);
  std::uint32_t start = static_cast<std::uint32_t>(code().size());
  auto setOffset = [&](int which) {
    // Offsets count from behind the four fields: with the fields at 101 and a handler at 150, 150
    // - 117 = 33 is stored.
    code().patchU32(offsets + 4 * which, static_cast<std::uint32_t>(code().size() - (offsets + 16)));
  };
  ++tryDepth_;
  bool ok = compileBlock(bkTry);
  --tryDepth_;
  if (!ok) return false;
  code().u8(format::opPopExceptionFrame);
  code().u8(format::pfEndTry);
  if (!checkJumps(start, static_cast<std::uint32_t>(code().size()))) return false;
  auto handler = [&](std::uint8_t popKind) -> bool {
    std::uint32_t hs = static_cast<std::uint32_t>(code().size());
    // Set before the handler is compiled, since a break inside it must close the frame with this
    // kind.
    route.popKind = popKind;
    advance(p);
    ++handlerDepth_;
    bool r = compileBlock(bkHandler);
    --handlerDepth_;
    if (!r) return false;
    code().u8(format::opPopExceptionFrame);
    code().u8(popKind);
    return checkJumps(hs, static_cast<std::uint32_t>(code().size()));
  };
  if (tokKind(p) == tkFinally) {
    setOffset(0);
    if (!handler(format::pfEndFinally)) return false;
    if (tokKind(p) == tkExcept) {
      setOffset(1);
      if (!handler(format::pfEndExcept)) return false;
      if (tokKind(p) != tkEnd) return err(ceEndExpected);
    } else if (tokKind(p) != tkEnd) {
      return err(ceEndExpected);
    }
  } else if (tokKind(p) == tkExcept) {
    setOffset(1);
    if (!handler(format::pfEndExcept)) return false;
    if (tokKind(p) == tkFinally) {
      // A finally behind an except has its own offset and pop kind, different from a finally that
      // comes first.
      setOffset(2);
      if (!handler(format::pfEndSecondFinally)) return false;
      if (tokKind(p) != tkEnd) return err(ceEndExpected);
    } else if (tokKind(p) != tkEnd) {
      return err(ceEndExpected);
    }
  } else {
    return err(ceEndExpected);
  }
  setOffset(3);
  advance(p);  // "end"
  if (guard.loop) {
    // Removed before the exits are written, so emitLoopExit now picks the next surrounding try or
    // the loop itself. Clearing guard.loop prevents a second removal.
    loop_->routes.pop_back();
    guard.loop = nullptr;
    // send a pending break or continue on, releasing the flag first
    for (int which = 1; which <= 2; ++which) {
      if (!(which == 1 ? route.usedBreak : route.usedContinue)) continue;
      Operand flag;
      flag.varNo = route.flagVar;
      std::uint32_t t = pushTemp(booleanType_);
      Operand to;
      to.varNo = t;
      code().u8(format::opCompare);
      code().u8(format::cmpEqual);
      emitOperand(to);
      emitOperand(flag);
      TPSConstValue v;
      v.type = FindTypeByName("BYTE");
      v.i = which;
      emitConstOperand(v);
      code().u8(format::opSetFlag);
      emitOperand(to);
      // Inverted as in compileIf: the exit is skipped when the flag does not hold this value.
      code().u8(1);
      popTemps(1);
      std::uint32_t skip = emitJumpPlaceholder(format::opJumpIfFlag);
      code().u8(format::opPop);
      // On the exit path the flag is popped, and an outer try counts its pops from stackDepth_, so
      // the depth must be one less here. It is raised again because the skipping path still has
      // the flag.
      --stackDepth_;
      emitLoopExit(which == 1);
      ++stackDepth_;
      patchJumpHere(skip);
    }
    // Releases the flag on the normal path.
    popTemps(1);
  }
  return true;
}

// Writes a jump without a target and records it; placeGotos fills it in when the procedure is
// complete, so forward and backward gotos are treated alike.
bool TPSPascalCompiler::compileGoto() {
  TPSPascalParser& p = *p_;
  writeLineRecord();
  advance(p);
  if (tokKind(p) != tkIdentifier) return err(ceIdentifierExpected);
  const std::string& up = tokText(p);
  std::uint32_t h = nameHashOf(up);
  for (std::size_t i = 0; i < proc_->labels.size(); ++i) {
    TPSLabel& l = proc_->labels[i];
    if (l.nameHash != h || l.name != up) continue;
    // The label lies inside a statement that is already closed, so jumping to it would bypass the
    // slots or frame that statement sets up.
    if (l.sealed) return err(ceInvalidJump);
    std::uint32_t at = emitJumpPlaceholder(format::opJump);
    TPSGotoFixup g;
    g.afterOffset = at + 4;
    g.label = static_cast<std::uint32_t>(i);
    proc_->gotos.push_back(g);
    advance(p);
    return true;
  }
  return err(ceUnknownIdentifier, tokRaw(p));
}

// Called when the code from start to end of a statement that holds stack slots or a frame is
// complete; no goto may cross its border in either direction. compileIf keeps nothing on the stack
// during its branches and does not call it. Labels inside are sealed, so that later gotos to them
// fail at once in compileGoto.
bool TPSPascalCompiler::checkJumps(std::uint32_t start, std::uint32_t end) {
  for (auto& l : proc_->labels)
    if (l.codePos >= static_cast<std::int64_t>(start) && l.codePos < static_cast<std::int64_t>(end)) l.sealed = true;
  for (auto& g : proc_->gotos) {
    std::int64_t target = proc_->labels[g.label].codePos;
    // afterOffset lies behind the jump, hence "greater than start" and "up to end" here, while a
    // label's position follows the usual half-open range.
    bool fromInside = g.afterOffset > start && g.afterOffset <= end;
    bool toInside = target >= static_cast<std::int64_t>(start) && target < static_cast<std::int64_t>(end);
    // A label not placed yet has a negative position and so counts as outside: it can only come
    // after end.
    if (fromInside && !toInside) return err(ceInvalidJump);
    // Catches a goto written before the statement that leads to a label inside it.
    if (!fromInside && target >= 0 && toInside && g.afterOffset <= start) return err(ceInvalidJump);
  }
  return true;
}

}  // namespace pasrun
