// Field conversions, the data set's state machine and cursor on the
// in-memory TDataSet, filter expressions and number formats.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/data_set.h"
#include "objects/filter_expression.h"
#include "objects/number_text.h"
#include "objects/params.h"

namespace pasrun {
namespace {

// An open in-memory data set with one field of the given type (and a
// second text field), in insert mode so that values can be written.
struct OneField {
  // The definitions must be added before Open, which builds the fields from them. Append then
  // leaves the data set in insert mode, without which a write to a field throws.
  explicit OneField(TFieldType type, std::int32_t size = 0) {
    ds.FieldDefs()->Add("f", type, size, false);
    ds.FieldDefs()->Add("other", ftString, 0, false);
    ds.Open();
    ds.Append();
  }
  TField& f() { return *ds.FieldByName("f"); }
  TDataSet ds;
};

// Turns an exception into its message so that tests can compare texts. The marker at the end tells
// a body that ran through from one that threw; anything not derived from std::exception passes on
// to the caller.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// ---- field conversions ----------------------------------------------------------

struct ConversionCase {
  TFieldType type;
  // Limits the characters of a text (3 turns "abcdef" into "abc") and sets the decimals of an
  // ftFMTBcd (2 turns 12.3456 into 12.34). With 0 a text is not cut.
  std::int32_t size;
  std::function<void(TField&)> write;
  std::string asString;  // what AsString gives after the write, or the error text
};

// Each row holds a type, a size, one write and the outcome. Note the different treatment of
// surplus digits: a float written to an integer field rounds (2.6 gives 3), ftBCD rounds to four
// decimals, but ftFMTBcd cuts off, as 12.3456 would round to 12.35.
const std::vector<ConversionCase> kConversions = {
    {ftString, 0, [](TField& f) { f.SetAsInteger(-12); }, "-12"},
    {ftString, 3, [](TField& f) { f.SetAsString("abcdef"); }, "abc"},  // Size truncates
    {ftString, 0, [](TField& f) { f.SetAsFloat(2.5); }, "2.5"},
    {ftString, 0, [](TField& f) { f.SetAsBoolean(true); }, "T"},
    {ftInteger, 0, [](TField& f) { f.SetAsString(" 42 "); }, "42"},
    {ftInteger, 0, [](TField& f) { f.SetAsFloat(2.6); }, "3"},
    {ftInteger, 0, [](TField& f) { f.SetAsString("4x"); }, "'4x' is not a valid integer value"},
    {ftInteger, 0, [](TField& f) { f.SetAsVariant(FieldValue::text("7")); }, "7"},
    {ftSmallint, 0, [](TField& f) { f.SetAsInteger(-32769); },
     "-32769 is not a valid value for field 'f'. The allowed range is -32768 to 32767"},
    {ftWord, 0, [](TField& f) { f.SetAsInteger(-1); },
     "-1 is not a valid value for field 'f'. The allowed range is 0 to 65535"},
    {ftLargeint, 0, [](TField& f) { f.SetAsString("9000000000"); }, "9000000000"},
    {ftFloat, 0, [](TField& f) { f.SetAsString("1.5E3"); }, "1500"},
    {ftFloat, 0, [](TField& f) { f.SetAsString("1,5"); }, "'1,5' is not a valid floating point value"},
    {ftFloat, 0, [](TField& f) { f.SetAsInteger(3); }, "3"},
    {ftBoolean, 0, [](TField& f) { f.SetAsString("tr"); }, "True"},  // a prefix of the true text
    {ftBoolean, 0, [](TField& f) { f.SetAsString("F"); }, "False"},
    {ftBoolean, 0, [](TField& f) { f.SetAsInteger(5); }, "True"},
    {ftBoolean, 0, [](TField& f) { f.SetAsString("perhaps"); }, "'perhaps' is not a valid boolean value for field 'f'"},
    {ftBoolean, 0, [](TField& f) { f.SetAsFloat(1); }, "Cannot access field 'f' as type Float"},
    {ftDateTime, 0, [](TField& f) { f.SetAsString("2024-02-29 13:05:09"); }, "2024-02-29 13:05:09"},
    {ftDateTime, 0, [](TField& f) { f.SetAsString("2024-02-30"); }, "'2024-02-30' is not a valid date and time"},
    {ftDate, 0, [](TField& f) { f.SetAsString("2024-02-29 13:05"); }, "2024-02-29"},  // the time is dropped
    {ftTime, 0, [](TField& f) { f.SetAsString("2024-02-29 13:05"); }, "13:05:00"},    // the date is dropped
    {ftDateTime, 0, [](TField& f) { f.SetAsInteger(1); }, "Cannot access field 'f' as type Integer"},
    {ftBCD, 4, [](TField& f) { f.SetAsFloat(1.23456); }, "1.2346"},  // four decimals
    {ftFMTBcd, 2, [](TField& f) { f.SetAsString("12.3456"); }, "12.34"},
    {ftFMTBcd, 2, [](TField& f) { f.SetAsString("12,3"); }, "'12,3' is not a valid BCD value"},
    {ftBlob, 0, [](TField& f) { f.SetAsString(std::string("a\0b", 3)); }, std::string("a\0b", 3)},
    {ftBlob, 0, [](TField& f) { f.SetAsInteger(1); }, "Cannot access field 'f' as type Integer"},
    {ftGuid, 0, [](TField& f) { f.SetAsString("{01234567-89AB-CDEF-0123-456789ABCDEF}"); },
     "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    {ftGuid, 0, [](TField& f) { f.SetAsString("{nope}"); }, "'{nope}' is not a valid GUID value"},
    {ftVariant, 0, [](TField& f) { f.SetAsFloat(0.5); }, "0.5"},
};

TEST(FieldConversions, WritesConvertToTheFieldsTypeAndReadBack) {
  for (const ConversionCase& c : kConversions) {
    // A fresh data set for each row, so no value or state carries over from the row before.
    OneField one(c.type, c.size);
    std::string got;
    const std::string error = errorOf([&] {
      c.write(one.f());
      got = one.f().AsString();
    });
    // The error text is compared only if something threw and nothing was read, since got stays
    // empty when the write or the read fails.
    EXPECT_EQ(got.empty() && error != "(no error)" ? error : got, c.asString) << fieldTypeName(c.type);
  }
}

TEST(FieldConversions, TypedReadsOfStoredValues) {
  OneField i(ftInteger);
  i.f().SetAsInteger(-7);
  EXPECT_EQ(i.f().AsFloat(), -7.0);
  EXPECT_TRUE(i.f().AsBoolean());
  EXPECT_EQ(i.f().AsVariant(), FieldValue::integer(-7));

  OneField s(ftString);
  s.f().SetAsString("yes");
  EXPECT_TRUE(s.f().AsBoolean());  // a text is true when it starts with T or Y
  s.f().SetAsString("12.5");
  EXPECT_EQ(s.f().AsFloat(), 12.5);
  // A text with a fraction is refused when read as an integer; it is not rounded the way a float
  // written to an integer field is.
  EXPECT_EQ(errorOf([&] { s.f().AsInteger(); }), "'12.5' is not a valid integer value");

  OneField d(ftDateTime);
  d.f().SetAsString("1899-12-31 06:00");
  // Dates count days from 1899-12-30, so 1899-12-31 is day 1, and 06:00 adds a quarter of a day:
  // 1.25.
  EXPECT_DOUBLE_EQ(d.f().AsDateTime(), 1.25);
  EXPECT_DOUBLE_EQ(d.f().AsFloat(), 1.25);
}

TEST(FieldConversions, NullClearsAndReadsAsEmpty) {
  OneField i(ftInteger);
  i.f().SetAsInteger(3);
  EXPECT_FALSE(i.f().IsNull());
  i.f().Clear();
  EXPECT_TRUE(i.f().IsNull());
  EXPECT_EQ(i.f().AsString(), "");
  EXPECT_EQ(i.f().AsInteger(), 0);
  i.f().SetAsString("");  // an empty text clears a number
  EXPECT_TRUE(i.f().IsNull());
  OneField s(ftString);
  s.f().SetAsString("");  // but is a value for a text
  EXPECT_FALSE(s.f().IsNull());
}

TEST(FieldConversions, DisplayTextFollowsTheFormats) {
  OneField fl(ftFloat);
  // The cast is unchecked and relies on ftFloat producing a TFloatField.
  auto& f = static_cast<TFloatField&>(fl.f());
  f.SetAsFloat(1234.5);
  EXPECT_EQ(f.DisplayText(), "1234.5");
  f.SetDisplayFormat("#,##0.00");
  EXPECT_EQ(f.DisplayText(), "1,234.50");
  EXPECT_EQ(f.Text(), "1,234.50");  // without an EditFormat, editing shows the same
  f.SetEditFormat("0.000");
  EXPECT_EQ(f.Text(), "1234.500");
  f.SetDisplayFormat("");
  f.SetPrecision(3);
  // Three significant digits cannot show the four whole digits of 1234.5, so the text switches to
  // an exponent: 1.23E3.
  EXPECT_EQ(f.AsString(), "1.23E3");

  OneField b(ftBoolean);
  auto& bf = static_cast<TBooleanField&>(b.f());
  // The true text comes before the semicolon, the false text after it. "n" is then accepted as a
  // prefix of "No", whatever its case.
  bf.SetDisplayValues("Yes;No");
  bf.SetAsString("n");
  EXPECT_EQ(bf.AsString(), "No");

  OneField m(ftMemo);
  // Lower case marks a memo without a value, upper case one with content. Only the display text is
  // replaced; AsString still gives the content.
  EXPECT_EQ(m.f().DisplayText(), "(memo)");
  m.f().SetAsString("text");
  EXPECT_EQ(m.f().DisplayText(), "(MEMO)");
  EXPECT_EQ(m.f().AsString(), "text");

  OneField dt(ftDateTime);
  auto& df = static_cast<TDateTimeField&>(dt.f());
  df.SetAsString("2024-05-01 08:30");
  // Minutes are written nn here, because mm stands for the month.
  df.SetDisplayFormat("dd.mm.yy hh:nn");
  EXPECT_EQ(df.DisplayText(), "01.05.24 08:30");
}

TEST(FieldConversions, FormatFloatPatterns) {
  struct Case {
    const char* pattern;
    double value;
    // Some rows worth tracing: "#" drops the leading zero of 0.5. In "0.0;(0.0)" the second
    // section serves negative numbers and its brackets replace the sign, and 2.25 rounds away from
    // zero to 2.3. -0.4 rounds to zero and loses its sign.
    const char* text;
  } const cases[] = {
      {"0.00", 3.14159, "3.14"},       {"#.##", 0.5, ".5"},           {"000", 7, "007"},
      {"#,##0", 1234567, "1,234,567"}, {"0.0;(0.0)", -2.25, "(2.3)"}, {"0;-0;'zero'", 0, "zero"},
      {"0.00E+00", 12345, "1.23E+04"}, {"'$'0.00", 2, "$2.00"},       {"0", -0.4, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(numtext::formatFloat(c.pattern, c.value), c.text) << c.pattern;
}

// ---- the state machine -------------------------------------------------------------

// Records the data set's events by name.
struct EventLog {
  std::vector<std::string> names;
  // An event handler receives a single data pointer, so a slot packs the log and the event's name
  // behind one address.
  struct Slot {
    EventLog* log;
    const char* name;
  };
  // Held through pointers because the handlers keep raw slot addresses; slots stored directly in
  // the vector would move when it grows.
  std::vector<std::unique_ptr<Slot>> slots;

  static void record(void* data, std::span<EventArg>, EventArg*) {
    auto* s = static_cast<Slot*>(data);
    s->log->names.push_back(s->name);
  }
  // The result points into this log, and the slot points back at it, so the log must neither move
  // nor go away while the handler is installed.
  TMethod method(const char* name) {
    slots.push_back(std::make_unique<Slot>(Slot{this, name}));
    return TMethod{&record, slots.back().get()};
  }
  // Joins the names with blanks and empties the log, so each check sees just the events since the
  // previous take.
  std::string take() {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    names.clear();
    return out;
  }
};

// Gives each test a closed data set with a required name and an optional qty, and with a logging
// handler on the events listed in SetUp. The tests drive it through its states and compare the
// exact order of events.
class StateMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.FieldDefs()->Add("name", ftString, 0, true);
    ds.FieldDefs()->Add("qty", ftInteger, 0, false);
// Builds both the enumerator and the logged text from one word, so the two cannot drift apart.
#define PASRUN_LOG(Name) ds.setEvent<DataSetEvent::k##Name>(log.method(#Name))
    PASRUN_LOG(BeforeOpen);
    PASRUN_LOG(AfterOpen);
    PASRUN_LOG(BeforeClose);
    PASRUN_LOG(AfterClose);
    PASRUN_LOG(BeforeInsert);
    PASRUN_LOG(AfterInsert);
    PASRUN_LOG(BeforeEdit);
    PASRUN_LOG(AfterEdit);
    PASRUN_LOG(BeforePost);
    PASRUN_LOG(AfterPost);
    PASRUN_LOG(BeforeCancel);
    PASRUN_LOG(AfterCancel);
    PASRUN_LOG(BeforeDelete);
    PASRUN_LOG(AfterDelete);
    PASRUN_LOG(BeforeScroll);
    PASRUN_LOG(AfterScroll);
    PASRUN_LOG(OnNewRecord);
#undef PASRUN_LOG
  }
  // Appends at the end whatever the current record is, and leaves the data set browsing on the new
  // record. Its events stay in the log, so tests call take() before checking later ones.
  void add(const char* name, int qty) {
    ds.Append();
    ds.FieldByName("name")->SetAsString(name);
    ds.FieldByName("qty")->SetAsInteger(qty);
    ds.Post();
  }
  // Reads all records in order, then goes back to the record it started from. The walk itself
  // scrolls and fires events, so the log is emptied, including anything logged before the call.
  // RecNo is 0 when empty and -1 while inserting; neither is a place to return to.
  std::string names() {
    std::string out;
    const std::int32_t at = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next()) out += ds.FieldByName("name")->AsString();
    if (at > 0) ds.SetRecNo(at);
    log.take();
    return out;
  }
  // Declared before ds so that it is destroyed after it: the handlers in ds point into this log.
  EventLog log;
  TDataSet ds;
};

TEST_F(StateMachine, OpenEmptyThenAppendPostCancelDelete) {
  EXPECT_EQ(ds.State(), dsInactive);
  EXPECT_EQ(errorOf([&] { ds.First(); }), "Cannot perform this operation on a closed dataset");
  ds.Open();
  // Opening ends with AfterScroll even when there is no record to land on, and without a
  // BeforeScroll.
  EXPECT_EQ(log.take(), "BeforeOpen AfterOpen AfterScroll");
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_EQ(errorOf([&] { ds.Delete(); }), "Cannot perform this operation on an empty dataset");
  EXPECT_EQ(errorOf([&] { ds.FieldByName("qty")->SetAsInteger(1); }), "Dataset not in edit or insert mode");

  ds.Append();
  EXPECT_EQ(log.take(), "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll");
  EXPECT_EQ(ds.State(), dsInsert);
  EXPECT_FALSE(ds.IsEmpty());
  // A record being inserted has no number until it is posted, though IsEmpty already counts it.
  EXPECT_EQ(ds.RecNo(), -1);
  EXPECT_EQ(errorOf([&] { ds.Post(); }), "Field 'name' must have a value");
  // The required-field check runs after BeforePost, so a handler of that event could still fill in
  // the value. AfterPost does not fire on failure.
  EXPECT_EQ(log.take(), "BeforePost");
  EXPECT_EQ(ds.State(), dsInsert);  // still inserting after the failed Post
  ds.FieldByName("name")->SetAsString("a");
  ds.Post();
  EXPECT_EQ(log.take(), "BeforePost AfterPost");
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.UpdateStatus(), usInserted);

  ds.Edit();
  EXPECT_EQ(log.take(), "BeforeEdit AfterEdit");
  ds.Edit();  // already editing: nothing
  EXPECT_EQ(log.take(), "");
  ds.FieldByName("name")->SetAsString("changed");
  ds.Cancel();
  EXPECT_EQ(log.take(), "BeforeCancel AfterCancel");
  EXPECT_EQ(ds.FieldByName("name")->AsString(), "a");
  ds.Cancel();  // browsing: nothing
  EXPECT_EQ(log.take(), "");

  ds.Delete();
  // The scroll events wrap the removal, because the cursor has to leave the deleted record.
  EXPECT_EQ(log.take(), "BeforeDelete BeforeScroll AfterDelete AfterScroll");
  EXPECT_TRUE(ds.IsEmpty());
  ds.Close();
  EXPECT_EQ(log.take(), "BeforeClose AfterClose");
  EXPECT_EQ(ds.FieldCount(), 0);  // the default fields went with Close
}

TEST_F(StateMachine, InsertGoesBeforeTheCurrentRecordAppendAtTheEnd) {
  ds.Open();
  add("b", 1);
  add("d", 2);
  ds.First();
  ds.Insert();
  ds.FieldByName("name")->SetAsString("a");
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Last();
  // Last stands on "d", so this insert puts "c" between "b" and "d". The first insert likewise put
  // "a" before "b".
  ds.Insert();
  ds.FieldByName("name")->SetAsString("c");
  ds.Post();
  add("e", 3);
  EXPECT_EQ(names(), "abcde");
  EXPECT_EQ(ds.RecNo(), 5);
}

TEST_F(StateMachine, ScrollingPostsAPendingEditAndCancelsAnUnchangedOne) {
  ds.Open();
  add("a", 1);
  add("b", 2);
  ds.First();
  ds.Edit();
  ds.FieldByName("qty")->SetAsInteger(10);
  log.take();
  ds.Next();
  // The pending edit is posted before the cursor moves, so both post events precede the scroll
  // events.
  EXPECT_EQ(log.take(), "BeforePost AfterPost BeforeScroll AfterScroll");
  ds.Edit();
  log.take();
  ds.Prior();
  // Nothing was written since Edit, so the move cancels instead of posting, and no write takes
  // place.
  EXPECT_EQ(log.take(), "BeforeCancel AfterCancel BeforeScroll AfterScroll");
  EXPECT_EQ(ds.FieldByName("qty")->AsInteger(), 10);
  EXPECT_EQ(ds.UpdateStatus(), usInserted);  // still the record this session inserted
}

TEST_F(StateMachine, BofEofAndMoveBy) {
  ds.Open();
  for (const char* n : {"a", "b", "c"}) add(n, 0);
  ds.First();
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  // MoveBy returns the distance really covered: from record 1 of 3 a move by 5 covers 2 and sets
  // Eof.
  EXPECT_EQ(ds.MoveBy(5), 2);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.MoveBy(1), 0);  // at Eof a forward move does nothing
  EXPECT_EQ(ds.MoveBy(-1), -1);
  EXPECT_FALSE(ds.Eof());
  // From record 2 only one step back is possible, so the result is -1 and Bof is set.
  EXPECT_EQ(ds.MoveBy(-5), -1);
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.SetRecNo(3);
  EXPECT_EQ(ds.FieldByName("name")->AsString(), "c");
  ds.SetRecNo(9);  // out of range: stays
  EXPECT_EQ(ds.RecNo(), 3);
}

TEST_F(StateMachine, ErrorEventsDecideWhatAFailedWriteDoes) {
  // A data set whose writes fail the first `failures` times.
  class Flaky : public TDataSet {
   public:
    int failures = 0;
    // Counts attempts, including those that fail.
    int writes = 0;

   protected:
    // Runs once for each attempt to post. Throwing is how a write reports failure; the event
    // handler below then decides what follows.
    void writeRecord(Row&, const std::vector<bool>&, const Row*) override {
      ++writes;
      if (failures > 0) {
        --failures;
        throw EDatabaseError("disk on fire");
      }
    }
  };
  struct Decision {
    TDataAction action;
    // The third event argument points at the action variable, and the handler answers by writing
    // its choice there.
    static void decide(void* data, std::span<EventArg> args, EventArg*) {
      *static_cast<TDataAction*>(args[2].value) = static_cast<Decision*>(data)->action;
    }
  };
  Flaky flaky;
  flaky.FieldDefs()->Add("x", ftInteger, 0, false);
  flaky.Open();
  Decision decision{daRetry};
  flaky.setEvent<DataSetEvent::kOnPostError>(TMethod{&Decision::decide, &decision});

  flaky.failures = 2;
  flaky.Append();
  flaky.Post();  // retried until it works
  // Two failing attempts and one that succeeds make three writes for a single Post.
  EXPECT_EQ(flaky.writes, 3);
  EXPECT_EQ(flaky.RecordCount(), 1);

  decision.action = daAbort;
  flaky.failures = 1;
  flaky.Append();
  // daAbort replaces the original message with a general one. The record stays in insert mode, so
  // the next Post below tries the same record again.
  EXPECT_EQ(errorOf([&] { flaky.Post(); }), "Operation aborted");
  EXPECT_EQ(flaky.State(), dsInsert);

  decision.action = daFail;
  flaky.failures = 1;
  // daFail lets the original exception through. Cancel then drops the record still being inserted,
  // which leaves the one posted earlier.
  EXPECT_EQ(errorOf([&] { flaky.Post(); }), "disk on fire");
  flaky.Cancel();
  EXPECT_EQ(flaky.RecordCount(), 1);
}

TEST_F(StateMachine, PersistentFieldsCalculatedFieldsAndDefaults) {
  // Fields attached before Open replace the ones the data set would build itself, which is why
  // DefaultFields is false later and the fields survive Close.
  auto* name = new TStringField(&ds);
  name->SetFieldName("name");
  name->SetSize(0);
  name->SetDataSet(&ds);
  auto* qty = new TIntegerField(&ds);
  qty->SetFieldName("qty");
  qty->SetDefaultExpression("5 * 2");
  // Tested at Post and not at the write: 200 is accepted into the field below and refused only
  // when posting.
  qty->SetCustomConstraint("qty < 100");
  qty->SetDataSet(&ds);
  auto* twice = new TIntegerField(&ds);
  twice->SetFieldName("twice");
  twice->SetCalculated(true);
  twice->SetDataSet(&ds);
  struct Calc {
    static void run(void* data, std::span<EventArg>, EventArg*) {
      auto* d = static_cast<TDataSet*>(data);
      // Allowed because it runs inside the calculation event; the same write from outside fails
      // with "cannot be modified".
      d->FieldByName("twice")->SetAsInteger(d->FieldByName("qty")->AsInteger() * 2);
    }
  };
  ds.setEvent<DataSetEvent::kOnCalcFields>(TMethod{&Calc::run, &ds});
  ds.Open();
  EXPECT_FALSE(ds.DefaultFields());
  EXPECT_EQ(ds.FieldCount(), 3);
  ds.Append();
  // The default is evaluated as the record is appended, 5 * 2 = 10, and the calculated field
  // follows with 20 before anything is written by hand.
  EXPECT_EQ(qty->AsInteger(), 10);  // DefaultExpression
  EXPECT_EQ(twice->AsInteger(), 20);
  name->SetAsString("x");
  qty->SetAsInteger(200);
  EXPECT_EQ(twice->AsInteger(), 400);  // AutoCalcFields
  EXPECT_EQ(errorOf([&] { ds.Post(); }), "Field 'qty': constraint failed: qty < 100");
  EXPECT_EQ(errorOf([&] { twice->SetAsInteger(1); }), "Field 'twice' cannot be modified");
  qty->SetAsInteger(7);
  ds.Post();
  EXPECT_EQ(twice->AsInteger(), 14);
  // Detaching a field would change the field list under an open data set, so it is refused until
  // Close.
  EXPECT_EQ(errorOf([&] { qty->SetDataSet(nullptr); }), "Cannot perform this operation on an open dataset");
  ds.Close();
  EXPECT_EQ(ds.FieldCount(), 3);  // fields of its own stay
}

TEST(FilterExpressions, ValuesAndConditions) {
  // Parses and evaluates in one go. The callback supplies field values and returns false for a
  // name it does not know, which becomes the "not found" error; z is known but null.
  auto eval = [](const char* text) {
    FilterExpression e(text);
    return e.evaluate([](const std::string& name, FieldValue& out) {
      if (name == "n")
        out = FieldValue::integer(4);
      else if (name == "s")
        out = FieldValue::text("Bolt");
      else if (name == "z")
        out = FieldValue();
      else
        return false;
      return true;
    });
  };
  EXPECT_EQ(eval("n * 2 + 1"), FieldValue::integer(9));
  // Dividing two integers gives a real number, 4 / 8 = 0.5, not a whole 0.
  EXPECT_EQ(eval("n / 8"), FieldValue::real(0.5));
  EXPECT_EQ(eval("s + '!'"), FieldValue::text("Bolt!"));
  // The star in a compared text matches any ending, so "Bolt" fits 'Bo*'. The second part is not
  // (4 <> 4), which is true.
  EXPECT_EQ(eval("s = 'Bo*' and not (n <> 4)"), FieldValue::boolean(true));
  // The underscore stands for one character, and case is ignored: b matches B, _ matches o.
  EXPECT_EQ(eval("s like 'b_lt'"), FieldValue::boolean(true));
  EXPECT_EQ(eval("z = null"), FieldValue::boolean(true));
  // An ordering comparison with null is false and not an error, while equality with null above is
  // true.
  EXPECT_EQ(eval("z > 1"), FieldValue::boolean(false));
  EXPECT_EQ(eval("n in (1, 4)"), FieldValue::boolean(true));
  EXPECT_EQ(eval("lower(s) = 'bolt'"), FieldValue::boolean(true));
  EXPECT_EQ(errorOf([&] { eval("q = 1"); }), "Field 'q' not found");
  // Syntax errors come from the constructor, before any field is looked up.
  EXPECT_EQ(errorOf([&] { FilterExpression e("n = 'x"); }), "Invalid filter expression: a text is not closed");
  EXPECT_EQ(errorOf([&] { FilterExpression e("(n = 1"); }), "Invalid filter expression: ')' expected");
}

TEST(Params, ParseSQLFindsNamesOutsideTextsAndComments) {
  TParams params;
  // Replaces each parameter by a question mark and leaves quoted texts and both kinds of comment
  // untouched. A doubled colon is an escape for a single one, so t::text comes out as t:text and
  // makes no parameter.
  const std::string sql = params.ParseSQL(
      "SELECT ':no', \"a:b\" FROM t -- :nor\nWHERE x = :x AND y = :Y /* :neither */ AND z = :x AND t::text = 1", true);
  EXPECT_EQ(sql, "SELECT ':no', \"a:b\" FROM t -- :nor\nWHERE x = ? AND y = ? /* :neither */ AND z = ? AND t:text = 1");
  // Three question marks but two parameters, since :x occurs twice; the count therefore does not
  // give the number of marks.
  ASSERT_EQ(params.Count(), 2);
  EXPECT_EQ(params.Items(0)->Name(), "x");
  EXPECT_EQ(params.Items(1)->Name(), "Y");
  // The name keeps the spelling of the SQL text, "Y", but the search ignores case.
  EXPECT_EQ(params.ParamByName("y"), params.Items(1));
  EXPECT_EQ(errorOf([&] { params.ParamByName("w"); }), "Parameter 'w' not found");
  params.Items(0)->SetAsInteger(3);
  // Writing a value also sets the parameter's type and marks it as bound.
  EXPECT_EQ(params.Items(0)->DataType(), ftInteger);
  EXPECT_TRUE(params.Items(0)->Bound());
}

}  // namespace
}  // namespace pasrun
