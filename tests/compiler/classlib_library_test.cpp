// The class library as a compilation sees it after the "SYSTEM" step: the
// plug-in hooks run in this system's plug-in order on a real compiler, and
// what the declaration order leaves out is really missing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/classlib/declaration_table.h"
#include "compiler/classlib/plugin_declarations.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"

namespace pasrun {
namespace {

// The plug-in switches, all on as this system configures them.
struct LibrarySwitches {
  bool classesStreams = true, enableClasses = true;
  bool enableForms = true, enableMenus = true;
  bool controlsStreams = true, enableGraphics = true, enableControls = true;
  bool enableExtCtrls = true, enableButtons = true;
};

// The hooks as the component calls them for this system's plug-in list
// (classes, date utilities, DLL, database, forms, controls, standard
// controls): every CompOnUses first, then every CompileImport1.
void declareLibrary(TPSPascalCompiler& comp, const LibrarySwitches& s) {
  compOnUsesDateUtils(comp);
  compileImportClasses(comp, s.classesStreams, s.enableClasses);
  compileImportDB(comp);
  compileImportForms(comp, s.enableForms, s.enableMenus);
  compileImportControls(comp, s.controlsStreams, s.enableGraphics, s.enableControls);
  compileImportStdCtrls(comp, s.enableExtCtrls, s.enableButtons);
}

// Runs `inspect` inside the uses callback for "SYSTEM", after the library is
// declared, while the compiler's tables are alive. Returns the text of a
// registration error raised by the hooks, or empty.
std::string withLibrary(const LibrarySwitches& s, const std::function<void(TPSPascalCompiler&)>& inspect) {
  TPSPascalCompiler comp;
  std::string error;
  bool ran = false;
  comp.OnUses = [&](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return false;
    ran = true;
    try {
      declareLibrary(c, s);
    } catch (const EPSCompilerException& e) {
      error = e.what();
      return false;
    }
    inspect(c);
    return true;
  };
  comp.Compile("begin end.");
  EXPECT_TRUE(ran);
  return error;
}

std::string withLibrary(const std::function<void(TPSPascalCompiler&)>& inspect) {
  return withLibrary(LibrarySwitches{}, inspect);
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TPSClassItem* member(TPSCompileTimeClass* c, const std::string& name) {
  return c ? c->findMember(upper(name)) : nullptr;
}

// Members each class lacks because a name it uses is declared only later.
const std::map<std::string, std::set<std::string>> kMissing = {
    {"TSCROLLINGWINCONTROL", {"SCROLLINVIEW"}},
    {"TSCROLLBOX",
     {"COLOR", "FONT", "DRAGCURSOR", "DRAGMODE", "POPUPMENU", "ONDRAGDROP", "ONDRAGOVER", "ONENDDRAG", "ONMOUSEDOWN",
      "ONMOUSEMOVE", "ONMOUSEUP"}},
    {"TFORM",
     {"ACTIVECONTROL",
      "COLOR",
      "FONT",
      "ONKEYDOWN",
      "ONKEYPRESS",
      "ONKEYUP",
      "ACTIVEOLECONTROL",
      "CANVAS",
      "MENU",
      "OBJECTMENUITEM",
      "WINDOWMENU",
      "ONDRAGDROP",
      "ONDRAGOVER",
      "ONMOUSEDOWN",
      "ONMOUSEMOVE",
      "ONMOUSEUP",
      "SENDCANCELMODE",
      "DEFOCUSCONTROL",
      "FOCUSCONTROL",
      "SETFOCUSEDCONTROL"}},
    {"TAPPLICATION", {"CONTROLDESTROYED", "HINTCOLOR"}},
    {"TMENUITEM", {"BITMAP", "GETPARENTMENU"}},
    {"TMENU", {"WINDOWHANDLE"}},
    {"TPOPUPLIST", {"WINDOW"}},
};

// Every member a group declares for a class, by upper-case name, from the
// tables (properties added to a class from another group included).
std::map<std::string, std::vector<std::string>> declaredMembers() {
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
          out[cls];
          break;
        case DeclOp::Method: {
          // the member name is the word after "procedure"/"function"/"constructor"
          std::string t = r.a;
          std::size_t i = t.find_first_of(" \t");
          std::size_t j = t.find_first_not_of(" \t", i);
          std::size_t k = t.find_first_of(" (:;", j);
          out[cls].push_back(upper(t.substr(j, k - j)));
          break;
        }
        case DeclOp::Property:
          out[cls].push_back(upper(r.a));
          break;
        case DeclOp::PropertyOnClass:
          out[upper(r.a)].push_back(upper(r.b));
          break;
        default:
          break;
      }
    }
  }
  return out;
}

TEST(ClassLibrary, EveryDeclaredMemberIsPresentExceptThoseDeclaredTooEarly) {
  auto declared = declaredMembers();
  withLibrary([&](TPSPascalCompiler& comp) {
    for (auto& [cls, members] : declared) {
      SCOPED_TRACE(cls);
      TPSCompileTimeClass* c = comp.FindClassByName(cls);
      ASSERT_NE(c, nullptr);
      auto missing = kMissing.count(cls) ? kMissing.at(cls) : std::set<std::string>{};
      std::set<std::string> own;
      for (auto& it : c->items) own.insert(it->name);
      for (const std::string& m : members) {
        bool dropped = missing.count(m) > 0;
        // TForm's POPUPMENU is dropped by the forms group and added by the menus group
        if (cls == "TFORM" && m == "POPUPMENU") dropped = false;
        // the menus group's POPUPMENU finds no TLabel yet (it is declared later)
        if (cls == "TLABEL" && m == "POPUPMENU") dropped = true;
        EXPECT_EQ(own.count(m) > 0, !dropped) << m;
      }
    }
  });
}

TEST(ClassLibrary, OwnMemberCountsFollowTheTablesLessWhatIsMissing) {
  // (class, methods + properties present) after the SYSTEM step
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
      {"TSCROLLINGWINCONTROL", 2},
      {"TSCROLLBOX", 12},
      {"TFORM", 13 + 32},
      {"TAPPLICATION", 18 + 22},
      {"TMENUITEM", 19 + 19},
      {"TMENU", 7 + 6},
      {"TPOPUPLIST", 2},
      {"TCONTROL", 33},
      {"TWINCONTROL", 23},
      {"TBITMAP", 16},
      {"TLABEL", 24},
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

TEST(ClassLibrary, FormsWithoutControlMembers) {
  withLibrary([](TPSPascalCompiler& comp) {
    TPSCompileTimeClass* scrolling = comp.FindClassByName("TScrollingWinControl");
    ASSERT_NE(scrolling, nullptr);
    EXPECT_EQ(scrolling->parent, nullptr);
    TPSCompileTimeClass* form = comp.FindClassByName("TForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parent, scrolling);
    for (const char* m : {"Left", "Top", "Width", "Height", "Visible", "Free"})
      EXPECT_EQ(member(form, m), nullptr) << m;
    EXPECT_NE(member(form, "HorzScrollBar"), nullptr);
    EXPECT_NE(member(form, "ShowModal"), nullptr);
    EXPECT_NE(member(form, "Caption"), nullptr);
    TPSClassItem* popup = member(form, "PopupMenu");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->decl.result, comp.FindTypeByName("TPOPUPMENU"));
    EXPECT_EQ(popup->access, iptRW);
    EXPECT_EQ(member(comp.FindClassByName("TLabel"), "PopupMenu"), nullptr);
    // TControl gets its Parent once TWinControl exists
    TPSClassItem* parent = member(comp.FindClassByName("TControl"), "Parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->decl.result, comp.FindTypeByName("TWinControl"));
  });
}

TEST(ClassLibrary, ParentsAreThoseFoundWhenEachClassWasDeclared) {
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
      {"TSCROLLINGWINCONTROL", nullptr},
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
    EXPECT_FALSE(comp.FindClassByName("TStringList")->isAbstract);
    const std::vector<std::pair<const char*, const char*>> defaults = {
        {"TStringList", "STRINGS"}, {"TFieldDefs", "ITEMS"}, {"TIndexDefs", "ITEMS"},
        {"TFieldList", "FIELDS"},   {"TFields", "FIELDS"},   {"TDataSet", "FIELDVALUES"}};
    for (auto& [cls, prop] : defaults) {
      TPSClassItem* d = comp.FindClassByName(cls)->findDefaultProperty();
      ASSERT_NE(d, nullptr) << cls;
      EXPECT_EQ(d->name, prop) << cls;
    }
    TPSClassItem* strings = member(comp.FindClassByName("TStrings"), "Strings");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->decl.params.size(), 1u);
    EXPECT_EQ(strings->decl.params[0].type, comp.FindTypeByName("Integer"));
    EXPECT_EQ(member(comp.FindClassByName("TStrings"), "Count")->access, iptR);
  });
}

TEST(ClassLibrary, ConstantsAndTheDateType) {
  withLibrary([](TPSPascalCompiler& comp) {
    auto constant = [&](const char* n) {
      TPSConstant* c = comp.FindConstantByName(n);
      EXPECT_NE(c, nullptr) << n;
      return c;
    };
    const char* chars[] = {"toEOF", "toSymbol", "toString", "toInteger", "toFloat"};
    for (int i = 0; i < 5; ++i) {
      TPSConstant* c = constant(chars[i]);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->value.type, comp.FindTypeByName("Char"));
      EXPECT_EQ(c->value.i, i) << chars[i];
    }
    EXPECT_EQ(constant("fmCreate")->value.i, 65535);
    EXPECT_EQ(constant("clLtGray")->value.i, constant("clSilver")->value.i);
    EXPECT_EQ(constant("clDkGray")->value.i, constant("clGray")->value.i);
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
  EXPECT_EQ(withLibrary(noClassStreams,
                        [](TPSPascalCompiler& comp) {
                          for (const char* n : {"TStream", "THandleStream", "TFileStream", "TStringStream",
                                                "TCustomMemoryStream", "TMemoryStream", "TResourceStream"})
                            EXPECT_EQ(comp.FindClassByName(n), nullptr) << n;
                          TPSCompileTimeClass* strings = comp.FindClassByName("TStrings");
                          for (const char* m : {"LoadFromFile", "SaveToFile", "LoadFromStream", "SaveToStream"})
                            EXPECT_EQ(member(strings, m), nullptr) << m;
                          EXPECT_NE(member(strings, "Add"), nullptr);
                          EXPECT_EQ(member(comp.FindClassByName("TBlobField"), "LoadFromStream"), nullptr);
                          EXPECT_NE(member(comp.FindClassByName("TBlobField"), "LoadFromFile"), nullptr);
                          // the controls plug-in's switch is on, but TStream is unknown
                          EXPECT_EQ(member(comp.FindClassByName("TBitmap"), "SaveToStream"), nullptr);
                        }),
            "");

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
  s.enableClasses = false;
  std::string error = withLibrary(s, [](TPSPascalCompiler&) {});
  EXPECT_EQ(error,
            "Unable to register function Function NEWITEM( const ACAPTION : String; ASHORTCUT : "
            "TSHORTCUT; ACHECKED, AENABLED : BOOLEAN; AONCLICK : TNOTIFYEVENT; HCTX : WORD; const "
            "ANAME : String) : TMENUITEM");
}

TEST(ClassLibrary, MenusWithoutFormsAddNothingToTForm) {
  LibrarySwitches s;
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
    compileImportComObj(c);
    TPSType* guid = c.FindTypeByName("TGUID");
    EXPECT_NE(guid, nullptr);
    if (guid) EXPECT_EQ(guid->baseType(), tcRecord);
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
  bool ok = false;
  std::vector<std::string> messages;
};

ScriptResult compileWithLibrary(const std::string& source) {
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit != "SYSTEM") return false;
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
  for (const std::string& m : r.messages) EXPECT_NE(m.rfind("Error", 0), 0u) << m;
}

TEST(ClassLibraryScripts, MembersLeftOutOfTFormDoNotCompile) {
  const std::vector<std::pair<const char*, const char*>> cases = {{"F.Left := 1;", "Left"},
                                                                  {"F.Width := 1;", "Width"},
                                                                  {"F.Visible := True;", "Visible"},
                                                                  {"F.Free;", "Free"},
                                                                  {"F.Color := clRed;", "Color"}};
  for (auto& [stmt, name] : cases) {
    ScriptResult r = compileWithLibrary(std::string("var F: TForm;\nbegin\n  ") + stmt + "\nend.");
    EXPECT_FALSE(r.ok) << stmt;
    EXPECT_EQ(r.messages, std::vector<std::string>{std::string("Error: Unknown identifier '") + name + "'"}) << stmt;
  }
}

TEST(ClassLibraryScripts, ConstructingAnAbstractClassWarns) {
  ScriptResult r = compileWithLibrary("var L: TStrings;\nbegin L := TStrings.Create; end.");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.messages, std::vector<std::string>{"Warning: Abstract Class Construction"});
}

}  // namespace
}  // namespace pasrun
