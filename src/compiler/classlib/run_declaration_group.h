#pragma once
// Makes the registration calls of one declaration group on a compiler.
#include <string>
#include <string_view>
#include <vector>

#include "compiler/classlib/declaration_table.h"

namespace pasrun {

class TPSPascalCompiler;

// Member rows that a group could not add when it ran, because their class or
// a type they name was declared only later (by a later group, or further down
// the same group). Filled by runDeclarationGroup during one "SYSTEM" step;
// declare() is the deferred pass after the last group.
class DeferredDeclarations {
 public:
  void clear() { pending_.clear(); }
  bool empty() const { return pending_.empty(); }
  // Adds each remembered member, in the order the groups met them, to its
  // class when the class exists now, has no member of that name of its own
  // and every type the member names is declared; the rest stay out, as
  // before. Empties the list.
  void declare(TPSPascalCompiler& comp);

 private:
  friend void runDeclarationGroup(TPSPascalCompiler&, DeclGroup, bool, DeferredDeclarations*);
  struct Pending {
    const DeclRow* row;
    std::string className;  // the class of a Method/Property row (propOn rows name their own)
  };
  std::vector<Pending> pending_;
};

// Walks the group's rows in order. Rows marked for streams are skipped unless
// `streams` is set; members of a class row that was skipped are skipped with
// it. A member that cannot be added now is dropped, or remembered in
// `deferred` when one is given. Registration errors (EPSCompilerException)
// pass to the caller.
void runDeclarationGroup(TPSPascalCompiler& comp, DeclGroup group, bool streams = false,
                         DeferredDeclarations* deferred = nullptr);

// Whether running the group (with that streams flag) declares a class of
// the name (any case), read from its rows without a compiler.
bool groupDeclaresClass(DeclGroup group, bool streams, std::string_view name);

}  // namespace pasrun
