#pragma once
// The host constants every script sees, declared in this order on each
// compilation.
#include <string>

namespace pasrun {

class TPSPascalCompiler;

// The parts of a script's file name the scr_* constants give.
struct ScriptNameParts {
  std::string path;       // up to and including the last '\', '/' or ':'
  std::string name;       // after that character
  std::string extension;  // from the last dot of `name`, dot included; empty without one
};
ScriptNameParts splitScriptName(const std::string& fileName);

// Declares the whole table on `compiler`; the scr_* values come from
// `mainFileName`.
// `folder`, when not empty, is scr_Path instead of the folder part of the name
// (for scripts that are no file).
void declareHostConstants(TPSPascalCompiler& compiler, const std::string& mainFileName, const std::string& folder = {});

}  // namespace pasrun
