#pragma once
// Makes the registration calls of one declaration group on a compiler.
#include "compiler/classlib/declaration_table.h"

namespace pasrun {

class TPSPascalCompiler;

// Walks the group's rows in order. Rows marked for streams are skipped unless
// `streams` is set; members of a class row that was skipped are skipped with
// it. Registration errors (EPSCompilerException) pass to the caller.
void runDeclarationGroup(TPSPascalCompiler& comp, DeclGroup group, bool streams = false);

}  // namespace pasrun
