/*
 * Exercises three independent helpers: a growing bit set, a tokenizer for component text, and a
 * collection that owns its items. The parser test is one long walk in which the parser holds a
 * current token and each NextToken call moves on by one, so adding or dropping a call shifts the
 * checks after it. The collection test likewise builds on the order left by its earlier steps.
 */
#include <gtest/gtest.h>

#include "objects/bits.h"
#include "objects/collections.h"
#include "objects/parser.h"
#include "objects/streams.h"

namespace pasrun {
namespace {

TEST(TBits, GrowsOnWriteAndFindsTheOpenBit) {
  TBits bits;
  EXPECT_FALSE(bits.Bits(100));  // reading past the end is false
  // Unlike a write, a read beyond the end must not grow the set.
  EXPECT_EQ(bits.Size(), 0);
  bits.SetBits(2, true);
  EXPECT_EQ(bits.Size(), 3);
  EXPECT_EQ(bits.OpenBit(), 0);
  bits.SetBits(0, true);
  bits.SetBits(1, true);
  EXPECT_EQ(bits.OpenBit(), 3);  // all set: Size
  bits.SetSize(1);
  EXPECT_FALSE(bits.Bits(2));
  EXPECT_THROW(bits.Bits(-1), EBitsError);
  EXPECT_THROW(bits.SetBits(-1, true), EBitsError);
  EXPECT_THROW(bits.SetSize(-5), EBitsError);
}

TEST(TParser, TokensOfComponentText) {
  TStringStream text(
      "object Form1: TForm\n  Caption = 'It''s'#13#10'ok'\n  Left = -12\n  Scale = 1.5e2\n  Data = {0A ff}\n  "
      "Font.Name = $1F\nend");
  TParser p(&text);
  // The constructor has already read the first token, so no NextToken call comes before this
  // check.
  EXPECT_EQ(p.Token(), toSymbol);
  EXPECT_TRUE(p.TokenSymbolIs("OBJECT"));
  EXPECT_EQ(p.NextToken(), toSymbol);
  EXPECT_EQ(p.TokenString(), "Form1");
  EXPECT_EQ(p.NextToken(), ':');
  p.NextToken();
  p.CheckTokenSymbol("TForm");
  p.NextToken();  // Caption
  EXPECT_EQ(p.SourceLine(), 2);
  EXPECT_EQ(p.NextToken(), '=');
  EXPECT_EQ(p.NextToken(), toString);
  // Quoted parts and #13#10 codes that touch form one string token, and a doubled quote inside
  // stands for one.
  EXPECT_EQ(p.TokenString(), "It's\r\nok");
  p.NextToken();
  p.NextToken();
  EXPECT_EQ(p.NextToken(), toInteger);
  EXPECT_EQ(p.TokenInt(), -12);
  p.NextToken();
  p.NextToken();
  EXPECT_EQ(p.NextToken(), toFloat);
  EXPECT_EQ(p.TokenFloat(), 150.0L);
  p.NextToken();  // Data
  p.NextToken();  // =
  EXPECT_EQ(p.NextToken(), '{');
  TMemoryStream binary;
  // Starts at the opening brace and uses up the hex pairs, so the next NextToken call gives the
  // symbol after the closing brace.
  p.HexToBinary(&binary);
  EXPECT_EQ(binary.bytes(), "\x0A\xFF");
  EXPECT_EQ(p.NextToken(), toSymbol);
  // Joins the dotted parts into one name and moves past them; the NextToken that follows lands on
  // the equals sign.
  EXPECT_EQ(p.TokenComponentIdent(), "Font.Name");
  p.NextToken();
  EXPECT_EQ(p.NextToken(), toInteger);
  EXPECT_EQ(p.TokenInt(), 31);
  EXPECT_EQ(p.NextToken(), toSymbol);
  EXPECT_EQ(p.NextToken(), toEOF);
  try {
    p.CheckToken(toString);
    FAIL();
  } catch (const EParserError& e) {
    EXPECT_STREQ(e.what(), "String expected on line 7");
  }
}

TEST(TParser, UnterminatedStringIsAnError) {
  TStringStream text("x = 'open\n");
  TParser p(&text);
  p.NextToken();
  EXPECT_THROW(p.NextToken(), EParserError);
}

TEST(TCollection, ItemsIdsIndexesAndOwnership) {
  auto* c = new TCollection();
  TCollectionItem* a = c->Add();
  TCollectionItem* b = c->Add();
  TCollectionItem* x = c->Insert(0);
  EXPECT_EQ(c->Count(), 3);
  EXPECT_EQ(c->Items(0), x);
  EXPECT_EQ(a->ID(), 0);
  // IDs follow the order of creation, not position: x sits at index 0 but was made third.
  EXPECT_EQ(x->ID(), 2);
  EXPECT_EQ(c->FindItemID(1), b);
  EXPECT_EQ(c->FindItemID(7), nullptr);
  b->SetIndex(0);
  EXPECT_EQ(c->Items(0), b);
  EXPECT_EQ(a->DisplayName(), "TCollectionItem");
  a->Free();  // leaves the collection
  EXPECT_EQ(c->Count(), 2);
  EXPECT_THROW(c->Items(2), EListError);

  TCollection other;
  // Moving x takes it out of c, which is why freeing c below destroys b and leaves x alive.
  x->SetCollection(&other);
  EXPECT_EQ(c->Count(), 1);
  EXPECT_EQ(other.Items(0), x);
  c->Free();
  EXPECT_FALSE(isLiveObject(b));
  EXPECT_TRUE(isLiveObject(x));
}

}  // namespace
}  // namespace pasrun
