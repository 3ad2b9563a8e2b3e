/*
 * Turns the constant description tables into registrations: each row becomes the matching Add call
 * on the importer's entry for its class, while native functions go straight to the executor. The
 * streams switch filters classes and member rows and has no effect on functions.
 */
#include "bridge/class_description.h"

#include "bridge/host_registration.h"

namespace pasrun {

// Add returns the existing entry when the class name is already known, so describing a class twice
// extends one entry. Member look-up starts at the newest row, so a later row of the same name
// hides the earlier one.
void registerClass(TPSRuntimeClassImporter& importer, const ClassDescription& description, bool streams) {
  if (description.when == BindWhen::kStreams && !streams) return;
  TPSRuntimeClass& cls = importer.Add(description.hostClass());
  for (const MemberBinding& m : description.members) {
    if (m.when == BindWhen::kStreams && !streams) continue;
    switch (m.kind) {
      case TPSMemberKind::Method:
        cls.AddMethod(m.name, m.code);
        break;
      case TPSMemberKind::VirtualMethod:
        cls.AddVirtualMethod(m.name, m.code);
        break;
      case TPSMemberKind::Constructor:
        cls.AddConstructor(m.name, m.code);
        break;
      case TPSMemberKind::VirtualConstructor:
        cls.AddVirtualConstructor(m.name, m.code);
        break;
      case TPSMemberKind::PropertyHelper:
        cls.AddPropertyHelper(m.name, m.code, m.write);
        break;
      case TPSMemberKind::EventPropertyHelper:
        cls.AddEventPropertyHelper(m.name, m.code, m.write);
        break;
    }
  }
}

void registerGroupClasses(TPSRuntimeClassImporter& importer, const GroupBinding& group, bool streams) {
  for (const ClassDescription* description : group.classes) registerClass(importer, *description, streams);
}

void registerGroupFunctions(TPSExec& exec, const GroupBinding& group) {
  for (const HostFunction& f : group.functions)
    RegisterDeclaredHostFunction(exec, HostDeclarationName(f.declaration), f.declaration, f.binding);
}

}  // namespace pasrun
