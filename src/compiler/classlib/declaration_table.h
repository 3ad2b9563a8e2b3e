#pragma once
// The script-visible class library as data: each declaration group is one
// ordered table of rows, each row one registration call on the compiler.
// runDeclarationGroup (run_declaration_group.h) walks a table.
#include <cstdint>
#include <span>

namespace pasrun {

enum class DeclOp : std::uint8_t {
  TypeText,              // name, type text
  IntConstant,           // name, type name, value
  CharConstant,          // name, type name, character code in value
  BaseType,              // name, base type code in value; the type is exported
  NativeFunction,        // declaration text
  Class,                 // name, parent name (or none); becomes the current class
  ClassIfAbsent,         // as Class, but declared only when no class of the name exists
  ClassOrReparent,       // declared when absent; else only its parent is replaced
  Method,                // declaration text, on the current class
  Property,              // name, type list, access in value, on the current class
  DefaultArrayProperty,  // name, on the current class
  Abstract,              // marks the current class abstract
  PropertyOnClass,       // class name, property name, type list, access: added when
                         // the class is declared at that moment
};

// Rows marked Streams are made only when the group runs with its streams flag.
enum class DeclWhen : std::uint8_t { Always, Streams };

struct DeclRow {
  DeclOp op;
  DeclWhen when = DeclWhen::Always;
  const char* a = nullptr;
  const char* b = nullptr;
  const char* c = nullptr;
  std::int64_t value = 0;
};

using DeclGroup = std::span<const DeclRow>;

inline constexpr int kReadWrite = 0;
inline constexpr int kReadOnly = 1;

namespace decl {
constexpr DeclRow type(const char* name, const char* text) { return {DeclOp::TypeText, DeclWhen::Always, name, text}; }
constexpr DeclRow intConst(const char* name, const char* typeName, std::int64_t v) {
  return {DeclOp::IntConstant, DeclWhen::Always, name, typeName, nullptr, v};
}
constexpr DeclRow charConst(const char* name, const char* typeName, int code) {
  return {DeclOp::CharConstant, DeclWhen::Always, name, typeName, nullptr, code};
}
constexpr DeclRow baseType(const char* name, int code) {
  return {DeclOp::BaseType, DeclWhen::Always, name, nullptr, nullptr, code};
}
constexpr DeclRow function(const char* text) { return {DeclOp::NativeFunction, DeclWhen::Always, text}; }
constexpr DeclRow cls(const char* name, const char* parent) { return {DeclOp::Class, DeclWhen::Always, name, parent}; }
constexpr DeclRow clsIfAbsent(const char* name, const char* parent) {
  return {DeclOp::ClassIfAbsent, DeclWhen::Always, name, parent};
}
constexpr DeclRow clsOrReparent(const char* name, const char* parent) {
  return {DeclOp::ClassOrReparent, DeclWhen::Always, name, parent};
}
constexpr DeclRow method(const char* text) { return {DeclOp::Method, DeclWhen::Always, text}; }
constexpr DeclRow prop(const char* name, const char* typeList) {
  return {DeclOp::Property, DeclWhen::Always, name, typeList, nullptr, kReadWrite};
}
constexpr DeclRow propRO(const char* name, const char* typeList) {
  return {DeclOp::Property, DeclWhen::Always, name, typeList, nullptr, kReadOnly};
}
constexpr DeclRow defaultArray(const char* name) { return {DeclOp::DefaultArrayProperty, DeclWhen::Always, name}; }
constexpr DeclRow abstractClass() { return {DeclOp::Abstract}; }
constexpr DeclRow propOn(const char* className, const char* name, const char* typeList) {
  return {DeclOp::PropertyOnClass, DeclWhen::Always, className, name, typeList, kReadWrite};
}
constexpr DeclRow streams(DeclRow r) {
  r.when = DeclWhen::Streams;
  return r;
}
}  // namespace decl

// The twelve groups, each in its declaration order.
DeclGroup standardGroup();
DeclGroup classesGroup();  // streams flag
DeclGroup dateGroup();
DeclGroup databaseGroup();
DeclGroup formsGroup();
DeclGroup menusGroup();
DeclGroup graphicsGroup();  // streams flag
DeclGroup controlsGroup();
DeclGroup stdCtrlsGroup();
DeclGroup extCtrlsGroup();
DeclGroup buttonsGroup();
DeclGroup comGroup();
// Beyond the documented library: TSQLiteDataSet, run after the database group.
DeclGroup sqliteGroup();

}  // namespace pasrun
