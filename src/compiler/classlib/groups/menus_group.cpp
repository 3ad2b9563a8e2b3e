// Menu items, main and pop-up menus and the menu building functions.
#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {
using namespace decl;

// Rows are run from top to bottom, and method and prop rows belong to the nearest cls row above
// them, so a class inserted in the middle of a block would take over the members below it. Types
// stand before the rows that name them where possible. GETPARENTMENU cannot follow that rule: it
// returns TMENU, which is declared only after TMENUITEM is complete, so on a first run it is left
// for the deferred pass. In a type list the property's own type comes first and index types
// follow: "TMENUITEM INTEGER" is an item reached by an integer index.
constexpr DeclRow kRows[] = {
    type("HMenu", "Cardinal"),
    type("HACCEL", "Cardinal"),

    cls("EMENUERROR", nullptr),

    type("TMENUBREAK", "( MBNONE, MBBREAK, MBBARBREAK )"),
    type("TMENUITEMAUTOFLAG", "( MAAUTOMATIC, MAMANUAL, MAPARENT )"),
    type("TMenuAutoFlag", "TMENUITEMAUTOFLAG"),
    type("TSHORTCUT", "WORD"),

    cls("TMENUACTIONLINK", nullptr),

    cls("TMENUITEM", "TCOMPONENT"),
    method("constructor CREATE( AOWNER : TCOMPONENT)"),
    method("Procedure INITIATEACTION"),
    method("Procedure INSERT( INDEX : INTEGER; ITEM : TMENUITEM)"),
    method("Procedure DELETE( INDEX : INTEGER)"),
    method("Procedure CLEAR"),
    method("Procedure CLICK"),
    method("Function FIND( ACAPTION : String) : TMENUITEM"),
    method("Function INDEXOF( ITEM : TMENUITEM) : INTEGER"),
    method("Function ISLINE : BOOLEAN"),
    method("Function GETPARENTCOMPONENT : TCOMPONENT"),
    method("Function GETPARENTMENU : TMENU"),
    method("Function HASPARENT : BOOLEAN"),
    method("Function NEWTOPLINE : INTEGER"),
    method("Function NEWBOTTOMLINE : INTEGER"),
    method("Function INSERTNEWLINEBEFORE( AITEM : TMENUITEM) : INTEGER"),
    method("Function INSERTNEWLINEAFTER( AITEM : TMENUITEM) : INTEGER"),
    method("Procedure ADD( ITEM : TMENUITEM)"),
    method("Procedure REMOVE( ITEM : TMENUITEM)"),
    method("Function RETHINKHOTKEYS : BOOLEAN"),
    method("Function RETHINKLINES : BOOLEAN"),
    propRO("COMMAND", "WORD"),
    propRO("HANDLE", "HMENU"),
    propRO("COUNT", "INTEGER"),
    propRO("ITEMS", "TMENUITEM INTEGER"),
    prop("MENUINDEX", "INTEGER"),
    propRO("PARENT", "TMENUITEM"),
    prop("AUTOHOTKEYS", "TMENUITEMAUTOFLAG"),
    prop("BITMAP", "TBITMAP"),
    prop("BREAK", "TMENUBREAK"),
    prop("CAPTION", "String"),
    prop("CHECKED", "BOOLEAN"),
    prop("DEFAULT", "BOOLEAN"),
    prop("ENABLED", "BOOLEAN"),
    prop("GROUPINDEX", "BYTE"),
    prop("HELPCONTEXT", "THELPCONTEXT"),
    prop("HINT", "String"),
    prop("RADIOITEM", "BOOLEAN"),
    prop("SHORTCUT", "TSHORTCUT"),
    prop("VISIBLE", "BOOLEAN"),
    prop("ONCLICK", "TNOTIFYEVENT"),

    type("TMENUCHANGEEVENT", "Procedure ( SENDER : TOBJECT; SOURCE : TMENUITEM; REBUILD : BOOLEAN)"),
    type("TFINDITEMKIND", "( FKCOMMAND, FKHANDLE, FKSHORTCUT )"),

    cls("TMENU", "TCOMPONENT"),
    method("constructor CREATE( AOWNER : TCOMPONENT)"),
    method("Function DISPATCHCOMMAND( ACOMMAND : WORD) : BOOLEAN"),
    method("Function DISPATCHPOPUP( AHANDLE : HMENU) : BOOLEAN"),
    method("Function FINDITEM( VALUE : INTEGER; KIND : TFINDITEMKIND) : TMENUITEM"),
    method("Function GETHELPCONTEXT( VALUE : INTEGER; BYCOMMAND : BOOLEAN) : THELPCONTEXT"),
    method("Function ISRIGHTTOLEFT : BOOLEAN"),
    method("Procedure PARENTBIDIMODECHANGED( ACONTROL : TOBJECT)"),
    prop("AUTOHOTKEYS", "TMENUAUTOFLAG"),
    prop("AUTOLINEREDUCTION", "TMENUAUTOFLAG"),
    propRO("HANDLE", "HMENU"),
    prop("OWNERDRAW", "BOOLEAN"),
    prop("PARENTBIDIMODE", "BOOLEAN"),
    propRO("WINDOWHANDLE", "HWND"),
    propRO("ITEMS", "TMENUITEM"),

    cls("TMAINMENU", "TMENU"),
    method("Procedure MERGE( MENU : TMAINMENU)"),
    method("Procedure UNMERGE( MENU : TMAINMENU)"),
    method("Procedure POPULATEOLE2MENU( SHAREDMENU : HMENU; GROUPS : array of INTEGER; var WIDTHS : array of LONGINT)"),
    method("Procedure GETOLE2ACCELERATORTABLE( var ACCELTABLE : HACCEL; var ACCELCOUNT : INTEGER; GROUPS : array of "
           "INTEGER)"),
    method("Procedure SETOLE2MENUHANDLE( HANDLE : HMENU)"),
    prop("AUTOMERGE", "BOOLEAN"),

    type("TPOPUPALIGNMENT", "( PALEFT, PARIGHT, PACENTER )"),
    type("TTRACKBUTTON", "( TBRIGHTBUTTON, TBLEFTBUTTON )"),
    type("TMENUANIMATIONS", "( MALEFTTORIGHT, MARIGHTTOLEFT, MATOPTOBOTTOM, MABOTTOMTOTOP, MANONE )"),
    type("TMENUANIMATION", "set of TMENUANIMATIONS"),

    cls("TPOPUPMENU", "TMENU"),
    method("constructor CREATE( AOWNER : TCOMPONENT)"),
    method("Procedure POPUP( X, Y : INTEGER)"),
    prop("POPUPCOMPONENT", "TCOMPONENT"),
    prop("ALIGNMENT", "TPOPUPALIGNMENT"),
    prop("AUTOPOPUP", "BOOLEAN"),
    prop("HELPCONTEXT", "THELPCONTEXT"),
    prop("MENUANIMATION", "TMENUANIMATION"),
    prop("TRACKBUTTON", "TTRACKBUTTON"),
    prop("ONPOPUP", "TNOTIFYEVENT"),
    prop("ONCLOSE", "TNOTIFYEVENT"),
    propOn("TLabel", "POPUPMENU", "TPOPUPMENU"),
    propOn("TForm", "POPUPMENU", "TPOPUPMENU"),

    cls("TPOPUPLIST", nullptr),
    method("Procedure ADD( POPUP : TPOPUPMENU)"),
    method("Procedure REMOVE( POPUP : TPOPUPMENU)"),
    propRO("WINDOW", "HWND"),

    cls("TMENUITEMSTACK", nullptr),
    method("Procedure CLEARITEM( AITEM : TMENUITEM)"),

    type("TCMENUITEM", "TMENUITEM"),

    function("Function SHORTCUTTOTEXT( SHORTCUT : TSHORTCUT) : String"),
    function("Function TEXTTOSHORTCUT( TEXT : String) : TSHORTCUT"),
    function("Function NEWMENU( OWNER : TCOMPONENT; const ANAME : STRING; ITEMS : array of TMenuItem) : TMAINMENU"),
    function("Function NEWPOPUPMENU( OWNER : TCOMPONENT; const ANAME : String; ALIGNMENT : TPOPUPALIGNMENT; AUTOPOPUP "
             ": BOOLEAN; const ITEMS : array of TCMENUITEM) : TPOPUPMENU"),
    function("Function NEWSUBMENU( const ACAPTION : String; HCTX : WORD; const ANAME : String; ITEMS : array of "
             "TMenuItem; AENABLED : BOOLEAN) : TMENUITEM"),
    function("Function NEWITEM( const ACAPTION : String; ASHORTCUT : TSHORTCUT; ACHECKED, AENABLED : BOOLEAN; AONCLICK "
             ": TNOTIFYEVENT; HCTX : WORD; const ANAME : String) : TMENUITEM"),
    function("Function NEWLINE : TMENUITEM"),
};
}  // namespace

// The two propOn rows for POPUPMENU name their target class themselves and leave the current class
// alone; they follow TPOPUPMENU because that is the type they use. If TForm does not exist yet
// when this table runs, its row is remembered and tried again later; with no deferred list, TForm
// ends up without the property. Names such as TBITMAP, THELPCONTEXT, HWND and TNOTIFYEVENT are
// used but not declared here, so the groups that provide them should run earlier. The table is
// static, which keeps remembered row pointers usable after this call returns.
DeclGroup menusGroup() { return kRows; }

}  // namespace pasrun
