#include "compiler/classlib/run_declaration_group.h"

#include <cstdint>
#include <string>

#include "compiler/compiler.h"

namespace pasrun {
namespace {

TPSCompileTimeClass* lookUpParent(TPSPascalCompiler& comp, const char* parent) {
  return parent ? comp.FindClassByName(parent) : nullptr;
}

}  // namespace

void runDeclarationGroup(TPSPascalCompiler& comp, DeclGroup group, bool streams) {
  TPSCompileTimeClass* current = nullptr;
  for (const DeclRow& row : group) {
    bool isClassRow = row.op == DeclOp::Class || row.op == DeclOp::ClassIfAbsent || row.op == DeclOp::ClassOrReparent;
    if (row.when == DeclWhen::Streams && !streams) {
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
        if (current) current->DeclareMethod(row.a);
        break;
      case DeclOp::Property:
        if (current) current->DeclareProperty(row.a, row.b, static_cast<int>(row.value));
        break;
      case DeclOp::DefaultArrayProperty:
        if (current) current->SetDefaultArrayProperty(row.a);
        break;
      case DeclOp::Abstract:
        if (current) current->isAbstract = true;
        break;
      case DeclOp::PropertyOnClass:
        if (TPSCompileTimeClass* target = comp.FindClassByName(row.a))
          target->DeclareProperty(row.b, row.c, static_cast<int>(row.value));
        break;
    }
  }
}

}  // namespace pasrun
