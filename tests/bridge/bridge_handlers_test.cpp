// The "class:" and "intf:" special import handlers on hand-made imports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "bridge/class_importer.h"
#include "bridge/classes_registration.h"
#include "objects/strings.h"
#include "runtime/host_call.h"

namespace pasrun {
namespace {

// Builds import declarations byte by byte and checks which of them the executor agrees to bind.
// The fixture registers the standard and classes groups and installs both handlers first, so a
// test only passes a declaration to bind(). The property form ends in the count as four raw bytes
// in the machine's own order, the method form in one byte per flag. The second test goes further
// and calls the entry point that binding left in the record, on stacks it fills itself.
std::string propertyDecl(const std::string& head, std::uint32_t count) {
  std::string d = "class:" + head + "|";
  d.append(reinterpret_cast<const char*>(&count), 4);
  return d;
}
// Each parameter takes one byte, 1 for a var parameter and 0 otherwise: TSTRINGLIST|FIND with a
// result and {0, 1} ends in the bytes 0, 1, 0, 1. Zero bytes are part of the text, so it must stay
// a std::string with its length.
std::string methodDecl(const std::string& head, bool result, std::initializer_list<int> params) {
  std::string d = "class:" + head + "|";
  d += '\0';
  d += static_cast<char>(result ? 1 : 0);
  for (int p : params) d += static_cast<char>(p);
  return d;
}

class Handlers : public ::testing::Test {
 protected:
  Handlers() {
    registerGroupClasses(importer, standardGroupBinding());
    registerGroupClasses(importer, classesGroupBinding());
    BindClassImporter(exec, importer);
    BindInterfaceHandler(exec);
  }
  // Each call replaces the record of the call before; the last one stays in proc so that a test
  // can still call its entry.
  bool bind(const std::string& decl) {
    proc = std::make_unique<TPSExternalProcRec>();
    proc->decl = decl;
    return exec.BindHostProcedure("", proc.get());
  }
  // Members are destroyed in reverse order, so the importer outlives the executor bound to it.
  TPSRuntimeClassImporter importer;
  TPSExec exec;
  std::unique_ptr<TPSExternalProcRec> proc;
};

TEST_F(Handlers, BindsMembersPropertiesAndPublishedPropertiesByName) {
  struct Case {
    std::string decl;
    bool binds;
  };
  // In a property row the count covers the value and its indexes: 2 for STRINGS, 1 for NAME. A
  // trailing @ asks for the write side, so COUNT@ cannot bind.
  const Case cases[] = {
      {methodDecl("TSTRINGS|ADD", true, {0}), true},
      {methodDecl("TStringList|add", true, {0}), true},   // names without case
      {methodDecl("TSTRINGLIST|ADD", true, {0}), true},   // found on the ancestor
      {methodDecl("TSTRINGS|ADD", false, {0}), false},    // result byte differs
      {methodDecl("TSTRINGS|ADD", true, {0, 0}), false},  // parameter count differs
      {methodDecl("TSTRINGLIST|FIND", true, {0, 1}), true},
      {methodDecl("TSTRINGLIST|FIND", true, {0, 0}), false},  // var flag differs
      {methodDecl("TSTRINGS|NOSUCH", false, {}), false},
      {methodDecl("TNOSUCHCLASS|ADD", true, {0}), false},
      {propertyDecl("TSTRINGS|STRINGS", 2), true},
      {propertyDecl("TSTRINGS|STRINGS@", 2), true},
      {propertyDecl("TSTRINGS|STRINGS", 1), false},  // index count differs
      {propertyDecl("TSTRINGS|COUNT@", 1), false},   // read-only
      {propertyDecl("TCOMPONENT|NAME", 1), true},    // published
      {propertyDecl("TCOMPONENT|TAG@", 1), true},
      {propertyDecl("TCOMPONENT|TAG", 2), false},
      {propertyDecl("TSTRINGLIST|ONCHANGE@", 1), true},
      {"class:-", true},
      {"class:+", true},
      {"class:TSTRINGS", false},
      {std::string("intf:.") + std::string("\x03\0\0\0\0\0", 6), true},
      {"intf:.ab", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decl);
    EXPECT_EQ(bind(c.decl), c.binds);
  }
}

TEST_F(Handlers, ReleaseSetsTheVariableToNilWithoutFreeing) {
  ASSERT_TRUE(bind("class:-"));
  TPSTypeRec classType(tcClass), pointerType(tcPointer);
  classType.CalcSize();
  pointerType.CalcSize();
  // This list lives on the C++ stack, so the handler must not delete it.
  TStringList list;
  TPSStack vars, stack;
  void* var = vars.Push(&classType);
  Store<void*>(var, static_cast<TObject*>(&list));
  // The argument is a pointer to the variable, not the object itself; through it the entry can
  // write nil back.
  auto* pv = reinterpret_cast<PointerValue*>(stack.Push(&pointerType));
  pv->target = var;
  pv->type = &classType;
  EXPECT_TRUE(proc->entry(&exec, proc.get(), &vars, &stack));
  EXPECT_EQ(Load<void*>(var), nullptr);
  EXPECT_TRUE(isLiveObject(&list));
  stack.Clear();
  vars.Clear();
}

}  // namespace
}  // namespace pasrun
