/*
 * Builds one output text from a main script and its includes while keeping every byte traceable to
 * its file. ProcessMain seeds the defines and starts include, which walks a file token by token,
 * passes directives to directive and appends either the token or as many blanks; directive calls
 * include again for a nested file. The condition stack, current defines and line info are shared
 * by the whole recursion, so a define or an open condition in an included file stays in force in
 * its caller. Reset belongs between runs, since ProcessMain clears neither line info nor open
 * conditions.
 */
#include "compiler/preprocessor.h"

#include <algorithm>

#include "common/name_hash.h"

namespace pasrun {

// ---- the preprocessor's tokenizer --------------------------------------

void TPSPascalPreProcessorParser::SetText(std::string_view text) {
  text_ = text;
  pos_ = 0;
  // Next begins by adding len_ to pos_, so a length left from an earlier text would skip the start
  // of this one.
  len_ = 0;
  lineStart_ = 0;
  row_ = scanRow_ = 1;
  Next();
}

// CR LF counts as one break: in "a\r\nb" the break at 1 returns 3, while a lone LF at 1 would
// return 2. lineStart_ moves while the token is still being scanned, which is why Next takes row
// and column first.
std::uint32_t TPSPascalPreProcessorParser::lineBreak(std::uint32_t i) {
  const std::uint32_t after = (at(i) == '\r' && at(i + 1) == '\n') ? i + 2 : i + 1;
  ++scanRow_;
  lineStart_ = after;
  if (OnNewLine) OnNewLine(*this, scanRow_, col_, after);
  return after;
}

// Tokens cover the text without gaps, each starting where the last one ended, and include relies
// on this to copy or blank a whole file. At the end the length stays 0, so further calls remain on
// ptEOF.
void TPSPascalPreProcessorParser::Next() {
  pos_ += len_;
  row_ = scanRow_;
  col_ = pos_ - lineStart_ + 1;
  std::uint32_t i = pos_;
  const char c = at(i);
  kind_ = ptOther;
  auto isBreak = [](char ch) { return ch == '\r' || ch == '\n'; };
  switch (c) {
    case '\0':
      kind_ = ptEOF;
      break;
    case '\'':
      ++i;
      for (;;) {
        const char ch = at(i);
        if (ch == '\0') break;
        if (ch == '\'') {
          // A doubled quote stays inside the string: in 'it''s' the scan jumps from offset 3 to 5
          // and ends with length 7.
          if (at(i + 1) == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (isBreak(ch)) {  // the break ends the string and belongs to it
          i = lineBreak(i);
          break;
        }
        ++i;
      }
      break;
    case '(':
      // A lone '(' must be consumed here, because the default scan stops at it; with length 0 the
      // loop in include would never advance.
      if (at(i + 1) != '*') {
        ++i;
        break;
      }
      ++i;  // the close is searched from the '*' of the opening
      for (;;) {
        const char ch = at(i);
        if (ch == '\0') break;
        if (ch == '*' && at(i + 1) == ')') {
          i += 2;
          break;
        }
        i = isBreak(ch) ? lineBreak(i) : i + 1;
      }
      break;
    case '/':
      if (at(i + 1) != '/') {
        ++i;
        break;
      }
      // The line break is left to the following token, whose default scan counts it.
      i += 2;
      while (at(i) != '\0' && !isBreak(at(i))) ++i;
      break;
    case '{':
      if (at(i + 1) == '$') kind_ = ptDefine;
      ++i;
      for (;;) {
        const char ch = at(i);
        if (ch == '\0') break;
        if (ch == '}') {
          ++i;
          break;
        }
        i = isBreak(ch) ? lineBreak(i) : i + 1;
      }
      break;
    default:
      // The first character is never one of the stop characters, as each has its own case, so this
      // token holds at least one character.
      for (;;) {
        const char ch = at(i);
        if (ch == '\0' || ch == '{' || ch == '(' || ch == '\'' || ch == '/') break;
        i = isBreak(ch) ? lineBreak(i) : i + 1;
      }
      break;
  }
  len_ = i - pos_;
}

// ---- define list --------------------------------------------------------

void TPSDefineList::Add(std::string_view symbol) {
  if (!Contains(symbol)) items_.emplace_back(symbol);
}

void TPSDefineList::Remove(std::string_view symbol) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const std::string& s) { return SameTextAscii(s, symbol); });
  if (it != items_.end()) items_.erase(it);
}

bool TPSDefineList::Contains(std::string_view symbol) const {
  return std::any_of(items_.begin(), items_.end(), [&](const std::string& s) { return SameTextAscii(s, symbol); });
}

// ---- preprocessor -------------------------------------------------------

namespace {

// The pattern must hold two "%s", as replace throws when find returns npos. The second search
// starts behind the inserted a, so a "%s" within a file name is not filled.
std::string format2(std::string_view pattern, const std::string& a, const std::string& b) {
  std::string s(pattern);
  auto at = s.find("%s");
  s.replace(at, 2, a);
  at = s.find("%s", at + a.size());
  s.replace(at, 2, b);
  return s;
}

[[noreturn]] void failAt(std::string_view text, const TPSPascalPreProcessorParser& p) {
  throw EPSPreProcessor(std::string(text) + " at " + std::to_string(p.Row()) + ":" + std::to_string(p.Col()));
}

}  // namespace

TPSPreProcessor::TPSPreProcessor() { addStandardDefines(); }

void TPSPreProcessor::addStandardDefines() {
  currentDefines_.Add("VER23");
  currentDefines_.Add("CPU386");
  currentDefines_.Add("MSWINDOWS");
  currentDefines_.Add("WIN32");
}

void TPSPreProcessor::Reset() {
  states_.clear();
  defines_.Clear();
  currentDefines_.Clear();
  lineInfo_.Clear();
  MainFile.clear();
}

void TPSPreProcessor::ProcessMain(const std::string& fileName, std::string& output) {
  addedPos_ = 0;
  // Symbols are merged into whatever the last run left in currentDefines_.
  for (const auto& d : defines_.Items()) currentDefines_.Add(d);
  std::string out;
  outputCharge_.hold(MainFile.size());
  out.reserve(MainFile.size());
  try {
    include(0, std::string(), fileName, out);
  } catch (...) {
    outputCharge_.hold(0);
    throw;
  }
  outputCharge_.hold(0);
  output = std::move(out);
  // Checked after the move, so output already holds the text when this throws; a failure inside
  // include leaves output as it was.
  if (!states_.empty()) throw EPSPreProcessor("Define not closed");
}

// Level 0 is the main file. With MaxLevel 20, levels 0 to 20 pass and 21 throws, which also stops
// a file that includes itself. fileName is a copy because OnNeedFile may change it; the changed
// name is recorded and becomes the caller's name for nested files.
void TPSPreProcessor::include(int level, const std::string& callingFile, std::string fileName, std::string& out) {
  if (level > MaxLevel)
    throw EPSPreProcessor(
        format2("Too many nested include files while processing '%s' from '%s'", fileName, callingFile));
  std::string text;
  if (fileName == MainFileName) {
    text = MainFile;
  } else if (!OnNeedFile || !OnNeedFile(*this, callingFile, fileName, text)) {
    throw EPSPreProcessor(format2("Unable to find file '%s' used from '%s'", fileName, callingFile));
  }

  auto info = std::make_unique<TPSLineInfo>();
  info->StartPos = static_cast<std::uint32_t>(out.size());
  info->FileName = fileName;
  lineInfo_.items_.push_back(std::move(info));
  // Nested includes append to the list, so this file finds its own entry again by index.
  const std::size_t item = lineInfo_.items_.size() - 1;
  lineInfo_.current_ = static_cast<int>(item);

  TPSPascalPreProcessorParser parser;
  auto recordLineStart = [this](std::uint32_t pos) {
    if (lineInfo_.current_ >= 0 && static_cast<std::size_t>(lineInfo_.current_) < lineInfo_.items_.size())
      lineInfo_.items_[lineInfo_.current_]->LineOffsets.push_back(pos + addedPos_);
  };
  parser.OnNewLine = [&](TPSPascalPreProcessorParser&, std::uint32_t, std::uint32_t, std::uint32_t pos) {
    recordLineStart(pos);
  };
  recordLineStart(0);
  parser.SetText(text);
  while (parser.Token() != ptEOF) {
    const bool isDirective = parser.Token() == ptDefine;
    // Runs before the directive's blanks are written, so an included file's output lands in front
    // of them.
    if (isDirective) directive(level, fileName, parser, item, out);
    if (!writeNow() || isDirective)
      out.append(parser.Len(), ' ');
    else
      out.append(parser.TokenText());
    if (out.capacity() != outputCharge_.bytes()) {
      if (out.size() > kMaxOutputBytes)
        throw EPSPreProcessor(
            format2("The script text grows past 1024 MB while processing '%s' from '%s'", fileName, callingFile));
      outputCharge_.hold(out.capacity());
    }
    parser.Next();
  }
  // Until now EndPos is 0, so FindLineInfo sees an empty stretch for a file still being read.
  lineInfo_.items_[item]->EndPos = static_cast<std::uint32_t>(out.size());
}

void TPSPreProcessor::directive(int level, const std::string& fileName, TPSPascalPreProcessorParser& parser,
                                std::size_t item, std::string& out) {
  // "{$NAME param}" -> "NAME param", trailing blanks and controls dropped.
  std::string_view body = parser.TokenText();
  body = body.size() > 3 ? body.substr(2, body.size() - 3) : std::string_view();
  while (!body.empty() && static_cast<unsigned char>(body.back()) <= ' ') body.remove_suffix(1);
  std::string name, param;
  if (const auto blank = body.find(' '); blank != std::string_view::npos) {
    name = FastUpperCase(body.substr(0, blank));
    param.assign(body.substr(blank + 1));
  } else {
    name = FastUpperCase(body);
  }

  bool continueWith = true;
  if (OnProcessDirective) OnProcessDirective(*this, parser, writeNow(), name, param, continueWith);
  if (!continueWith) return;

  auto singleParam = [&] {
    if (param.find(' ') != std::string::npos) failAt("Too many parameters", parser);
  };

  if (name == "I" || name == "INCLUDE") {
    if (!writeNow()) return;
    addedPos_ = 0;
    include(level + 1, fileName, param, out);
    lineInfo_.current_ = static_cast<int>(item);
    TPSLineInfo& info = *lineInfo_.items_[item];
    const auto resumeAt = static_cast<std::uint32_t>(out.size()) - info.StartPos;
    // With a directive at file offset 40 and 100 bytes included, resumeAt is 140 and addedPos_
    // 100; the file's later line starts are moved by that much.
    addedPos_ = resumeAt - parser.Pos();
    info.Shifts.push_back({resumeAt, addedPos_});
  } else if (name == "DEFINE") {
    if (!writeNow()) return;
    singleParam();
    currentDefines_.Add(FastUpperCase(param));
  } else if (name == "UNDEF") {
    if (!writeNow()) return;
    singleParam();
    currentDefines_.Remove(FastUpperCase(param));
  } else if (name == "IFDEF" || name == "IFNDEF") {
    singleParam();
    const bool defined = currentDefines_.Contains(FastUpperCase(param));
    const bool write = (name == "IFDEF") == defined;
    // A level is pushed in switched-off text too, so that its ENDIF finds a match; DoWrite is then
    // false whatever the symbol says.
    states_.push_back({false, write && writeNow()});
  } else if (name == "ENDIF") {
    if (states_.empty()) failAt("No IFDEF for ENDIF", parser);
    states_.pop_back();
  } else if (name == "ELSE") {
    if (!param.empty()) failAt("Too many parameters", parser);
    if (states_.empty()) failAt("No IFDEF for ELSE", parser);
    if (states_.back().InElse) failAt("Can't use ELSE twice", parser);
    states_.back().InElse = true;
    // writeBefore looks at the enclosing level, so an ELSE nested in switched-off text stays off.
    states_.back().DoWrite = !states_.back().DoWrite && writeBefore();
  } else {
    if (OnProcessUnknowDirective) OnProcessUnknowDirective(*this, parser, writeNow(), name, param, continueWith);
    if (continueWith) failAt("Unknown compiler directives", parser);
  }
}

bool TPSPreProcessor::FindLineInfo(std::string_view moduleName, std::uint32_t pos, TPSLineLookup& out) const {
  const std::string module = FastUpperCase(moduleName);
  // Searched backwards because a nested file is listed after its includer and lies inside the
  // includer's stretch: the innermost file must win.
  for (std::size_t i = lineInfo_.items_.size(); i-- > 0;) {
    const TPSLineInfo& info = *lineInfo_.items_[i];
    const bool inStretch = info.StartPos <= pos && pos < info.EndPos;
    if (!((inStretch && module.empty()) || module == info.FileName)) continue;
    const std::uint32_t offset = pos - info.StartPos;
    // The line holding the offset: the last line start not after it.
    const auto& starts = info.LineOffsets;
    // Line starts are ascending, so a binary search finds it (the compiler
    // asks once per statement for its debug positions).
    const std::size_t next =
        static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
    // Line starts 0, 10, 25 and offset 12 give next 2, so row 2 with its line start at 10.
    const std::uint32_t row = static_cast<std::uint32_t>(next);
    const std::uint32_t lineStart = next > 0 ? starts[next - 1] : 0;
    // Output offsets after an include on the same line are shifted by the
    // included text; count position and column in the file's own text.
    const std::uint32_t filePos = offset - info.AddedAt(offset);
    // Converted separately, since an include may lie between line start and offset: line start 10,
    // 100 bytes included at 20 and offset 125 give file position 25 and column 16.
    const std::uint32_t fileLineStart = lineStart - info.AddedAt(lineStart);
    out.FileName = info.FileName;
    out.Offset = filePos;
    out.Row = row;
    out.Col = filePos - fileLineStart + 1;
    return true;
  }
  return false;
}

// Replaces the output position by a file position, so mapping the same message again would read a
// file offset as an output offset.
bool TPSPreProcessor::MapMessage(TPSPascalCompilerMessage& message) const {
  TPSLineLookup found;
  if (!FindLineInfo(message.ModuleName(), message.Pos(), found)) return false;
  message.SetPosition(found.Offset, found.Row, found.Col);
  message.SetModuleName(found.FileName);
  return true;
}

}  // namespace pasrun
