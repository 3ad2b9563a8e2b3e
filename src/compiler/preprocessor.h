#pragma once
// TPSPreProcessor joins the main script and the files it includes into one
// text for the compiler and handles {$I}/{$INCLUDE}, {$DEFINE}, {$UNDEF},
// {$IFDEF}, {$IFNDEF}, {$ELSE} and {$ENDIF}.
//
// Every directive and all switched-off text is replaced byte for byte by
// blanks (line breaks included), and an included file's output is inserted
// where its directive starts. So each file occupies one stretch of the
// output, and within it a file position plus the lengths of the files
// included before it is the output position. The line-info list records
// each stretch and the output offsets of its lines; FindLineInfo and
// MapMessages use it to move positions in the combined output back to
// (file, row, column).
//
// Usage (one object serves many runs):
//   TPSPreProcessor pp;
//   pp.Reset();                          // clears defines, state, line info
//   pp.Defines().Add("LINUX");
//   pp.MainFileName = "main.pas";
//   pp.MainFile = text;
//   pp.OnNeedFile = [](TPSPreProcessor&, const std::string& from,
//                      std::string& name, std::string& text) { ...; return true; };
//   std::string out;
//   pp.PreProcess(pp.MainFileName, out);  // throws EPSPreProcessor
//   ... compile out ...
//   pp.MapMessages(compiler);            // any type with MsgCount() / Msg(i)
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/memory_budget.h"
#include "compiler/compiler_messages.h"

namespace pasrun {

// Every failure of the preprocessor.
class EPSPreProcessor : public std::runtime_error {
 public:
  explicit EPSPreProcessor(const std::string& message) : std::runtime_error(message) {}
};

enum TPSPreProcessorToken : std::uint8_t {
  ptEOF = 0,
  ptOther = 1,
  ptDefine = 2,  // a "{$" comment
};

// The preprocessor's own tokenizer: just enough to keep "{$" inside strings
// and other comments from being taken for a directive. Never fails.
class TPSPascalPreProcessorParser {
 public:
  // Called at every line break with the new row, the column of the token
  // being scanned and the offset of the first character after the break.
  using NewLineCallback =
      std::function<void(TPSPascalPreProcessorParser&, std::uint32_t row, std::uint32_t col, std::uint32_t pos)>;
  NewLineCallback OnNewLine;

  // Starts on a text (kept by reference: it must outlive the parser) and
  // makes the first token current.
  void SetText(std::string_view text);
  void Next();

  TPSPreProcessorToken Token() const { return kind_; }
  std::string_view TokenText() const { return text_.substr(pos_, len_); }
  std::uint32_t Pos() const { return pos_; }  // 0-based
  std::uint32_t Len() const { return len_; }
  std::uint32_t Row() const { return row_; }  // of the token's start, 1-based
  std::uint32_t Col() const { return col_; }  // of the token's start, 1-based

 private:
  char at(std::uint32_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  // Counts the break at i (CR, CR LF or LF); returns the offset after it.
  std::uint32_t lineBreak(std::uint32_t i);

  std::string_view text_;
  TPSPreProcessorToken kind_ = ptEOF;
  std::uint32_t lineStart_ = 0;
  std::uint32_t len_ = 0;
  std::uint32_t row_ = 1;
  std::uint32_t col_ = 1;
  std::uint32_t pos_ = 0;
  std::uint32_t scanRow_ = 1;  // row while scanning (ahead of row_ inside a token)
};

// One visit of one file: its stretch [StartPos, EndPos) of the output and the
// output offsets, relative to StartPos, at which its lines begin (first 0).
// Inside the stretch, the file's own text after an include directive lies
// shifted by the lengths of the files included so far; Shifts records, for
// each include, the relative offset where the file's text resumes and the
// total shift from there on, so that output offsets convert back to file
// positions.
struct TPSLineInfo {
  struct Shift {
    std::uint32_t From;   // relative output offset
    std::uint32_t Added;  // output offset - file position from there on
  };
  std::uint32_t EndPos = 0;
  std::uint32_t StartPos = 0;
  std::string FileName;
  std::vector<std::uint32_t> LineOffsets;
  std::vector<Shift> Shifts;

  // Shift in effect at a relative output offset (0 before any include).
  std::uint32_t AddedAt(std::uint32_t offset) const {
    std::uint32_t added = 0;
    for (const Shift& s : Shifts) {
      if (s.From > offset) break;
      added = s.Added;
    }
    return added;
  }
};

// The visits in creation order (the main file is item 0).
class TPSLineInfoList {
 public:
  std::size_t Count() const { return items_.size(); }
  const TPSLineInfo& GetItem(std::size_t i) const { return *items_[i]; }
  void Clear() {
    items_.clear();
    current_ = -1;
  }

 private:
  friend class TPSPreProcessor;
  std::vector<std::unique_ptr<TPSLineInfo>> items_;
  int current_ = -1;  // the item being filled now
};

// Defined symbols; duplicates are ignored and lookups ignore ASCII case.
class TPSDefineList {
 public:
  void Add(std::string_view symbol);
  void Remove(std::string_view symbol);
  bool Contains(std::string_view symbol) const;
  void Clear() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

struct TPSDefineState {
  bool InElse = false;  // an {$ELSE} was seen at this level
  bool DoWrite = true;  // text of this level is emitted
};

// Where a position of the combined output came from.
struct TPSLineLookup {
  std::string FileName;
  std::uint32_t Offset = 0;  // byte position within the file's own text
  std::uint32_t Row = 0;     // 1-based line of the file
  std::uint32_t Col = 0;     // 1-based column within that line
};

class TPSPreProcessor {
 public:
  using NeedFileCallback =
      std::function<bool(TPSPreProcessor&, const std::string& callingFile, std::string& fileName, std::string& text)>;
  // (preprocessor, parser, active, upper-case name, parameter, continue):
  // clearing continue skips the preprocessor's own handling of a directive
  // (or, for the unknown-directive callback, the "Unknown compiler
  // directives" error). The directive's text is blanked either way.
  using DirectiveCallback = std::function<void(TPSPreProcessor&, TPSPascalPreProcessorParser&, bool active,
                                               const std::string& name, const std::string& param, bool& continueWith)>;

  static constexpr int kDefaultMaxLevel = 20;
  // The longest output text: positions in the line information and the
  // compiler are 32-bit, and no script comes near this.
  static constexpr std::size_t kMaxOutputBytes = std::size_t{1} << 30;

  TPSPreProcessor();

  void* Owner = nullptr;  // the object using the preprocessor
  std::string MainFileName;
  std::string MainFile;             // the main file's text
  int MaxLevel = kDefaultMaxLevel;  // deepest include nesting allowed
  NeedFileCallback OnNeedFile;
  DirectiveCallback OnProcessDirective;
  DirectiveCallback OnProcessUnknowDirective;

  // Symbols the owner supplies before a run.
  TPSDefineList& Defines() { return defines_; }
  // Symbols defined now (after a run: those the run ended with).
  TPSDefineList& CurrentDefines() { return currentDefines_; }
  const TPSLineInfoList& CurrentLineInfo() const { return lineInfo_; }

  // Runs the pass from the main file; throws EPSPreProcessor on any failure
  // (output is then not to be used).
  void ProcessMain(const std::string& fileName, std::string& output);
  void PreProcess(const std::string& fileName, std::string& output) { ProcessMain(fileName, output); }

  // Empties the define state, both define lists (the standard symbols too)
  // and the line info, and empties MainFile.
  void Reset();

  // Maps a position of the combined output back to its file. A non-empty
  // module name selects the last visit of the file with exactly that
  // (upper-cased) name.
  bool FindLineInfo(std::string_view moduleName, std::uint32_t pos, TPSLineLookup& out) const;
  // Moves one message's position, row, column and module name to its file;
  // false (message unchanged) when its position is in no file.
  bool MapMessage(TPSPascalCompilerMessage& message) const;
  // Every message of a compiler (MsgCount(), Msg(i)), in order.
  template <typename Compiler>
  void MapMessages(Compiler& compiler) const {
    for (std::size_t i = 0; i < compiler.MsgCount(); ++i)
      if (auto* m = compiler.Msg(i)) MapMessage(*m);
  }
  template <typename Compiler>
  void AdjustMessages(Compiler& compiler) const {
    MapMessages(compiler);
  }

 private:
  void include(int level, const std::string& callingFile, std::string fileName, std::string& out);
  void directive(int level, const std::string& fileName, TPSPascalPreProcessorParser& parser, std::size_t item,
                 std::string& out);
  bool writeNow() const { return states_.empty() || states_.back().DoWrite; }
  bool writeBefore() const { return states_.size() < 2 || states_[states_.size() - 2].DoWrite; }
  void addStandardDefines();

  TPSDefineList currentDefines_;
  TPSDefineList defines_;
  TPSLineInfoList lineInfo_;
  std::uint32_t addedPos_ = 0;
  // The output text's bytes while ProcessMain builds it: includes repeated
  // or nested can multiply a small script many times over.
  MemoryCharge outputCharge_;
  std::vector<TPSDefineState> states_;
};

}  // namespace pasrun
