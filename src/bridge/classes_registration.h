#pragma once
// The run-time side of the standard and classes declaration groups: the
// descriptions of TObject, TPersistent and TComponent, and of the string
// lists, streams, bits, the parser and collections. The classes plug-in
// binds them from its ExecImport hook under the same switches as their
// compile-time declarations.
//
//   registerGroupClasses(importer, standardGroupBinding());
//   registerGroupClasses(importer, classesGroupBinding(), streams);
//   BindClassImporter(exec, importer);   // once per executor
#include "bridge/class_description.h"

namespace pasrun {

const GroupBinding& standardGroupBinding();
const GroupBinding& classesGroupBinding();  // stream classes and members only with streams

}  // namespace pasrun
