/*
 * Runs the preprocessor over texts in memory and checks its output, its line table and its errors.
 * The fixture answers include requests from a map and logs them, and its helpers return either the
 * output or the exception text. Many expectations rest on one rule: directives and switched-off
 * text turn into as many blanks, so lengths and offsets can be worked out by hand. Included text
 * is put in front of the blanks of its directive. The last tests map positions in the combined
 * output back to the file, row and column they came from.
 */
#include "compiler/preprocessor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "compiler/tokenizer.h"

namespace pasrun {
namespace {

// A preprocessor over in-memory files; "main.pas" is the main file.
class PreProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pp.MainFileName = "main.pas";
    pp.OnNeedFile = [this](TPSPreProcessor&, const std::string& from, std::string& name, std::string& text) {
      // The request is logged before the lookup, so a missing file shows up in the log too.
      requests.push_back(from + " -> " + name);
      auto it = files.find(name);
      // Returning false makes the run fail with the "Unable to find file" message.
      if (it == files.end()) return false;
      text = it->second;
      return true;
    };
  }

  std::string run(const std::string& mainText) {
    // The main text has to be in place before PreProcess, which gets only a name and takes the
    // main text for the main file's name.
    pp.MainFile = mainText;
    std::string out;
    pp.PreProcess(pp.MainFileName, out);
    return out;
  }

  // The exception text of a failing run.
  std::string failure(const std::string& mainText) {
    try {
      run(mainText);
    } catch (const EPSPreProcessor& e) {
      return e.what();
    }
    // A run that unexpectedly succeeds yields this marker, so the comparison with the expected
    // message fails.
    return "(no failure)";
  }

  TPSPreProcessor pp;
  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST_F(PreProcessorTest, TextWithoutDirectivesIsUnchanged) {
  // "{$" inside strings and other comments is no directive.
  const std::string text =
      "program p;\r\nvar s: string;\r\nbegin\n  s := '{$DEFINE X}'; (*$R+*) // {$H+}\r"
      "  { plain } s := 'it''s';\nend.";
  // The text mixes all three line endings, CR LF, LF and a lone CR, and each must come through as
  // it is.
  EXPECT_EQ(run(text), text);
}

TEST_F(PreProcessorTest, DirectivesAndSwitchedOffTextBecomeBlanks) {
  const std::string text = "{$DEFINE X}{$IFDEF x}yes{$ELSE}no\r\nno{$ENDIF}!";
  const std::string out = run(text);
  ASSERT_EQ(out.size(), text.size());
  // The 21 blanks are the 11 characters of the DEFINE and the 10 of the IFDEF. Then come ELSE with
  // 7, the switched-off text with 6 including its line break, and ENDIF with 8.
  EXPECT_EQ(out, blanks(21) + "yes" + blanks(7) + blanks(6) + blanks(8) + "!");
  EXPECT_TRUE(pp.CurrentDefines().Contains("X"));
}

struct DefineCase {
  const char* text;
  const char* kept;  // the output with its blanks removed
};

class Defines : public PreProcessorTest, public ::testing::WithParamInterface<DefineCase> {};

TEST_P(Defines, SelectText) {
  std::string out = run(GetParam().text);
  // The length is checked before the blanks are removed, because afterwards a directive that
  // vanished would look the same as one turned into blanks.
  EXPECT_EQ(out.size(), std::string(GetParam().text).size());
  std::erase(out, ' ');
  EXPECT_EQ(out, GetParam().kept) << GetParam().text;
}

// The case with WIN32, VER23, CPU386 and MSWINDOWS defines none of them itself: they are standard
// symbols, present from the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, Defines,
    ::testing::Values(DefineCase{"{$IFDEF A}a{$ELSE}b{$ENDIF}", "b"},
                      DefineCase{"{$DEFINE a}{$IFDEF A}a{$ELSE}b{$ENDIF}", "a"},
                      DefineCase{"{$IFNDEF A}n{$ENDIF}", "n"},
                      DefineCase{"{$DEFINE A}{$UNDEF a}{$IFDEF A}a{$ENDIF}", ""},
                      // Inside a switched-off region both branches stay off.
                      DefineCase{"{$IFDEF OFF}{$IFDEF A}a{$ELSE}b{$ENDIF}c{$ENDIF}d", "d"},
                      DefineCase{"{$DEFINE A}{$IFDEF A}{$IFDEF B}b{$ELSE}x{$ENDIF}{$ENDIF}", "x"},
                      // Definitions in a switched-off region are ignored, even malformed ones.
                      DefineCase{"{$IFDEF OFF}{$DEFINE A}{$DEFINE A B}{$ENDIF}{$IFDEF A}a{$ENDIF}", ""},
                      DefineCase{"{$IFDEF A}{$ENDIF anything}z", "z"},
                      DefineCase{"{$ifdef WIN32}w{$endif}{$IFDEF VER23}v{$ENDIF}{$IFDEF CPU386}c{$ENDIF}"
                                 "{$IFDEF MSWINDOWS}m{$ENDIF}",
                                 "wvcm"},
                      DefineCase{"{$DEFINE X   }{$IFDEF X}x{$ENDIF}", "x"}));

struct ErrorCase {
  const char* text;
  const char* message;
};

class Failures : public PreProcessorTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Failures, RaiseWithText) { EXPECT_EQ(failure(GetParam().text), GetParam().message); }

// Positions are row and column of the directive's opening brace, both from 1: in "{$IFDEF A}{$ELSE
// x}" the ELSE starts after 10 characters, so at 1:11. Malformed conditionals and unknown
// directives fail even inside switched-off text, where a malformed DEFINE is ignored. An unclosed
// conditional and a missing file are reported without a position.
INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(ErrorCase{"{$IFDEF A B}{$ENDIF}", "Too many parameters at 1:1"},
                      ErrorCase{"x\r\n  {$IFDEF OFF}\n {$IFNDEF A B}{$ENDIF}{$ENDIF}", "Too many parameters at 3:2"},
                      ErrorCase{"a\n{$DEFINE A B}", "Too many parameters at 2:1"},
                      ErrorCase{"{$UNDEF A B}", "Too many parameters at 1:1"},
                      ErrorCase{"{$IFDEF A}{$ELSE x}{$ENDIF}", "Too many parameters at 1:11"},
                      ErrorCase{"begin\n{$ENDIF}", "No IFDEF for ENDIF at 2:1"},
                      ErrorCase{"  {$ELSE}", "No IFDEF for ELSE at 1:3"},
                      ErrorCase{"{$IFDEF A}{$ELSE}\r\n{$ELSE}{$ENDIF}", "Can't use ELSE twice at 2:1"},
                      ErrorCase{"{$R+}", "Unknown compiler directives at 1:1"},
                      ErrorCase{"x {$H+}", "Unknown compiler directives at 1:3"},
                      ErrorCase{"{$IFDEF OFF}{$R+}{$ENDIF}", "Unknown compiler directives at 1:13"},
                      ErrorCase{"{$IFDEF A}", "Define not closed"},
                      ErrorCase{"{$I missing.pas}", "Unable to find file 'missing.pas' used from 'main.pas'"}));

TEST_F(PreProcessorTest, ResetEmptiesStandardSymbols) {
  // The standard symbols are in the current set before the first run, but not in Defines(), which
  // holds what the owner adds.
  EXPECT_EQ(pp.CurrentDefines().Items(), (std::vector<std::string>{"VER23", "CPU386", "MSWINDOWS", "WIN32"}));
  pp.Defines().Add("LINUX");
  pp.Defines().Add("linux");  // duplicates ignored
  EXPECT_EQ(pp.Defines().Count(), 1u);
  // Reset also removes the standard symbols, and the run below doesn't bring them back: WIN32
  // stays undefined while the newly added LINUX counts.
  pp.Reset();
  EXPECT_EQ(pp.CurrentDefines().Count(), 0u);
  EXPECT_EQ(pp.Defines().Count(), 0u);
  EXPECT_TRUE(pp.MainFile.empty());
  pp.Defines().Add("LINUX");
  std::string out = run("{$IFDEF WIN32}w{$ENDIF}{$IFDEF LINUX}l{$ENDIF}");
  std::erase(out, ' ');
  EXPECT_EQ(out, "l");
}

TEST_F(PreProcessorTest, DirectiveCallbackSeesAndCanSkipDirectives) {
  std::vector<std::string> seen;
  pp.OnProcessDirective = [&](TPSPreProcessor&, TPSPascalPreProcessorParser& p, bool active, const std::string& name,
                              const std::string& param, bool& cont) {
    seen.push_back(name + "|" + param + "|" + (active ? "on" : "off") + "|" + std::to_string(p.Row()) + ":" +
                   std::to_string(p.Col()));
    // Clearing cont skips the normal handling, so the symbol is never defined and the IFDEF after
    // it switches its text off.
    if (name == "DEFINE") cont = false;
    if (name == "MINE") cont = false;  // handled here: no "Unknown" error
  };
  const std::string text = "{$define Skipped}{$IFDEF SKIPPED}s{$ENDIF}\n{$IFDEF OFF}{$Mine  x }{$ENDIF}";
  const std::string out = run(text);
  // Names arrive in upper case and parameters as written. One blank after the name is dropped
  // along with trailing blanks, so "{$Mine  x }" gives " x". The flag is the state before the
  // directive takes effect, which is why an IFDEF that switches text off is "on" and the ENDIF
  // closing it is "off".
  EXPECT_EQ(seen, (std::vector<std::string>{"DEFINE|Skipped|on|1:1", "IFDEF|SKIPPED|on|1:18", "ENDIF||off|1:35",
                                            "IFDEF|OFF|on|2:1", "MINE| x|off|2:13", "ENDIF||off|2:24"}));
  EXPECT_FALSE(pp.CurrentDefines().Contains("SKIPPED"));
  std::string expected = blanks(text.size());
  // 17 + 16 + 1 + 8 = 42 characters come before this line break. It lies outside both
  // conditionals, so it is kept.
  expected[42] = '\n';
  EXPECT_EQ(out, expected);
}

TEST_F(PreProcessorTest, UnknownDirectiveCallbackSuppressesError) {
  std::string got;
  pp.OnProcessUnknowDirective = [&](TPSPreProcessor&, TPSPascalPreProcessorParser&, bool, const std::string& name,
                                    const std::string& param, bool& cont) {
    got = name + "=" + param;
    // Without this the run would end with the "Unknown compiler directives" error.
    cont = false;
  };
  EXPECT_EQ(run("{$r resources.res}x"), blanks(18) + "x");
  EXPECT_EQ(got, "R=resources.res");
}

TEST_F(PreProcessorTest, IncludedTextReplacesItsDirective) {
  files["inc.pas"] = "XYZ";
  // The directives are 12 and 18 characters long. Their blanks follow the included text, so text
  // after an include moves right by the length of the included file.
  EXPECT_EQ(run("a{$I inc.pas}b{$INCLUDE inc.pas}"), "aXYZ" + blanks(12) + "bXYZ" + blanks(18));
  EXPECT_EQ(requests, (std::vector<std::string>{"main.pas -> inc.pas", "main.pas -> inc.pas"}));
  // One item per visit; the main file is item 0 and spans everything.
  const auto& li = pp.CurrentLineInfo();
  ASSERT_EQ(li.Count(), 3u);
  EXPECT_EQ(li.GetItem(0).FileName, "main.pas");
  EXPECT_EQ(li.GetItem(0).StartPos, 0u);
  // End positions are exclusive: 1 + 3 + 12 + 1 + 3 + 18 = 38 characters.
  EXPECT_EQ(li.GetItem(0).EndPos, 38u);
  EXPECT_EQ(li.GetItem(1).StartPos, 1u);
  EXPECT_EQ(li.GetItem(1).EndPos, 4u);
  EXPECT_EQ(li.GetItem(2).StartPos, 17u);
  EXPECT_EQ(li.GetItem(2).EndPos, 20u);
}

TEST_F(PreProcessorTest, IncludeInSwitchedOffRegionIsSkipped) {
  EXPECT_EQ(run("{$IFDEF OFF}{$I missing.pas}{$ENDIF}"), blanks(36));
  // The file doesn't exist either, so asking for it would have failed the run.
  EXPECT_TRUE(requests.empty());
}

TEST_F(PreProcessorTest, DefinesCrossFileBoundaries) {
  // The IFDEF opened here is closed by the main file, so open conditionals are shared between
  // files, and so are the symbols defined on the way.
  files["defs.inc"] = "{$DEFINE FROMINC}{$IFDEF MAIN}";
  std::string out = run("{$DEFINE MAIN}{$I defs.inc}m{$ENDIF}{$IFDEF FROMINC}i{$ENDIF}");
  std::erase(out, ' ');
  EXPECT_EQ(out, "mi");
}

TEST_F(PreProcessorTest, NeedFileMayRenameForNestedIncludes) {
  pp.OnNeedFile = [this](TPSPreProcessor&, const std::string& from, std::string& name, std::string& text) {
    requests.push_back(from + " -> " + name);
    // The changed name is the one the file is known by from here on: the nested request below
    // names "dir/a.inc" as its source, and the line table shows the new names.
    name = "dir/" + name;
    text = name == "dir/a.inc" ? "{$I b.inc}" : "B";
    return true;
  };
  // The 10 blanks of the inner directive end a.inc, and the 10 of the outer one follow them.
  EXPECT_EQ(run("{$I a.inc}"), "B" + blanks(10) + blanks(10));
  EXPECT_EQ(requests, (std::vector<std::string>{"main.pas -> a.inc", "dir/a.inc -> b.inc"}));
  EXPECT_EQ(pp.CurrentLineInfo().GetItem(1).FileName, "dir/a.inc");
  EXPECT_EQ(pp.CurrentLineInfo().GetItem(2).FileName, "dir/b.inc");
}

TEST_F(PreProcessorTest, TwentyNestedIncludesAllowed) {
  // f1 .. f20 nest 20 levels below the main file.
  for (int i = 1; i <= 20; ++i)
    files["f" + std::to_string(i)] = i < 20 ? "{$I f" + std::to_string(i + 1) + "}" : "deep";
  std::string out = run("{$I f1}");
  std::erase(out, ' ');
  EXPECT_EQ(out, "deep");
  // Replacing the innermost text adds one level. The error names the file that was refused and the
  // one that asked for it.
  files["f20"] = "{$I f21}";
  files["f21"] = "too deep";
  EXPECT_EQ(failure("{$I f1}"), "Too many nested include files while processing 'f21' from 'f20'");
}

TEST_F(PreProcessorTest, SelfIncludingFileFailsAtTwentyFirstLevel) {
  // The main file's own name yields the main text without asking the owner.
  EXPECT_EQ(failure("x{$I main.pas}"), "Too many nested include files while processing 'main.pas' from 'main.pas'");
  EXPECT_TRUE(requests.empty());
  // The refused visit gets no entry in the line table.
  EXPECT_EQ(pp.CurrentLineInfo().Count(), 21u);  // main plus 20 nested visits
}

// A message at the token with the given identifier in the combined output.
std::unique_ptr<TPSPascalCompilerError> errorAt(const std::string& output, const std::string& ident) {
  TPSPascalParser p;
  // Tokens come back in upper case, so ident has to be given that way. An identifier that isn't
  // there ends the search at the end of the text, and the check below reports it.
  p.LoadText(output);
  while (p.CurrTokenId() != tkEOF && p.GetToken() != ident) p.Next();
  EXPECT_EQ(p.GetToken(), ident);
  auto e = std::make_unique<TPSPascalCompilerError>(TPSPascalCompilerError::UnknownIdentifier, ident);
  // Copies the current token's place in the combined text into the message, as the starting point
  // for the mapping.
  e->TakePosition(p);
  return e;
}

// Stands in for a compiler: MapMessages gets by with these two methods, so messages can be placed
// by hand. It owns them and hands out plain pointers.
struct FakeCompiler {
  std::vector<std::unique_ptr<TPSPascalCompilerMessage>> messages;
  std::size_t MsgCount() const { return messages.size(); }
  TPSPascalCompilerMessage* Msg(std::size_t i) const { return messages[i].get(); }
};

TEST_F(PreProcessorTest, MessagesMapBackToIncludedFile) {
  files["util.pas"] = "procedure U;\r\nbegin\r\n  Bad1;\r\nend;\r\n";
  const std::string mainText =
      "program P;\r\n{$I util.pas} var v;\r\nbegin\r\n  Bad2 end.\n{$IFDEF X}\n\nx{$ENDIF}Bad3";
  const std::string out = run(mainText);

  FakeCompiler c;
  c.messages.push_back(errorAt(out, "BAD1"));
  c.messages.push_back(errorAt(out, "V"));
  c.messages.push_back(errorAt(out, "BAD2"));
  // In main.pas this is row 7, column 10: the IFDEF opens in row 5, two switched-off breaks
  // follow, and "x{$ENDIF}" takes nine columns.
  c.messages.push_back(errorAt(out, "BAD3"));
  // The compiler saw util's line 3 as line 5 of the combined text.
  EXPECT_EQ(c.messages[0]->Row(), 4u);
  // The messages are changed in place. BAD1 moves from row 4 of the combined text, one row of
  // main.pas and then util's third, to row 3 of util.pas.
  pp.MapMessages(c);
  EXPECT_EQ(c.messages[0]->LongText(), "[Error] util.pas(3:3): Unknown identifier 'BAD1'");
  // Offsets count from 0: the first two lines take 14 and 7 characters with their breaks, and the
  // indent 2.
  EXPECT_EQ(c.messages[0]->Pos(), 23u);  // offset within util.pas
  // Text after an include on the same line: column and position count in
  // main.pas itself, not in the combined stretch.
  EXPECT_EQ(c.messages[1]->LongText(), "[Error] main.pas(2:19): Unknown identifier 'V'");
  EXPECT_EQ(c.messages[1]->Pos(), mainText.find(" v;") + 1);
  EXPECT_EQ(c.messages[2]->LongText(), "[Error] main.pas(4:3): Unknown identifier 'BAD2'");
  EXPECT_EQ(c.messages[2]->Pos(), mainText.find("Bad2"));
  // Switched-off line breaks are blanks in the output, yet rows stay right;
  // the last line has no final break.
  EXPECT_EQ(c.messages[3]->LongText(), "[Error] main.pas(7:10): Unknown identifier 'BAD3'");
}

TEST_F(PreProcessorTest, FindLineInfoByModuleAndOutside) {
  files["inc"] = "a\nb";
  files["INC.PAS"] = "c";
  const std::string out = run("x\n{$I inc}\ny{$I INC.PAS}");
  TPSLineLookup at;
  // With an empty module name the position alone decides which file is meant.
  ASSERT_TRUE(pp.FindLineInfo("", static_cast<std::uint32_t>(out.find('b')), at));
  EXPECT_EQ(at.FileName, "inc");
  EXPECT_EQ(at.Row, 2u);
  EXPECT_EQ(at.Col, 1u);
  // Row and column count from 1, but the offset counts from 0: "a" and its line break come before
  // "b".
  EXPECT_EQ(at.Offset, 2u);
  ASSERT_TRUE(pp.FindLineInfo("", static_cast<std::uint32_t>(out.find('y')), at));
  EXPECT_EQ(at.FileName, "main.pas");
  // The line break inside the included file doesn't count for main.pas, so this is row 3 and not
  // 4.
  EXPECT_EQ(at.Row, 3u);
  EXPECT_EQ(at.Col, 1u);
  // Positions past the output belong to no file.
  EXPECT_FALSE(pp.FindLineInfo("", static_cast<std::uint32_t>(out.size()), at));
  // The end of item 0 is exclusive, so the output's size is the first position outside it.
  EXPECT_EQ(out.size(), pp.CurrentLineInfo().GetItem(0).EndPos);
  TPSPascalCompilerError outside(TPSPascalCompilerError::SyntaxError);
  outside.SetPosition(1000, 9, 9);
  EXPECT_FALSE(pp.MapMessage(outside));
  // When no file is found the message keeps the position it had.
  EXPECT_EQ(outside.Row(), 9u);
  // A module name, upper-cased, picks the last visit of the file with exactly
  // that name, whatever the position.
  ASSERT_TRUE(pp.FindLineInfo("inc.pas", static_cast<std::uint32_t>(out.find('c')), at));
  EXPECT_EQ(at.FileName, "INC.PAS");
  EXPECT_EQ(at.Offset, 0u);
  // The name is looked up as "INC", but the file was visited as "inc", so nothing matches.
  // "inc.pas" worked above because that file's name is in upper case.
  EXPECT_FALSE(pp.FindLineInfo("inc", 3, at));
}

}  // namespace
}  // namespace pasrun
