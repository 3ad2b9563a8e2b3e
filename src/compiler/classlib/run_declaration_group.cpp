/*
 * A group is walked once, row by row, with a cursor on the current class: class rows move the
 * cursor and member rows register on it. A member the compiler does not accept is remembered as a
 * pointer to its row plus the class name, and declare() later finds the class again by that name
 * and retries. Because only row addresses are kept, the tables must outlive the list.
 * groupDeclaresClass reads the same rows under the same streams filter but touches no compiler.
 */
#include "compiler/classlib/run_declaration_group.h"

#include <cstdint>
#include <string>

#include "compiler/compiler.h"

namespace pasrun {
namespace {

// Null stands both for a row without a parent and for a parent that is not declared; callers pass
// it on without telling the two apart.
TPSCompileTimeClass* lookUpParent(TPSPascalCompiler& comp, const char* parent) {
  return parent ? comp.FindClassByName(parent) : nullptr;
}

// Folds ASCII letters only, independent of the locale, to match the upper-case names that
// hasOwnMember compares against.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The member name of a method declaration: the word after "procedure",
// "function" or "constructor".
std::string methodName(const std::string& text) {
  // For "function ExecSQL: Integer" the keyword ends at 8, the name starts at 9 and stops at the
  // colon at 16, giving EXECSQL. A text without a blank gives an empty name.
  const std::size_t keywordEnd = text.find_first_of(" \t");
  const std::size_t start = text.find_first_not_of(" \t", keywordEnd);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find_first_of(" \t(:;", start);
  return upper(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// Looks at the class's own items, not at its ancestors, so a member that a parent also has can
// still be added here.
bool hasOwnMember(const TPSCompileTimeClass& cls, const std::string& upperName) {
  for (const auto& item : cls.items)
    if (item->name == upperName) return true;
  return false;
}

// Each returns whether the member was added.
bool declareMethod(TPSCompileTimeClass& cls, const DeclRow& row) { return cls.DeclareMethod(row.a); }

// Success is read from the growth of the item list, since an added property appends an item.
bool declareProperty(TPSCompileTimeClass& cls, const char* name, const char* typeList, std::int64_t access) {
  const std::size_t before = cls.items.size();
  cls.DeclareProperty(name, typeList, static_cast<int>(access));
  return cls.items.size() > before;
}

}  // namespace

void runDeclarationGroup(TPSPascalCompiler& comp, DeclGroup group, bool streams, DeferredDeclarations* deferred) {
  TPSCompileTimeClass* current = nullptr;
  auto remember = [&](const DeclRow& row, std::string className) {
    if (deferred) deferred->pending_.push_back({&row, std::move(className)});
  };
  for (const DeclRow& row : group) {
    bool isClassRow = row.op == DeclOp::Class || row.op == DeclOp::ClassIfAbsent || row.op == DeclOp::ClassOrReparent;
    if (row.when == DeclWhen::Streams && !streams) {
      // Without this reset the members of the skipped class would be registered on the class
      // before it.
      if (isClassRow) current = nullptr;
      continue;
    }
    switch (row.op) {
      case DeclOp::TypeText:
        comp.DeclareTypeText(row.a, row.b);
        break;
      case DeclOp::IntConstant:
        // Integer constants are 32-bit; 0x80000000 and above wrap to the
        // negative values of the same bits.
        comp.DeclareConstant(row.a, std::string(row.b))
            ->SetIntValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(row.value)));
        break;
      case DeclOp::CharConstant:
        comp.DeclareConstant(row.a, std::string(row.b))->SetTextValue(std::string(1, static_cast<char>(row.value)));
        break;
      case DeclOp::BaseType:
        comp.DeclareBaseType(row.a, static_cast<std::uint8_t>(row.value))->exportName = true;
        break;
      case DeclOp::NativeFunction:
        comp.DeclareNativeFunction(row.a);
        break;
      case DeclOp::Class:
        current = comp.DeclareClass(lookUpParent(comp, row.b), row.a);
        break;
      case DeclOp::ClassIfAbsent:
        // A class that exists already still becomes the current one, so the member rows that
        // follow extend it.
        current = comp.FindClassByName(row.a);
        if (!current) current = comp.DeclareClass(lookUpParent(comp, row.b), row.a);
        break;
      case DeclOp::ClassOrReparent:
        current = comp.FindClassByName(row.a);
        if (current)
          current->parent = lookUpParent(comp, row.b);
        else
          current = comp.DeclareClass(lookUpParent(comp, row.b), row.a);
        break;
      case DeclOp::Method:
        if (current && !declareMethod(*current, row)) remember(row, current->name);
        break;
      case DeclOp::Property:
        if (current && !declareProperty(*current, row.a, row.b, row.value)) remember(row, current->name);
        break;
      case DeclOp::DefaultArrayProperty:
        if (current) current->SetDefaultArrayProperty(row.a);
        break;
      case DeclOp::Abstract:
        if (current) current->isAbstract = true;
        break;
      case DeclOp::PropertyOnClass:
        // The target is used for this row alone; `current` stays, and later member rows go on with
        // the class they belonged to. The remembered class name is empty because the row names its
        // class itself.
        if (TPSCompileTimeClass* target = comp.FindClassByName(row.a)) {
          if (!declareProperty(*target, row.b, row.c, row.value)) remember(row, {});
        } else {
          remember(row, {});
        }
        break;
    }
  }
}

bool groupDeclaresClass(DeclGroup group, bool streams, std::string_view name) {
  for (const DeclRow& row : group) {
    if (row.when == DeclWhen::Streams && !streams) continue;
    // ClassIfAbsent and ClassOrReparent rows count as declaring the class even if it would exist
    // before the group runs.
    if (row.op != DeclOp::Class && row.op != DeclOp::ClassIfAbsent && row.op != DeclOp::ClassOrReparent) continue;
    const std::string_view rowName(row.a);
    // Equal lengths are needed before the loop below, which indexes both names with one counter.
    if (rowName.size() != name.size()) continue;
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) same = fold(rowName[i]) == fold(name[i]);
    if (same) return true;
  }
  return false;
}

void DeferredDeclarations::declare(TPSPascalCompiler& comp) {
  // The list is taken over before the walk, so it ends up empty even when some members still find
  // no class.
  std::vector<Pending> pending = std::move(pending_);
  pending_.clear();
  for (const Pending& p : pending) {
    const DeclRow& row = *p.row;
    const bool onOtherClass = row.op == DeclOp::PropertyOnClass;
    TPSCompileTimeClass* cls = comp.FindClassByName(onOtherClass ? std::string(row.a) : p.className);
    if (!cls) continue;
    switch (row.op) {
      case DeclOp::Method:
        // The name check keeps a member from being added twice when the class has gained one of
        // that name since the row was remembered.
        if (!hasOwnMember(*cls, methodName(row.a))) declareMethod(*cls, row);
        break;
      case DeclOp::Property:
        if (!hasOwnMember(*cls, upper(row.a))) declareProperty(*cls, row.a, row.b, row.value);
        break;
      case DeclOp::PropertyOnClass:
        if (!hasOwnMember(*cls, upper(row.b))) declareProperty(*cls, row.b, row.c, row.value);
        break;
      default:
        break;
    }
  }
}

}  // namespace pasrun
