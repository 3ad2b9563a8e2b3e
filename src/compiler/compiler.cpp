// Per-compilation tables, the registration interface and the built-in set.
#include "compiler/compiler.h"

#include <algorithm>

#include "compiler/compiler_internal.h"
#include "runtime/format/standard_procedures.h"

namespace pasrun {

bool parseGuidText(const std::string& s, std::uint8_t out[16]);

// Error events of the main parser count only while p_ points to it. parserFailed_ is set even when
// reportErrors_ is off, so the failure remains visible to the compiler although no message was
// added.
TPSPascalCompiler::TPSPascalCompiler() : parser_(std::make_unique<TPSPascalParser>()) {
  parser_->OnParserError = [this](TPSPascalParser&, TPSParserError e) {
    int kind = e == peComment  ? ceCommentError
               : e == peString ? ceStringError
               : e == peChar   ? ceCharError
                               : ceSyntaxError;
    if (p_ == parser_.get() && reportErrors_) MakeError(std::string(), kind, std::string());
    if (p_ == parser_.get()) parserFailed_ = true;
  };
  p_ = parser_.get();
}

TPSPascalCompiler::~TPSPascalCompiler() = default;

// Gives null for an index past the end. The message remains owned by the compiler.
TPSPascalCompilerMessage* TPSPascalCompiler::Msg(std::size_t i) const {
  return i < messages_.size() ? messages_[i].get() : nullptr;
}

// Adds an error and marks the compilation as failed. The position comes from parser_ and not from
// p_, so a message raised while other text is being parsed still points into the script. The
// returned pointer stays valid while messages_ grows, since the vector holds owning pointers and
// not the objects.
TPSPascalCompilerMessage* TPSPascalCompiler::MakeError(const std::string& module, int kind, const std::string& param) {
  auto m = std::make_unique<TPSPascalCompilerError>(static_cast<std::uint8_t>(kind), param, module);
  m->TakePosition(*parser_);
  failed_ = true;
  messages_.push_back(std::move(m));
  return messages_.back().get();
}

// Works like MakeError but leaves failed_ alone, so a warning by itself does not fail the
// compilation. The same holds for MakeHint.
TPSPascalCompilerMessage* TPSPascalCompiler::MakeWarning(const std::string& module, int kind,
                                                         const std::string& param) {
  auto m = std::make_unique<TPSPascalCompilerWarning>(static_cast<std::uint8_t>(kind), param, module);
  m->TakePosition(*parser_);
  messages_.push_back(std::move(m));
  return messages_.back().get();
}

TPSPascalCompilerMessage* TPSPascalCompiler::MakeHint(const std::string& module, int kind, const std::string& param) {
  auto m = std::make_unique<TPSPascalCompilerHint>(static_cast<std::uint8_t>(kind), param, module);
  m->TakePosition(*parser_);
  messages_.push_back(std::move(m));
  return messages_.back().get();
}

// Looks for error objects among the messages and does not consult failed_, so the answer follows
// the list as it is now.
bool TPSPascalCompiler::HasErrors() const {
  for (auto& m : messages_)
    if (dynamic_cast<TPSPascalCompilerError*>(m.get())) return true;
  return false;
}

// ---- tables -------------------------------------------------------------------

void TPSPascalCompiler::resetTables() {
  types_.clear(), typeIndex_.clear();
  consts_.clear(), constIndex_.clear();
  vars_.clear(), varIndex_.clear();
  regProcs_.clear(), regProcIndex_.clear();
  procs_.clear(), procIndex_.clear();
  classes_.clear();
  interfaces_.clear();
  usedTypeCounter_ = 0;
  booleanType_ = anyStringType_ = pointerType_ = stringType_ = charType_ = wideCharType_ = nullptr;
  unicodeStringType_ = wideStringType_ = longIntType_ = longWordType_ = int64Type_ = nullptr;
  extendedType_ = variantType_ = variantArrayType_ = typeValueType_ = u32Type_ = nullptr;
  idispatchType_ = nullptr;
  pendingNatives_.clear(), pendingNativeIndex_.clear();
  firstUseDeclarations_ = nullptr;
  preparedClassTypes_.clear();
  proc_ = nullptr;
  procNo_ = mainProcNo_ = -1;
  withStack_.clear();
  loop_ = nullptr;
  withDepth_ = tryDepth_ = handlerDepth_ = caseDepth_ = 0;
  stackDepth_ = 0;
}

// Guards the Declare methods: what they add goes into tables that resetTables empties, so they
// insist on a compilation in progress.
void TPSPascalCompiler::ensureCompiling() const {
  if (!compiling_) throw EPSCompilerException("This function can only be called from within the OnUses event");
}

// The table owns the type and the index records its position, so entries must not be removed or
// reordered later. The hash has to be set before the call. A type without a name is stored but
// cannot be found by name, as with an array type written inline.
TPSType* TPSPascalCompiler::addType(std::unique_ptr<TPSType> t) {
  int idx = static_cast<int>(types_.size());
  if (!t->name.empty()) typeIndex_.add(t->nameHash, idx);
  types_.push_back(std::move(t));
  return types_.back().get();
}

TPSConstant* TPSPascalCompiler::addConstant(std::unique_ptr<TPSConstant> c) {
  constIndex_.add(c->nameHash, static_cast<int>(consts_.size()));
  consts_.push_back(std::move(c));
  return consts_.back().get();
}

TPSVar* TPSPascalCompiler::addVariable(std::unique_ptr<TPSVar> v) {
  varIndex_.add(v->nameHash, static_cast<int>(vars_.size()));
  vars_.push_back(std::move(v));
  return vars_.back().get();
}

// The index entry uses the hash as it is now. Changing the name or hash afterwards requires a new
// index, as declareStandardProcedures shows.
TPSRegProc* TPSPascalCompiler::addRegProc(std::unique_ptr<TPSRegProc> p) {
  regProcIndex_.add(p->nameHash, static_cast<int>(regProcs_.size()));
  regProcs_.push_back(std::move(p));
  return regProcs_.back().get();
}

// Returns the position in procs_, which is the number that opCall carries in the generated code.
// Internal procedures are indexed under their own name and external ones under that of their
// registration; an external one without a name can be reached only by number.
int TPSPascalCompiler::addProcedure(std::unique_ptr<TPSProcedure> p) {
  int idx = static_cast<int>(procs_.size());
  if (p->isInternal()) {
    auto* ip = static_cast<TPSInternalProcedure*>(p.get());
    procIndex_.add(ip->nameHash, idx);
  } else {
    auto* ep = static_cast<TPSExternalProcedure*>(p.get());
    if (!ep->regProc->name.empty()) procIndex_.add(ep->regProc->nameHash, idx);
  }
  procs_.push_back(std::move(p));
  return idx;
}

TPSType* TPSPascalCompiler::findTypeUpper(std::string_view upper, std::uint32_t hash) const {
  auto match = [&](int k) { return types_[k]->name == upper; };
  int i = typeIndex_.find(hash, match);
  if (i < 0 && unknownName(upper, hash)) i = typeIndex_.find(hash, match);
  return i < 0 ? nullptr : resolveAlias(types_[i].get());
}

TPSConstant* TPSPascalCompiler::findConstantUpper(std::string_view upper, std::uint32_t hash) const {
  auto match = [&](int k) { return consts_[k]->name == upper; };
  int i = constIndex_.find(hash, match);
  if (i < 0 && unknownName(upper, hash)) i = constIndex_.find(hash, match);
  return i < 0 ? nullptr : consts_[i].get();
}

int TPSPascalCompiler::findVariableUpper(std::string_view upper, std::uint32_t hash) const {
  // Waiting declarations declare no variables: a miss stays a miss. A host
  // variable of a prepared class type needs its class's members.
  int i = varIndex_.find(hash, [&](int k) { return vars_[k]->name == upper; });
  if (i >= 0 && firstUseDeclarations_) {
    TPSType* t = vars_[i]->type;
    if (t && t->baseType() == tcClass && !static_cast<TPSClassType*>(t)->cls) runFirstUseDeclarations();
  }
  return i;
}

// Searches the procedures the program already contains. Functions that are registered but not yet
// used are found through findProcUpper instead.
int TPSPascalCompiler::findUsedProcUpper(std::string_view upper, std::uint32_t hash) const {
  return procIndex_.find(hash, [&](int k) {
    TPSProcedure* p = procs_[k].get();
    if (p->isInternal()) return static_cast<TPSInternalProcedure*>(p)->name == upper;
    return static_cast<TPSExternalProcedure*>(p)->regProc->name == upper;
  });
}

// The types of the result and of the parameters are marked here because they now belong to the
// program. A procedure without a result and an untyped parameter both pass null, which
// markTypeUsed ignores.
int TPSPascalCompiler::addUsedProcedureFor(TPSRegProc* rp) {
  for (auto& t : std::initializer_list<TPSType*>{rp->decl.result}) markTypeUsed(t);
  for (auto& pd : rp->decl.params) markTypeUsed(pd.type);
  return addProcedure(std::make_unique<TPSExternalProcedure>(rp));
}

int TPSPascalCompiler::findProcUpper(std::string_view upper, std::uint32_t hash) {
  int i = findUsedProcUpper(upper, hash);
  if (i >= 0) return i;
  declarePendingNatives(upper, hash);
  auto match = [&](int k) { return regProcs_[k]->name == upper; };
  int r = regProcIndex_.find(hash, match);
  if (r < 0 && unknownName(upper, hash)) r = regProcIndex_.find(hash, match);
  if (r < 0) return -1;
  return addUsedProcedureFor(regProcs_[r].get());
}

bool TPSPascalCompiler::isDuplicate(std::string_view upper, unsigned tables) {
  if (upper == "RESULT") return true;
  std::uint32_t h = nameHashOf(upper);
  if ((tables & dupTypes) && typeIndex_.find(h, [&](int k) { return types_[k]->name == upper; }) >= 0) return true;
  if ((tables & dupProcs) && findUsedProcUpper(upper, h) >= 0) return true;
  if ((tables & dupVars) && findVariableUpper(upper, h) >= 0) return true;
  if ((tables & dupConsts) && findConstantUpper(upper, h)) return true;
  if (unknownName(upper, h)) return isDuplicate(upper, tables);
  return false;
}

// ---- declarations made on first use -------------------------------------------
// The look-ups are const; what they declare on first use is part of the
// compilation's tables all the same, so they declare through a non-const
// this (the compiler itself is never a const object).

void TPSPascalCompiler::DeclareNativeFunctionOnFirstUse(std::string upperName, const char* text, std::size_t tag) {
  ensureCompiling();
  addPendingNative(std::move(upperName), text, PendingParser::kNative, tag);
}

void TPSPascalCompiler::addPendingNative(std::string upperName, std::string_view text, PendingParser parser,
                                         std::size_t tag) {
  if (pendingNatives_.empty()) {
    // The standard procedures and a host's functions: a few hundred.
    constexpr std::size_t kExpected = 512;
    pendingNatives_.reserve(kExpected);
    pendingNativeIndex_.reserve(kExpected);
  }
  const std::uint32_t hash = nameHashOf(upperName);
  pendingNativeIndex_.add(hash, static_cast<int>(pendingNatives_.size()));
  pendingNatives_.push_back({std::move(upperName), hash, text, parser, PendingNative::State::kWaiting, tag});
}

void TPSPascalCompiler::declarePendingNatives(std::string_view upper, std::uint32_t hash) const {
  if (pendingNatives_.empty()) return;
  // Every function of the name, in the order they were handed over (the
  // index lists them newest first).
  std::vector<int> waiting;
  pendingNativeIndex_.find(hash, [&](int k) {
    if (pendingNatives_[k].state == PendingNative::State::kWaiting && pendingNatives_[k].upperName == upper)
      waiting.push_back(k);
    return false;
  });
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    PendingNative& pending = pendingNatives_[*it];
    pending.state = PendingNative::State::kDeclaring;
    declarePending(pending);
    pending.state = PendingNative::State::kDeclared;
  }
}

void TPSPascalCompiler::declarePending(PendingNative& pending) const {
  auto* self = const_cast<TPSPascalCompiler*>(this);
  switch (pending.parser) {
    case PendingParser::kNative:
      self->DeclareNativeFunction(std::string(pending.text));
      break;
    case PendingParser::kHeader:
      self->DeclareFunction(std::string(pending.text));
      break;
    case PendingParser::kUntyped:
      self->declareUntypedProc(pending.text);
      break;
  }
  if (pending.tag != kNoTag && OnFirstUseDeclared) OnFirstUseDeclared(pending.tag);
}

void TPSPascalCompiler::DeclareOnFirstUnknownName(std::function<void(TPSPascalCompiler&)> declare) {
  ensureCompiling();
  if (firstUseDeclarations_) throw EPSCompilerException("Declarations are already waiting for their first use");
  firstUseDeclarations_ = std::move(declare);
}

bool TPSPascalCompiler::knownName(std::string_view upper, std::uint32_t hash) const {
  return typeIndex_.find(hash, [&](int k) { return types_[k]->name == upper; }) >= 0 ||
         constIndex_.find(hash, [&](int k) { return consts_[k]->name == upper; }) >= 0 ||
         varIndex_.find(hash, [&](int k) { return vars_[k]->name == upper; }) >= 0 ||
         regProcIndex_.find(hash, [&](int k) { return regProcs_[k]->name == upper; }) >= 0 ||
         findUsedProcUpper(upper, hash) >= 0 ||
         pendingNativeIndex_.find(hash, [&](int k) { return pendingNatives_[k].upperName == upper; }) >= 0;
}

bool TPSPascalCompiler::unknownName(std::string_view upper, std::uint32_t hash) const {
  if (!firstUseDeclarations_ || knownName(upper, hash)) return false;
  runFirstUseDeclarations();
  return true;
}

void TPSPascalCompiler::runFirstUseDeclarations() const {
  std::function<void(TPSPascalCompiler&)> declare = std::move(firstUseDeclarations_);
  firstUseDeclarations_ = nullptr;
  const std::size_t before = regProcs_.size();
  // Registration errors pass to the compilation, which reports them.
  declare(*const_cast<TPSPascalCompiler*>(this));
  // A function declared before the library and declared by it again must
  // stay the newest of its name, as when it was declared after the library.
  std::vector<std::size_t> again;
  for (std::size_t i = before; i < regProcs_.size(); ++i) {
    const TPSRegProc& rp = *regProcs_[i];
    pendingNativeIndex_.find(rp.nameHash, [&](int k) {
      if (pendingNatives_[k].state == PendingNative::State::kDeclared && pendingNatives_[k].upperName == rp.name)
        again.push_back(static_cast<std::size_t>(k));
      return false;
    });
  }
  std::sort(again.begin(), again.end());
  again.erase(std::unique(again.begin(), again.end()), again.end());
  for (std::size_t k : again) declarePending(pendingNatives_[k]);
}

TPSType* TPSPascalCompiler::PrepareClassType(const std::string& name) {
  ensureCompiling();
  auto t = std::make_unique<TPSClassType>();
  t->setName(name);
  t->exportName = true;
  preparedClassTypes_.push_back(std::move(t));
  return preparedClassTypes_.back().get();
}

TPSVar* TPSPascalCompiler::DeclareHostVariableOfPreparedClass(const std::string& name, TPSType* type) {
  ensureCompiling();
  std::string up = upperName(name);
  if (up == "RESULT" || varIndex_.find(nameHashOf(up), [&](int k) { return vars_[k]->name == up; }) >= 0)
    throw EPSCompilerException("Duplicate identifier '" + name + "'");
  TPSVar* v = addNamedVariable(name, up, type);
  v->used = true;
  return v;
}

TPSVar* TPSPascalCompiler::addNamedVariable(const std::string& name, const std::string& upper, TPSType* type) {
  auto v = std::make_unique<TPSVar>();
  v->originalName = name;
  v->name = upper;
  v->nameHash = nameHashOf(upper);
  v->type = type;
  v->exportName = upper;
  markTypeUsed(type);
  return addVariable(std::move(v));
}

// Gives a type its number in the generated program, together with the types it is built from.
// Components are numbered first: with the counter at 7, an array whose element type is new gives 7
// to the element and 8 to itself. Repeated calls change nothing, so callers may mark freely.
void TPSPascalCompiler::markTypeUsed(TPSType* t) {
  t = resolveAlias(t);
  if (!t || t->used) return;
  // This is set before the recursion so that a type which refers back to itself, such as a
  // procedural type with a parameter of its own type, does not recurse without end.
  t->used = true;
  switch (t->baseType()) {
    case tcRecord:
      for (auto& f : static_cast<TPSRecordType*>(t)->fields) markTypeUsed(f.type);
      break;
    case tcArray:
      markTypeUsed(static_cast<TPSArrayType*>(t)->elementType);
      break;
    case tcStaticArray:
      markTypeUsed(static_cast<TPSStaticArrayType*>(t)->elementType);
      break;
    case tcSet:
      markTypeUsed(static_cast<TPSSetType*>(t)->elementType);
      break;
    case tcProcPtr: {
      auto* pt = static_cast<TPSProceduralType*>(t);
      markTypeUsed(pt->decl.result);
      for (auto& p : pt->decl.params) markTypeUsed(p.type);
      break;
    }
    default:
      break;
  }
  t->finalTypeNo = usedTypeCounter_++;
}

// Encodes a signature in bytes: first whether there is a result, then one byte for each parameter,
// 0 for pmIn and 1 for the other modes. A function with a value parameter and a var parameter
// gives 1, 0, 1. The string is a snapshot and must be made again when the parameters change.
std::string TPSPascalCompiler::makeImportDecl(const TPSParametersDecl& d) const {
  std::string s;
  s.push_back(d.result ? 1 : 0);
  for (auto& p : d.params) s.push_back(p.mode == pmIn ? 0 : 1);
  return s;
}

// ---- registration interface ------------------------------------------------

TPSRegProc* TPSPascalCompiler::DeclareFunction(const std::string& header) {
  // Registers a function from its Pascal header. No duplicate check is made here, unlike in
  // DeclareNativeFunction. A header that does not parse throws before anything enters the tables.
  ensureCompiling();
  auto rp = std::make_unique<TPSRegProc>();
  bool ok;
  {
    PrivateParser pp(*this, header);
    ok = parseHeader(false, std::string(), rp->originalName, rp->decl, nullptr);
  }
  if (!ok) throw EPSCompilerException("Unable to register function " + rp->originalName);
  rp->name = upperName(rp->originalName);
  rp->nameHash = nameHashOf(rp->name);
  rp->importDecl = makeImportDecl(rp->decl);
  return addRegProc(std::move(rp));
}

TPSRegProc* TPSPascalCompiler::DeclareNativeFunction(const std::string& header) {
  ensureCompiling();
  auto rp = std::make_unique<TPSRegProc>();
  bool ok;
  {
    PrivateParser pp(*this, header);
    ok = parseHeader(true, std::string(), rp->originalName, rp->decl, nullptr);
  }
  if (!ok) throw EPSCompilerException("Unable to register function " + header);
  rp->name = upperName(rp->originalName);
  rp->nameHash = nameHashOf(rp->name);
  // The check has to wait until the header is parsed, since the name is known only then. It is
  // skipped when AllowDuplicateRegister is set.
  if (!AllowDuplicateRegister && isDuplicate(rp->name, dupProcs))
    throw EPSCompilerException("Duplicate identifier '" + rp->originalName + "'");
  rp->importDecl = makeImportDecl(rp->decl);
  return addRegProc(std::move(rp));
}

// Creates the constant with its type but without a value, which the caller sets on the returned
// object. The name may not match a procedure, variable or constant, while a type of the same name
// is allowed.
TPSConstant* TPSPascalCompiler::DeclareConstant(const std::string& name, TPSType* type) {
  ensureCompiling();
  if (!type) throw EPSCompilerException("Unable to register constant " + name);
  std::string up = upperName(name);
  if (!AllowDuplicateRegister && isDuplicate(up, dupProcs | dupVars | dupConsts))
    throw EPSCompilerException("Duplicate identifier '" + name + "'");
  auto c = std::make_unique<TPSConstant>();
  c->originalName = name;
  c->name = up;
  c->nameHash = nameHashOf(up);
  c->value.type = type;
  return addConstant(std::move(c));
}

TPSConstant* TPSPascalCompiler::DeclareConstant(const std::string& name, const std::string& typeName) {
  ensureCompiling();
  // An unknown type name arrives as null in the other overload, which throws with the name of the
  // constant.
  return DeclareConstant(name, FindTypeByName(typeName));
}

TPSVar* TPSPascalCompiler::DeclareVariable(const std::string& name, TPSType* type) {
  ensureCompiling();
  if (!type) throw EPSCompilerException("Invalid type for variable " + name);
  std::string up = upperName(name);
  if (up == "RESULT" || findVariableUpper(up, nameHashOf(up)) >= 0)
    throw EPSCompilerException("Duplicate identifier '" + name + "'");
  return addNamedVariable(name, up, type);
}

TPSVar* TPSPascalCompiler::DeclareHostVariable(const std::string& name, const std::string& typeName) {
  ensureCompiling();
  TPSVar* v = DeclareVariable(name, FindTypeByName(typeName));
  // Marks the variable as used without waiting for a reference from the script.
  v->used = true;
  return v;
}

// Adds a named type for a base type code. makeTypeForBase chooses the class of the object, and
// declareBuiltins relies on this when it casts the result for tcEnum to TPSEnumType.
TPSType* TPSPascalCompiler::DeclareBaseType(const std::string& name, std::uint8_t baseType) {
  ensureCompiling();
  std::string up = upperName(name);
  if (!AllowDuplicateRegister && isDuplicate(up, dupTypes | dupProcs | dupVars))
    throw EPSCompilerException("Duplicate identifier '" + name + "'");
  auto t = makeTypeForBase(baseType);
  t->setName(name);
  return addType(std::move(t));
}

TPSTypeLink* TPSPascalCompiler::DeclareTypeAlias(const std::string& name, TPSType* type) {
  ensureCompiling();
  if (!type) throw EPSCompilerException("Invalid Type");
  auto link = std::make_unique<TPSTypeLink>();
  link->setName(name);
  // The link points at the final type and not at another alias, so chains do not build up. With
  // Integer linked to LongInt, an alias of Integer is linked to LongInt as well.
  link->linkTo = resolveAlias(type);
  return static_cast<TPSTypeLink*>(addType(std::move(link)));
}

TPSTypeLink* TPSPascalCompiler::DeclareTypeAlias(const std::string& name, const std::string& typeName) {
  ensureCompiling();
  return DeclareTypeAlias(name, FindTypeByName(typeName));
}

// Registers a type from Pascal source text. Text left over after the type makes the registration
// fail, apart from a closing semicolon. The entry returned is the one that carries the name, which
// for an alias is the link and not its target.
TPSType* TPSPascalCompiler::DeclareTypeText(const std::string& name, const std::string& typeText) {
  ensureCompiling();
  std::string up = upperName(name);
  if (!AllowDuplicateRegister && isDuplicate(up, dupTypes))
    throw EPSCompilerException("Duplicate identifier '" + name + "'");
  TPSType* t;
  {
    PrivateParser pp(*this, typeText);
    t = readTypeText(name);
    // the whole text must have been the type
    if (t && tokKind(pp.parser()) != tkEOF && tokKind(pp.parser()) != tkSemiColon) t = nullptr;
  }
  if (!t) throw EPSCompilerException("Unable to register type " + name);
  // A plain type name gives an alias; find the entry that carries the name.
  TPSType* named = t;
  // For TVarType declared as "Word", t may be the Word type itself. Setting the export flag on it
  // would mark the wrong entry, so the index is searched for the name without resolving aliases.
  if (!up.empty()) {
    int i = typeIndex_.find(nameHashOf(up), [&](int k) { return types_[k]->name == up; });
    if (i >= 0) named = types_[i].get();
  }
  named->exportName = true;
  named->declPos = -1;
  if (named->originalName.empty()) named->originalName = name;
  return named;
}

TPSCompileTimeClass* TPSPascalCompiler::DeclareClass(TPSCompileTimeClass* parent, const std::string& name) {
  ensureCompiling();
  if (TPSCompileTimeClass* c = FindClassByName(name)) {
    if (parent) {
      if (!AllowDuplicateRegister && c->parent) throw EPSCompilerException("Duplicate identifier '" + name + "'");
      c->parent = parent;
    }
    return c;
  }
  std::unique_ptr<TPSClassType> t;
  const std::string up = upperName(name);
  for (auto it = preparedClassTypes_.begin(); it != preparedClassTypes_.end(); ++it)
    if ((*it)->name == up) {
      t = std::move(*it);
      preparedClassTypes_.erase(it);
      break;
    }
  if (!t) {
    t = std::make_unique<TPSClassType>();
    t->setName(name);
    t->exportName = true;
  }
  auto* ct = static_cast<TPSClassType*>(addType(std::move(t)));
  classes_.push_back(std::make_unique<TPSCompileTimeClass>(this, name, ct));
  TPSCompileTimeClass* c = classes_.back().get();
  c->parent = parent;
  ct->cls = c;
  return c;
}

TPSCompileTimeClass* TPSPascalCompiler::FindClassByName(const std::string& name) const {
  std::string up = upperName(name);
  std::uint32_t h = nameHashOf(up);
  for (auto& c : classes_)
    if (c->nameHash == h && c->name == up) return c.get();
  if (unknownName(up, h)) return FindClassByName(up);
  return nullptr;
}

// Declares an interface, or updates the one already registered under the name. In the second case
// the object and its type are kept while parent and GUID are replaced, so pointers taken earlier
// still refer to the current declaration.
TPSInterface* TPSPascalCompiler::DeclareInterface(TPSInterface* parent, const std::string& guid,
                                                  const std::string& name) {
  ensureCompiling();
  std::string up = upperName(name);
  std::uint32_t h = nameHashOf(up);
  TPSInterface* intf = nullptr;
  int ti = typeIndex_.find(h, [&](int k) { return types_[k]->name == up; });
  // The name may belong to a type of another kind. In that case no interface is taken over, and a
  // new interface type is added under the same name.
  if (ti >= 0 && types_[ti]->baseType() == tcInterface) {
    intf = static_cast<TPSInterfaceType*>(types_[ti].get())->intf;
  }
  if (!intf) {
    auto t = std::make_unique<TPSInterfaceType>();
    t->setName(name);
    auto* it = static_cast<TPSInterfaceType*>(addType(std::move(t)));
    interfaces_.push_back(std::make_unique<TPSInterface>());
    intf = interfaces_.back().get();
    intf->compiler = this;
    intf->type = it;
    intf->name = up;
    intf->nameHash = h;
    it->intf = intf;
  }
  intf->parent = parent;
  // The bytes are parsed into a zeroed buffer first. Without GUID text, the interface receives the
  // buffer as it is.
  std::uint8_t g[16] = {};
  if (!guid.empty() && !parseGuidText(guid, g)) throw EPSCompilerException("'" + guid + "' is not a valid GUID value");
  std::copy(g, g + 16, intf->guid);
  return intf;
}

TPSInterface* TPSPascalCompiler::FindInterfaceByName(const std::string& name) const {
  std::string up = upperName(name);
  std::uint32_t h = nameHashOf(up);
  for (auto it = interfaces_.rbegin(); it != interfaces_.rend(); ++it)
    if ((*it)->nameHash == h && (*it)->name == up) return it->get();
  if (unknownName(up, h)) return FindInterfaceByName(up);
  throw EPSCompilerException("Unknown interface: " + name);
}

// Names are matched without regard to case, and aliases are resolved. Null means an unknown name;
// the Declare methods that take a type pass it on and throw there.
TPSType* TPSPascalCompiler::FindTypeByName(const std::string& name) const {
  std::string up = upperName(name);
  return findTypeUpper(up, nameHashOf(up));
}

TPSConstant* TPSPascalCompiler::FindConstantByName(const std::string& name) const {
  std::string up = upperName(name);
  return findConstantUpper(up, nameHashOf(up));
}

TPSVar* TPSPascalCompiler::FindVariableByName(const std::string& name) const {
  std::string up = upperName(name);
  int i = findVariableUpper(up, nameHashOf(up));
  return i < 0 ? nullptr : vars_[i].get();
}

TPSRegProc* TPSPascalCompiler::FindRegProcByName(const std::string& name) const {
  std::string up = upperName(name);
  const std::uint32_t h = nameHashOf(up);
  declarePendingNatives(up, h);
  auto match = [&](int k) { return regProcs_[k]->name == up; };
  int r = regProcIndex_.find(h, match);
  if (r < 0 && unknownName(up, h)) r = regProcIndex_.find(h, match);
  return r < 0 ? nullptr : regProcs_[r].get();
}

// Returns a type for a base type code and marks it used. The exact typeid test passes over derived
// classes such as enumerations and records, which carry details beyond their base type. If nothing
// fits, a nameless type is added, so this lookup can extend types_.
TPSType* TPSPascalCompiler::FindBaseType(std::uint8_t baseType) {
  for (auto& t : types_) {
    if (t->baseType() == baseType && typeid(*t) == typeid(TPSType)) {
      markTypeUsed(t.get());
      return t.get();
    }
  }
  auto t = makeTypeForBase(baseType);
  TPSType* r = addType(std::move(t));
  markTypeUsed(r);
  return r;
}

TPSType* TPSPascalCompiler::pointerType() { return pointerType_; }

// Looks the type up on first use and keeps it until resetTables. The operands for indexes, nil and
// procedure numbers in the code writer share it.
TPSType* TPSPascalCompiler::u32Type() {
  if (!u32Type_) u32Type_ = FindBaseType(tcU32);
  return u32Type_;
}

// ---- built-in types and procedures ------------------------------------------

namespace {

// Cuts blanks and control characters from both ends and returns a view into the caller's text. The
// cast to unsigned char matters where char is signed: bytes from 128 up would be negative there
// and be cut off as if they were blanks.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// "function Length(const s): Integer;": the header without its parameter list
// goes through the header parser; the parameters are added as written, those
// without a type untyped.
TPSRegProc* TPSPascalCompiler::declareUntypedProc(std::string_view declaration) {
  // The first closing bracket ends the list, so the parameter text cannot contain brackets of its
  // own.
  const std::size_t open = declaration.find('('), close = declaration.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    throw EPSCompilerException("Unable to register function " + std::string(declaration));
  // For Length this registers "function Length: Integer;", so the function exists with a result
  // and no parameters until the loop below adds them.
  TPSRegProc* rp =
      DeclareFunction(std::string(declaration.substr(0, open)) + std::string(declaration.substr(close + 1)));
  std::string_view groups = declaration.substr(open + 1, close - open - 1);
  while (!groups.empty()) {
    // The last group has no semicolon after it, so the end falls back to the length of the text.
    // The same limit on remove_prefix keeps the view from being shortened by more than it holds.
    const std::size_t end = std::min(groups.find(';'), groups.size());
    std::string_view group = trimmed(groups.substr(0, end));
    groups.remove_prefix(std::min(end + 1, groups.size()));
    TPSParameterMode mode = pmIn;
    const std::size_t space = group.find(' ');
    const std::string keyword = upperName(group.substr(0, space));
    // A modifier counts only when something follows it. A group made of the single word "out" is
    // therefore a parameter with that name.
    if (space != std::string_view::npos && (keyword == "VAR" || keyword == "OUT" || keyword == "CONST")) {
      mode = keyword == "VAR" ? pmInOut : keyword == "OUT" ? pmOut : pmIn;
      group = trimmed(group.substr(space));
    }
    TPSType* type = nullptr;
    if (const std::size_t colon = group.find(':'); colon != std::string_view::npos) {
      // One type applies to the whole group: "var a, b: Integer" gives two pmInOut parameters of
      // type Integer. A type name that is written but unknown is an error, while a missing type
      // leaves null for an untyped parameter.
      type = FindTypeByName(std::string(trimmed(group.substr(colon + 1))));
      if (!type) throw EPSCompilerException("Unable to register function " + std::string(declaration));
      group = group.substr(0, colon);
    }
    while (!group.empty()) {
      const std::size_t comma = std::min(group.find(','), group.size());
      TPSParameterDecl pd;
      pd.originalName = std::string(trimmed(group.substr(0, comma)));
      pd.name = upperName(pd.originalName);
      pd.mode = mode;
      pd.type = type;
      rp->decl.params.push_back(std::move(pd));
      group.remove_prefix(std::min(comma + 1, group.size()));
    }
  }
  // DeclareFunction made this string while the parameter list was still empty. For Length with its
  // one const parameter the bytes are now 1, 0 instead of just 1.
  rp->importDecl = makeImportDecl(rp->decl);
  return rp;
}

// The name a declaration text declares ("function Name(...": "NAME").
static std::string declaredUpperName(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto isNameChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  while (i < text.size() && isNameChar(text[i])) ++i;  // "function" or "procedure"
  while (i < text.size() && isSpace(text[i])) ++i;
  const std::size_t start = i;
  while (i < text.size() && isNameChar(text[i])) ++i;
  return upperName(text.substr(start, i - start));
}

// The standard procedures, from the list the executor binds too. Those found
// under the name they declare wait for their first use; the few the list
// renames are declared now.
void TPSPascalCompiler::declareStandardProcedures() {
  bool renamed = false;
  for (const format::StandardProcedure& sp : format::kStandardProcedures) {
    if (declaredUpperName(sp.declaration) == sp.name) {
      addPendingNative(std::string(sp.name), sp.declaration,
                       sp.parser == format::DeclarationParser::kUntyped       ? PendingParser::kUntyped
                       : sp.parser == format::DeclarationParser::kDeclaration ? PendingParser::kNative
                                                                              : PendingParser::kHeader);
      continue;
    }
    const std::string text(sp.declaration);
    TPSRegProc* rp = sp.parser == format::DeclarationParser::kUntyped       ? declareUntypedProc(text)
                     : sp.parser == format::DeclarationParser::kDeclaration ? DeclareNativeFunction(text)
                                                                            : DeclareFunction(text);
    if (rp->name != sp.name) {
      rp->name = std::string(sp.name);
      rp->nameHash = nameHashOf(rp->name);
      renamed = true;
    }
  }
  // The renamed entries must be found by their new names.
  if (renamed) {
    regProcIndex_.clear();
    for (std::size_t i = 0; i < regProcs_.size(); ++i) regProcIndex_.add(regProcs_[i]->nameHash, static_cast<int>(i));
  }
}

// Fills the fresh tables with the standard types, constants, functions and interfaces. The order
// matters: an alias, a type text or a function header can name only what has been declared before
// it. The pointers kept in members serve the code writer for its temporaries and constants.
void TPSPascalCompiler::declareBuiltins() {
  DeclareBaseType("Byte", tcU8);
  booleanType_ = DeclareTypeText("Boolean", "(False, True)");
  // The highest value decides how wide emitConstOperand writes a constant: four bytes for
  // LongBool, two for WordBool and one for ByteBool. Boolean, with False and True as its values,
  // also takes one byte.
  static_cast<TPSEnumType*>(DeclareBaseType("LongBool", tcEnum))->highValue = 2147483647;
  static_cast<TPSEnumType*>(DeclareBaseType("WordBool", tcEnum))->highValue = 65535;
  static_cast<TPSEnumType*>(DeclareBaseType("ByteBool", tcEnum))->highValue = 255;
  charType_ = DeclareBaseType("Char", tcChar);
  wideCharType_ = DeclareBaseType("WideChar", tcWideChar);
  wideStringType_ = DeclareBaseType("WideString", tcWideString);
  unicodeStringType_ = DeclareBaseType("UnicodeString", tcUnicodeString);
  DeclareBaseType("AnsiString", tcString);
  stringType_ = DeclareBaseType("String", tcString);
  DeclareBaseType("NativeString", tcString);
  anyStringType_ = DeclareBaseType("AnyString", tcString);
  DeclareBaseType("ShortInt", tcS8);
  DeclareBaseType("Word", tcU16);
  DeclareBaseType("SmallInt", tcS16);
  longIntType_ = DeclareBaseType("LongInt", tcS32);
  pointerType_ = DeclareBaseType("___Pointer", tcPointer);
  // Marked ahead of the pass below, so the pointer type has its number before that pass hands out
  // the rest.
  markTypeUsed(pointerType_);
  longWordType_ = DeclareBaseType("LongWord", tcU32);
  DeclareTypeAlias("Integer", "LONGINT");
  DeclareTypeAlias("Cardinal", "LONGWORD");
  DeclareBaseType("tbtString", tcString);
  int64Type_ = DeclareBaseType("Int64", tcS64);
  DeclareBaseType("Single", tcSingle);
  DeclareBaseType("Double", tcDouble);
  extendedType_ = DeclareBaseType("Extended", tcExtended);
  DeclareBaseType("Currency", tcCurrency);
  DeclareBaseType("PChar", tcPChar);
  variantType_ = DeclareBaseType("Variant", tcVariant);
  DeclareBaseType("!NotificationVariant", tcNotificationVariant);
  // Numbers the types declared so far from the last to the first. Types already marked keep their
  // number, and an alias leads to its target. Changing the order of the declarations above changes
  // the numbers in the generated code.
  for (auto it = types_.rbegin(); it != types_.rend(); ++it) markTypeUsed(it->get());
  variantArrayType_ = DeclareTypeText("TVariantArray", "array of variant");

  // The types the standard procedures use, then the procedures.
  DeclareTypeText("TVarType", "Word");
  static const std::pair<const char*, int> kVarTypes[] = {
      {"varEmpty", 0},       {"varNull", 1},     {"varSmallInt", 2},  {"varInteger", 3},  {"varSingle", 4},
      {"varDouble", 5},      {"varCurrency", 6}, {"varDate", 7},      {"varOleStr", 8},   {"varDispatch", 9},
      {"varError", 10},      {"varBoolean", 11}, {"varVariant", 12},  {"varUnknown", 13}, {"varShortInt", 16},
      {"varByte", 17},       {"varWord", 18},    {"varLongWord", 19}, {"varInt64", 20},   {"varString", 256},
      {"varTypeMask", 4095}, {"varArray", 8192}, {"varByRef", 16384},
  };
  // TVarType is an alias, and the lookup by name resolves it, so these constants have the type
  // Word itself.
  for (auto& [n, v] : kVarTypes) DeclareConstant(n, "TVarType")->SetIntValue(v);
  DeclareTypeText("TIFException",
                  "(ErNoError, erCannotImport, erInvalidType, ErInternalError, erInvalidHeader, "
                  "erInvalidOpcode, erInvalidOpcodeParameter, erNoMainProc, erOutOfGlobalVarsRange, "
                  "erOutOfProcRange, ErOutOfRange, erOutOfStackRange, ErTypeMismatch, "
                  "erUnexpectedEof, erVersionError, ErDivideByZero, ErMathError,erCouldNotCallProc, "
                  "erOutofRecordRange, erOutOfMemory, erException, erNullPointerException, "
                  "erNullVariantError, erInterfaceNotSupported, erCustomError)");
  // The headers in the list refer to types by name, so this has to follow the type declarations
  // above.
  declareStandardProcedures();

  static const char* kUnknownGuid = "{00000000-0000-0000-C000-000000000046}";
  static const char* kDispatchGuid = "{00020400-0000-0000-C000-000000000046}";
  for (const char* n : {"IUnknown", "IInterface"}) {
    TPSInterface* i = DeclareInterface(nullptr, kUnknownGuid, n);
    // COM interfaces begin with the three IUnknown methods. They are declared without names to
    // take up their places, so that methods declared in derived interfaces are counted after them.
    for (int k = 0; k < 3; ++k) i->DeclareMethod(std::string(), 0);
  }
  // IDispatch adds four methods of its own to the three it inherits from IUnknown, which must
  // therefore be registered first.
  TPSInterface* disp = DeclareInterface(FindInterfaceByName("IUnknown"), kDispatchGuid, "IDispatch");
  for (int k = 0; k < 4; ++k) disp->DeclareMethod(std::string(), 0);
  disp->type->exportName = true;
  idispatchType_ = disp->type;
  // Declared last because its header names IDispatch, which does not exist as a type until the
  // lines above have run.
  DeclareNativeFunction(
      "function IDispatchInvoke(Self: IDispatch; PropertySet: Boolean; const Name: String; Par: "
      "array of variant): variant;");
}

}  // namespace pasrun
