// The declaration tables against the class library's own listing: class
// order, parents, member counts, abstract flags, type texts and constants.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {

// Expected summary of one class within one group. A class that the group names in several class
// rows still has one entry here, because tally adds up the members after all of its rows and keeps
// the parent from the last. TDATASET, for instance, stands first and last in the database class
// order but is described once.
struct ClassExpectation {
  // Matched without regard to case, since the lookup puts both sides through upper. The exact
  // spelling is checked through classOrder.
  const char* name;
  // Compared exactly as the table writes it, case included: TStream expects TOBJECT while TBits
  // expects TObject.
  const char* parent;  // nullptr: none
  // Constructors count as methods, so TObject's two are its constructor Create and its procedure
  // Free.
  int methods;
  // Counts the class's own Property rows and the PropertyOnClass rows that the same group adds to
  // it. Additions from other groups are left out: TLABEL has 24 here, while the complete library
  // gives it 25 members.
  int properties;
  bool isAbstract;
};

// A type that a group declares by source text. Types made by other kinds of rows, such as the
// BaseType row of TDateTime, are not described this way.
struct TypeExpectation {
  const char* name;
  // Must match character for character, uneven spacing and closing semicolons included:
  // TMouseEvent's text ends in a semicolon and TNotifyEvent's does not.
  const char* text;
};

// Serves integer and character constants alike; a character constant is given by its ordinal, so
// toSymbol is 1.
struct ConstExpectation {
  const char* name;
  // Wide enough for both ends of the lists: clScrollBar is 2147483648 and crHandPoint is -21, and
  // no single 32-bit type holds both.
  long long value;
};

// One property as its row should state it. The test joins the three fields into one string, so a
// difference in any of them shows up in a single comparison.
struct PropertyExpectation {
  const char* name;
  // Type names separated by spaces: first the type of the value, then the type of each index.
  // "TComponent Integer" is a TComponent reached by one Integer, and Pixels with "Integer Integer
  // Integer" takes two indexes.
  const char* typeList;
  // True stands for a row whose value is kReadOnly. For other rows the test does not tell the
  // remaining kinds of access apart.
  bool readOnly;
};

// A class whose members the library lists one by one.
struct MemberExpectation {
  // Used to find the class in whichever group declares it, without regard to case, so the entry
  // needs no group name.
  const char* className;
  // Full declaration texts in row order. They are compared as they stand, down to the blank after
  // the semicolon in some of the TStrings methods.
  std::vector<const char*> methods;
  // In row order as well. A property added by a PropertyOnClass row takes the place where that row
  // stands, not the place of the class's own rows.
  std::vector<PropertyExpectation> properties;
};

// Everything expected of one group, and the parameter of the tests written with TEST_P. The plain
// tests further down walk the same entries, so a new group added to the list is covered by both
// kinds.
struct GroupExpectation {
  // Also becomes the end of the generated test names, so it has to be unique among the entries and
  // may contain only letters, digits and underscores.
  const char* name;
  // The real table under test, obtained by calling the group function while the list of
  // expectations is being built. All the other fields are the expected side.
  DeclGroup group;
  // One name per class row, repeats included, with the exact spelling of the table. In the classes
  // group TCollection stands here twice, before and after TCollectionItem, so this list has 15
  // names for 14 classes.
  std::vector<const char*> classOrder;
  // One entry per distinct class. The order does not matter here, because each entry is looked up
  // by name.
  std::vector<ClassExpectation> classes;
  // In table order, because a type text may use a name declared by an earlier row: TComponentState
  // is a set of TComponentStateE and has to come after it.
  std::vector<TypeExpectation> types;
  // In table order, integer and character constants mixed as the rows are. Equal values under
  // different names are normal, as with clSilver and clLtGray.
  std::vector<ConstExpectation> constants;
};

// Transcribed from the class library tables.
const std::vector<GroupExpectation> kExpected = {
    {"standard",
     standardGroup(),
     {"TObject", "TPersistent", "TComponent"},
     {
         {"TObject", nullptr, 2, 0, false},
         {"TPersistent", "TObject", 1, 0, false},
         {"TComponent", "TPersistent", 7, 8, false},
     },
     {
         {"TComponentStateE",
          "(csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups, "
          "csFreeNotification, csInline, csDesignInstance)"},
         {"TComponentState", "set of TComponentStateE"},
         {"TRect", "record Left, Top, Right, Bottom: Integer; end;"},
     },
     {}},
    {"classes",
     classesGroup(),
     {"TStream", "TStrings", "TStringList", "TBits", "THandleStream", "TFileStream", "TSTRINGSTREAM",
      "TCustomMemoryStream", "TMemoryStream", "TResourceStream", "TParser", "TCollection", "TCollectionItem",
      "TCollection", "TOwnedCollection"},
     {
         {"TStream", "TOBJECT", 6, 2, true},
         {"TStrings", "TPersistent", 22, 8, true},
         {"TStringList", "TStrings", 2, 4, false},
         {"TBits", "TObject", 1, 2, false},
         {"THandleStream", "TSTREAM", 1, 1, false},
         {"TFileStream", "THandleStream", 1, 0, false},
         {"TSTRINGSTREAM", "TSTREAM", 1, 0, false},
         {"TCustomMemoryStream", "TSTREAM", 2, 0, true},
         {"TMemoryStream", "TCUSTOMMEMORYSTREAM", 4, 0, false},
         {"TResourceStream", "TCUSTOMMEMORYSTREAM", 2, 0, false},
         {"TParser", "TOBJECT", 13, 2, false},
         {"TCollection", "TPERSISTENT", 7, 2, false},
         {"TCollectionItem", "TPERSISTENT", 1, 4, false},
         {"TOwnedCollection", "TCOLLECTION", 0, 0, false},
     },
     {
         {"TAlignment", "(taLeftJustify, taRightJustify, taCenter)"},
         {"THelpEvent", "function (Command: Word; Data: Longint; var CallHelp: Boolean): Boolean"},
         {"TGetStrProc", "procedure(const S: string)"},
         {"TDuplicates", "(dupIgnore, dupAccept, dupError)"},
         {"TOperation", "(opInsert, opRemove)"},
         {"THANDLE", "Longint"},
         {"TNotifyEvent", "procedure (Sender: TObject)"},
     },
     {
         {"soFromBeginning", 0},  {"soFromCurrent", 1},     {"soFromEnd", 2},         {"toEOF", 0},
         {"toSymbol", 1},         {"toString", 2},          {"toInteger", 3},         {"toFloat", 4},
         {"fmCreate", 0xFFFF},    {"fmOpenRead", 0},        {"fmOpenWrite", 1},       {"fmOpenReadWrite", 2},
         {"fmShareCompat", 0},    {"fmShareExclusive", 16}, {"fmShareDenyWrite", 32}, {"fmShareDenyRead", 48},
         {"fmShareDenyNone", 64}, {"SecsPerDay", 86400},    {"MSecPerDay", 86400000}, {"DateDelta", 693594},
     }},
    {"database",
     databaseGroup(),
     {"TDATASET",       "TFIELD",         "TFIELDDEFS",   "TINDEXDEFS",       "TObjectField",    "TDataLink",
      "TDataSource",    "TParam",         "TNAMEDITEM",   "TDEFCOLLECTION",   "TFIELDDEF",       "TFIELDDEFS",
      "TINDEXDEF",      "TINDEXDEFS",     "TFLATLIST",    "TFIELDDEFLIST",    "TFIELDLIST",      "TFIELDS",
      "TLOOKUPLIST",    "TFIELD",         "TSTRINGFIELD", "TWIDESTRINGFIELD", "TNUMERICFIELD",   "TINTEGERFIELD",
      "TSMALLINTFIELD", "TLARGEINTFIELD", "TWORDFIELD",   "TAUTOINCFIELD",    "TFLOATFIELD",     "TCURRENCYFIELD",
      "TBOOLEANFIELD",  "TDATETIMEFIELD", "TDATEFIELD",   "TTIMEFIELD",       "TBINARYFIELD",    "TBYTESFIELD",
      "TVARBYTESFIELD", "TBCDFIELD",      "TFMTBCDFIELD", "TBLOBFIELD",       "TMEMOFIELD",      "TGRAPHICFIELD",
      "TOBJECTFIELD",   "TADTFIELD",      "TARRAYFIELD",  "TDATASETFIELD",    "TREFERENCEFIELD", "TVARIANTFIELD",
      "TGUIDFIELD",     "TPARAMS",        "TPARAM",       "TPARAMS",          "TDATASET"},
     {
         {"TDATASET", "TCOMPONENT", 42, 51, false},
         {"TFIELD", "TCOMPONENT", 5, 56, false},
         {"TFIELDDEFS", "TDEFCOLLECTION", 5, 3, false},
         {"TINDEXDEFS", "TDEFCOLLECTION", 7, 1, false},
         {"TObjectField", "TFIELD", 0, 5, false},
         {"TDataLink", "TComponent", 0, 0, false},
         {"TDataSource", "TComponent", 0, 0, false},
         {"TParam", "TCOLLECTIONITEM", 6, 24, false},
         {"TNAMEDITEM", "TCOLLECTIONITEM", 0, 1, false},
         {"TDEFCOLLECTION", "TOWNEDCOLLECTION", 3, 2, false},
         {"TFIELDDEF", "TNAMEDITEM", 3, 9, false},
         {"TINDEXDEF", "TNAMEDITEM", 1, 8, false},
         {"TFLATLIST", "TSTRINGLIST", 2, 1, false},
         {"TFIELDDEFLIST", "TFLATLIST", 2, 1, false},
         {"TFIELDLIST", "TFLATLIST", 2, 1, false},
         {"TFIELDS", "TOBJECT", 11, 3, false},
         {"TLOOKUPLIST", "TOBJECT", 4, 0, false},
         {"TSTRINGFIELD", "TFIELD", 0, 3, false},
         {"TWIDESTRINGFIELD", "TSTRINGFIELD", 0, 1, false},
         {"TNUMERICFIELD", "TFIELD", 0, 2, false},
         {"TINTEGERFIELD", "TNUMERICFIELD", 0, 3, false},
         {"TSMALLINTFIELD", "TINTEGERFIELD", 0, 0, false},
         {"TLARGEINTFIELD", "TNUMERICFIELD", 0, 4, false},
         {"TWORDFIELD", "TINTEGERFIELD", 0, 0, false},
         {"TAUTOINCFIELD", "TINTEGERFIELD", 0, 0, false},
         {"TFLOATFIELD", "TNUMERICFIELD", 0, 5, false},
         {"TCURRENCYFIELD", "TFLOATFIELD", 0, 0, false},
         {"TBOOLEANFIELD", "TFIELD", 0, 2, false},
         {"TDATETIMEFIELD", "TFIELD", 0, 2, false},
         {"TDATEFIELD", "TDATETIMEFIELD", 0, 0, false},
         {"TTIMEFIELD", "TDATETIMEFIELD", 0, 0, false},
         {"TBINARYFIELD", "TFIELD", 0, 0, false},
         {"TBYTESFIELD", "TBINARYFIELD", 0, 0, false},
         {"TVARBYTESFIELD", "TBYTESFIELD", 0, 0, false},
         {"TBCDFIELD", "TNUMERICFIELD", 0, 5, false},
         {"TFMTBCDFIELD", "TNUMERICFIELD", 0, 4, false},
         {"TBLOBFIELD", "TFIELD", 4, 6, false},
         {"TMEMOFIELD", "TBLOBFIELD", 0, 0, false},
         {"TGRAPHICFIELD", "TBLOBFIELD", 0, 0, false},
         {"TADTFIELD", "TOBJECTFIELD", 0, 0, false},
         {"TARRAYFIELD", "TOBJECTFIELD", 0, 0, false},
         {"TDATASETFIELD", "TOBJECTFIELD", 0, 2, false},
         {"TREFERENCEFIELD", "TDATASETFIELD", 0, 1, false},
         {"TVARIANTFIELD", "TFIELD", 0, 0, false},
         {"TGUIDFIELD", "TFIELD", 0, 0, false},
         {"TPARAMS", "TCOLLECTION", 8, 2, false},
     },
     {
         {"TFieldType",
          "(ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime, "
          "ftDateTime,ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle, "
          "ftTypedBinary, ftCursor, ftFixedChar, ftWideString,ftLargeint, ftADT, ftArray, ftReference, ftDataSet, "
          "ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd)"},
         {"TDataSetState",
          "(dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, "
          "dsCurValue, dsBlockRead, dsInternalCalc, dsOpening)"},
         {"TLocateOption", "(loCaseInsensitive, loPartialKey)"},
         {"TLocateOptions", "set of TLocateOption"},
         {"TUpdateStatus", "(usUnmodified, usModified, usInserted, usDeleted)"},
         {"TUpdateStatusSet", "set of TUpdateStatus"},
         {"TPARAMTYPE", "BYTE"},
         {"TDEFUPDATEMETHOD", "Procedure"},
         {"TFIELDATTRIBUTES", "BYTE"},
         {"TINDEXOPTIONS", "BYTE"},
         {"TFIELDKINDS", "BYTE"},
         {"TPROVIDERFLAGS", "BYTE"},
         {"TFIELDNOTIFYEVENT", "Procedure ( SENDER : TFIELD)"},
         {"TFIELDGETTEXTEVENT", "Procedure ( SENDER : TFIELD; var TEXT : STRING; DISPLAYTEXT : BOOLEAN)"},
         {"TFIELDSETTEXTEVENT", "Procedure ( SENDER : TFIELD; const TEXT : String)"},
         {"TAUTOREFRESHFLAG", "( ARNONE, ARAUTOINC, ARDEFAULT )"},
         {"LARGEINT", "INT64"},
         {"TBLOBTYPE", "BYTE"},
         {"TBLOBDATA", "STRING"},
         {"TDATAACTION", "( DAFAIL, DAABORT, DARETRY )"},
         {"TBLOBSTREAMMODE", "( BMREAD, BMWRITE, BMREADWRITE )"},
         {"TDATAOPERATION", "Procedure"},
         {"TDATASETNOTIFYEVENT", "Procedure ( DATASET : TDATASET)"},
         {"TDATASETERROREVENT", "Procedure ( DATASET : TDATASET; E : TObject; var ACTION : TDATAACTION)"},
         {"TFILTERRECORDEVENT", "Procedure ( DATASET : TDATASET; var ACCEPT : BOOLEAN)"},
     },
     {
         {"FAHIDDENCOL", 1},   {"FAREADONLY", 2},        {"FAREQUIRED", 4},    {"FALINK", 8},
         {"FAUNNAMED", 16},    {"FAFIXED", 32},          {"IXPRIMARY", 1},     {"IXUNIQUE", 2},
         {"IXDESCENDING", 4},  {"IXCASEINSENSITIVE", 8}, {"IXEXPRESSION", 16}, {"IXNONMAINTAINED", 32},
         {"FKDATA", 1},        {"FKCALCULATED", 2},      {"FKLOOKUP", 4},      {"FKINTERNALCALC", 8},
         {"FKAGGREGATE", 16},  {"PFINUPDATE", 1},        {"PFINWHERE", 2},     {"PFINKEY", 4},
         {"PFHIDDEN", 8},      {"PTUNKNOWN", 1},         {"PTINPUT", 2},       {"PTOUTPUT", 4},
         {"PTINPUTOUTPUT", 8}, {"PTRESULT", 16},
     }},
    {"forms",
     formsGroup(),
     {"TCONTROLSCROLLBAR", "TSCROLLINGWINCONTROL", "TSCROLLBOX", "TFORM", "TAPPLICATION"},
     {
         {"TCONTROLSCROLLBAR", "TPERSISTENT", 0, 8, false},
         {"TSCROLLINGWINCONTROL", "TWINCONTROL", 1, 2, false},
         {"TSCROLLBOX", "TSCROLLINGWINCONTROL", 0, 23, false},
         {"TFORM", "TSCROLLINGWINCONTROL", 17, 48, false},
         {"TAPPLICATION", "TCOMPONENT", 19, 23, false},
     },
     {
         {"TIdleEvent", "procedure (Sender: TObject; var Done: Boolean)"},
         {"TScrollBarKind", "(sbHorizontal, sbVertical)"},
         {"TScrollBarInc", "SmallInt"},
         {"TFormBorderStyle", "(bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)"},
         {"TBorderStyle", "TFormBorderStyle"},
         {"TWindowState", "(wsNormal, wsMinimized, wsMaximized)"},
         {"TFormStyle", "(fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)"},
         {"TPosition",
          "(poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, "
          "poMainFormCenter, poOwnerFormCenter)"},
         {"TPrintScale", "(poNone, poProportional, poPrintToFit)"},
         {"TCloseAction", "(caNone, caHide, caFree, caMinimize)"},
         {"TCloseEvent", "procedure(Sender: TObject; var Action: TCloseAction)"},
         {"TCloseQueryEvent", "procedure(Sender: TObject; var CanClose: Boolean)"},
         {"TBorderIcon", "(biSystemMenu, biMinimize, biMaximize, biHelp)"},
         {"TBorderIcons", "set of TBorderIcon"},
         {"THELPCONTEXT", "Longint"},
     },
     {}},
    {"menus",
     menusGroup(),
     {"EMENUERROR", "TMENUACTIONLINK", "TMENUITEM", "TMENU", "TMAINMENU", "TPOPUPMENU", "TPOPUPLIST", "TMENUITEMSTACK"},
     {
         {"EMENUERROR", nullptr, 0, 0, false},
         {"TMENUACTIONLINK", nullptr, 0, 0, false},
         {"TMENUITEM", "TCOMPONENT", 20, 20, false},
         {"TMENU", "TCOMPONENT", 7, 7, false},
         {"TMAINMENU", "TMENU", 5, 1, false},
         {"TPOPUPMENU", "TMENU", 2, 8, false},
         {"TPOPUPLIST", nullptr, 2, 1, false},
         {"TMENUITEMSTACK", nullptr, 1, 0, false},
     },
     {
         {"HMenu", "Cardinal"},
         {"HACCEL", "Cardinal"},
         {"TMENUBREAK", "( MBNONE, MBBREAK, MBBARBREAK )"},
         {"TMENUITEMAUTOFLAG", "( MAAUTOMATIC, MAMANUAL, MAPARENT )"},
         {"TMenuAutoFlag", "TMENUITEMAUTOFLAG"},
         {"TSHORTCUT", "WORD"},
         {"TMENUCHANGEEVENT", "Procedure ( SENDER : TOBJECT; SOURCE : TMENUITEM; REBUILD : BOOLEAN)"},
         {"TFINDITEMKIND", "( FKCOMMAND, FKHANDLE, FKSHORTCUT )"},
         {"TPOPUPALIGNMENT", "( PALEFT, PARIGHT, PACENTER )"},
         {"TTRACKBUTTON", "( TBRIGHTBUTTON, TBLEFTBUTTON )"},
         {"TMENUANIMATIONS", "( MALEFTTORIGHT, MARIGHTTOLEFT, MATOPTOBOTTOM, MABOTTOMTOTOP, MANONE )"},
         {"TMENUANIMATION", "set of TMENUANIMATIONS"},
         {"TCMENUITEM", "TMENUITEM"},
     },
     {}},
    {"graphics",
     graphicsGroup(),
     {"TGRAPHICSOBJECT", "TGraphic", "TFONT", "TPEN", "TBRUSH", "TCANVAS", "TBitmap", "TPicture"},
     {
         {"TGRAPHICSOBJECT", "TPERSISTENT", 0, 1, false},
         {"TGraphic", "TPersistent", 3, 5, false},
         {"TFONT", "TGraphicsObject", 1, 8, false},
         {"TPEN", "TGRAPHICSOBJECT", 1, 4, false},
         {"TBRUSH", "TGRAPHICSOBJECT", 1, 2, false},
         {"TCANVAS", "TPersistent", 15, 6, false},
         {"TBitmap", "TGraphic", 10, 6, false},
         {"TPicture", "TPersistent", 0, 1, false},
     },
     {
         {"TFONTSTYLE", "(FSBOLD, FSITALIC, FSUNDERLINE, FSSTRIKEOUT)"},
         {"TFONTSTYLES", "set of TFONTSTYLE"},
         {"TFontPitch", "(fpDefault, fpVariable, fpFixed)"},
         {"TPenStyle", "(psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)"},
         {"TPenMode",
          "(pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen, "
          "pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)"},
         {"TBrushStyle",
          "(bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)"},
         {"TColor", "integer"},
         {"HBITMAP", "Integer"},
         {"HPALETTE", "Integer"},
     },
     {
         {"clScrollBar", 0x80000000},
         {"clBackground", 0x80000001},
         {"clActiveCaption", 0x80000002},
         {"clInactiveCaption", 0x80000003},
         {"clMenu", 0x80000004},
         {"clWindow", 0x80000005},
         {"clWindowFrame", 0x80000006},
         {"clMenuText", 0x80000007},
         {"clWindowText", 0x80000008},
         {"clCaptionText", 0x80000009},
         {"clActiveBorder", 0x8000000A},
         {"clInactiveBorder", 0x8000000B},
         {"clAppWorkSpace", 0x8000000C},
         {"clHighlight", 0x8000000D},
         {"clHighlightText", 0x8000000E},
         {"clBtnFace", 0x8000000F},
         {"clBtnShadow", 0x80000010},
         {"clGrayText", 0x80000011},
         {"clBtnText", 0x80000012},
         {"clInactiveCaptionText", 0x80000013},
         {"clBtnHighlight", 0x80000014},
         {"cl3DDkShadow", 0x80000015},
         {"cl3DLight", 0x80000016},
         {"clInfoText", 0x80000017},
         {"clInfoBk", 0x80000018},
         {"clBlack", 0x000000},
         {"clMaroon", 0x000080},
         {"clGreen", 0x008000},
         {"clOlive", 0x008080},
         {"clNavy", 0x800000},
         {"clPurple", 0x800080},
         {"clTeal", 0x808000},
         {"clGray", 0x808080},
         {"clSilver", 0xC0C0C0},
         {"clRed", 0x0000FF},
         {"clLime", 0x00FF00},
         {"clYellow", 0x00FFFF},
         {"clBlue", 0xFF0000},
         {"clFuchsia", 0xFF00FF},
         {"clAqua", 0xFFFF00},
         {"clLtGray", 0xC0C0C0},
         {"clDkGray", 0x808080},
         {"clWhite", 0xFFFFFF},
         {"clNone", 0x1FFFFFFF},
         {"clDefault", 0x20000000},
     }},
    {"controls",
     controlsGroup(),
     {"TDragObject", "TCONTROL", "TWINCONTROL", "TGRAPHICCONTROL", "TCUSTOMCONTROL"},
     {
         {"TDragObject", "TObject", 2, 0, false},
         {"TCONTROL", "TComponent", 20, 13, false},
         {"TWINCONTROL", "TControl", 15, 8, false},
         {"TGRAPHICCONTROL", "TControl", 0, 0, false},
         {"TCUSTOMCONTROL", "TWinControl", 0, 0, false},
     },
     {
         {"TEShiftState",
          "(ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble,ssMeta, ssSuper, ssHyper, ssAltGr, ssCaps, "
          "ssNum,ssScroll,ssTriple,ssQuad)"},
         {"TShiftState", "set of TEShiftState"},
         {"TMouseButton", "(mbLeft, mbRight, mbMiddle)"},
         {"TDragMode", "(dmManual, dmAutomatic)"},
         {"TDragState", "(dsDragEnter, dsDragLeave, dsDragMove)"},
         {"TDragKind", "(dkDrag, dkDock)"},
         {"TMouseEvent", "procedure (Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);"},
         {"TMouseMoveEvent", "procedure(Sender: TObject; Shift: TShiftState; X, Y: Integer);"},
         {"TKeyEvent", "procedure (Sender: TObject; var Key: Word; Shift: TShiftState);"},
         {"TKeyPressEvent", "procedure(Sender: TObject; var Key: Char);"},
         {"TDragOverEvent",
          "procedure(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean)"},
         {"TDragDropEvent", "procedure(Sender, Source: TObject;X, Y: Integer)"},
         {"HWND", "Longint"},
         {"TEndDragEvent", "procedure(Sender, Target: TObject; X, Y: Integer)"},
         {"TAlign", "(alNone, alTop, alBottom, alLeft, alRight, alClient)"},
         {"TAnchorKind", "(akTop, akLeft, akRight, akBottom)"},
         {"TAnchors", "set of TAnchorKind"},
         {"TModalResult", "Integer"},
         {"TCursor", "Integer"},
         {"TPoint", "record x,y: Longint; end;"},
         {"TStartDragEvent", "procedure (Sender: TObject; var DragObject: TDragObject)"},
     },
     {
         {"mrNone", 0},      {"mrOk", 1},          {"mrCancel", 2},    {"mrAbort", 3},     {"mrRetry", 4},
         {"mrIgnore", 5},    {"mrYes", 6},         {"mrNo", 7},        {"mrAll", 8},       {"mrNoToAll", 9},
         {"mrYesToAll", 10}, {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},    {"crCross", -3},
         {"crIBeam", -4},    {"crSizeNESW", -6},   {"crSizeNS", -7},   {"crSizeNWSE", -8}, {"crSizeWE", -9},
         {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},  {"crHSplit", -14},
         {"crVSplit", -15},  {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},      {"crAppStart", -19},
         {"crHelp", -20},    {"crHandPoint", -21},
     }},
    {"stdCtrls",
     stdCtrlsGroup(),
     {"TCUSTOMGROUPBOX", "TGROUPBOX", "TCUSTOMLABEL", "TLABEL", "TCUSTOMEDIT", "TEDIT", "TCUSTOMMEMO", "TMEMO",
      "TCUSTOMCOMBOBOX", "TCOMBOBOX", "TBUTTONCONTROL", "TBUTTON", "TCUSTOMCHECKBOX", "TCHECKBOX", "TRADIOBUTTON",
      "TCUSTOMLISTBOX", "TLISTBOX", "TSCROLLBAR"},
     {
         {"TCUSTOMGROUPBOX", "TCUSTOMCONTROL", 0, 0, false},
         {"TGROUPBOX", "TCUSTOMGROUPBOX", 0, 22, false},
         {"TCUSTOMLABEL", "TGRAPHICCONTROL", 0, 1, false},
         {"TLABEL", "TCUSTOMLABEL", 0, 24, false},
         {"TCUSTOMEDIT", "TWINCONTROL", 8, 5, false},
         {"TEDIT", "TCUSTOMEDIT", 0, 35, false},
         {"TCUSTOMMEMO", "TCUSTOMEDIT", 0, 1, false},
         {"TMEMO", "TCUSTOMMEMO", 0, 35, false},
         {"TCUSTOMCOMBOBOX", "TWINCONTROL", 2, 7, false},
         {"TCOMBOBOX", "TCUSTOMCOMBOBOX", 0, 31, false},
         {"TBUTTONCONTROL", "TWINCONTROL", 0, 0, false},
         {"TBUTTON", "TBUTTONCONTROL", 0, 23, false},
         {"TCUSTOMCHECKBOX", "TBUTTONCONTROL", 0, 0, false},
         {"TCHECKBOX", "TCUSTOMCHECKBOX", 0, 28, false},
         {"TRADIOBUTTON", "TBUTTONCONTROL", 0, 27, false},
         {"TCUSTOMLISTBOX", "TWINCONTROL", 3, 6, false},
         {"TLISTBOX", "TCUSTOMLISTBOX", 0, 35, false},
         {"TSCROLLBAR", "TWINCONTROL", 1, 23, false},
     },
     {
         {"TEditCharCase", "(ecNormal, ecUpperCase, ecLowerCase)"},
         {"TScrollStyle", "(ssNone, ssHorizontal, ssVertical, ssBoth)"},
         {"TComboBoxStyle", "(csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)"},
         {"TDrawItemEvent", "procedure(Control: TWinControl; Index: Integer; Rect: TRect; State: Byte)"},
         {"TMeasureItemEvent", "procedure(Control: TWinControl; Index: Integer; var Height: Integer)"},
         {"TCheckBoxState", "(cbUnchecked, cbChecked, cbGrayed)"},
         {"TListBoxStyle", "(lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)"},
         {"TScrollCode",
          "(scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll)"},
         {"TScrollEvent", "procedure(Sender: TObject; ScrollCode: TScrollCode;var ScrollPos: Integer)"},
         {"TEOwnerDrawState",
          "(odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel, "
          "odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)"},
         {"TTextLayout", "( tlTop, tlCenter, tlBottom )"},
         {"TOwnerDrawState", "set of TEOwnerDrawState"},
     },
     {}},
    {"extCtrls",
     extCtrlsGroup(),
     {"TSHAPE", "TIMAGE", "TPAINTBOX", "TBEVEL", "TTIMER", "TCUSTOMPANEL", "TPANEL", "TPAGE", "TNOTEBOOK", "THEADER",
      "TCUSTOMRADIOGROUP", "TRADIOGROUP"},
     {
         {"TSHAPE", "TGRAPHICCONTROL", 1, 13, false},
         {"TIMAGE", "TGRAPHICCONTROL", 0, 18, false},
         {"TPAINTBOX", "TGRAPHICCONTROL", 0, 19, false},
         {"TBEVEL", "TGRAPHICCONTROL", 0, 3, false},
         {"TTIMER", "TCOMPONENT", 0, 3, false},
         {"TCUSTOMPANEL", "TCUSTOMCONTROL", 0, 0, false},
         {"TPANEL", "TCUSTOMPANEL", 0, 30, false},
         {"TPAGE", "TCUSTOMCONTROL", 0, 1, false},
         {"TNOTEBOOK", "TCUSTOMCONTROL", 0, 25, false},
         {"THEADER", "TCUSTOMCONTROL", 0, 10, false},
         {"TCUSTOMRADIOGROUP", "TCUSTOMGROUPBOX", 0, 0, false},
         {"TRADIOGROUP", "TCUSTOMRADIOGROUP", 0, 21, false},
     },
     {
         {"TShapeType", "(stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)"},
         {"TBevelStyle", "(bsLowered, bsRaised)"},
         {"TBevelShape", "(bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine,bsSpacer)"},
         {"TPanelBevel", "(bvNone, bvLowered, bvRaised,bvSpace)"},
         {"TBevelWidth", "Longint"},
         {"TBorderWidth", "Longint"},
         {"TSectionEvent", "procedure(Sender: TObject; ASection, AWidth: Integer)"},
     },
     {}},
    {"buttons",
     buttonsGroup(),
     {"TSPEEDBUTTON", "TBITBTN"},
     {
         {"TSPEEDBUTTON", "TGRAPHICCONTROL", 0, 17, false},
         {"TBITBTN", "TBUTTON", 0, 7, false},
     },
     {
         {"TButtonLayout", "(blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)"},
         {"TButtonState", "(bsUp, bsDisabled, bsDown, bsExclusive)"},
         {"TButtonStyle", "(bsAutoDetect, bsWin31, bsNew)"},
         {"TBitBtnKind", "(bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll)"},
     },
     {}},
};

// The classes whose members are checked by text and not just by number. Each entry has to list all
// members of its class in row order, since the test compares whole lists. The lengths also have to
// agree with the counts above: TComponent has 7 methods and 8 properties in both places. Classes
// left out here are still covered by those counts.
const std::vector<MemberExpectation> kListedMembers = {
    {"TObject", {"constructor Create", "procedure Free"}, {}},
    {"TPersistent", {"procedure Assign(Source: TPersistent)"}, {}},
    {"TComponent",
     {"function FindComponent(AName: String): TComponent;", "constructor Create(AOwner: TComponent); virtual;",
      "procedure DestroyComponents", "procedure Destroying", "procedure FreeNotification(AComponent:TComponent)",
      "procedure InsertComponent(AComponent:TComponent)", "procedure RemoveComponent(AComponent:TComponent)"},
     {{"Owner", "TComponent", false},
      {"Components", "TComponent Integer", true},
      {"ComponentCount", "Integer", true},
      {"ComponentIndex", "Integer", false},
      {"ComponentState", "Byte", true},
      {"Designinfo", "LongInt", false},
      {"Name", "String", false},
      {"Tag", "LongInt", false}}},
    {"TStream",
     {"function Read(Buffer:String;Count:LongInt):LongInt", "function Write(Buffer:String;Count:LongInt):LongInt",
      "function Seek(Offset:LongInt;Origin:Word):LongInt", "procedure ReadBuffer(Buffer:String;Count:LongInt)",
      "procedure WriteBuffer(Buffer:String;Count:LongInt)", "function CopyFrom(Source:TStream;Count:Integer):LongInt"},
     {{"Position", "LongInt", false}, {"Size", "LongInt", false}}},
    {"TStrings",
     {"function Add(S: string): Integer;",
      "procedure Append(S: string);",
      "procedure AddStrings(Strings: TStrings);",
      "procedure Clear;",
      "procedure Delete(Index: Integer);",
      "function IndexOf(const S: string): Integer; ",
      "procedure Insert(Index: Integer; S: string); ",
      "procedure LoadFromFile(FileName: string); ",
      "procedure SaveToFile(FileName: string); ",
      "procedure BeginUpdate;",
      "procedure EndUpdate;",
      "function Equals(Strings: TStrings): Boolean;",
      "procedure Exchange(Index1, Index2: Integer);",
      "function IndexOfName(Name: string): Integer;",
      "procedure LoadFromStream(Stream: TStream); ",
      "procedure Move(CurIndex, NewIndex: Integer); ",
      "procedure SaveToStream(Stream: TStream); ",
      "procedure SetText(Text: PChar); ",
      "function AddObject(S:String;AObject:TObject):integer",
      "function GetText:PChar",
      "function IndexofObject(AObject:tObject):Integer",
      "procedure InsertObject(Index:Integer;S:String;AObject:TObject)"},
     {{"Count", "Integer", true},
      {"Text", "String", false},
      {"CommaText", "String", false},
      {"Strings", "String Integer", false},
      {"Objects", "TObject Integer", false},
      {"Names", "String Integer", true},
      {"Values", "String String", false},
      {"ValueFromIndex", "String Integer", false}}},
    {"TStringList",
     {"function Find(S:String;var Index:Integer):Boolean", "procedure Sort"},
     {{"Duplicates", "TDuplicates", false},
      {"Sorted", "Boolean", false},
      {"OnChange", "TNotifyEvent", false},
      {"OnChanging", "TNotifyEvent", false}}},
    {"THandleStream", {"constructor Create(AHandle:Integer)"}, {{"Handle", "Integer", true}}},
    {"TFileStream", {"constructor Create(FileName:String;Mode:Word)"}, {}},
    {"TSTRINGSTREAM", {"constructor CREATE(ASTRING:STRING)"}, {}},
    {"TCustomMemoryStream", {"procedure SaveToStream(Stream:TStream)", "procedure SaveToFile(FileName:String)"}, {}},
    {"TMemoryStream",
     {"procedure Clear", "procedure LoadFromStream(Stream:TStream)", "procedure LoadFromFile(FileName:String)",
      "procedure SetSize(NewSize:LongInt)"},
     {}},
    {"TResourceStream",
     {"constructor Create(Instance:THandle;ResName:String;ResType:PChar)",
      "constructor CreateFromId(Instance:THandle;ResId:Integer;ResType:PChar)"},
     {}},
    {"TCONTROLSCROLLBAR",
     {},
     {{"KIND", "TSCROLLBARKIND", true},
      {"SCROLLPOS", "INTEGER", true},
      {"MARGIN", "WORD", false},
      {"INCREMENT", "TSCROLLBARINC", false},
      {"RANGE", "INTEGER", false},
      {"POSITION", "INTEGER", false},
      {"TRACKING", "BOOLEAN", false},
      {"VISIBLE", "BOOLEAN", false}}},
    {"TSCROLLINGWINCONTROL",
     {"procedure SCROLLINVIEW(ACONTROL:TCONTROL)"},
     {{"HORZSCROLLBAR", "TCONTROLSCROLLBAR", false}, {"VERTSCROLLBAR", "TCONTROLSCROLLBAR", false}}},
    {"TFORM",
     {"constructor CREATENEW(AOWNER:TCOMPONENT)", "procedure CLOSE", "procedure HIDE", "procedure SHOW",
      "function SHOWMODAL:INTEGER", "procedure RELEASE", "procedure ARRANGEICONS", "procedure PRINT",
      "procedure SENDCANCELMODE(SENDER:TCONTROL)", "procedure CASCADE", "function CLOSEQUERY:BOOLEAN",
      "procedure DEFOCUSCONTROL(CONTROL:TWINCONTROL;REMOVING:BOOLEAN)", "procedure FOCUSCONTROL(CONTROL:TWINCONTROL)",
      "procedure NEXT", "procedure PREVIOUS", "function SETFOCUSEDCONTROL(CONTROL:TWINCONTROL):BOOLEAN",
      "procedure TILE"},
     {{"ACTIVE", "BOOLEAN", true},
      {"ACTIVECONTROL", "TWINCONTROL", false},
      {"BORDERICONS", "TBorderIcons", false},
      {"BORDERSTYLE", "TFORMBORDERSTYLE", false},
      {"CAPTION", "NativeString", false},
      {"AUTOSCROLL", "BOOLEAN", false},
      {"COLOR", "TCOLOR", false},
      {"FONT", "TFONT", false},
      {"FORMSTYLE", "TFORMSTYLE", false},
      {"KEYPREVIEW", "BOOLEAN", false},
      {"POSITION", "TPOSITION", false},
      {"ONACTIVATE", "TNOTIFYEVENT", false},
      {"ONCLICK", "TNOTIFYEVENT", false},
      {"ONDBLCLICK", "TNOTIFYEVENT", false},
      {"ONCLOSE", "TCLOSEEVENT", false},
      {"ONCLOSEQUERY", "TCLOSEQUERYEVENT", false},
      {"ONCREATE", "TNOTIFYEVENT", false},
      {"ONDESTROY", "TNOTIFYEVENT", false},
      {"ONDEACTIVATE", "TNOTIFYEVENT", false},
      {"ONHIDE", "TNOTIFYEVENT", false},
      {"ONKEYDOWN", "TKEYEVENT", false},
      {"ONKEYPRESS", "TKEYPRESSEVENT", false},
      {"ONKEYUP", "TKEYEVENT", false},
      {"ONRESIZE", "TNOTIFYEVENT", false},
      {"ONSHOW", "TNOTIFYEVENT", false},
      {"ACTIVEOLECONTROL", "TWINCONTROL", false},
      {"CLIENTHANDLE", "LONGINT", true},
      {"ACTIVEMDICHILD", "TFORM", true},
      {"CANVAS", "TCANVAS", true},
      {"DROPTARGET", "BOOLEAN", false},
      {"MODALRESULT", "Longint", false},
      {"MDICHILDCOUNT", "INTEGER", true},
      {"MDICHILDREN", "TFORM INTEGER", true},
      {"MENU", "TMAINMENU", false},
      {"OBJECTMENUITEM", "TMENUITEM", false},
      {"PIXELSPERINCH", "INTEGER", false},
      {"PRINTSCALE", "TPRINTSCALE", false},
      {"SCALED", "BOOLEAN", false},
      {"WINDOWSTATE", "TWINDOWSTATE", false},
      {"WINDOWMENU", "TMENUITEM", false},
      {"CTL3D", "BOOLEAN", false},
      {"POPUPMENU", "TPOPUPMENU", false},
      {"ONDRAGDROP", "TDRAGDROPEVENT", false},
      {"ONDRAGOVER", "TDRAGOVEREVENT", false},
      {"ONMOUSEDOWN", "TMOUSEEVENT", false},
      {"ONMOUSEMOVE", "TMOUSEMOVEEVENT", false},
      {"ONMOUSEUP", "TMOUSEEVENT", false},
      {"ONPAINT", "TNOTIFYEVENT", false}}},
    {"TAPPLICATION",
     {"procedure BRINGTOFRONT", "function MESSAGEBOX(TEXT,CAPTION:PCHAR;FLAGS:WORD):INTEGER", "procedure MINIMIZE",
      "procedure PROCESSMESSAGES", "procedure RESTORE", "procedure TERMINATE",
      "procedure CONTROLDESTROYED(CONTROL:TCONTROL)", "procedure CANCELHINT",
      "procedure HANDLEEXCEPTION(SENDER:TOBJECT)", "procedure HANDLEMESSAGE", "procedure HIDEHINT",
      "procedure INITIALIZE", "procedure NORMALIZETOPMOSTS", "procedure RESTORETOPMOSTS", "procedure RUN",
      "function HELPCOMMAND(COMMAND:INTEGER;DATA:LONGINT):BOOLEAN",
      "function HELPCONTEXT(CONTEXT:THELPCONTEXT):BOOLEAN", "function HELPJUMP(JUMPID:NativeString):BOOLEAN",
      "procedure CREATEHANDLE"},
     {{"ACTIVE", "BOOLEAN", true},           {"EXENAME", "NativeString", true},
      {"HANDLE", "LONGINT", false},          {"UPDATEFORMATSETTINGS", "BOOLEAN", false},
      {"HINT", "NativeString", false},       {"MAINFORM", "TFORM", true},
      {"SHOWHINT", "BOOLEAN", false},        {"SHOWMAINFORM", "BOOLEAN", false},
      {"TERMINATED", "BOOLEAN", true},       {"TITLE", "NativeString", false},
      {"ONACTIVATE", "TNOTIFYEVENT", false}, {"ONDEACTIVATE", "TNOTIFYEVENT", false},
      {"ONIDLE", "TIDLEEVENT", false},       {"ONHINT", "TNOTIFYEVENT", false},
      {"ONMINIMIZE", "TNOTIFYEVENT", false}, {"ONRESTORE", "TNOTIFYEVENT", false},
      {"DIALOGHANDLE", "LONGINT", false},    {"HELPFILE", "NativeString", false},
      {"HINTCOLOR", "TCOLOR", false},        {"HINTPAUSE", "INTEGER", false},
      {"HINTSHORTPAUSE", "INTEGER", false},  {"HINTHIDEPAUSE", "INTEGER", false},
      {"ONHELP", "THELPEVENT", false}}},
    {"TCANVAS",
     {"procedure Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4: Integer);",
      "procedure Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4: Integer);", "procedure Draw(X, Y: Integer; Graphic: TGraphic);",
      "procedure Ellipse(X1, Y1, X2, Y2: Integer);", "procedure FillRect(const Rect: TRect);",
      "procedure FloodFill(X, Y: Integer; Color: TColor; FillStyle: Byte);", "procedure LineTo(X, Y: Integer);",
      "procedure MoveTo(X, Y: Integer);", "procedure Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4: Integer);",
      "procedure Rectangle(X1, Y1, X2, Y2: Integer);", "procedure Refresh;",
      "procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer);", "function TextHeight(Text: String): Integer;",
      "procedure TextOut(X, Y: Integer; Text: String);", "function TextWidth(Text: String): Integer;"},
     {{"Handle", "Integer", false},
      {"Pixels", "Integer Integer Integer", false},
      {"Brush", "TBrush", true},
      {"CopyMode", "Byte", false},
      {"Font", "TFont", true},
      {"Pen", "TPen", true}}},
    {"TDragObject", {"Procedure HideDragImage", "Procedure ShowDragImage"}, {}},
    {"TCONTROL",
     {"constructor Create(AOwner: TComponent);",
      "procedure BringToFront;",
      "procedure Hide;",
      "procedure Invalidate;virtual;",
      "procedure refresh;",
      "procedure Repaint;virtual;",
      "procedure SendToBack;",
      "procedure Show;",
      "procedure Update;virtual;",
      "procedure SetBounds(x,y,w,h: Integer);virtual;",
      "function Dragging: Boolean;",
      "function HasParent: Boolean",
      "procedure BEGINDRAG(IMMEDIATE:BOOLEAN)",
      "function CLIENTTOSCREEN(POINT:TPOINT):TPOINT",
      "procedure ENDDRAG(DROP:BOOLEAN)",
      "function GETTEXTBUF(BUFFER:PCHAR;BUFSIZE:INTEGER):INTEGER",
      "function GETTEXTLEN:INTEGER",
      "procedure SETTEXTBUF(BUFFER:PCHAR)",
      "function PERFORM(MSG:CARDINAL;WPARAM,LPARAM:LONGINT):LONGINT",
      "function SCREENTOCLIENT(POINT:TPOINT):TPOINT"},
     {{"Left", "Integer", false},
      {"Top", "Integer", false},
      {"Width", "Integer", false},
      {"Height", "Integer", false},
      {"Hint", "String", false},
      {"Align", "TAlign", false},
      {"ClientHeight", "Longint", false},
      {"ClientWidth", "Longint", false},
      {"ShowHint", "Boolean", false},
      {"Visible", "Boolean", false},
      {"ENABLED", "BOOLEAN", false},
      {"CURSOR", "TCURSOR", false},
      {"Parent", "TWinControl", false}}},
    {"TWINCONTROL",
     {"function CANFOCUS:BOOLEAN", "function FOCUSED:BOOLEAN", "function HandleAllocated: Boolean;",
      "procedure HandleNeeded;", "procedure EnableAlign;", "procedure RemoveControl(AControl: TControl);",
      "procedure InsertControl(AControl: TControl);", "procedure Realign;", "procedure ScaleBy(M, D: Integer);",
      "procedure ScrollBy(DeltaX, DeltaY: Integer);", "procedure SetFocus; virtual;",
      "procedure PAINTTO(DC:Longint;X,Y:INTEGER)", "function CONTAINSCONTROL(CONTROL:TCONTROL):BOOLEAN",
      "procedure DISABLEALIGN", "procedure UPDATECONTROLSTATE"},
     {{"Handle", "Longint", true},
      {"Showing", "Boolean", true},
      {"TabOrder", "Integer", false},
      {"TabStop", "Boolean", false},
      {"CONTROLS", "TCONTROL INTEGER", true},
      {"CONTROLCOUNT", "INTEGER", true},
      {"BRUSH", "TBRUSH", true},
      {"HELPCONTEXT", "LONGINT", false}}},
};

// GoogleTest finds this function through the parameter's namespace and uses it wherever it prints
// the parameter. Without it the output would show the raw bytes of the struct in place of the
// group's name.
void PrintTo(const GroupExpectation& e, std::ostream* os) { *os << e.name; }

// Folds names for comparison, because the tables spell one class in several ways, such as TStream
// and TSTREAM.
std::string upper(const char* s) {
  // A null pointer gives an empty string, as constructing a std::string from null is not allowed.
  std::string r = s ? s : "";
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// The three operations differ in what they do when the class is already known. For reading a table
// they mean the same: the rows that follow belong to the class named here. The tests below rely on
// this one test to know where a class begins.
bool isClassRow(const DeclRow& r) {
  return r.op == DeclOp::Class || r.op == DeclOp::ClassIfAbsent || r.op == DeclOp::ClassOrReparent;
}

// What tally gathers about one class name from the rows of one group. It starts at zero and is
// filled up over all the class rows with that name.
struct ClassTally {
  int methods = 0, properties = 0;
  // Overwritten by each later class row of the same name, so an early declaration with a
  // provisional parent does not count.
  std::string lastParent;  // as written in the last class row of the name
  // Kept apart from lastParent so that a class without a parent is told apart by a flag and not by
  // an empty name.
  bool hasParent = false;
  // Once set it stays set; a repeated class row does not clear it.
  bool isAbstract = false;
};

// Reads a group from top to bottom the way its rows are meant: a class row selects the current
// class and the member rows after it are counted there. The result has one entry per distinct
// class, keyed by upper-case name, and is what ParentsMemberCountsAndAbstractFlags compares with
// the expectations.
std::map<std::string, ClassTally> tally(DeclGroup g) {
  std::map<std::string, ClassTally> out;
  // Points into the map. That stays valid while more classes are added, because std::map does not
  // move its elements on insertion; a hash map with values stored in place or a vector could not
  // be used this way.
  ClassTally* cur = nullptr;
  for (const DeclRow& r : g) {
    if (isClassRow(r)) {
      // Creates the entry the first time and finds it again for a repeated name, so counts carry
      // on from before. The upper-case key is what joins two rows that spell the name differently,
      // like TObjectField and TOBJECTFIELD in the database group.
      cur = &out[upper(r.a)];
      // A null parent in the row means none. The parent is set anew on every class row, while the
      // member counts are deliberately not reset.
      cur->hasParent = r.b != nullptr;
      cur->lastParent = r.b ? r.b : "";
    } else if (r.op == DeclOp::Method) {
      // Needs a class row earlier in the group, since cur is null until then.
      // MemberRowsFollowAClassRow states that rule for the tables.
      ++cur->methods;
    } else if (r.op == DeclOp::Property) {
      ++cur->properties;
    } else if (r.op == DeclOp::Abstract) {
      // The row carries no name of its own; it marks the class that is current at this point.
      cur->isAbstract = true;
    } else if (r.op == DeclOp::PropertyOnClass) {
      // Uses find and not the subscript: a property meant for a class of another group must not
      // create an entry here, or the number of classes would no longer match. The row also leaves
      // cur alone, so the rows after it still belong to the class opened before.
      auto it = out.find(upper(r.a));
      // Counts the property only if the class was declared by an earlier row of this same group.
      if (it != out.end()) ++it->second.properties;
    }
  }
  return out;
}

// Parameterised over the groups. The plain tests below share the suite name without conflict,
// because instantiated tests are registered with the prefix Groups/ in front of it.
class ClassLibraryTables : public ::testing::TestWithParam<GroupExpectation> {};

// Order matters since a class can only be given a parent that is already declared. The test
// therefore compares the whole sequence of class rows and not just the set of names.
TEST_P(ClassLibraryTables, ClassesComeInTheGroupOrderWithTheirSpelling) {
  const GroupExpectation& e = GetParam();
  // Strings and not const char*, because comparing vectors of pointers would compare addresses
  // instead of text.
  std::vector<std::string> got, want;
  for (const DeclRow& r : e.group)
    if (isClassRow(r)) got.push_back(r.a);
  for (const char* c : e.classOrder) want.push_back(c);
  // One comparison of the complete lists fails on a missing, extra, repeated, misplaced or
  // differently spelled class, and GoogleTest prints both lists.
  EXPECT_EQ(got, want);
}

// Compares the summary from tally with the expected entries of the group, class by class.
TEST_P(ClassLibraryTables, ParentsMemberCountsAndAbstractFlags) {
  const GroupExpectation& e = GetParam();
  auto t = tally(e.group);
  // Catches a class that the table has and the expectations lack, which the loop below, running
  // over the expectations, would not meet. The database group has 53 class rows but only 46
  // distinct classes, and it is the 46 that count here.
  EXPECT_EQ(t.size(), e.classes.size());
  for (const ClassExpectation& c : e.classes) {
    SCOPED_TRACE(c.name);
    auto it = t.find(upper(c.name));
    // Stops the test for this group, because the lines after it read through the iterator.
    ASSERT_NE(it, t.end());
    EXPECT_EQ(it->second.methods, c.methods);
    EXPECT_EQ(it->second.properties, c.properties);
    EXPECT_EQ(it->second.isAbstract, c.isAbstract);
    // Checked in both directions: a class expected without a parent must not have one, as with
    // EMENUERROR in the menus group.
    EXPECT_EQ(it->second.hasParent, c.parent != nullptr);
    // Compares text, as lastParent is a std::string. The guard is needed because the expected
    // pointer is null for a class without a parent.
    if (c.parent) EXPECT_EQ(it->second.lastParent, c.parent);
  }
}

// The texts are handed to the compiler's parser as source, so the test holds them to the exact
// characters instead of comparing a normalised form.
TEST_P(ClassLibraryTables, TypeTextsAreExact) {
  const GroupExpectation& e = GetParam();
  // Each pair is the name and the text. Keeping them together ties a text to its name, so two
  // texts that changed places would be noticed.
  std::vector<std::pair<std::string, std::string>> got, want;
  for (const DeclRow& r : e.group)
    if (r.op == DeclOp::TypeText) got.emplace_back(r.a, r.b);
  for (const TypeExpectation& t : e.types) want.emplace_back(t.name, t.text);
  // The order is part of the comparison, since later texts refer to earlier names: TShiftState is
  // a set of TEShiftState and TCloseEvent uses TCloseAction.
  EXPECT_EQ(got, want);
}

// Reads the values as the table stores them, before a compiler has narrowed them. clScrollBar is
// therefore 2147483648 here, whereas the test on a real compiler sees INT32_MIN for the same
// constant.
TEST_P(ClassLibraryTables, ConstantsHaveTheirValues) {
  const GroupExpectation& e = GetParam();
  // Name and value travel together because values repeat: fmOpenRead, fmShareCompat and
  // soFromBeginning are all 0, and only the name tells them apart.
  std::vector<std::pair<std::string, long long>> got, want;
  for (const DeclRow& r : e.group)
    if (r.op == DeclOp::IntConstant || r.op == DeclOp::CharConstant)
      got.emplace_back(r.a, static_cast<long long>(r.value));
  // Groups without constants, such as forms and menus, have an empty list here, and the comparison
  // then demands that their tables contain no such row.
  for (const ConstExpectation& c : e.constants) want.emplace_back(c.name, c.value);
  EXPECT_EQ(got, want);
}

// Makes one test per group out of each TEST_P above: 10 groups and 4 tests give 40. The lambda
// takes the group's name as the suffix, so a failure reads Groups/ClassLibraryTables followed by
// the test and, for example, /database instead of a number.
INSTANTIATE_TEST_SUITE_P(Groups, ClassLibraryTables, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.name); });

// The classes listed member by member: texts, names, type lists and access
// exactly as listed, in declaration order.
TEST(ClassLibraryTables, ListedMembersAreExact) {
  // For every listed class the rows are gathered anew from all groups and rendered as strings,
  // then compared with the expectation rendered in the same way.
  for (const MemberExpectation& m : kListedMembers) {
    // Adds the class name to any failure message inside this pass; the comparisons below would
    // otherwise show only the member lists.
    SCOPED_TRACE(m.className);
    std::vector<std::string> methods, props;
    // All groups are searched because an entry does not say where its class is declared. The lists
    // are kept across groups, so rows for the class in two groups would be joined in group order.
    for (const GroupExpectation& e : kExpected) {
      // properties added from outside count with the group that declares the class
      bool declaresClass = false;
      // A first pass over the group, needed before the second one because a PropertyOnClass row is
      // accepted whenever the class appears anywhere in the same group. This is what keeps out
      // additions from elsewhere, such as the menus group's PopupMenu for TLabel.
      for (const DeclRow& r : e.group)
        declaresClass = declaresClass || (isClassRow(r) && upper(r.a) == upper(m.className));
      // Starts false for each group, so rows at the top of a group are not taken for the class
      // that ended the previous one.
      bool here = false;
      for (const DeclRow& r : e.group) {
        // Set again on every class row: it turns off at the next class and on once more if the
        // listed class is reopened, as TCollection is in its group. Members from both stretches
        // end up in the same list.
        if (isClassRow(r)) here = upper(r.a) == upper(m.className);
        if (here && r.op == DeclOp::Method) methods.push_back(r.a);
        // An own property depends on the position of its row after the class row, an added one on
        // the class name in the row itself. The two cannot both hold, since they need different
        // operations.
        bool ownProp = here && r.op == DeclOp::Property;
        bool addedProp = declaresClass && r.op == DeclOp::PropertyOnClass && upper(r.a) == upper(m.className);
        if (ownProp || addedProp) {
          // The columns are shifted between the two kinds of row. A Property row has the name in a
          // and the types in b; a PropertyOnClass row has the class in a, so the name moves to b
          // and the types to c.
          const char* name = ownProp ? r.a : r.b;
          const char* types = ownProp ? r.b : r.c;
          // Gives "Owner:TComponent" for a writable property and "ComponentCount:Integer:ro" for a
          // read-only one. The expected strings below have to be built in the same form.
          props.push_back(std::string(name) + ":" + types + (r.value == kReadOnly ? ":ro" : ""));
        }
      }
    }
    // The method texts can be copied as they are, because a Method row holds nothing else that is
    // compared; only the properties need to be put together.
    std::vector<std::string> wantMethods(m.methods.begin(), m.methods.end()), wantProps;
    for (const PropertyExpectation& p : m.properties)
      wantProps.push_back(std::string(p.name) + ":" + p.typeList + (p.readOnly ? ":ro" : ""));
    // Compared as ordered lists, so a member that is missing, doubled, altered or moved fails the
    // test. If no group declared the class, both gathered lists would be empty and would fail
    // against the expected members.
    EXPECT_EQ(methods, wantMethods);
    EXPECT_EQ(props, wantProps);
  }
}

// Every member row belongs to a class, and every streams-only class keeps its
// members with it; rows the interpreter ignores never appear.
TEST(ClassLibraryTables, MemberRowsFollowAClassRow) {
  for (const GroupExpectation& e : kExpected) {
    // Reset for every group. A group must open a class itself before it lists members, and cannot
    // rely on the last class of the group before it, since the hooks can switch groups on and off
    // separately.
    bool inClass = false;
    for (const DeclRow& r : e.group) {
      // Never goes back to false within a group: a class stays current until the next class row,
      // and other kinds of rows do not close it.
      if (isClassRow(r)) inClass = true;
      // The four kinds of row that act on the current class. PropertyOnClass is left out because
      // it names its class itself and may stand anywhere.
      if (r.op == DeclOp::Method || r.op == DeclOp::Property || r.op == DeclOp::DefaultArrayProperty ||
          r.op == DeclOp::Abstract)
        EXPECT_TRUE(inClass) << e.name << ": " << (r.a ? r.a : "abstract");
    }
  }
}

TEST(ClassLibraryTables, StreamsOnlyRowsAreThoseOfTheClassesAndGraphicsGroups) {
  // Each label is the group's name, a colon and the first column of the row, which is a class name
  // for a class row and the declaration text for a method.
  std::vector<std::string> got;
  for (const GroupExpectation& e : kExpected)
    for (const DeclRow& r : e.group)
      if (r.when == DeclWhen::Streams) got.push_back(std::string(e.name) + ":" + r.a);
  // For a stream class only the class row is marked: TStream is listed, but its Read and Write are
  // not, so leaving out the class has to leave out the members after it too. TStrings stays
  // without streams, which is why its four load and save methods are marked one by one. The two
  // graphics rows are single methods for the same reason.
  std::vector<std::string> want = {
      "classes:TStream",
      "classes:procedure LoadFromFile(FileName: string); ",
      "classes:procedure SaveToFile(FileName: string); ",
      "classes:procedure LoadFromStream(Stream: TStream); ",
      "classes:procedure SaveToStream(Stream: TStream); ",
      "classes:THandleStream",
      "classes:TFileStream",
      "classes:TSTRINGSTREAM",
      "classes:TCustomMemoryStream",
      "classes:TMemoryStream",
      "classes:TResourceStream",
      "graphics:Procedure LoadFromStream( Stream : TStream)",
      "graphics:Procedure SaveToStream( Stream : TStream)",
  };
  EXPECT_EQ(got, want);
}

// Collects every row that makes an array property the default one, together with the class it
// applies to, over all groups in order.
TEST(ClassLibraryTables, DefaultArrayProperties) {
  std::vector<std::string> got;
  for (const GroupExpectation& e : kExpected) {
    // The name from the latest class row. It starts empty for each group, so a row before the
    // first class would appear with nothing in front of the dot.
    std::string cls;
    for (const DeclRow& r : e.group) {
      if (isClassRow(r)) cls = r.a;
      // The class name is folded, but the property keeps the spelling of its row, which is why the
      // list below has both Strings and ITEMS.
      if (r.op == DeclOp::DefaultArrayProperty) got.push_back(upper(cls.c_str()) + "." + r.a);
    }
  }
  // TSTRINGLIST is not listed because it gets its default property from TSTRINGS by inheritance.
  // The order follows the rows: TDATASET comes last because its members stand after its second
  // class row, at the end of the database group.
  std::vector<std::string> want = {"TSTRINGS.Strings",  "TFIELDDEFS.ITEMS", "TINDEXDEFS.ITEMS",
                                   "TFIELDLIST.FIELDS", "TFIELDS.FIELDS",   "TDATASET.FieldValues"};
  EXPECT_EQ(got, want);
}

// The date group has no entry in the list of expectations, so it is checked here by itself: one
// type row followed by 15 functions.
TEST(ClassLibraryTables, DateGroupDeclaresTDateTimeThenItsFunctions) {
  DeclGroup g = dateGroup();
  // ASSERT, because the lines below index up to 15 and would read past the end of a shorter group.
  ASSERT_EQ(g.size(), 16u);
  // The type has to come first, since the signatures after it name TDateTime and would not resolve
  // without it.
  EXPECT_EQ(g[0].op, DeclOp::BaseType);
  EXPECT_STREQ(g[0].a, "TDateTime");
  EXPECT_EQ(g[0].value, 8);
  // Compares characters; EXPECT_EQ on two const char pointers would compare addresses.
  EXPECT_STREQ(g[1].a, "function EncodeDate(Year, Month, Day: Word): TDateTime;");
  EXPECT_STREQ(g[15].a, "function FormatDateTime(const fmt: String; D: TDateTime): String;");
  // Starts at 1 to pass over the type row. The first and last functions are checked by text, and
  // this loop holds the ones between to the same kind of row.
  for (std::size_t i = 1; i < g.size(); ++i) EXPECT_EQ(g[i].op, DeclOp::NativeFunction);
}

TEST(ClassLibraryTables, ComGroupTypesThenFunctions) {
  // The complete group is compared in one list, as it is short. Like the date group it has no
  // entry in the list of expectations.
  std::vector<std::string> got;
  for (const DeclRow& r : comGroup())
    got.push_back(r.op == DeclOp::TypeText ? std::string(r.a) + "=" + r.b : std::string(r.a));
  // A type row is shown as name=text and a function by its declaration alone, so the form also
  // reveals which kind of row it was. TGUID has to precede TCLSID and TIID, which are defined by
  // its name, and the types have to precede the functions that use HResult and TGUID.
  std::vector<std::string> want = {
      "HResult=LongInt",
      "TGUID=record D1: LongWord; D2: Word; D3: Word; D4: array[0..7] of Byte; end;",
      "TCLSID=TGUID",
      "TIID=TGUID",
      "procedure OleCheck(Result: HResult);",
      "function StringToGUID(const S: string): TGUID;",
      "function CreateComObject(const ClassID: TGUID): IUnknown;",
      "function CreateOleObject(const ClassName: String): IDispatch;",
      "function GetActiveOleObject(const ClassName: String): IDispatch;",
  };
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace pasrun
