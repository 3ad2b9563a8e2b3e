#pragma once
// Splitting a text into its lines, the way scripts, list texts and text
// files are read everywhere in the program.
#include <string>
#include <string_view>
#include <vector>

namespace pasrun {

// The lines of `text`, broken at CR LF, lone CR and lone LF; a final break
// ends the last line, it does not start an empty one.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace pasrun
