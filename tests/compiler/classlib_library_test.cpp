// The class library as a compilation sees it after the "SYSTEM" step: the
// plug-in hooks run as the script component calls them for this system's
// plug-in list, on a real compiler, followed by the deferred pass, so that
// every class has its declared parent and every member any group declares.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/classlib/declaration_table.h"
#include "compiler/classlib/plugin_declarations.h"
#include "compiler/classlib/run_declaration_group.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"

namespace pasrun {
namespace {

// The plug-in switches, all on as this system configures them.
struct LibrarySwitches {
  // Each switch is handed to one hook in declareLibrary. The two stream switches are separate:
  // classesStreams goes to the classes hook, controlsStreams to the controls hook.
  bool classesStreams = true, enableClasses = true;
  bool enableForms = true, enableMenus = true;
  bool controlsStreams = true, enableGraphics = true, enableControls = true;
  bool enableExtCtrls = true, enableButtons = true;
};

// The hooks as the component calls them for this system's plug-in list
// (classes, date utilities, DLL, database, forms, controls, standard
// controls): every CompOnUses, then every CompileImport1 (classes, database,
// controls), then every CompileImport2 (forms, standard controls), then the
// deferred members.
void declareLibrary(TPSPascalCompiler& comp, const LibrarySwitches& s) {
  // Shared by all the hooks so that a member aimed at a class of a later hook can wait here. It
  // has to live until declare runs after the last hook.
  DeferredDeclarations deferred;
  compOnUsesDateUtils(comp, &deferred);
  compileImportClasses(comp, s.classesStreams, s.enableClasses, &deferred);
  compileImportDB(comp, &deferred);
  // Controls come before forms because TSCROLLINGWINCONTROL descends from TWINCONTROL, which the
  // controls group declares.
  compileImportControls(comp, s.controlsStreams, s.enableGraphics, s.enableControls, &deferred);
  compileImportForms(comp, s.enableForms, s.enableMenus, &deferred);
  compileImportStdCtrls(comp, s.enableExtCtrls, s.enableButtons, &deferred);
  // Runs last, when the standard controls exist too. The menus group's PopupMenu for TLabel, for
  // example, can only be attached now, since TLabel is declared by the hook after the forms hook.
  deferred.declare(comp);
}

// Runs `inspect` inside the uses callback for "SYSTEM", after the library is
// declared, while the compiler's tables are alive. Returns the text of a
// registration error raised by the hooks, or empty.
std::string withLibrary(const LibrarySwitches& s, const std::function<void(TPSPascalCompiler&)>& inspect) {
  // The compiler is local, so pointers that inspect obtains from it are valid only during the
  // callback and must not be kept.
  TPSPascalCompiler comp;
  std::string error;
  bool ran = false;
  comp.OnUses = [&](TPSPascalCompiler& c, const std::string& unit) {
    // Units other than SYSTEM are reported as not found, so the declarations are made for that one
    // name.
    if (unit != "SYSTEM") return false;
    ran = true;
    try {
      declareLibrary(c, s);
    } catch (const EPSCompilerException& e) {
      // The text is copied out because the exception object ends with this handler. Returning
      // false then skips inspect, which would otherwise see a partly declared library.
      error = e.what();
      return false;
    }
    inspect(c);
    return true;
  };
  comp.Compile("begin end.");
  // Guards against a test that passes because the callback, and with it every check in inspect,
  // was never reached.
  EXPECT_TRUE(ran);
  return error;
}

// Short form with every switch on; the returned error text may be ignored by the caller.
std::string withLibrary(const std::function<void(TPSPascalCompiler&)>& inspect) {
  return withLibrary(LibrarySwitches{}, inspect);
}

// Brings names to the upper-case spelling used for map keys and for findMember. Only a to z
// change, whatever the locale.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Accepts a null class and gives null back, so a missing class shows up as a failed expectation
// instead of a crash.
TPSClassItem* member(TPSCompileTimeClass* c, const std::string& name) {
  return c ? c->findMember(upper(name)) : nullptr;
}

// Every member a group declares for a class, by upper-case name, from the
// tables (properties added to a class from another group included).
std::map<std::string, std::vector<std::string>> declaredMembers() {
  // Builds the expected side straight from the tables. The row loop keeps the most recent class
  // name in cls and files Method and Property rows under it.
  std::map<std::string, std::vector<std::string>> out;
  DeclGroup groups[] = {standardGroup(), classesGroup(),  dateGroup(),     databaseGroup(), formsGroup(),  menusGroup(),
                        graphicsGroup(), controlsGroup(), stdCtrlsGroup(), extCtrlsGroup(), buttonsGroup()};
  for (DeclGroup g : groups) {
    std::string cls;
    for (const DeclRow& r : g) {
      switch (r.op) {
        case DeclOp::Class:
        case DeclOp::ClassIfAbsent:
        case DeclOp::ClassOrReparent:
          cls = upper(r.a);
          // The bare lookup creates an entry even if no member follows, so that a class without
          // members is still looked up in the compiler. A repeated class row finds its earlier
          // entry and goes on filling it.
          out[cls];
          break;
        case DeclOp::Method: {
          // the member name is the word after "procedure"/"function"/"constructor"
          std::string t = r.a;
          std::size_t i = t.find_first_of(" \t");
          // For "function FindComponent(AName: String): TComponent;" i is 8, j is 9 and k is at
          // the bracket, which leaves FINDCOMPONENT. For "procedure Free" no end character is
          // found, k is npos and substr runs to the end of the text.
          std::size_t j = t.find_first_not_of(" \t", i);
          std::size_t k = t.find_first_of(" (:;", j);
          out[cls].push_back(upper(t.substr(j, k - j)));
          break;
        }
        case DeclOp::Property:
          out[cls].push_back(upper(r.a));
          break;
        case DeclOp::PropertyOnClass:
          // Such a row names its own class in r.a, so it is filed there and cls stays as it was
          // for the rows that follow.
          out[upper(r.a)].push_back(upper(r.b));
          break;
        default:
          break;
      }
    }
  }
  return out;
}

TEST(ClassLibrary, EveryClassHasEveryMemberAnyGroupDeclaresForItOnce) {
  auto declared = declaredMembers();
  withLibrary([&](TPSPascalCompiler& comp) {
    for (auto& [cls, members] : declared) {
      SCOPED_TRACE(cls);
      TPSCompileTimeClass* c = comp.FindClassByName(cls);
      ASSERT_NE(c, nullptr);
      std::map<std::string, int> own;
      // Counting by name exposes a member that was registered twice, for instance once by its own
      // group and once by the deferred pass.
      for (auto& it : c->items) ++own[it->name];
      // A missing member reads as 0 here. The subscript also inserts that name, so the size check
      // below is about extra members, not missing ones.
      for (const std::string& m : members) EXPECT_EQ(own[m], 1) << m;
      // nothing beyond what the groups list
      EXPECT_EQ(own.size(), std::set<std::string>(members.begin(), members.end()).size());
    }
  });
}

// These fixed totals do not depend on declaredMembers, so they also notice a change in the tables
// themselves. TDATASET's 93, for example, is 42 methods plus 51 properties.
TEST(ClassLibrary, OwnMemberCountsFollowTheTables) {
  // (class, methods + properties) after the SYSTEM step; the menus group's
  // POPUPMENU comes on top of TLabel's 24, TForm has it from its own group
  const std::vector<std::pair<const char*, std::size_t>> counts = {
      {"TOBJECT", 2},
      {"TCOMPONENT", 15},
      {"TSTRINGS", 30},
      {"TSTRINGLIST", 6},
      {"TSTREAM", 8},
      {"TCOLLECTION", 9},
      {"TDATASET", 93},
      {"TFIELD", 61},
      {"TPARAM", 30},
      {"TCONTROLSCROLLBAR", 8},
      {"TSCROLLINGWINCONTROL", 1 + 2},
      {"TSCROLLBOX", 23},
      {"TFORM", 17 + 48},
      {"TAPPLICATION", 19 + 23},
      {"TMENUITEM", 20 + 20},
      {"TMENU", 7 + 7},
      {"TPOPUPLIST", 2 + 1},
      {"TCONTROL", 33},
      {"TWINCONTROL", 23},
      {"TBITMAP", 16},
      {"TLABEL", 24 + 1},
      {"TEDIT", 35},
      {"TBITBTN", 7},
  };
  withLibrary([&](TPSPascalCompiler& comp) {
    for (auto& [name, n] : counts) {
      TPSCompileTimeClass* c = comp.FindClassByName(name);
      ASSERT_NE(c, nullptr) << name;
      EXPECT_EQ(c->items.size(), n) << name;
    }
  });
}

TEST(ClassLibrary, FormsAreWindowedControlsWithTheirWholeMemberSet) {
  withLibrary([](TPSPascalCompiler& comp) {
    TPSCompileTimeClass* scrolling = comp.FindClassByName("TScrollingWinControl");
    ASSERT_NE(scrolling, nullptr);
    // Parents are compared as pointers: the parent must be the very class object registered under
    // that name.
    EXPECT_EQ(scrolling->parent, comp.FindClassByName("TWinControl"));
    TPSCompileTimeClass* form = comp.FindClassByName("TForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parent, scrolling);
    EXPECT_TRUE(form->isCompatibleWith(comp.FindClassByName("TControl")));
    // Most of these names are not in TFORM's own rows. Left comes from TCONTROL, SetFocus from
    // TWINCONTROL, HorzScrollBar from TSCROLLINGWINCONTROL and Free from TOBJECT, so the lookup
    // has to climb the whole parent chain.
    for (const char* m :
         {"Left",       "Top",         "Width",        "Height",       "Visible",       "Free",      "Parent",
          "Controls",   "SetFocus",    "Color",        "Font",         "Canvas",        "Menu",      "ActiveControl",
          "OnKeyPress", "OnMouseDown", "FocusControl", "ScrollInView", "HorzScrollBar", "ShowModal", "Caption"})
      EXPECT_NE(member(form, m), nullptr) << m;
    // For a property, decl.result holds the type of its value.
    EXPECT_EQ(member(form, "Menu")->decl.result, comp.FindTypeByName("TMAINMENU"));
    TPSClassItem* popup = member(form, "PopupMenu");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->decl.result, comp.FindTypeByName("TPOPUPMENU"));
    EXPECT_EQ(popup->access, iptRW);
    // the menus group's members for classes declared after it
    TPSClassItem* labelPopup = member(comp.FindClassByName("TLabel"), "PopupMenu");
    ASSERT_NE(labelPopup, nullptr);
    EXPECT_EQ(labelPopup->decl.result, comp.FindTypeByName("TPOPUPMENU"));
    TPSClassItem* parentMenu = member(comp.FindClassByName("TMenuItem"), "GetParentMenu");
    ASSERT_NE(parentMenu, nullptr);
    EXPECT_EQ(parentMenu->decl.result, comp.FindTypeByName("TMENU"));
    EXPECT_NE(member(comp.FindClassByName("TMenuItem"), "Bitmap"), nullptr);
    EXPECT_NE(member(comp.FindClassByName("TApplication"), "HintColor"), nullptr);
    EXPECT_NE(member(comp.FindClassByName("TScrollBox"), "OnMouseDown"), nullptr);
    // TControl gets its Parent once TWinControl exists
    TPSClassItem* parent = member(comp.FindClassByName("TControl"), "Parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->decl.result, comp.FindTypeByName("TWinControl"));
  });
}

TEST(ClassLibrary, ParentsAreThoseFoundWhenEachClassWasDeclared) {
  // A null second entry means that the class has no parent at all, not even TOBJECT.
  const std::vector<std::pair<const char*, const char*>> parents = {
      {"TOBJECT", nullptr},
      {"TPERSISTENT", "TOBJECT"},
      {"TCOMPONENT", "TPERSISTENT"},
      {"TFILESTREAM", "THANDLESTREAM"},
      {"TCOLLECTION", "TPERSISTENT"},
      {"TOWNEDCOLLECTION", "TCOLLECTION"},
      // the database group's early declarations end with their final parents
      {"TDATASET", "TCOMPONENT"},
      {"TFIELDDEFS", "TDEFCOLLECTION"},
      {"TINDEXDEFS", "TDEFCOLLECTION"},
      {"TOBJECTFIELD", "TFIELD"},
      {"TPARAM", "TCOLLECTIONITEM"},
      {"TPARAMS", "TCOLLECTION"},
      {"TDATALINK", "TCOMPONENT"},
      {"TFLATLIST", "TSTRINGLIST"},
      {"EMENUERROR", nullptr},
      {"TPOPUPLIST", nullptr},
      {"TSCROLLINGWINCONTROL", "TWINCONTROL"},
      {"TSCROLLBOX", "TSCROLLINGWINCONTROL"},
      {"TFORM", "TSCROLLINGWINCONTROL"},
      {"TWINCONTROL", "TCONTROL"},
      {"TCUSTOMGROUPBOX", "TCUSTOMCONTROL"},
      {"TBITBTN", "TBUTTON"},
      {"TRADIOGROUP", "TCUSTOMRADIOGROUP"},
  };
  withLibrary([&](TPSPascalCompiler& comp) {
    for (auto& [name, parent] : parents) {
      TPSCompileTimeClass* c = comp.FindClassByName(name);
      ASSERT_NE(c, nullptr) << name;
      EXPECT_EQ(c->parent, parent ? comp.FindClassByName(parent) : nullptr) << name;
    }
  });
}

TEST(ClassLibrary, AbstractClassesAndDefaultArrayProperties) {
  withLibrary([](TPSPascalCompiler& comp) {
    for (const char* n : {"TStream", "TStrings", "TCustomMemoryStream"})
      EXPECT_TRUE(comp.FindClassByName(n)->isAbstract) << n;
    // The abstract flag is not inherited: TStringList descends from the abstract TStrings and can
    // still be constructed.
    EXPECT_FALSE(comp.FindClassByName("TStringList")->isAbstract);
    const std::vector<std::pair<const char*, const char*>> defaults = {
        {"TStringList", "STRINGS"}, {"TFieldDefs", "ITEMS"}, {"TIndexDefs", "ITEMS"},
        {"TFieldList", "FIELDS"},   {"TFields", "FIELDS"},   {"TDataSet", "FIELDVALUES"}};
    for (auto& [cls, prop] : defaults) {
      // TStringList has no default property of its own; the search reaches Strings in its parent
      // TStrings. The names are expected in upper case because that is how members are stored.
      TPSClassItem* d = comp.FindClassByName(cls)->findDefaultProperty();
      ASSERT_NE(d, nullptr) << cls;
      EXPECT_EQ(d->name, prop) << cls;
    }
    TPSClassItem* strings = member(comp.FindClassByName("TStrings"), "Strings");
    ASSERT_NE(strings, nullptr);
    // The table writes this property as "String Integer": the first word is the value type, and
    // the one after it becomes the single index parameter.
    ASSERT_EQ(strings->decl.params.size(), 1u);
    EXPECT_EQ(strings->decl.params[0].type, comp.FindTypeByName("Integer"));
    EXPECT_EQ(member(comp.FindClassByName("TStrings"), "Count")->access, iptR);
  });
}

TEST(ClassLibrary, ConstantsAndTheDateType) {
  withLibrary([](TPSPascalCompiler& comp) {
    // Uses EXPECT because a lambda that returns a value cannot contain ASSERT, which leaves with a
    // plain return. The pointer check in the loop below is therefore repeated with ASSERT.
    auto constant = [&](const char* n) {
      TPSConstant* c = comp.FindConstantByName(n);
      EXPECT_NE(c, nullptr) << n;
      return c;
    };
    const char* chars[] = {"toEOF", "toSymbol", "toString", "toInteger", "toFloat"};
    // The list is in ordinal order, so the loop index is the expected value: toEOF is 0 and
    // toFloat is 4.
    for (int i = 0; i < 5; ++i) {
      TPSConstant* c = constant(chars[i]);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->value.type, comp.FindTypeByName("Char"));
      EXPECT_EQ(c->value.i, i) << chars[i];
    }
    EXPECT_EQ(constant("fmCreate")->value.i, 65535);
    EXPECT_EQ(constant("clLtGray")->value.i, constant("clSilver")->value.i);
    EXPECT_EQ(constant("clDkGray")->value.i, constant("clGray")->value.i);
    // The table holds 0x80000000; in the compiler's signed 32-bit value that is INT32_MIN.
    // clInfoBk, 0x80000018, lands 24 above it.
    EXPECT_EQ(constant("clScrollBar")->value.i, INT32_MIN);
    EXPECT_EQ(constant("clInfoBk")->value.i, INT32_MIN + 24);
    EXPECT_EQ(constant("crHandPoint")->value.i, -21);
    EXPECT_EQ(constant("PTRESULT")->value.i, 16);
    TPSType* date = comp.FindTypeByName("TDateTime");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->baseType(), tcDouble);
    EXPECT_TRUE(date->exportName);
    TPSRegProc* encode = comp.FindRegProcByName("EncodeDate");
    ASSERT_NE(encode, nullptr);
    EXPECT_EQ(encode->decl.result, date);
    EXPECT_NE(comp.FindRegProcByName("NewItem"), nullptr);
  });
}

TEST(ClassLibrary, StreamSwitchesAreIndependent) {
  LibrarySwitches noClassStreams;
  noClassStreams.classesStreams = false;
  // The empty string expected at the end means that no hook raised an error: without streams the
  // library is smaller but still registers completely.
  EXPECT_EQ(withLibrary(noClassStreams,
                        [](TPSPascalCompiler& comp) {
                          for (const char* n : {"TStream", "THandleStream", "TFileStream", "TStringStream",
                                                "TCustomMemoryStream", "TMemoryStream", "TResourceStream"})
                            EXPECT_EQ(comp.FindClassByName(n), nullptr) << n;
                          TPSCompileTimeClass* strings = comp.FindClassByName("TStrings");
                          for (const char* m : {"LoadFromFile", "SaveToFile", "LoadFromStream", "SaveToStream"})
                            EXPECT_EQ(member(strings, m), nullptr) << m;
                          EXPECT_NE(member(strings, "Add"), nullptr);
                          // The database hook has no stream switch of its own. LoadFromStream is
                          // absent all the same once TStream is undeclared, while LoadFromFile,
                          // which needs no stream type, stays.
                          EXPECT_EQ(member(comp.FindClassByName("TBlobField"), "LoadFromStream"), nullptr);
                          EXPECT_NE(member(comp.FindClassByName("TBlobField"), "LoadFromFile"), nullptr);
                          // the controls plug-in's switch is on, but TStream is unknown
                          EXPECT_EQ(member(comp.FindClassByName("TBitmap"), "SaveToStream"), nullptr);
                        }),
            "");

  // The opposite setting: TStream is known, yet the bitmap must not get its stream methods, and
  // its other methods must be untouched.
  LibrarySwitches noGraphicStreams;
  noGraphicStreams.controlsStreams = false;
  withLibrary(noGraphicStreams, [](TPSPascalCompiler& comp) {
    EXPECT_NE(comp.FindClassByName("TStream"), nullptr);
    TPSCompileTimeClass* bitmap = comp.FindClassByName("TBitmap");
    EXPECT_EQ(member(bitmap, "LoadFromStream"), nullptr);
    EXPECT_EQ(member(bitmap, "SaveToStream"), nullptr);
    EXPECT_NE(member(bitmap, "Dormant"), nullptr);
  });
}

TEST(ClassLibrary, WithoutTheClassesGroupTheMenusGroupFails) {
  LibrarySwitches s;
  // TNotifyEvent is declared by the classes group, and NewItem's signature uses it. Registering
  // NewItem therefore raises, declareLibrary is left at that point and withLibrary returns the
  // message, so the empty inspection never runs.
  s.enableClasses = false;
  std::string error = withLibrary(s, [](TPSPascalCompiler&) {});
  EXPECT_EQ(error,
            "Unable to register function Function NEWITEM( const ACAPTION : String; ASHORTCUT : "
            "TSHORTCUT; ACHECKED, AENABLED : BOOLEAN; AONCLICK : TNOTIFYEVENT; HCTX : WORD; const "
            "ANAME : String) : TMENUITEM");
}

TEST(ClassLibrary, MenusWithoutFormsAddNothingToTForm) {
  LibrarySwitches s;
  // enableMenus stays on, so the menus half of the forms hook still runs. It must not bring a
  // TForm into being.
  s.enableForms = false;
  withLibrary(s, [](TPSPascalCompiler& comp) {
    EXPECT_EQ(comp.FindClassByName("TForm"), nullptr);
    EXPECT_NE(comp.FindClassByName("TPopupMenu"), nullptr);
  });
}

TEST(ClassLibrary, ComGroupDeclaresGuidTypesAndFunctions) {
  TPSPascalCompiler comp;
  bool ran = false;
  comp.OnUses = [&](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return false;
    // This hook is not part of declareLibrary, so it is called here directly and without a
    // deferred list.
    compileImportComObj(c);
    TPSType* guid = c.FindTypeByName("TGUID");
    EXPECT_NE(guid, nullptr);
    // The pointer is tested again because EXPECT does not stop the callback, and ASSERT cannot be
    // used where a bool is returned.
    if (guid) EXPECT_EQ(guid->baseType(), tcRecord);
    // TCLSID is an alias: the lookup has to give the same type object, not a copy of the record.
    EXPECT_EQ(c.FindTypeByName("TCLSID"), guid);
    TPSRegProc* create = c.FindRegProcByName("CreateOleObject");
    EXPECT_NE(create, nullptr);
    if (create) EXPECT_EQ(create->decl.result, c.FindTypeByName("IDispatch"));
    ran = true;
    return true;
  };
  comp.Compile("begin end.");
  EXPECT_TRUE(ran);
}

// Compiles a script with the library declared; returns the messages' short
// texts ("" when it compiled without any message).
struct ScriptResult {
  // Holds what Compile returned. It can be true while messages is not empty, since warnings do not
  // fail a compilation.
  bool ok = false;
  std::vector<std::string> messages;
};

ScriptResult compileWithLibrary(const std::string& source) {
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return false;
    // No handler here: a registration error is not turned into a message of the script.
    declareLibrary(c, LibrarySwitches{});
    return true;
  };
  ScriptResult r;
  r.ok = comp.Compile(source);
  for (std::size_t i = 0; i < comp.MsgCount(); ++i)
    r.messages.push_back(comp.Msg(i)->KindName() + ": " + comp.Msg(i)->ShortText());
  return r;
}

TEST(ClassLibraryScripts, StringListAndFormMembersCompile) {
  ScriptResult r = compileWithLibrary(
      "var L: TStringList; F: TForm; S: String; I: Integer;\n"
      "begin\n"
      "  L := TStringList.Create;\n"
      "  L.Add('b'); L.Add('a');\n"
      "  L.Sorted := True;\n"
      "  S := L[0] + L.Strings[1] + L.Text;\n"
      "  if L.Find('a', I) then L.Delete(I);\n"
      "  I := L.Count + L.IndexOf('b');\n"
      "  L.SaveToFile('x.txt');\n"
      "  L.Free;\n"
      "  F := TForm.CreateNew(nil);\n"
      "  F.Caption := S;\n"
      "  F.BorderStyle := bsDialog;\n"
      "  F.Position := poScreenCenter;\n"
      "  F.HorzScrollBar.Visible := False;\n"
      "  I := F.ShowModal;\n"
      "  F.Close;\n"
      "end.");
  EXPECT_TRUE(r.ok);
  // Tests for the prefix Error, so warnings and hints are tolerated in this script; the next test
  // demands no messages at all.
  for (const std::string& m : r.messages) EXPECT_NE(m.rfind("Error", 0), 0u) << m;
}

TEST(ClassLibraryScripts, FormsTakeControlsAndTheMembersOfEveryGroup) {
  ScriptResult r = compileWithLibrary(
      "var F: TForm; B: TButton; L: TLabel; P: TPopupMenu; I: Integer;\n"
      "begin\n"
      "  F := TForm.CreateNew(nil);\n"
      "  F.Left := 1; F.Width := 200; F.Visible := True;\n"
      "  F.Color := clRed; F.Font.Size := 10; F.Canvas.Rectangle(0, 0, 5, 5);\n"
      "  F.Menu := nil; F.ActiveControl := nil;\n"
      "  B := TButton.Create(F);\n"
      "  B.Parent := F;\n"
      "  F.ActiveControl := B;\n"
      "  I := F.ControlCount;\n"
      "  L := TLabel.Create(F);\n"
      "  P := TPopupMenu.Create(F);\n"
      "  L.PopupMenu := P; F.PopupMenu := P;\n"
      "  F.Free;\n"
      "end.");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.messages, std::vector<std::string>{});
}

TEST(ClassLibraryScripts, AWithBlockOnAFormNowFindsTheFormsInheritedMembers) {
  // Left and Width used to be unknown on TForm, so inside `with F do` they
  // named the script's own variables; now they are the form's.
  ScriptResult r = compileWithLibrary(
      "var F: TForm; Left: String;\n"
      "begin\n"
      "  with F do Left := 'text';\n"
      "end.");
  // The assignment fails because Left is now the form's Integer property. Had the name still meant
  // the script's String variable, the script would have compiled.
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].rfind("Error: Type mismatch", 0), 0u) << r.messages[0];
}

TEST(ClassLibraryScripts, ConstructingAnAbstractClassWarns) {
  ScriptResult r = compileWithLibrary("var L: TStrings;\nbegin L := TStrings.Create; end.");
  EXPECT_TRUE(r.ok);
  // The warning alone is expected: constructing TStrings is allowed, so ok remains true.
  EXPECT_EQ(r.messages, std::vector<std::string>{"Warning: Abstract Class Construction"});
}

}  // namespace
}  // namespace pasrun
