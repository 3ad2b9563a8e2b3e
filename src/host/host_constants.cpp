/*
 * Puts the predefined constants into a compiler before a script is compiled. Fixed numbers and
 * line breaks come from static tables; the script's own name is split into folder, name and
 * extension and declared from a table built for each call. The tables are walked from top to
 * bottom, which matters where a name occurs twice.
 */
#include "host/host_constants.h"

#include "compiler/compiler.h"

namespace pasrun {
namespace {

struct IntegerConstant {
  const char* name;
  std::int32_t value;
};

// Integer constants, in declaration order. al_Bottom appears twice: the second
// declaration hides the first, so scripts see 5.
const IntegerConstant kIntegerConstants[] = {
    {"wp_Center", 0},
    {"wp_Tile", 1},
    {"wp_Stretch", 2},
    {"wp_Fit", 6},
    {"wp_Fill", 10},
    {"wt_Min", 0},
    {"wt_Max", 1},
    {"wt_Hide", 2},
    {"wt_ShowNormal", 3},
    {"ir_Nearest", 0},
    {"ir_Draft", 1},
    {"ir_Linear", 2},
    {"ir_Kernel", 3},
    {"ctButton", 0},
    {"ctEdit", 1},
    {"ctLabel", 2},
    {"ctImage", 3},
    {"ctMemo", 4},
    {"ctListbox", 5},
    {"ctComboBox", 6},
    {"ctPanel", 7},
    {"ctProgressBar", 8},
    {"ctCheckBox", 9},
    {"ctFlashProgressBar", 10},
    {"ctCheckListBox", 11},
    {"ctBTNBitmap", 12},
    {"ctSpinEdit", 13},
    {"ctSpeedButton", 14},
    {"bs_Dialog", 0},
    {"bs_None", 1},
    {"bs_Single", 2},
    {"bs_Sizeable", 3},
    {"bs_SizeToolWin", 4},
    {"bs_ToolWindow", 5},
    {"al_Bottom", 0},
    {"al_Client", 1},
    {"al_Left", 2},
    {"al_Right", 3},
    {"al_Top", 4},
    {"al_Bottom", 5},
    {"al_None", 6},
    {"fs_Normal", 0},
    {"fs_OnTop", 1},
    {"fs_SystemOnTop", 2},
    {"HKEY_CLASSES_ROOT", 0},
    {"HKEY_LOCAL_MACHINE", 1},
    {"HKEY_CURRENT_USER", 2},
    {"HKEY_USERS", 3},
    {"HKEY_CURRENT_CONFIG", 4},
    {"st_Never", 0},
    {"st_Always", 1},
    {"id_No", 0},
    {"id_Yes", 1},
};

// The line-break constants hold the codes their names do not suggest: stCRLF
// is 10 then 13, stCR a line feed and stLF a carriage return. Scripts rely on
// these values.
struct TextConstant {
  const char* name;
  const char* value;
};
const TextConstant kLineBreakConstants[] = {
    {"stCRLF", "\n\r"},
    {"stCR", "\n"},
    {"stLF", "\r"},
};

// The 80-bit value nearest to the eleven-decimal text, not pi itself.
constexpr long double kMathPi = 3.14159265359L;

}  // namespace

// "C:\work\a.b.pas" gives the path "C:\work\", the name "a.b.pas" and the extension ".pas".
ScriptNameParts splitScriptName(const std::string& fileName) {
  ScriptNameParts parts;
  std::size_t cut = fileName.find_last_of("\\/:");
  // Without a separator the name starts at 0: the path stays empty and the whole text is the name.
  std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
  parts.path = fileName.substr(0, nameStart);
  parts.name = fileName.substr(nameStart);
  std::size_t dot = parts.name.find_last_of('.');
  // The dot is looked for in the name alone, so a dot in a folder is no extension. A name such as
  // ".rc" is its own extension.
  if (dot != std::string::npos) parts.extension = parts.name.substr(dot);
  return parts;
}

void declareHostConstants(TPSPascalCompiler& compiler, const std::string& mainFileName, const std::string& folder) {
  for (const auto& constant : kIntegerConstants)
    compiler.DeclareConstant(constant.name, "Integer")->SetIntValue(constant.value);
  for (const auto& constant : kLineBreakConstants)
    compiler.DeclareConstant(constant.name, "String")->SetTextValue(constant.value);
  ScriptNameParts parts = splitScriptName(mainFileName);
  // This has to come before the table below, which takes pointers into `parts`; changing a string
  // afterwards could leave its pointer dangling. The folder is used as given, with no separator
  // added.
  if (!folder.empty()) parts.path = folder;
  // The pointers borrow from `mainFileName` and `parts`, so both must outlive the loop.
  const TextConstant scriptNames[] = {
      {"scr_Filename", mainFileName.c_str()},
      {"scr_Path", parts.path.c_str()},
      {"scr_Name", parts.name.c_str()},
      {"scr_Ext", parts.extension.c_str()},
  };
  for (const auto& constant : scriptNames)
    compiler.DeclareConstant(constant.name, "String")->SetTextValue(constant.value);
  compiler.DeclareConstant("math_PI", "Extended")->SetFloatValue(kMathPi);
}

}  // namespace pasrun
