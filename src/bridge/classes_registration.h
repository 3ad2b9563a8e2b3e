#pragma once
// Run-time registrations of the non-GUI class library: what the import
// plug-ins call from their ExecImport hooks (the same switches as their
// compile-time declarations).
//
//   registerStandardLibrary(importer);            // TObject, TPersistent, TComponent
//   registerClassesLibrary(importer, streams);    // string lists, bits, parser,
//                                                 // collections; streams when set
//   BindClassImporter(exec, importer);            // once per executor
#include "bridge/class_importer.h"

namespace pasrun {

void registerStandardLibrary(TPSRuntimeClassImporter& importer);
void registerClassesLibrary(TPSRuntimeClassImporter& importer, bool streams);

}  // namespace pasrun
