#pragma once
// TPSPascalCompiler: the single-pass compiler of the script language. It owns
// the per-compilation symbol tables, the registration interface the host and
// the class library declare through, and writes the compiled script and its
// debug output.
//
// Usage:
//   TPSPascalCompiler c;
//   c.AllowNoBegin = c.AllowUnit = c.AllowNoEnd = true;
//   c.OnUses = [](TPSPascalCompiler& comp, const std::string& unit) {
//     if (unit != "SYSTEM") return false;
//     comp.DeclareNativeFunction("function strTrim(str : String): String;");
//     comp.DeclareConstant("math_PI", "Extended")->SetFloatValue(3.14159265358979);
//     TPSCompileTimeClass* c = comp.DeclareClass(comp.FindClassByName("TObject"), "TThing");
//     c->DeclareMethod("function Size: Integer;");
//     c->DeclareProperty("Name", "String", iptRW);
//     return true;
//   };
//   if (c.Compile(text)) c.GetOutput(bytes);          // the container the executor loads
//   for (i < c.MsgCount()) c.Msg(i)->LongText();      // errors, warnings, hints
// Registration works only while Compile runs (inside OnUses); misuse raises
// EPSCompilerException, which the SYSTEM step turns into a custom error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/memory_budget.h"
#include "compiler/compiler_types.h"
#include "compiler/compiler_values.h"
#include "runtime/format/byte_writer.h"

namespace pasrun {

class TPSPascalParser;
enum TPSTokenKind : std::uint8_t;
class TPSPascalCompilerMessage;

// A local variable of a script procedure or a compiler temporary.
class TPSProcVar {
 public:
  std::uint32_t nameHash = 0;
  std::string name, originalName;
  TPSType* type = nullptr;
  bool used = false;
  std::int64_t declPos = -1;
  std::uint32_t declRow = 0, declCol = 0;
};

class TPSProcedure {
 public:
  explicit TPSProcedure(bool internal) : internal_(internal) {}
  virtual ~TPSProcedure() = default;
  bool isInternal() const { return internal_; }

 private:
  bool internal_;
};

struct TPSLabel {
  std::int64_t codePos = -1;
  bool sealed = false;  // inside a finished loop, case, with or try part: no jumps in
  std::uint32_t nameHash = 0;
  std::string name;
  std::int64_t declPos = 0;
  std::uint32_t declRow = 0, declCol = 0;
};

struct TPSGotoFixup {
  std::uint32_t afterOffset = 0;  // code position just after the jump's offset field
  std::uint32_t label = 0;
  std::int64_t pos = 0;
  std::uint32_t row = 0, col = 0;
};

class TPSInternalProcedure : public TPSProcedure {
 public:
  TPSInternalProcedure() : TPSProcedure(true) {}
  TPSAttributes attributes;
  bool forwarded = false;
  bool exported = false;
  std::string name, originalName;
  std::uint32_t nameHash = 0;
  TPSParametersDecl decl;
  std::vector<TPSProcVar> locals;
  bool resultUsed = false;
  format::ByteWriter code;
  std::vector<TPSLabel> labels;
  std::vector<TPSGotoFixup> gotos;
  std::int64_t declPos = -1;
  std::uint32_t declRow = 0, declCol = 0;
  std::uint32_t outputOffset = 0;
};

class TPSExternalProcedure : public TPSProcedure {
 public:
  explicit TPSExternalProcedure(TPSRegProc* r) : TPSProcedure(false), regProc(r) {}
  TPSRegProc* regProc;
};

// Compiler options the owner sets.
enum TPSCompOption : std::uint8_t { icAllowNoBegin, icAllowUnit, icAllowNoEnd, icBooleanShortCircuit };

class TPSPascalCompiler {
 public:
  using UsesCallback = std::function<bool(TPSPascalCompiler&, const std::string& unitName)>;
  using ExportCheckCallback =
      std::function<bool(TPSPascalCompiler&, TPSInternalProcedure& proc, const std::string& decl)>;
  using TranslateLineInfoCallback = std::function<void(TPSPascalCompiler&, std::uint32_t& pos, std::uint32_t& row,
                                                       std::uint32_t& col, std::string& fileName)>;
  // Returns the registered procedure to use for an `external` declaration
  // (the compiler owns it from then on), or none.
  using ExternalProcCallback =
      std::function<std::unique_ptr<TPSRegProc>(TPSPascalCompiler&, const TPSParametersDecl& decl,
                                                const std::string& originalName, const std::string& externalText)>;

  TPSPascalCompiler();
  ~TPSPascalCompiler();
  TPSPascalCompiler(const TPSPascalCompiler&) = delete;
  TPSPascalCompiler& operator=(const TPSPascalCompiler&) = delete;

  // ---- compiling --------------------------------------------------------
  bool Compile(const std::string& source);
  bool CompileSource(const std::string& source) { return Compile(source); }
  bool GetOutput(std::string& out) const;
  bool GetDebugOutput(std::string& out) const;

  std::size_t MsgCount() const { return messages_.size(); }
  TPSPascalCompilerMessage* Msg(std::size_t i) const;

  // Options and callbacks (set by the owner before compiling).
  bool AllowNoBegin = false;
  bool AllowUnit = false;
  bool AllowNoEnd = false;
  bool BooleanShortCircuit = false;
  bool AllowDuplicateRegister = true;
  UsesCallback OnUses;
  ExportCheckCallback OnExportCheck;
  TranslateLineInfoCallback OnTranslateLineInfo;
  ExternalProcCallback OnExternalProc;

  // ---- registration interface (only while a compilation runs) ----------
  TPSRegProc* DeclareFunction(const std::string& header);
  TPSRegProc* DeclareNativeFunction(const std::string& header);
  TPSConstant* DeclareConstant(const std::string& name, TPSType* type);
  TPSConstant* DeclareConstant(const std::string& name, const std::string& typeName);
  TPSVar* DeclareVariable(const std::string& name, TPSType* type);
  TPSVar* DeclareHostVariable(const std::string& name, const std::string& typeName);
  TPSType* DeclareBaseType(const std::string& name, std::uint8_t baseType);
  TPSTypeLink* DeclareTypeAlias(const std::string& name, TPSType* type);
  TPSTypeLink* DeclareTypeAlias(const std::string& name, const std::string& typeName);
  TPSType* DeclareTypeText(const std::string& name, const std::string& typeText);
  TPSCompileTimeClass* DeclareClass(TPSCompileTimeClass* parent, const std::string& name);
  TPSCompileTimeClass* FindClassByName(const std::string& name) const;
  TPSInterface* DeclareInterface(TPSInterface* parent, const std::string& guid, const std::string& name);
  TPSInterface* FindInterfaceByName(const std::string& name) const;
  TPSType* FindTypeByName(const std::string& name) const;
  TPSType* FindBaseType(std::uint8_t baseType);
  TPSConstant* FindConstantByName(const std::string& name) const;
  TPSVar* FindVariableByName(const std::string& name) const;
  TPSRegProc* FindRegProcByName(const std::string& name) const;
  bool IsCompiling() const { return compiling_; }

  // ---- declarations made on first use ----------------------------------
  // A native function declared when its name is first looked up. `text`
  // must outlive the compilation (the tables' declaration texts do);
  // `upperName` is the name the text declares, upper case.
  // `tag`, when given, is passed to OnFirstUseDeclared once the text is read.
  void DeclareNativeFunctionOnFirstUse(std::string upperName, const char* text, std::size_t tag = kNoTag);
  static constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);
  std::function<void(std::size_t tag)> OnFirstUseDeclared;
  // Declarations of names nothing declared so far: `declare` runs at the
  // first look-up of a name that no table knows yet (and no function waiting
  // above is called). So it must declare only names that are new at the
  // moment it is handed over and make no other change the script could see;
  // then the result is that of running it at once. Its registration errors
  // become compiler errors there.
  void DeclareOnFirstUnknownName(std::function<void(TPSPascalCompiler&)> declare);
  // The class type `name` that the declarations waiting above will declare,
  // made now (for a host variable of that type); the class declared later
  // under that name takes this type. A look-up of a variable of the type
  // runs the declarations first.
  TPSType* PrepareClassType(const std::string& name);
  // A host variable of a prepared class type; declares nothing waiting.
  TPSVar* DeclareHostVariableOfPreparedClass(const std::string& name, TPSType* type);

  struct LoopInfo;  // pending break/continue jumps of the innermost loop
  struct TryRoute;  // a try statement inside that loop a break or continue must leave

  // Table access for tests and owners.
  std::size_t TypeCount() const { return types_.size(); }
  TPSType* TypeAt(std::size_t i) const { return types_[i].get(); }
  std::size_t ProcCount() const { return procs_.size(); }
  TPSProcedure* ProcAt(std::size_t i) const { return procs_[i].get(); }
  std::size_t VarCount() const { return vars_.size(); }
  TPSVar* VarAt(std::size_t i) const { return vars_[i].get(); }
  std::size_t ConstantCount() const { return consts_.size(); }
  TPSConstant* ConstantAt(std::size_t i) const { return consts_[i].get(); }
  std::size_t RegProcCount() const { return regProcs_.size(); }
  TPSRegProc* RegProcAt(std::size_t i) const { return regProcs_[i].get(); }

  // Message creation (used by the parsers and by owners).
  TPSPascalCompilerMessage* MakeError(const std::string& module, int kind, const std::string& param);
  TPSPascalCompilerMessage* MakeWarning(const std::string& module, int kind, const std::string& param);
  TPSPascalCompilerMessage* MakeHint(const std::string& module, int kind, const std::string& param);
  bool HasErrors() const;

  // Used by the class and interface declaration methods.
  bool parseMethodDecl(const std::string& text, const std::string& className, std::string& originalName,
                       TPSParametersDecl& decl, bool& isConstructor);
  void markTypeUsed(TPSType* t);
  int addUsedProcedureFor(TPSRegProc* rp);

 private:
  friend class CompilerTest;

  // ---- tables -----------------------------------------------------------
  void resetTables();
  void ensureCompiling() const;
  TPSType* addType(std::unique_ptr<TPSType> t);
  TPSConstant* addConstant(std::unique_ptr<TPSConstant> c);
  TPSVar* addVariable(std::unique_ptr<TPSVar> v);
  // A new global variable of that name (upper: its upper-case form); the caller checked for duplicates.
  TPSVar* addNamedVariable(const std::string& name, const std::string& upper, TPSType* type);
  TPSRegProc* addRegProc(std::unique_ptr<TPSRegProc> p);
  int addProcedure(std::unique_ptr<TPSProcedure> p);
  TPSType* findTypeUpper(std::string_view upper, std::uint32_t hash) const;
  TPSConstant* findConstantUpper(std::string_view upper, std::uint32_t hash) const;
  int findVariableUpper(std::string_view upper, std::uint32_t hash) const;
  int findProcUpper(std::string_view upper, std::uint32_t hash);
  int findUsedProcUpper(std::string_view upper, std::uint32_t hash) const;
  enum DupTables : unsigned { dupTypes = 1, dupProcs = 2, dupVars = 4, dupConsts = 8 };
  bool isDuplicate(std::string_view upper, unsigned tables);
  // First-use declarations (see DeclareOnFirstUse...). declarePendingNatives
  // declares the functions waiting under the name; unknownName runs the
  // waiting declarations when no table knows the name, and says whether it
  // ran them (the look-up is then repeated).
  void declarePendingNatives(std::string_view upper, std::uint32_t hash) const;
  bool unknownName(std::string_view upper, std::uint32_t hash) const;
  bool knownName(std::string_view upper, std::uint32_t hash) const;
  void runFirstUseDeclarations() const;
  TPSVar* checkedVariable(TPSVar* v) const;
  void declareBuiltins();
  TPSRegProc* declareUntypedProc(std::string_view declaration);
  void declareStandardProcedures();
  TPSType* openArrayTypeFor(TPSType* element);
  TPSType* getTypeCopyLink(TPSType* t) const { return resolveAlias(t); }
  std::string makeImportDecl(const TPSParametersDecl& d) const;

  // ---- declaration parsing (declarations.cpp) --------------------------
  bool parseHeader(bool declarationParser, const std::string& className, std::string& originalName,
                   TPSParametersDecl& decl, bool* isConstructor);
  bool parseParamGroups(bool declarationParser, bool scriptProc, TPSParametersDecl& decl, const std::string& procName);
  TPSType* readParamType(bool declarationParser, bool scriptProc);
  TPSType* readTypeText(const std::string& newName);
  TPSType* readEnumType(const std::string& newName);
  TPSType* readRecordType(const std::string& newName);
  TPSType* readArrayType(const std::string& newName);
  TPSType* readSetType(const std::string& newName);
  TPSType* readProcType(const std::string& newName);
  TPSType* readInterfaceType(const std::string& newName);
  TPSType* nameNewType(std::unique_ptr<TPSType> t, const std::string& newName);
  bool readConstInteger(std::int64_t& out);
  // Records a compiler error at the tokenizer's place unless parsing a
  // private registration text; always returns false.
  bool err(int kind, const std::string& param = {});
  bool errAt(int kind, const std::string& param, std::int64_t pos, std::uint32_t row, std::uint32_t col);
  struct PrivateParser;

  // ---- driver and sections (compiler.cpp / statements.cpp) -------------
  bool compileProgram();
  bool callUses(const std::string& unitName);
  bool readUses();
  bool readConstSection();
  bool readTypeSection();
  bool readVarSection(TPSInternalProcedure* proc);
  bool readLabelSection(TPSInternalProcedure* proc);
  bool readProcedure(bool inInterface);
  bool compileProcBody(TPSInternalProcedure* proc, int procNo);
  bool placeGotos(TPSInternalProcedure* proc);
  bool finishCompilation();

  bool compileBlock(int kind);
  bool compileStatement(int blockKind, bool& ended);
  bool compileIdentStatement();
  bool compileIf();
  bool compileWhile();
  bool compileRepeat();
  bool compileFor();
  bool compileCase();
  bool compileWith();
  bool compileTry();
  bool compileGoto();
  bool compileBreakContinue(bool isBreak);
  void emitLoopExit(bool isBreak);
  bool checkJumps(std::uint32_t start, std::uint32_t end);

  // ---- expressions (expressions.cpp) -----------------------------------
  TPSValuePtr readExpression();
  TPSValuePtr readSimpleExpression();
  TPSValuePtr readTerm();
  // One left-associative precedence level: operands read by `operand`,
  // joined by the operators `operatorOf` maps tokens to (kNoOperator ends it).
  // A first operand already read may be given.
  TPSValuePtr readOperatorLevel(TPSValuePtr (TPSPascalCompiler::*operand)(), std::uint8_t (*operatorOf)(TPSTokenKind),
                                TPSValuePtr first = nullptr);
  TPSValuePtr readFactor();
  // "-" and the term it applies to (the current token is the minus).
  TPSValuePtr readNegatedTerm();
  // The value of the current integer or hexadecimal literal token; false
  // when it does not fit 64 bits.
  bool integerLiteralValue(std::uint64_t& v);
  TPSValuePtr readIdentifierValue(bool onlyVariable);
  TPSValuePtr readConstantLiteral();
  TPSValuePtr applySuffixes(TPSValuePtr v, bool onlyVariable);
  TPSValuePtr readCallArgs(TPSValuePtr call, const TPSParametersDecl& decl, int skip, bool bracket);
  bool readArgumentList(std::vector<TPSValuePtr>& args, bool bracket);
  TPSValuePtr makeCall(int procNo, const TPSParametersDecl& decl, std::vector<TPSValuePtr> args, std::int64_t pos,
                       std::uint32_t row, std::uint32_t col);
  TPSValuePtr makeCallWith(TPSValuePtr call, const TPSParametersDecl& decl, std::vector<TPSValuePtr> args, int hidden);
  TPSValuePtr makeBinOp(std::uint8_t op, TPSValuePtr l, TPSValuePtr r, std::int64_t pos, std::uint32_t row,
                        std::uint32_t col);
  TPSValuePtr makeUnOp(std::uint8_t op, TPSValuePtr v, TPSType* castTo);
  TPSValuePtr makeCast(TPSType* to, TPSValuePtr v);
  TPSType* binOpResultType(std::uint8_t op, TPSValue* l, TPSValue* r);
  bool foldBinOp(TPSValue& out, std::uint8_t op, const TPSValue& l, const TPSValue& r);
  bool foldUnOp(TPSValue& out, std::uint8_t op, const TPSValue& v, TPSType* to);
  void booleanWarnings(std::uint8_t op, TPSValue* l, TPSValue* r);
  TPSValuePtr classMember(TPSValuePtr obj, TPSCompileTimeClass* cls, bool onlyVariable);
  TPSValuePtr interfaceMember(TPSValuePtr obj, TPSInterface* intf);
  TPSValuePtr variantMember(TPSValuePtr obj);
  TPSValuePtr stringIndex(TPSValuePtr base, bool onlyVariable);
  TPSValuePtr classConstructor(TPSType* classType);
  TPSValuePtr typeValueOrCast(TPSType* t, bool onlyVariable);
  TPSValuePtr withMember(const std::string& upper, std::uint32_t hash, bool onlyVariable);
  TPSValuePtr fieldOf(TPSValuePtr v, TPSRecordType* rec, int field);
  TPSValuePtr replaceOf(TPSValuePtr call);
  TPSValuePtr constValue(TPSType* t);
  TPSValuePtr stringConst(const std::string& s);
  TPSValuePtr boolConst(bool b);
  TPSValuePtr intConst(std::int64_t v, TPSType* t = nullptr);
  bool isAssignable(TPSType* dest, TPSValue* src);
  bool isBooleanType(TPSType* t) const;
  bool sameTypes(TPSType* a, TPSType* b) const;
  bool checkArgument(TPSParameter& arg, const TPSParameterDecl& decl);
  int helperProc(const std::string& importDecl, const TPSParametersDecl& decl);
  TPSType* pointerType();
  TPSType* u32Type();
  bool convertConstTo(TPSValue& v, TPSType* to);

  // ---- code generation (code_writer.cpp) -------------------------------
  struct Operand;
  struct TempScope;
  format::ByteWriter& code();
  std::uint32_t pushTemp(TPSType* t);
  void popTemps(std::uint32_t count);
  void emitOperand(const Operand& o);
  void emitConstOperand(const TPSConstValue& v);
  bool prepareOperand(TPSValue* v, Operand& out, std::uint32_t& temps, bool forWrite);
  bool directStep(TPSSubItem& s, Operand& out);
  bool computeIndex(TPSSubItem& s, std::uint32_t& idx);
  bool prepareVarOperand(std::uint32_t baseVar, std::vector<TPSSubItem>& subs, Operand& out, std::uint32_t& temps);
  bool storeValue(const Operand& dest, TPSType* destType, TPSValue* src, TPSValue* destValue, bool freshDest = false);
  bool leftIsDest(TPSValue* src, TPSType* destType, TPSValue* destValue) const;
  bool computeIntoTemp(TPSValue* v, Operand& out, std::uint32_t& temps);
  bool emitCall(TPSValue* call, const Operand* dest, TPSType* destType);
  bool emitArrayConstructor(TPSValue* arr, TPSType* arrayType, Operand& out, std::uint32_t& temps);
  bool emitAssignment(TPSValue* dest, TPSValue* src);
  bool emitDiscardedCall(TPSValue* call);
  bool emitCondition(TPSValue* cond, std::uint32_t& tempVar);
  bool refersTo(TPSValue* v, std::uint32_t varNo) const;
  bool mayRaise(TPSValue* v) const;
  std::uint32_t emitJumpPlaceholder(std::uint8_t opcode);
  void patchJumpHere(std::uint32_t offsetPos);
  void emitJumpBack(std::uint8_t opcode, std::uint32_t target);
  void writeLineRecord();
  void writeLineRecordAt(std::int64_t pos, std::uint32_t row, std::uint32_t col);

  // ---- output (output_writer.cpp) --------------------------------------
  bool writeOutput();
  void writeProcDebugRecords(TPSInternalProcedure* proc, int procNo);
  std::string exportDeclText(const TPSInternalProcedure& p) const;
  std::string exportCheckText(const TPSInternalProcedure& p) const;

  // ---- state ------------------------------------------------------------
  std::unique_ptr<TPSPascalParser> parser_;  // the script's tokenizer
  TPSPascalParser* p_ = nullptr;             // the tokenizer being read (script or registration text)
  bool reportErrors_ = true;
  bool compiling_ = false;
  bool parserFailed_ = false;
  bool isUnit_ = false;
  std::string unitName_;
  std::vector<std::string> usedUnits_;
  std::vector<std::unique_ptr<TPSPascalCompilerMessage>> messages_;

  std::vector<std::unique_ptr<TPSType>> types_;
  NameIndex typeIndex_;
  std::vector<std::unique_ptr<TPSConstant>> consts_;
  NameIndex constIndex_;
  std::vector<std::unique_ptr<TPSVar>> vars_;
  NameIndex varIndex_;
  std::vector<std::unique_ptr<TPSRegProc>> regProcs_;
  NameIndex regProcIndex_;
  std::vector<std::unique_ptr<TPSProcedure>> procs_;
  NameIndex procIndex_;
  std::vector<std::unique_ptr<TPSCompileTimeClass>> classes_;
  std::vector<std::unique_ptr<TPSInterface>> interfaces_;
  int usedTypeCounter_ = 0;

  // First-use declarations (changed from the const look-ups, hence mutable).
  // How a waiting declaration text is read.
  enum class PendingParser : std::uint8_t { kNative, kHeader, kUntyped };
  struct PendingNative {
    std::string upperName;
    std::uint32_t hash;
    std::string_view text;
    PendingParser parser;
    enum class State : std::uint8_t { kWaiting, kDeclaring, kDeclared } state;
    std::size_t tag;
  };
  void declarePending(PendingNative& pending) const;
  void addPendingNative(std::string upperName, std::string_view text, PendingParser parser, std::size_t tag = kNoTag);
  mutable std::vector<PendingNative> pendingNatives_;  // in registration order
  mutable NameIndex pendingNativeIndex_;
  mutable std::function<void(TPSPascalCompiler&)> firstUseDeclarations_;
  mutable std::vector<std::unique_ptr<TPSClassType>> preparedClassTypes_;  // until their class is declared

  TPSType* booleanType_ = nullptr;
  TPSType* anyStringType_ = nullptr;
  TPSType* pointerType_ = nullptr;
  TPSType* stringType_ = nullptr;
  TPSType* charType_ = nullptr;
  TPSType* wideCharType_ = nullptr;
  TPSType* unicodeStringType_ = nullptr;
  TPSType* wideStringType_ = nullptr;
  TPSType* longIntType_ = nullptr;
  TPSType* longWordType_ = nullptr;
  TPSType* int64Type_ = nullptr;
  TPSType* extendedType_ = nullptr;
  TPSType* variantType_ = nullptr;
  TPSType* variantArrayType_ = nullptr;
  TPSType* typeValueType_ = nullptr;
  TPSType* u32Type_ = nullptr;
  TPSType* idispatchType_ = nullptr;

  // Current procedure being compiled.
  TPSInternalProcedure* proc_ = nullptr;
  int procNo_ = -1;
  int mainProcNo_ = -1;
  std::uint32_t stackDepth_ = 0;  // slots above the frame base (locals, temporaries)
  struct WithEntry {
    std::uint32_t varNo;
    TPSType* type;
  };
  std::vector<WithEntry> withStack_;
  LoopInfo* loop_ = nullptr;
  int withDepth_ = 0, tryDepth_ = 0, handlerDepth_ = 0;
  int caseDepth_ = 0;  // case statements open inside the current loop body

  std::string output_;
  // Texts made by folding constant expressions ('a' + 'b'), charged to the
  // memory budget for one compilation: constants that double per line
  // would otherwise grow without bound.
  MemoryCharge constantCharge_;
  format::ByteWriter debug_;
  bool failed_ = false;  // an error was recorded in this compilation
  int nesting_ = 0;      // depth of nested factors and statements being read
};

}  // namespace pasrun
