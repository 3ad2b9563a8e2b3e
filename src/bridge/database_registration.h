#pragma once
// The run-time side of the database declaration group (data sets, fields,
// definitions, parameters) and of the SQLite group declared after it
// (TSQLiteDataSet). The database plug-in binds both from its ExecImport
// hook.
//
//   registerGroupClasses(importer, databaseGroupBinding(), streams);  // TStream declared?
//   registerGroupClasses(importer, sqliteGroupBinding());
//
// Script Variants cross as the data classes' FieldValue (Null and
// Unassigned as null, variant arrays as one value per element). Members
// that would hand out raw record buffers are bound to a run-time error
// saying so; kNotAvailable lists them.
#include <span>

#include "bridge/class_description.h"

namespace pasrun {

const GroupBinding& databaseGroupBinding();
const GroupBinding& sqliteGroupBinding();

// A declared member that cannot be offered: calling it raises
// "<Class>.<Member> is not available: <reason>".
struct NotAvailableMember {
  const char* className;
  const char* member;
  TPSMemberKind kind;
  const char* reason;
};
std::span<const NotAvailableMember> notAvailableMembers();

}  // namespace pasrun
