// Foundation classes every other group builds on.
#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {
using namespace decl;

// Parents come before children, TObject, then TPersistent, then TComponent, because a parent is
// looked up by name at the moment its child is declared. A class may name itself in its own
// members, as Assign and FindComponent do, since the cls row has registered it by then.
// TComponentStateE likewise precedes the set type built on it.
constexpr DeclRow kRows[] = {
    type("TComponentStateE",
         "(csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, "
         "csFixups, csFreeNotification, csInline, csDesignInstance)"),
    type("TComponentState", "set of TComponentStateE"),
    type("TRect", "record Left, Top, Right, Bottom: Integer; end;"),

    cls("TObject", nullptr),
    method("constructor Create"),
    method("procedure Free"),

    cls("TPersistent", "TObject"),
    method("procedure Assign(Source: TPersistent)"),

    cls("TComponent", "TPersistent"),
    method("function FindComponent(AName: String): TComponent;"),
    method("constructor Create(AOwner: TComponent); virtual;"),
    method("procedure DestroyComponents"),
    method("procedure Destroying"),
    method("procedure FreeNotification(AComponent:TComponent)"),
    method("procedure InsertComponent(AComponent:TComponent)"),
    method("procedure RemoveComponent(AComponent:TComponent)"),
    prop("Owner", "TComponent"),
    propRO("Components", "TComponent Integer"),
    propRO("ComponentCount", "Integer"),
    prop("ComponentIndex", "Integer"),
    propRO("ComponentState", "Byte"),
    prop("Designinfo", "LongInt"),
    prop("Name", "String"),
    prop("Tag", "LongInt"),
};
}  // namespace

// compileImportClasses runs this group first and under no switch, so these base classes are there
// for the classes group that may follow.
DeclGroup standardGroup() { return kRows; }

}  // namespace pasrun
