#include "bridge/classes_registration.h"

#include <algorithm>
#include <cstring>

#include "objects/bits.h"
#include "objects/collections.h"
#include "objects/parser.h"
#include "objects/streams.h"
#include "objects/strings.h"

namespace pasrun {

namespace {

// ---- TObject, TPersistent, TComponent -------------------------------------------

TObject* objectCreate(const TClass& cls) {
  if (!cls.create) throw HostError("Cannot create an instance of the abstract class " + std::string(cls.name));
  return cls.create(nullptr);
}
void objectFree(TObject* self) { self->Free(); }

void setOwner(TComponent* self, TComponent* owner) {
  if (owner)
    owner->InsertComponent(self);
  else if (self->Owner())
    self->Owner()->RemoveComponent(self);
}
std::uint8_t componentState(TComponent* self) { return static_cast<std::uint8_t>(self->ComponentState().bits & 0xFF); }

// ---- streams ----------------------------------------------------------------------

// Read(Buffer: String; Count): the bytes go into the string's own characters
// (at most its length), so the variable passed as Buffer receives them. The
// argument shares the variable's characters (one reference each); a string
// shared further (with a constant or another variable) is refused rather
// than changed behind their backs: such buffers are made with SetLength or
// StringOfChar.
std::int64_t readIntoString(HostCallContext& ctx, TStream* stream, std::int64_t slot, std::int64_t count) {
  ValueRef b = ctx.Arg(slot);
  if (!b || !IsAnsiStringType(b.type->baseType)) throw EPSTypeMismatch();
  auto* rep = Load<AnsiRep*>(b.data);
  if (!rep || count <= 0) return 0;
  if (rep->refs > 2)
    throw EReadError("Stream read buffer is shared with another string; make it with SetLength or StringOfChar");
  const std::int64_t n = std::min<std::int64_t>(count, rep->length);
  return stream->Read(rep->chars, n);
}

template <bool Exactly>
bool streamReadEntry(HostCallContext& ctx) {
  // Read: result -1, object -2, Buffer -3, Count -4; ReadBuffer: object -1, Buffer -2, Count -3.
  constexpr std::int64_t self = Exactly ? -1 : -2;
  TObject* o = bridge::selfObject(ctx, self, bridge::Layout::Method);
  if (!o) return false;
  TStream* stream = bridge::castSelf<TStream>(o);
  const std::int64_t count = ctx.GetInt(self - 2);
  const std::int64_t n = readIntoString(ctx, stream, self - 1, count);
  if constexpr (Exactly) {
    if (n != count) throw EReadError("Stream read error");
  } else {
    ctx.SetInt(-1, n);
  }
  return true;
}
constexpr HostParamInfo kReadParams[] = {{NativeKind::String, false, false}, {NativeKind::S32, false, false}};
constexpr HostSignature kReadSignature{kReadParams, 2, true, NativeKind::S32};
constexpr HostSignature kReadBufferSignature{kReadParams, 2, false, NativeKind::S32};

std::int32_t streamWrite(TStream* s, const std::string& buffer, std::int32_t count) {
  const std::int64_t n = std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(buffer.size()));
  return static_cast<std::int32_t>(s->Write(buffer.data(), n));
}
void streamWriteBuffer(TStream* s, const std::string& buffer, std::int32_t count) {
  if (count < 0 || static_cast<std::size_t>(count) > buffer.size()) throw EWriteError("Stream write error");
  s->WriteBuffer(buffer.data(), count);
}
std::int32_t streamSeek(TStream* s, std::int32_t offset, std::uint16_t origin) {
  return static_cast<std::int32_t>(s->Seek(offset, origin));
}
std::int32_t streamCopyFrom(TStream* s, TStream* source, std::int32_t count) {
  return static_cast<std::int32_t>(s->CopyFrom(source, count));
}
std::int32_t streamPosition(TStream* s) { return static_cast<std::int32_t>(s->Position()); }
void setStreamPosition(TStream* s, std::int32_t p) { s->SetPosition(p); }
std::int32_t streamSize(TStream* s) { return static_cast<std::int32_t>(s->Size()); }
void setStreamSize(TStream* s, std::int32_t n) { s->SetSize(n); }
void memorySetSize(TMemoryStream* s, std::int32_t n) { s->SetSize(n); }

THandleStream* handleStreamCreate(std::int32_t handle) { return new THandleStream(handle); }
TFileStream* fileStreamCreate(const std::string& name, std::uint16_t mode) { return new TFileStream(name, mode); }
TStringStream* stringStreamCreate(const std::string& s) { return new TStringStream(s); }
TResourceStream* resourceStreamCreate(std::int32_t instance, const std::string& name, const std::string& type) {
  return new TResourceStream(instance, name, type);
}
TResourceStream* resourceStreamCreateFromId(std::int32_t instance, std::int32_t id, const std::string& type) {
  return new TResourceStream(instance, id, type);
}

// ---- the parser and collections ------------------------------------------------------

TParser* parserCreate(TStream* stream) { return new TParser(stream); }
std::int32_t parserSourcePos(TParser* p) { return p->SourcePos(); }

TCollection* collectionCreate() { return new TCollection(); }
TOwnedCollection* ownedCollectionCreate(TPersistent* owner) {
  return new TOwnedCollection(owner, TCollectionItem::classRecord());
}
TObject* collectionItemCreate(const TClass& cls, TCollection* collection) {
  if (!cls.create || !cls.inheritsFrom(TCollectionItem::classRecord()))
    throw HostError("Cannot create an instance of " + std::string(cls.name));
  auto* item = static_cast<TCollectionItem*>(cls.create(nullptr));
  item->SetCollection(collection);
  return item;
}

void registerStrings(TPSRuntimeClassImporter& importer, bool streams) {
  TPSRuntimeClass& s = importer.Add(TStrings::classRecord());
  s.RegisterVirtualMethod<&TStrings::Add>("Add");
  s.RegisterMethod<&TStrings::Append>("Append");
  s.RegisterVirtualMethod<&TStrings::AddStrings>("AddStrings");
  s.RegisterVirtualMethod<&TStrings::Clear>("Clear");
  s.RegisterVirtualMethod<&TStrings::Delete>("Delete");
  s.RegisterVirtualMethod<&TStrings::IndexOf>("IndexOf");
  s.RegisterVirtualMethod<&TStrings::Insert>("Insert");
  s.RegisterPropertyHelper<&TStrings::Count>("Count");
  s.RegisterPropertyHelper<&TStrings::Text, &TStrings::SetText>("Text");
  s.RegisterPropertyHelper<&TStrings::CommaText, &TStrings::SetCommaText>("CommaText");
  if (streams) {
    s.RegisterVirtualMethod<&TStrings::LoadFromFile>("LoadFromFile");
    s.RegisterVirtualMethod<&TStrings::SaveToFile>("SaveToFile");
  }
  s.RegisterPropertyHelper<&TStrings::Strings, &TStrings::SetStrings>("Strings");
  s.RegisterPropertyHelper<&TStrings::Objects, &TStrings::SetObjects>("Objects");
  s.RegisterMethod<&TStrings::BeginUpdate>("BeginUpdate");
  s.RegisterMethod<&TStrings::EndUpdate>("EndUpdate");
  s.RegisterMethod<&TStrings::Equals>("Equals");
  s.RegisterVirtualMethod<&TStrings::Exchange>("Exchange");
  s.RegisterMethod<&TStrings::IndexOfName>("IndexOfName");
  if (streams) s.RegisterVirtualMethod<&TStrings::LoadFromStream>("LoadFromStream");
  s.RegisterVirtualMethod<&TStrings::Move>("Move");
  if (streams) s.RegisterVirtualMethod<&TStrings::SaveToStream>("SaveToStream");
  s.RegisterVirtualMethod<&TStrings::SetText>("SetText");
  s.RegisterPropertyHelper<&TStrings::Names>("Names");
  s.RegisterPropertyHelper<&TStrings::Values, &TStrings::SetValues>("Values");
  s.RegisterPropertyHelper<&TStrings::ValueFromIndex, &TStrings::SetValueFromIndex>("ValueFromIndex");
  s.RegisterVirtualMethod<&TStrings::AddObject>("AddObject");
  s.RegisterMethod<&TStrings::GetText>("GetText");
  s.RegisterMethod<&TStrings::IndexOfObject>("IndexOfObject");
  s.RegisterVirtualMethod<&TStrings::InsertObject>("InsertObject");
  // Also reachable by name: delimiter settings and the plain text forms.
  s.RegisterPropertyHelper<&TStrings::DelimitedText, &TStrings::SetDelimitedText>("DelimitedText");
  s.RegisterPropertyHelper<&TStrings::Delimiter, &TStrings::SetDelimiter>("Delimiter");
  s.RegisterPropertyHelper<&TStrings::QuoteChar, &TStrings::SetQuoteChar>("QuoteChar");
  s.RegisterPropertyHelper<&TStrings::StrictDelimiter, &TStrings::SetStrictDelimiter>("StrictDelimiter");
  s.RegisterPropertyHelper<&TStrings::NameValueSeparator, &TStrings::SetNameValueSeparator>("NameValueSeparator");

  TPSRuntimeClass& l = importer.Add(TStringList::classRecord());
  l.RegisterVirtualMethod<&TStringList::Find>("Find");
  l.RegisterVirtualMethod<&TStringList::Sort>("Sort");
  l.RegisterPropertyHelper<&TStringList::Duplicates, &TStringList::SetDuplicates>("Duplicates");
  l.RegisterPropertyHelper<&TStringList::Sorted, &TStringList::SetSorted>("Sorted");
  l.RegisterEventPropertyHelper<&TStringList::OnChange, &TStringList::SetOnChange>("OnChange");
  l.RegisterEventPropertyHelper<&TStringList::OnChanging, &TStringList::SetOnChanging>("OnChanging");
}

void registerStreams(TPSRuntimeClassImporter& importer) {
  TPSRuntimeClass& s = importer.Add(TStream::classRecord());
  s.AddAbstractVirtualMethod("Read", HostBinding{&streamReadEntry<false>, &kReadSignature});
  s.AddAbstractVirtualMethod("Write", HostAdapter<&streamWrite>::methodBinding());
  s.AddAbstractVirtualMethod("Seek", HostAdapter<&streamSeek>::methodBinding());
  s.AddMethod("ReadBuffer", HostBinding{&streamReadEntry<true>, &kReadBufferSignature});
  s.RegisterMethod<&streamWriteBuffer>("WriteBuffer");
  s.RegisterMethod<&streamCopyFrom>("CopyFrom");
  s.RegisterPropertyHelper<&streamPosition, &setStreamPosition>("Position");
  s.RegisterPropertyHelper<&streamSize, &setStreamSize>("Size");

  TPSRuntimeClass& h = importer.Add(THandleStream::classRecord());
  h.RegisterConstructor<&handleStreamCreate>("Create");
  h.RegisterPropertyHelper<&THandleStream::Handle>("Handle");

  importer.Add(TFileStream::classRecord()).RegisterConstructor<&fileStreamCreate>("Create");
  importer.Add(TStringStream::classRecord()).RegisterConstructor<&stringStreamCreate>("Create");
  importer.Add(TStringStream::classRecord()).RegisterPropertyHelper<&TStringStream::DataString>("DataString");

  TPSRuntimeClass& c = importer.Add(TCustomMemoryStream::classRecord());
  c.RegisterMethod<&TCustomMemoryStream::SaveToStream>("SaveToStream");
  c.RegisterMethod<&TCustomMemoryStream::SaveToFile>("SaveToFile");

  TPSRuntimeClass& m = importer.Add(TMemoryStream::classRecord());
  m.RegisterMethod<&TMemoryStream::Clear>("Clear");
  m.RegisterMethod<&TMemoryStream::LoadFromStream>("LoadFromStream");
  m.RegisterMethod<&TMemoryStream::LoadFromFile>("LoadFromFile");
  m.RegisterMethod<&memorySetSize>("SetSize");

  TPSRuntimeClass& r = importer.Add(TResourceStream::classRecord());
  r.RegisterConstructor<&resourceStreamCreate>("Create");
  r.RegisterConstructor<&resourceStreamCreateFromId>("CreateFromId");
}

}  // namespace

void registerStandardLibrary(TPSRuntimeClassImporter& importer) {
  TPSRuntimeClass& o = importer.Add(TObject::classRecord());
  o.RegisterConstructor<&objectCreate>("Create");
  o.RegisterMethod<&objectFree>("Free");

  importer.Add(TPersistent::classRecord()).RegisterVirtualMethod<&TPersistent::Assign>("Assign");

  TPSRuntimeClass& c = importer.Add(TComponent::classRecord());
  c.RegisterMethod<&TComponent::FindComponent>("FindComponent");
  c.AddVirtualConstructor("Create");  // the named class's own constructor, with the owner
  c.RegisterMethod<&TComponent::DestroyComponents>("DestroyComponents");
  c.RegisterMethod<&TComponent::Destroying>("Destroying");
  c.RegisterMethod<&TComponent::FreeNotification>("FreeNotification");
  c.RegisterMethod<&TComponent::InsertComponent>("InsertComponent");
  c.RegisterMethod<&TComponent::RemoveComponent>("RemoveComponent");
  c.RegisterPropertyHelper<&TComponent::Owner, &setOwner>("Owner");
  c.RegisterPropertyHelper<&TComponent::Components>("Components");
  c.RegisterPropertyHelper<&TComponent::ComponentCount>("ComponentCount");
  c.RegisterPropertyHelper<&TComponent::ComponentIndex, &TComponent::SetComponentIndex>("ComponentIndex");
  c.RegisterPropertyHelper<&componentState>("ComponentState");
  c.RegisterPropertyHelper<&TComponent::DesignInfo, &TComponent::SetDesignInfo>("DesignInfo");
  // Name and Tag are published properties (the class record's table).
}

void registerClassesLibrary(TPSRuntimeClassImporter& importer, bool streams) {
  if (streams) registerStreams(importer);
  registerStrings(importer, streams);

  TPSRuntimeClass& b = importer.Add(TBits::classRecord());
  b.RegisterMethod<&TBits::OpenBit>("OpenBit");
  b.RegisterPropertyHelper<&TBits::Bits, &TBits::SetBits>("Bits");
  b.RegisterPropertyHelper<&TBits::Size, &TBits::SetSize>("Size");

  TPSRuntimeClass& p = importer.Add(TParser::classRecord());
  p.RegisterConstructor<&parserCreate>("Create");
  p.RegisterMethod<&TParser::CheckToken>("CheckToken");
  p.RegisterMethod<&TParser::CheckTokenSymbol>("CheckTokenSymbol");
  p.RegisterMethod<&TParser::Error>("Error");
  p.RegisterMethod<&TParser::ErrorStr>("ErrorStr");
  p.RegisterMethod<&TParser::HexToBinary>("HexToBinary");
  p.RegisterMethod<&TParser::NextToken>("NextToken");
  p.RegisterMethod<&parserSourcePos>("SourcePos");
  p.RegisterMethod<&TParser::TokenComponentIdent>("TokenComponentIdent");
  p.RegisterMethod<&TParser::TokenFloat>("TokenFloat");
  p.RegisterMethod<&TParser::TokenInt>("TokenInt");
  p.RegisterMethod<&TParser::TokenString>("TokenString");
  p.RegisterMethod<&TParser::TokenWideString>("TokenWideString");
  p.RegisterMethod<&TParser::TokenSymbolIs>("TokenSymbolIs");
  p.RegisterPropertyHelper<&TParser::SourceLine>("SourceLine");
  p.RegisterPropertyHelper<&TParser::Token>("Token");

  TPSRuntimeClass& c = importer.Add(TCollection::classRecord());
  c.RegisterConstructor<&collectionCreate>("Create");
  c.RegisterMethod<&TCollection::Add>("Add");
  c.RegisterMethod<&TCollection::Clear>("Clear");
  c.RegisterMethod<&TCollection::Delete>("Delete");
  c.RegisterMethod<&TCollection::FindItemID>("FindItemID");
  c.RegisterMethod<&TCollection::Insert>("Insert");
  c.RegisterVirtualMethod<&TCollection::BeginUpdate>("BeginUpdate");
  c.RegisterVirtualMethod<&TCollection::EndUpdate>("EndUpdate");
  c.RegisterPropertyHelper<&TCollection::Count>("Count");
  c.RegisterPropertyHelper<&TCollection::Items, &TCollection::SetItems>("Items");

  TPSRuntimeClass& i = importer.Add(TCollectionItem::classRecord());
  i.RegisterVirtualConstructor<&collectionItemCreate>("Create");
  i.RegisterPropertyHelper<&TCollectionItem::Collection, &TCollectionItem::SetCollection>("Collection");
  i.RegisterPropertyHelper<&TCollectionItem::ID>("ID");
  i.RegisterPropertyHelper<&TCollectionItem::Index, &TCollectionItem::SetIndex>("Index");
  i.RegisterPropertyHelper<&TCollectionItem::DisplayName, &TCollectionItem::SetDisplayName>("DisplayName");

  importer.Add(TOwnedCollection::classRecord()).RegisterConstructor<&ownedCollectionCreate>("Create");
}

}  // namespace pasrun
