// The class library's two halves against each other: every class, member and
// native function the compiler declares with this system's plug-ins (as the
// runtime module sets them up) binds at load time, through the same import
// path a script's use takes, to C++ code whose signature fits the
// declaration; and every binding is reached by a declaration. What is not
// bound yet stands on kUnbound, each with its reason: that list is the
// backlog of the classes still to build, and it must shrink as they come.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/class_description.h"
#include "bridge/class_importer.h"
#include "bridge/classes_registration.h"
#include "bridge/database_registration.h"
#include "bridge/date_registration.h"
#include "bridge/host_registration.h"
#include "common/name_hash.h"
#include "compiler/classlib/declaration_table.h"
#include "compiler/compiler.h"
#include "gui/gui_import_plugins.h"
#include "host/runtime_module.h"
#include "runtime/debug_exec.h"

namespace pasrun {
namespace {

// ---- the backlog ----------------------------------------------------------

enum class Gap : std::uint8_t {
  kClass,     // the class has no description: none of its members binds
  kMember,    // a declared member (either side of a property) does not bind
  kParent,    // the host class's parent is not the declared one (name: the declared parent)
  kFunction,  // a declared native function has no binding
};

struct Unbound {
  Gap gap;
  const char* className;  // as the compiler spells it (upper case); empty for functions
  const char* name;       // member, declared parent or function; empty for kClass
  const char* reason;
};

constexpr const char* kNoArrayOfConst = "the host call adapter takes no array of const yet";
constexpr const char* kNoRuntimeClass = "no run-time class in the class library";

const Unbound kUnbound[] = {
    {Gap::kMember, "TPARSER", "ERRORFMT", kNoArrayOfConst},
    // Declared, but the class library has no run-time class for it.
    {Gap::kClass, "THEADER", "", kNoRuntimeClass},
};

// ---- reading the declarations -----------------------------------------------

using GapKey = std::tuple<Gap, std::string, std::string>;

struct Findings {
  std::vector<std::string> faults;
  std::map<GapKey, std::string> gaps;  // with what failed
};

std::string typeName(TPSType* t) { return t->name.empty() ? resolveAlias(t)->name : t->name; }

// A declared parameter as the host registration check reads declarations.
ParsedDeclaration::Param paramOf(const TPSParameterDecl& p) {
  ParsedDeclaration::Param out;
  out.name = p.name;
  out.byRef = p.mode != pmIn;
  if (!p.type) return out;  // untyped
  const std::string& n = p.type->name;
  if (n.rfind("!OPENARRAYOF", 0) == 0) {
    out.openArray = true;
    out.typeName =
        n == "!OPENARRAYOFCONST" ? "CONST" : typeName(static_cast<TPSArrayType*>(resolveAlias(p.type))->elementType);
  } else {
    out.typeName = typeName(p.type);
  }
  return out;
}

// The declaration of a method (a constructor returns its class), of the read
// side of a property (a function of the index parameters) or of its write
// side (a procedure of the index parameters and the value).
enum class Side : std::uint8_t { kCall, kRead, kWrite };
ParsedDeclaration declarationOf(const TPSClassItem& item, Side side) {
  ParsedDeclaration d;
  d.name = item.name;
  d.isFunction = side == Side::kRead || (side == Side::kCall && item.decl.result);
  if (d.isFunction) d.resultType = typeName(item.decl.result);
  for (const TPSParameterDecl& p : item.decl.params) d.params.push_back(paramOf(p));
  if (side == Side::kWrite) d.params.push_back({"VALUE", typeName(item.decl.result), false, false});
  return d;
}

// The import declarations the compiler writes for a use of the member.
std::string methodImport(const TPSCompileTimeClass& cls, const TPSClassItem& item) {
  std::string s = "class:" + cls.name + "|" + item.name + "|";
  s.push_back(0);  // calling convention
  s.push_back(item.decl.result ? 1 : 0);
  for (const TPSParameterDecl& p : item.decl.params) s.push_back(p.mode == pmIn ? 0 : 1);
  return s;
}
std::string propertyImport(const TPSCompileTimeClass& cls, const TPSClassItem& item, bool write) {
  std::string s = "class:" + cls.name + "|" + item.name + (write ? "@|" : "|");
  const auto count = static_cast<std::uint32_t>(item.decl.params.size() + 1);
  s.append(reinterpret_cast<const char*>(&count), 4);
  return s;
}

bool binds(TPSExec& exec, std::string_view importName, const std::string& decl) {
  TPSExternalProcRec proc;
  proc.decl = decl;
  return exec.BindHostProcedure(importName, &proc);
}

bool propertyKindFits(PropertyKind kind, std::uint8_t base) {
  switch (kind) {
    case PropertyKind::Ordinal:
      return (base >= tcU8 && base <= tcS32) || base == tcS64 || base == tcChar || base == tcWideChar ||
             base == tcSet || base == tcEnum;
    case PropertyKind::Float:
      return base == tcSingle || base == tcDouble || base == tcExtended;
    case PropertyKind::String:
      return base == tcString || base == tcPChar;
    case PropertyKind::WideString:
      return base == tcWideString || base == tcUnicodeString;
    case PropertyKind::Object:
      return base == tcClass;
    case PropertyKind::Method:
      return base == tcProcPtr;
  }
  return false;
}

// ---- the checks -------------------------------------------------------------

class BindingCheck {
 public:
  BindingCheck(TPSPascalCompiler& comp, TPSExec& exec, const TPSRuntimeClassImporter& importer, Findings& out)
      : comp_(comp), exec_(exec), importer_(importer), out_(out) {}

  void classes() {
    std::set<const TPSCompileTimeClass*> seen;
    for (std::size_t i = 0; i < comp_.TypeCount(); ++i) {
      TPSType* t = comp_.TypeAt(i);
      if (t->baseType() != tcClass) continue;
      const TPSCompileTimeClass* cls = static_cast<TPSClassType*>(t)->cls;
      if (cls && seen.insert(cls).second) declaredClass(*cls);
    }
    for (std::size_t i = 0; i < importer_.Count(); ++i) {
      const TPSRuntimeClass& rc = importer_.ClassAt(i);
      if (!comp_.FindClassByName(rc.Name())) {
        fault(rc.Name() + " is bound but not declared");
        continue;
      }
      for (const TPSRuntimeClassMember& m : rc.Members())
        if (!used_.count(&m)) fault(rc.Name() + "." + m.name + " is bound but no declaration reaches it");
    }
  }

  // Every native function of the groups this configuration declares, with
  // the binding of the group that declares it.
  void functions(DeclGroup group, const GroupBinding& binding) {
    std::set<std::string> declared;
    for (const DeclRow& row : group) {
      if (row.op != DeclOp::NativeFunction) continue;
      ParsedDeclaration decl;
      std::string error;
      if (!ParseHostDeclaration(row.a, decl, error)) {
        fault(std::string("cannot read the declaration \"") + row.a + "\": " + error);
        continue;
      }
      const std::string name = FastUpperCase(decl.name);
      declared.insert(name);
      TPSRegProc* proc = comp_.FindRegProcByName(name);
      if (!proc) continue;  // the group does not run in this configuration
      if (!binds(exec_, name, proc->importDecl)) {
        gap({Gap::kFunction, "", name}, "not registered");
        continue;
      }
      const HostFunction* f = functionNamed(binding, name);
      if (!f) {
        fault(name + " is bound, but not by its group's binding");
        continue;
      }
      if (f->binding.signature) {
        const std::string misfit = CheckHostSignature(decl, *f->binding.signature);
        if (!misfit.empty()) fault(name + ": " + misfit);
      }
    }
    for (const HostFunction& f : binding.functions) {
      ParsedDeclaration decl;
      std::string error;
      if (!ParseHostDeclaration(f.declaration, decl, error) || !declared.count(FastUpperCase(decl.name)))
        fault(std::string("\"") + f.declaration + "\" is bound but its group does not declare it");
    }
  }

 private:
  void declaredClass(const TPSCompileTimeClass& cls) {
    const TPSRuntimeClass* rc = importer_.FindClass(cls.name);
    if (!rc) {
      gap({Gap::kClass, cls.name, ""}, "no description");
      return;
    }
    const TClass* hostParent = rc->HostClass().parent;
    const std::string declaredParent = cls.parent ? cls.parent->name : "";
    if (FastUpperCase(hostParent ? hostParent->name : "") != declaredParent)
      gap({Gap::kParent, cls.name, declaredParent},
          "the host parent is " + std::string(hostParent ? hostParent->name : "none"));
    for (const auto& item : cls.items) {
      if (item->kind == TPSClassItemKind::Property)
        property(cls, *rc, *item);
      else
        method(cls, *rc, *item);
    }
  }

  void method(const TPSCompileTimeClass& cls, const TPSRuntimeClass& rc, const TPSClassItem& item) {
    const std::string where = cls.name + "." + item.name;
    if (!binds(exec_, "", methodImport(cls, item))) {
      gap({Gap::kMember, cls.name, item.name}, "Cannot Import");
      return;
    }
    const TPSRuntimeClassMember* m = importer_.FindMember(rc, item.name);
    if (!m) return fault(where + " binds without a member");
    used_.insert(m);
    checkSignature(where, declarationOf(item, Side::kCall), m->code);
  }

  void property(const TPSCompileTimeClass& cls, const TPSRuntimeClass& rc, const TPSClassItem& item) {
    const std::string where = cls.name + "." + item.name;
    const bool readable = item.access != iptW, writable = item.access != iptR;
    const bool readBinds = readable && binds(exec_, "", propertyImport(cls, item, false));
    const bool writeBinds = writable && binds(exec_, "", propertyImport(cls, item, true));
    if (readable != readBinds) gap({Gap::kMember, cls.name, item.name}, "Cannot Import (read)");
    if (writable != writeBinds) gap({Gap::kMember, cls.name, item.name}, "Cannot Import (write)");
    if (!readBinds && !writeBinds) return;

    if (const TPSRuntimeClassMember* m = importer_.FindMember(rc, item.name)) {
      used_.insert(m);
      if (readBinds) checkSignature(where + " (read)", declarationOf(item, Side::kRead), m->code);
      if (writeBinds) checkSignature(where + " (write)", declarationOf(item, Side::kWrite), m->write);
      return;
    }
    const PropertyInfo* info = rc.HostClass().findProperty(item.name);
    if (!info) return fault(where + " binds without a member or a published property");
    // The published property's type name is the declared type or an alias of it.
    TPSType* named = comp_.FindTypeByName(std::string(info->typeName));
    TPSType* declared = resolveAlias(item.decl.result);
    if (!named || resolveAlias(named) != declared)
      fault(where + ": published as " + std::string(info->typeName) + " but declared " + typeName(item.decl.result));
    if (!propertyKindFits(info->kind, declared->baseType()))
      fault(where + ": the published property's C++ kind does not fit " + typeName(item.decl.result));
  }

  void checkSignature(const std::string& where, const ParsedDeclaration& decl, const HostBinding& binding) {
    if (!binding.signature) return;  // the class record's factory: no C++ parameters to compare
    const std::string misfit = CheckHostSignature(decl, *binding.signature);
    if (!misfit.empty()) fault(where + ": " + misfit);
  }

  static const HostFunction* functionNamed(const GroupBinding& binding, const std::string& name) {
    for (const HostFunction& f : binding.functions) {
      ParsedDeclaration decl;
      std::string error;
      if (ParseHostDeclaration(f.declaration, decl, error) && FastUpperCase(decl.name) == name) return &f;
    }
    return nullptr;
  }

  void gap(const GapKey& key, const std::string& what) {
    std::string& all = out_.gaps[key];
    all += (all.empty() ? "" : ", ") + what;
  }
  void fault(const std::string& text) { out_.faults.push_back(text); }

  TPSPascalCompiler& comp_;
  TPSExec& exec_;
  const TPSRuntimeClassImporter& importer_;
  Findings& out_;
  std::set<const TPSRuntimeClassMember*> used_;
};

// Each declaration group with the binding of its run-time side.
struct GroupPair {
  DeclGroup (*declarations)();
  const GroupBinding& (*binding)();
};
const GroupBinding& noBindingYet() {
  static constexpr GroupBinding none{};
  return none;
}
const GroupPair kGroups[] = {
    {&standardGroup, &standardGroupBinding}, {&classesGroup, &classesGroupBinding},
    {&dateGroup, &dateGroupBinding},         {&databaseGroup, &databaseGroupBinding},
    {&formsGroup, &formsGroupBinding},       {&menusGroup, &menusGroupBinding},
    {&graphicsGroup, &graphicsGroupBinding}, {&controlsGroup, &controlsGroupBinding},
    {&stdCtrlsGroup, &stdCtrlsGroupBinding}, {&extCtrlsGroup, &extCtrlsGroupBinding},
    {&buttonsGroup, &buttonsGroupBinding},   {&comGroup, &noBindingYet},
    {&sqliteGroup, &sqliteGroupBinding},
};

// Compiles an empty script with the runtime module's plug-ins and checks,
// while the compiler's tables and the executor's bindings are both alive.
Findings checkLibrary(bool streams) {
  TfrmRuntime module;
  module.sysScript.DeclareOnFirstUse = false;  // the tables are read in OnCompile
  module.PSImport_Classes1.EnableStreams = streams;
  module.PSImport_Controls1.EnableStreams = streams;
  Findings found;
  bool ran = false;
  TPSScript::TPSEvent compile = module.sysScript.OnCompile;
  module.sysScript.OnCompile = [&](TPSScript& script) {
    compile(script);
    ran = true;
    BindingCheck check(script.Comp(), script.Exec(), *script.RuntimeImporter(), found);
    check.classes();
    for (const GroupPair& g : kGroups) check.functions(g.declarations(), g.binding());
  };
  module.sysScript.Script() = {"begin end."};
  EXPECT_TRUE(module.sysScript.CompileScript());
  EXPECT_TRUE(ran);
  return found;
}

std::string describe(const GapKey& key) {
  const auto& [gap, cls, name] = key;
  switch (gap) {
    case Gap::kClass:
      return "class " + cls;
    case Gap::kMember:
      return cls + "." + name;
    case Gap::kParent:
      return cls + " (parent " + name + ")";
    case Gap::kFunction:
      return "function " + name;
  }
  return {};
}

TEST(ClassBinding, EveryDeclarationBindsAndEveryBindingIsDeclared) {
  const Findings found = checkLibrary(true);
  for (const std::string& f : found.faults) ADD_FAILURE() << f;
  std::set<GapKey> backlog;
  for (const Unbound& u : kUnbound) {
    EXPECT_TRUE(u.reason && *u.reason) << describe({u.gap, u.className, u.name});
    EXPECT_TRUE(backlog.insert({u.gap, u.className, u.name}).second)
        << describe({u.gap, u.className, u.name}) << " stands twice on the list";
  }
  for (const auto& [key, what] : found.gaps)
    if (!backlog.count(key))
      ADD_FAILURE() << describe(key) << ": " << what << "; bind it, or put it on kUnbound with its reason";
  for (const GapKey& key : backlog)
    if (!found.gaps.count(key))
      ADD_FAILURE() << describe(key) << " is on the list of unbound members but binds (or is not declared): remove it";
}

TEST(ClassBinding, WithoutStreamsNeitherHalfHasTheStreamMembers) {
  const Findings found = checkLibrary(false);
  for (const std::string& f : found.faults) ADD_FAILURE() << f;
  std::set<GapKey> backlog;
  for (const Unbound& u : kUnbound) backlog.insert({u.gap, u.className, u.name});
  for (const auto& [key, what] : found.gaps)
    if (!backlog.count(key)) ADD_FAILURE() << describe(key) << ": " << what;
}

}  // namespace
}  // namespace pasrun
