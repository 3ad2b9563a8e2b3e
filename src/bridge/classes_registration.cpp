/*
 * Holds constant tables that tie script-visible member names of the base, stream, string-list,
 * bits, parser and collection classes to C++ functions, and hands them out as two groups. Many
 * entries point straight at a member function; the small free functions before the tables step in
 * where the script's call has another shape: they narrow results to 32 bits, turn a class
 * reference into a new object, or fill the caller's own string. Each description joins a class
 * record to its member table, and stream classes and members carry a mark by which registration
 * can leave them out. Nothing here keeps mutable state.
 */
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
  // A class record with a null create function marks a class that cannot be instantiated, so this
  // test must come before the call below.
  if (!cls.create) throw HostError("Cannot create an instance of the abstract class " + std::string(cls.name));
  return cls.create(nullptr);
}
void objectFree(TObject* self) { self->Free(); }

// Setter behind the Owner property. A new owner takes the component through InsertComponent, and
// this function does not itself detach it from the previous one; null removes it from its present
// owner, and does nothing when it has none.
void setOwner(TComponent* self, TComponent* owner) {
  if (owner)
    owner->InsertComponent(self);
  else if (self->Owner())
    self->Owner()->RemoveComponent(self);
}
// Scripts receive the state set as one byte, so only the low eight bits pass: 0x105 arrives as
// 0x05.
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
  // The type test has to precede the load: only an ansi string variable holds an AnsiRep pointer
  // at its data address.
  if (!b || !IsAnsiStringType(b.type->baseType)) throw EPSTypeMismatch();
  auto* rep = Load<AnsiRep*>(b.data);
  // A string without a rep has no characters to fill, and a zero or negative count asks for none;
  // both give 0 and leave the stream where it is.
  if (!rep || count <= 0) return 0;
  // Two references are the normal case, the variable and the argument. A third means another
  // holder would see its text change, so the read stops before any byte is taken from the stream.
  if (rep->refs > 2)
    throw EReadError("Stream read buffer is shared with another string; make it with SetLength or StringOfChar");
  // With a count of 10 and a string of length 4 at most 4 bytes are read. The string is never
  // grown, so the read cannot run past its characters.
  const std::int64_t n = std::min<std::int64_t>(count, rep->length);
  return stream->Read(rep->chars, n);
}

// Serves both Read and ReadBuffer. Buffer and Count lie one and two slots below the object in
// either layout, so fixing the object's slot fixes the others: for Read -2 leads to -3 and -4, for
// ReadBuffer -1 leads to -2 and -3.
template <bool Exactly>
bool streamReadEntry(HostCallContext& ctx) {
  // Read: result -1, object -2, Buffer -3, Count -4; ReadBuffer: object -1, Buffer -2, Count -3.
  constexpr std::int64_t self = Exactly ? -1 : -2;
  TObject* o = bridge::selfObject(ctx, self, bridge::Layout::Method);
  // Without an object the entry reports failure before it touches the buffer or the stream.
  if (!o) return false;
  TStream* stream = bridge::castSelf<TStream>(o);
  const std::int64_t count = ctx.GetInt(self - 2);
  const std::int64_t n = readIntoString(ctx, stream, self - 1, count);
  if constexpr (Exactly) {
    // The count must be met exactly. Asking for 10 bytes with a 4-character buffer raises, but
    // only after up to 4 bytes have been copied and the stream has moved on. A negative count also
    // raises, since readIntoString answers 0; a count of 0 passes.
    if (n != count) throw EReadError("Stream read error");
  } else {
    // Only Read has a result slot; in the ReadBuffer layout slot -1 is the object, which must not
    // be overwritten.
    ctx.SetInt(-1, n);
  }
  return true;
}
// Buffer and Count, shared by the two signatures below. Those differ in the flag after the
// parameter count: true for Read, which returns the number of bytes, and false for ReadBuffer,
// which returns nothing.
constexpr HostParamInfo kReadParams[] = {{NativeKind::String, false, false}, {NativeKind::S32, false, false}};
constexpr HostSignature kReadSignature{kReadParams, 2, true, NativeKind::S32};
constexpr HostSignature kReadBufferSignature{kReadParams, 2, false, NativeKind::S32};

// Limits the count to the string instead of failing: for a 4-character buffer a count of 10 offers
// 4 bytes to the stream and a count of -3 offers none. The result is what the stream reports as
// written.
std::int32_t streamWrite(TStream* s, const std::string& buffer, std::int32_t count) {
  const std::int64_t n = std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(buffer.size()));
  return static_cast<std::int32_t>(s->Write(buffer.data(), n));
}
// The strict counterpart of streamWrite: a count of 5 for a 4-character buffer raises before
// anything is written. The negative test comes first, so the cast to an unsigned size sees only
// valid values.
void streamWriteBuffer(TStream* s, const std::string& buffer, std::int32_t count) {
  if (count < 0 || static_cast<std::size_t>(count) > buffer.size()) throw EWriteError("Stream write error");
  s->WriteBuffer(buffer.data(), count);
}
// Script integers are 32 bits wide here, so the new position is narrowed on return; a value above
// 2147483647 does not fit. The same holds for the copy count, the position and the size below.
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
// The same call as setStreamSize, typed for TMemoryStream so that its table can offer SetSize as a
// method besides the Size property of TStream.
void memorySetSize(TMemoryStream* s, std::int32_t n) { s->SetSize(n); }

// This and the following creators return a plain new object and keep no reference to it; the
// script that asked for it has to release it, for which TObject's table offers Free.
THandleStream* handleStreamCreate(std::int32_t handle) { return new THandleStream(handle); }
TFileStream* fileStreamCreate(const std::string& name, std::uint16_t mode) { return new TFileStream(name, mode); }
TStringStream* stringStreamCreate(const std::string& s) { return new TStringStream(s); }
TResourceStream* resourceStreamCreate(std::int32_t instance, const std::string& name, const std::string& type) {
  return new TResourceStream(instance, name, type);
}
// TResourceStream has one constructor taking a name and one taking a number. Each gets a function
// with its own name, because a binding needs the address of exactly one function.
TResourceStream* resourceStreamCreateFromId(std::int32_t instance, std::int32_t id, const std::string& type) {
  return new TResourceStream(instance, id, type);
}

// ---- the parser and collections ------------------------------------------------------

std::int32_t parserSourcePos(TParser* p) { return p->SourcePos(); }

// The class comes from the script at run time and may be any descendant of TCollectionItem, so the
// item is built through that class's record and not with new.
TObject* collectionItemCreate(const TClass& cls, TCollection* collection) {
  // Both conditions guard the line after them: a null create could not be called, and the
  // static_cast is valid only for a class derived from TCollectionItem.
  if (!cls.create || !cls.inheritsFrom(TCollectionItem::classRecord()))
    throw HostError("Cannot create an instance of " + std::string(cls.name));
  auto* item = static_cast<TCollectionItem*>(cls.create(nullptr));
  // The item is created without a collection and joined to it afterwards, through the same setter
  // that the Collection property uses.
  item->SetCollection(collection);
  return item;
}

using namespace binding;

// ---- the standard group -------------------------------------------------------------

constexpr MemberBinding kObjectMembers[] = {
    constructor<&objectCreate>("Create"),
    method<&objectFree>("Free"),
};
// The record is given as the address of the classRecord function, not as its result, so the
// description can be a compile-time constant and the record is fetched when it is needed.
constexpr ClassDescription kObjectClass{&TObject::classRecord, kObjectMembers};

constexpr MemberBinding kPersistentMembers[] = {
    virtualMethod<&TPersistent::Assign>("Assign"),
};
constexpr ClassDescription kPersistentClass{&TPersistent::classRecord, kPersistentMembers};

// Name and Tag are published properties (the class record's table).
constexpr MemberBinding kComponentMembers[] = {
    method<&TComponent::FindComponent>("FindComponent"),
    classFactory("Create"),  // the named class's own constructor, with the owner
    method<&TComponent::DestroyComponents>("DestroyComponents"),
    method<&TComponent::Destroying>("Destroying"),
    method<&TComponent::FreeNotification>("FreeNotification"),
    method<&TComponent::InsertComponent>("InsertComponent"),
    method<&TComponent::RemoveComponent>("RemoveComponent"),
    property<&TComponent::Owner, &setOwner>("Owner"),
    property<&TComponent::Components>("Components"),
    property<&TComponent::ComponentCount>("ComponentCount"),
    property<&TComponent::ComponentIndex, &TComponent::SetComponentIndex>("ComponentIndex"),
    property<&componentState>("ComponentState"),
    property<&TComponent::DesignInfo, &TComponent::SetDesignInfo>("DesignInfo"),
};
// Owner and ComponentState go through the wrappers near the top; Components and ComponentCount
// have no setter, so scripts can only read them.
constexpr ClassDescription kComponentClass{&TComponent::classRecord, kComponentMembers};

// Only descriptions listed here reach the importer through the group, so a new class needs an
// entry in this array as well as its own table. Base classes stand before the classes derived from
// them.
constexpr const ClassDescription* kStandardClasses[] = {&kObjectClass, &kPersistentClass, &kComponentClass};

// ---- the classes group: streams -----------------------------------------------------

constexpr MemberBinding kStreamMembers[] = {
    handWritten("Read", TPSMemberKind::VirtualMethod, HostBinding{&streamReadEntry<false>, &kReadSignature}),
    virtualMethod<&streamWrite>("Write"),
    virtualMethod<&streamSeek>("Seek"),
    handWritten("ReadBuffer", TPSMemberKind::Method, HostBinding{&streamReadEntry<true>, &kReadBufferSignature}),
    method<&streamWriteBuffer>("WriteBuffer"),
    method<&streamCopyFrom>("CopyFrom"),
    property<&streamPosition, &setStreamPosition>("Position"),
    property<&streamSize, &setStreamSize>("Size"),
};
// Read and ReadBuffer are written by hand because they change the caller's string, while the
// wrappers for the other members get a string they can only read. The last field ties the whole
// class to the streams switch.
constexpr ClassDescription kStreamClass{&TStream::classRecord, kStreamMembers, BindWhen::kStreams};

constexpr MemberBinding kHandleStreamMembers[] = {
    constructor<&handleStreamCreate>("Create"),
    property<&THandleStream::Handle>("Handle"),
};
constexpr ClassDescription kHandleStreamClass{&THandleStream::classRecord, kHandleStreamMembers, BindWhen::kStreams};

constexpr MemberBinding kFileStreamMembers[] = {
    constructor<&fileStreamCreate>("Create"),
};
// Only the constructor is specific to this class; reading, writing and seeking come from the
// entries of TStream.
constexpr ClassDescription kFileStreamClass{&TFileStream::classRecord, kFileStreamMembers, BindWhen::kStreams};

constexpr MemberBinding kStringStreamMembers[] = {
    constructor<&stringStreamCreate>("Create"),
};
constexpr ClassDescription kStringStreamClass{&TStringStream::classRecord, kStringStreamMembers, BindWhen::kStreams};

constexpr MemberBinding kCustomMemoryStreamMembers[] = {
    method<&TCustomMemoryStream::SaveToStream>("SaveToStream"),
    method<&TCustomMemoryStream::SaveToFile>("SaveToFile"),
};
constexpr ClassDescription kCustomMemoryStreamClass{&TCustomMemoryStream::classRecord, kCustomMemoryStreamMembers,
                                                    BindWhen::kStreams};

constexpr MemberBinding kMemoryStreamMembers[] = {
    method<&TMemoryStream::Clear>("Clear"),
    method<&TMemoryStream::LoadFromStream>("LoadFromStream"),
    method<&TMemoryStream::LoadFromFile>("LoadFromFile"),
    method<&memorySetSize>("SetSize"),
};
constexpr ClassDescription kMemoryStreamClass{&TMemoryStream::classRecord, kMemoryStreamMembers, BindWhen::kStreams};

constexpr MemberBinding kResourceStreamMembers[] = {
    constructor<&resourceStreamCreate>("Create"),
    constructor<&resourceStreamCreateFromId>("CreateFromId"),
};
// Create looks a resource up by name and CreateFromId by number; the two script names stand for
// the two C++ constructors.
constexpr ClassDescription kResourceStreamClass{&TResourceStream::classRecord, kResourceStreamMembers,
                                                BindWhen::kStreams};

// ---- the classes group: string lists ------------------------------------------------

constexpr MemberBinding kStringsMembers[] = {
    virtualMethod<&TStrings::Add>("Add"),
    method<&TStrings::Append>("Append"),
    virtualMethod<&TStrings::AddStrings>("AddStrings"),
    virtualMethod<&TStrings::Clear>("Clear"),
    virtualMethod<&TStrings::Delete>("Delete"),
    virtualMethod<&TStrings::IndexOf>("IndexOf"),
    virtualMethod<&TStrings::Insert>("Insert"),
    property<&TStrings::Count>("Count"),
    property<&TStrings::Text, &TStrings::SetText>("Text"),
    property<&TStrings::CommaText, &TStrings::SetCommaText>("CommaText"),
    streams(virtualMethod<&TStrings::LoadFromFile>("LoadFromFile")),
    streams(virtualMethod<&TStrings::SaveToFile>("SaveToFile")),
    property<&TStrings::Strings, &TStrings::SetStrings>("Strings"),
    property<&TStrings::Objects, &TStrings::SetObjects>("Objects"),
    method<&TStrings::BeginUpdate>("BeginUpdate"),
    method<&TStrings::EndUpdate>("EndUpdate"),
    method<&TStrings::Equals>("Equals"),
    virtualMethod<&TStrings::Exchange>("Exchange"),
    method<&TStrings::IndexOfName>("IndexOfName"),
    streams(virtualMethod<&TStrings::LoadFromStream>("LoadFromStream")),
    virtualMethod<&TStrings::Move>("Move"),
    streams(virtualMethod<&TStrings::SaveToStream>("SaveToStream")),
    virtualMethod<&TStrings::SetText>("SetText"),
    property<&TStrings::Names>("Names"),
    property<&TStrings::Values, &TStrings::SetValues>("Values"),
    property<&TStrings::ValueFromIndex, &TStrings::SetValueFromIndex>("ValueFromIndex"),
    virtualMethod<&TStrings::AddObject>("AddObject"),
    method<&TStrings::GetText>("GetText"),
    method<&TStrings::IndexOfObject>("IndexOfObject"),
    virtualMethod<&TStrings::InsertObject>("InsertObject"),
};
// The class itself is bound with or without streams, so it has no mark here. Only its four load
// and save members are wrapped in streams() and drop out when streams are off. SetText is
// reachable twice, as a method and as the setter of Text.
constexpr ClassDescription kStringsClass{&TStrings::classRecord, kStringsMembers};

constexpr MemberBinding kStringListMembers[] = {
    virtualMethod<&TStringList::Find>("Find"),
    virtualMethod<&TStringList::Sort>("Sort"),
    property<&TStringList::Duplicates, &TStringList::SetDuplicates>("Duplicates"),
    property<&TStringList::Sorted, &TStringList::SetSorted>("Sorted"),
    eventProperty<&TStringList::OnChange, &TStringList::SetOnChange>("OnChange"),
    eventProperty<&TStringList::OnChanging, &TStringList::SetOnChanging>("OnChanging"),
};
// OnChange and OnChanging hold handlers rather than plain values, hence eventProperty in place of
// property.
constexpr ClassDescription kStringListClass{&TStringList::classRecord, kStringListMembers};

// ---- the classes group: bits, the parser, collections -------------------------------

constexpr MemberBinding kBitsMembers[] = {
    method<&TBits::OpenBit>("OpenBit"),
    property<&TBits::Bits, &TBits::SetBits>("Bits"),
    property<&TBits::Size, &TBits::SetSize>("Size"),
};
constexpr ClassDescription kBitsClass{&TBits::classRecord, kBitsMembers};

constexpr MemberBinding kParserMembers[] = {
    method<&TParser::CheckToken>("CheckToken"),
    method<&TParser::CheckTokenSymbol>("CheckTokenSymbol"),
    method<&TParser::Error>("Error"),
    method<&TParser::ErrorStr>("ErrorStr"),
    method<&TParser::NextToken>("NextToken"),
    method<&parserSourcePos>("SourcePos"),
    method<&TParser::TokenComponentIdent>("TokenComponentIdent"),
    method<&TParser::TokenFloat>("TokenFloat"),
    method<&TParser::TokenInt>("TokenInt"),
    method<&TParser::TokenString>("TokenString"),
    method<&TParser::TokenWideString>("TokenWideString"),
    method<&TParser::TokenSymbolIs>("TokenSymbolIs"),
    property<&TParser::SourceLine>("SourceLine"),
    property<&TParser::Token>("Token"),
};
// SourcePos uses the wrapper that narrows it to 32 bits. SourceLine and Token have no setter, so a
// script moves through the source only by the parser's methods.
constexpr ClassDescription kParserClass{&TParser::classRecord, kParserMembers};

constexpr MemberBinding kCollectionMembers[] = {
    method<&TCollection::Add>("Add"),
    method<&TCollection::Clear>("Clear"),
    method<&TCollection::Delete>("Delete"),
    method<&TCollection::FindItemID>("FindItemID"),
    method<&TCollection::Insert>("Insert"),
    virtualMethod<&TCollection::BeginUpdate>("BeginUpdate"),
    virtualMethod<&TCollection::EndUpdate>("EndUpdate"),
    property<&TCollection::Count>("Count"),
    property<&TCollection::Items, &TCollection::SetItems>("Items"),
};
constexpr ClassDescription kCollectionClass{&TCollection::classRecord, kCollectionMembers};

constexpr MemberBinding kCollectionItemMembers[] = {
    virtualConstructor<&collectionItemCreate>("Create"),
    property<&TCollectionItem::Collection, &TCollectionItem::SetCollection>("Collection"),
    property<&TCollectionItem::ID>("ID"),
    property<&TCollectionItem::Index, &TCollectionItem::SetIndex>("Index"),
    property<&TCollectionItem::DisplayName, &TCollectionItem::SetDisplayName>("DisplayName"),
};
// Create is a virtual constructor: it receives the class to build, so one entry serves
// TCollectionItem and its descendants.
constexpr ClassDescription kCollectionItemClass{&TCollectionItem::classRecord, kCollectionItemMembers};

// Scripts create it through TObject's constructor: its declaration has none.
constexpr ClassDescription kOwnedCollectionClass{&TOwnedCollection::classRecord, {}};

// As in the standard group, each base class precedes its descendants: TStream before the other
// streams, TStrings before TStringList, TCollection before TOwnedCollection.
constexpr const ClassDescription* kClassesClasses[] = {
    &kStreamClass,
    &kHandleStreamClass,
    &kFileStreamClass,
    &kStringStreamClass,
    &kCustomMemoryStreamClass,
    &kMemoryStreamClass,
    &kResourceStreamClass,
    &kStringsClass,
    &kStringListClass,
    &kBitsClass,
    &kParserClass,
    &kCollectionClass,
    &kCollectionItemClass,
    &kOwnedCollectionClass,
};

}  // namespace

// The group is a static constant, so the returned reference stays valid for the whole run and each
// call gives the same object. The empty second list means that the group brings no native
// functions.
const GroupBinding& standardGroupBinding() {
  static constexpr GroupBinding group{kStandardClasses, {}};
  return group;
}

// The same group is returned whether streams are wanted or not; the caller makes that choice with
// the last argument of registerGroupClasses.
const GroupBinding& classesGroupBinding() {
  static constexpr GroupBinding group{kClassesClasses, {}};
  return group;
}

}  // namespace pasrun
