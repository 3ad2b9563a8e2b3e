// Speed buttons and bitmap buttons.
#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {
using namespace decl;

// Order carries meaning: each cls row makes its class the current one, and the prop rows below it
// go to that class until the next cls row. The enumerations stand first because LAYOUT, KIND and
// STYLE name them as property types. The parents TGRAPHICCONTROL and TBUTTON are not declared here
// and must already exist, as the parent is looked up when the cls row runs.
constexpr DeclRow kRows[] = {
    type("TButtonLayout", "(blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)"),
    type("TButtonState", "(bsUp, bsDisabled, bsDown, bsExclusive)"),
    type("TButtonStyle", "(bsAutoDetect, bsWin31, bsNew)"),
    type("TBitBtnKind",
         "(bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, "
         "bkAll)"),

    cls("TSPEEDBUTTON", "TGRAPHICCONTROL"),
    prop("ALLOWALLUP", "BOOLEAN"),
    prop("GROUPINDEX", "INTEGER"),
    prop("DOWN", "BOOLEAN"),
    prop("CAPTION", "String"),
    prop("FONT", "TFONT"),
    prop("GLYPH", "TBITMAP"),
    prop("LAYOUT", "TBUTTONLAYOUT"),
    prop("MARGIN", "INTEGER"),
    prop("NUMGLYPHS", "BYTE"),
    prop("PARENTFONT", "BOOLEAN"),
    prop("PARENTSHOWHINT", "BOOLEAN"),
    prop("SPACING", "INTEGER"),
    prop("ONCLICK", "TNOTIFYEVENT"),
    prop("ONDBLCLICK", "TNOTIFYEVENT"),
    prop("ONMOUSEDOWN", "TMOUSEEVENT"),
    prop("ONMOUSEMOVE", "TMOUSEMOVEEVENT"),
    prop("ONMOUSEUP", "TMOUSEEVENT"),

    cls("TBITBTN", "TBUTTON"),
    prop("GLYPH", "TBITMAP"),
    prop("KIND", "TBITBTNKIND"),
    prop("LAYOUT", "TBUTTONLAYOUT"),
    prop("MARGIN", "INTEGER"),
    prop("NUMGLYPHS", "BYTE"),
    prop("STYLE", "TBUTTONSTYLE"),
    prop("SPACING", "INTEGER"),
};
}  // namespace

// The span points at the static table without copying it, so row pointers kept in a deferred list
// stay valid.
DeclGroup buttonsGroup() { return kRows; }

}  // namespace pasrun
