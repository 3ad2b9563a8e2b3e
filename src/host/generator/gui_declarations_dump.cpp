// gui_declarations_dump FILE: writes the C++ source of builtGuiDeclarations()
// (host/gui_declarations.h) from the GUI module's tables: the declaration
// texts of its registration rows and of its groups' native functions. Each
// function is registered on a scratch executor first, so a C++ function
// that does not fit its declaration fails the build here.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/class_description.h"
#include "bridge/gui_module.h"
#include "bridge/host_registration.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

std::string literal(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// "const char* const NAME[] = {...};" and the expression that spans it.
std::string array(std::ostringstream& out, const std::string& name, HostFunctionFamily family, TPSExec& check) {
  if (family.empty()) return "{}";
  out << "const char* const " << name << "[] = {\n";
  for (const HostFunction& function : family) {
    RegisterHostFunction(check, function);  // EHostRegistration when it does not fit
    out << "    " << literal(function.declaration) << ",\n";
  }
  out << "};\n";
  return name;
}

int dump(const char* fileName) {
  const GuiModule* module = pasrun_gui_module();
  TPSExec check;
  std::ostringstream out;
  out << "// Made by gui_declarations_dump from the GUI module's tables when the\n"
         "// program was built.\n"
         "#include \"host/gui_declarations.h\"\n\n"
         "namespace pasrun {\nnamespace {\n\n";
  std::string rows;
  for (std::size_t i = 0; i < module->registrationRows.size(); ++i) {
    const GuiRegistrationRow& row = module->registrationRows[i];
    std::string name = array(out, "kRow" + std::to_string(i), row.family(), check);
    rows += "    {" + std::to_string(row.first) + ", " + std::to_string(row.last) + ", " + name + "},\n";
  }
  std::string groups;
  for (std::size_t g = 0; g < kGuiGroupCount; ++g) {
    std::string name =
        array(out, "kGroup" + std::to_string(g), module->group(static_cast<GuiGroup>(g)).functions, check);
    groups += (g ? ", " : "") + name;
  }
  out << "\nconst GuiDeclarationRow kRows[] = {\n" << rows << "};\n\n";
  out << "const GuiDeclarations kDeclarations{kRows, {" << groups << "}};\n\n";
  out << "}  // namespace\n\n"
         "const GuiDeclarations& builtGuiDeclarations() { return kDeclarations; }\n\n"
         "}  // namespace pasrun\n";
  // Written only when it changed, so that the program is not rebuilt for
  // nothing.
  std::string text = out.str();
  {
    std::ifstream old(fileName, std::ios::binary);
    std::ostringstream existing;
    existing << old.rdbuf();
    if (old && existing.str() == text) return 0;
  }
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file << text;
  return file ? 0 : 1;
}

}  // namespace
}  // namespace pasrun

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: gui_declarations_dump FILE\n", stderr);
    return 2;
  }
  try {
    return pasrun::dump(argv[1]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "gui_declarations_dump: %s\n", failure.what());
    return 1;
  }
}
