/*
 * Tests the string list as a container and as a text format: sorting and lookup, duplicates, comma
 * and delimited text, name=value lines, attached objects, change events and files. Most tests fill
 * a list, act on it and compare its whole content through lines(), which catches misplaced items
 * as well as missing ones. Events are recorded in a log that handlers receive as their data
 * pointer. The file tests add a folder of their own and compare raw bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "objects/streams.h"
#include "objects/strings.h"

namespace pasrun {
namespace {

// Copies the items out through Count and Get, so a comparison does not depend on the text formats,
// which have tests of their own.
std::vector<std::string> lines(const TStrings& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}
using V = std::vector<std::string>;

TEST(TStringList, SortedListKeepsOrderIgnoringCaseAndFindsWithoutCase) {
  TStringList list;
  list.SetSorted(true);
  for (const char* s : {"pear", "Apple", "banana", "apricot", "_under", "Zed"}) list.Add(s);
  // ASCII letters fold to upper case, so '_' (95) sorts after the letters.
  EXPECT_EQ(lines(list), (V{"Apple", "apricot", "banana", "pear", "Zed", "_under"}));
  int32_t index = -1;
  EXPECT_TRUE(list.Find("BANANA", index));
  // The sorted order is Apple, apricot, banana, so the index is 2.
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find("cherry", index));
  EXPECT_EQ(index, 3);  // where it would be inserted
  EXPECT_EQ(list.IndexOf("ZED"), 4);
  EXPECT_EQ(list.IndexOf("zz"), -1);
  // A sorted list refuses a position chosen by the caller, for inserting and for overwriting,
  // since either could break the order.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  EXPECT_THROW(list.Put(0, "x"), EStringListError);
}

TEST(TStringList, UnsortedIndexOfIgnoresCaseUnlessCaseSensitive) {
  TStringList list;
  // Mixes CR LF, a lone LF and a lone CR; each of them ends a line, and the last line needs no
  // ending.
  list.SetText("One\r\ntwo\nTHREE\rfour");
  EXPECT_EQ(lines(list), (V{"One", "two", "THREE", "four"}));
  EXPECT_EQ(list.IndexOf("three"), 2);
  int32_t index = -1;
  // Find also works on an unsorted list and returns the position of the match.
  EXPECT_TRUE(list.Find("FOUR", index));
  EXPECT_EQ(index, 3);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("three"), -1);
  EXPECT_EQ(list.IndexOf("THREE"), 2);
}

TEST(TStringList, CaseSensitiveSortedListResortsByBytes) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  for (const char* s : {"b", "B", "a", "A"}) list.Add(s);
  // Changing the comparison must sort the existing items again. By byte value the order is A (65),
  // B (66), a (97), b (98).
  list.SetCaseSensitive(true);
  EXPECT_EQ(lines(list), (V{"A", "B", "a", "b"}));
}

TEST(TStringList, DuplicatesOnSortedList) {
  struct Case {
    TDuplicates mode;
    bool throws;
    V expected;
    // What the call that adds "b" after "B" returns; the -1 of the throwing case is not compared.
    int32_t secondIndex;
  };
  const Case cases[] = {
      {dupIgnore, false, {"a", "B"}, 1},
      {dupAccept, false, {"a", "b", "B"}, 1},
      {dupError, true, {"a", "B"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    list.Add("B");
    list.Add("a");
    if (c.throws) {
      EXPECT_THROW(list.Add("b"), EStringListError);
    } else {
      // With dupIgnore this is the index of the "B" already there, and nothing is added. With
      // dupAccept the new "b" goes in at 1, in front of its equal.
      EXPECT_EQ(list.Add("b"), c.secondIndex);
    }
    EXPECT_EQ(lines(list), c.expected);
  }
  // Duplicates only matter for sorted lists.
  TStringList plain;
  plain.SetDuplicates(dupError);
  plain.Add("x");
  EXPECT_EQ(plain.Add("x"), 1);
}

TEST(TStringList, CommaTextQuotesItemsThatNeedIt) {
  TStringList list;
  for (const char* s : {"plain", "two words", "a,b", "say \"hi\"", "", "tab\there"}) list.Add(s);
  // Blanks, commas, quotes and the tab make an item quoted, and inner quotes are doubled. An empty
  // item among others needs no quotes because the commas already mark it.
  EXPECT_EQ(list.CommaText(), "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",,\"tab\there\"");
  TStringList back;
  back.SetCommaText(list.CommaText());
  EXPECT_EQ(lines(back), lines(list));

  TStringList single;
  single.Add("");
  // Without quotes this would be the empty text, which reads back as no items at all instead of
  // one empty item.
  EXPECT_EQ(single.CommaText(), "\"\"");
}

TEST(TStringList, CommaTextParsing) {
  struct Case {
    const char* text;
    V expected;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"  a b , c", {"a", "b", "c"}},  // unquoted blanks separate items
      {"\"a b\",\"c\"\"d\"", {"a b", "c\"d"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetCommaText(c.text);
    // A trailing comma announces one more, empty item, so "a," gives two items while the empty
    // text gives none.
    EXPECT_EQ(lines(list), c.expected);
  }
}

TEST(TStringList, DelimitedTextWithOwnDelimiterAndStrictMode) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  // Without strict mode a blank separates items just as the delimiter does, so "a b" becomes two;
  // the quotes protect the ";" in the second field.
  list.SetDelimitedText("a b;'c;d';e");
  EXPECT_EQ(lines(list), (V{"a", "b", "c;d", "e"}));
  list.SetStrictDelimiter(true);
  list.SetDelimitedText("a b;'c;d';e");
  EXPECT_EQ(lines(list), (V{"a b", "c;d", "e"}));
  // In strict mode blanks no longer separate, so "a b" is written without quotes. CommaText below
  // still quotes it, but leaves "c;d" bare because ";" means nothing there.
  EXPECT_EQ(list.DelimitedText(), "a b;'c;d';e");
  // CommaText keeps its own delimiter and quote.
  EXPECT_EQ(list.CommaText(), "\"a b\",c;d,e");
}

TEST(TStringList, NamesAndValues) {
  TStringList list;
  list.SetText("Host=example.org\nport=80\nnovalue\nempty=\nk=a=b");
  EXPECT_EQ(list.Names(0), "Host");
  // A line without "=" has no name, and further down its value is empty too.
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("HOST"), "example.org");
  // Only the first "=" separates, so later ones belong to the value.
  EXPECT_EQ(list.Values("k"), "a=b");
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.IndexOfName("PORT"), 1);
  EXPECT_EQ(list.ValueFromIndex(4), "a=b");
  EXPECT_EQ(list.ValueFromIndex(2), "");

  list.SetValues("Port", "8080");  // replaces the line with the name as given
  EXPECT_EQ(list.Get(1), "Port=8080");
  list.SetValues("user", "me");  // new names are added
  EXPECT_EQ(list.Get(list.Count() - 1), "user=me");
  list.SetValues("host", "");  // an empty value deletes the line
  EXPECT_EQ(list.IndexOfName("host"), -1);
  list.SetValueFromIndex(0, "81");
  EXPECT_EQ(list.Get(0), "Port=81");
}

TEST(TStringList, TextUsesCrLfAndIndexErrorsHaveTheirText) {
  TStringList list;
  list.Add("a");
  list.Add("");
  // Every item is followed by CR LF, the last one included, so the empty second item shows as a
  // line end of its own.
  EXPECT_EQ(list.Text(), "a\r\n\r\n");
  list.SetText("x\r\n\r\n");
  // The final line end closes the last line and does not start a third item.
  EXPECT_EQ(lines(list), (V{"x", ""}));
  try {
    list.Get(5);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
  EXPECT_THROW(list.Delete(-1), EStringListError);
  // With two items, index 2 is the highest allowed for Insert and appends; 3 would leave a gap.
  EXPECT_THROW(list.Insert(3, "z"), EStringListError);
  list.Insert(2, "end");
  EXPECT_EQ(list.Get(2), "end");
}

TEST(TStringList, MoveExchangeEqualsObjectsAndAssign) {
  TStringList list;
  TObject marker;
  list.SetCommaText("a,b,c,d");
  list.PutObject(0, &marker);
  // The item is taken out first and then put at index 2 of what remains, so b and c move up. Its
  // object travels with it.
  list.Move(0, 2);
  EXPECT_EQ(lines(list), (V{"b", "c", "a", "d"}));
  EXPECT_EQ(list.GetObject(2), &marker);
  EXPECT_EQ(list.IndexOfObject(&marker), 2);
  list.Exchange(0, 3);
  EXPECT_EQ(lines(list), (V{"d", "c", "a", "b"}));

  TStringList copy;
  copy.Add("old");
  // Assign replaces the earlier content: "old" must be gone for Equals to hold.
  copy.Assign(&list);
  EXPECT_TRUE(copy.Equals(&list));
  EXPECT_EQ(copy.GetObject(2), &marker);
  // The source grows while it is being read, so the number of items to copy must be that at the
  // start: 4 + 4 = 8.
  copy.AddStrings(&copy);  // adding a list to itself doubles it once
  EXPECT_EQ(copy.Count(), 8);

  TComponent notStrings;
  try {
    copy.Assign(&notStrings);
    FAIL();
  } catch (const EConvertError& e) {
    // The message names the classes of both objects, the source first.
    EXPECT_STREQ(e.what(), "Cannot assign a TComponent to a TStringList");
  }
}

// Records OnChanging / OnChange calls with their sender.
struct EventLog {
  std::vector<std::string> calls;
  static void onChange(void* data, std::span<EventArg> args, EventArg*) {
    auto* log = static_cast<EventLog*>(data);
    ASSERT_EQ(args.size(), 1u);
    ASSERT_EQ(args[0].kind, NativeKind::Object);
    // The argument value points to a variable that holds the object pointer, hence the cast to a
    // pointer to pointer before reading it.
    auto* sender = *static_cast<TObject**>(args[0].value);
    // Logging the count shows that the handler runs after the list was changed.
    log->calls.push_back("change:" + std::to_string(static_cast<TStrings*>(sender)->Count()));
  }
  static void onChanging(void* data, std::span<EventArg> args, EventArg*) {
    auto* log = static_cast<EventLog*>(data);
    log->calls.push_back("changing");
  }
};

TEST(TStringList, ChangeEventsFireOncePerChangeAndNotOnDestroy) {
  EventLog log;
  auto* list = new TStringList();
  list->SetOnChange(TMethod{&EventLog::onChange, &log});
  list->SetOnChanging(TMethod{&EventLog::onChanging, &log});
  list->Add("a");
  EXPECT_EQ(log.calls, (V{"changing", "change:1"}));
  log.calls.clear();
  list->BeginUpdate();
  list->Add("b");
  list->Add("c");
  list->Delete(0);
  // Three changes inside the update produce one "changing" and no "change" yet.
  EXPECT_EQ(log.calls, (V{"changing"}));
  list->EndUpdate();
  // One item plus two added minus one deleted leaves 2, reported once when the update ends.
  EXPECT_EQ(log.calls, (V{"changing", "change:2"}));
  log.calls.clear();
  list->SetText("x\ny\nz");  // one change
  EXPECT_EQ(log.calls, (V{"changing", "change:3"}));
  log.calls.clear();
  // Freeing a list that still holds items must not call the handlers, so the log stays empty.
  list->Free();
  EXPECT_TRUE(log.calls.empty());
}

TEST(TStringList, HandlerThatFreesTheListStopsTheChange) {
  // Made with new because the handler below frees it in the middle of Add.
  auto* list = new TStringList();
  list->SetOnChanging(TMethod{
      [](void*, std::span<EventArg> args, EventArg*) { (*static_cast<TObject**>(args[0].value))->Free(); }, nullptr});
  // Add must notice that its list is gone after the handler returns, and throw instead of going on
  // with freed memory.
  EXPECT_THROW(list->Add("x"), EStringListError);
  EXPECT_FALSE(isLiveObject(list));
}

TEST(TStringList, OwnsObjectsFreesThem) {
  TStringList list;
  list.setOwnsObjects(true);
  auto* a = new TObject();
  auto* b = new TObject();
  list.AddObject("a", a);
  list.AddObject("b", b);
  // Deleting a row frees the object of that row only; b lives until Clear.
  list.Delete(0);
  EXPECT_FALSE(isLiveObject(a));
  EXPECT_TRUE(isLiveObject(b));
  list.Clear();
  EXPECT_FALSE(isLiveObject(b));
}

class StringListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture running side by side do
    // not share files.
    dir = std::filesystem::temp_directory_path() /
          ("pasrun_sl_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir;
};

TEST_F(StringListFiles, SaveAndLoadRoundTripThroughBackslashNames) {
  TStringList list;
  // The two commas in a row make an empty item, and the last item holds bytes outside ASCII, to
  // show that both survive the file.
  list.SetCommaText("\"first line\",second,,\"\xC3\xA4 utf-8\"");
  std::string scriptName = dir.string() + "\\list.txt";  // as a Windows script writes it
  list.SaveToFile(scriptName);
  // Reading through dir / "list.txt" proves that the backslash was taken as a folder separator. On
  // Linux it could otherwise become part of the file name.
  EXPECT_EQ(readBytes(dir / "list.txt"), "first line\r\nsecond\r\n\r\n\xC3\xA4 utf-8\r\n");
  TStringList back;
  back.LoadFromFile(scriptName);
  EXPECT_EQ(lines(back), lines(list));

  try {
    back.LoadFromFile((dir / "missing.txt").string());
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + (dir / "missing.txt").string() + "\".", 0), 0u)
        << e.what();
  }
}

TEST_F(StringListFiles, LoadFromStreamReadsFromThePosition) {
  // "skip|" is five bytes long, so loading from position 5 starts at "a".
  TStringStream stream("skip|a\nb");
  stream.SetPosition(5);
  TStringList list;
  list.LoadFromStream(&stream);
  EXPECT_EQ(lines(list), (V{"a", "b"}));
  TMemoryStream out;
  list.SaveToStream(&out);
  // Saving writes CR LF after each item, although the source used a single LF and had none at its
  // end.
  EXPECT_EQ(out.bytes(), "a\r\nb\r\n");
}

}  // namespace
}  // namespace pasrun
