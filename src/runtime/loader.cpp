// Loading a compiled script into the executor's tables.
#include <new>

#include "common/name_hash.h"
#include "runtime/exec.h"
#include "runtime/format/byte_reader.h"
#include "runtime/format/format.h"

namespace pasrun {
namespace {

using format::ByteReader;

// Reads a fixed or length-prefixed value of an attribute or constant into
// freshly initialized storage of type t. Returns ErNoError, ErOutOfRange
// (truncated) or erInvalidType (a type that cannot be written this way).
int readTypedValue(ByteReader& r, const TPSTypeRec* t, std::uint8_t* p, bool attribute) {
  switch (t->baseType) {
    case tcU8:
    case tcS8:
    case tcChar:
      return r.bytes(p, 1) ? ErNoError : ErOutOfRange;
    case tcU16:
    case tcS16:
    case tcWideChar:
      return r.bytes(p, 2) ? ErNoError : ErOutOfRange;
    case tcU32:
    case tcS32:
    case tcSingle:
      return r.bytes(p, 4) ? ErNoError : ErOutOfRange;
    case tcDouble:
    case tcS64:
      return r.bytes(p, 8) ? ErNoError : ErOutOfRange;
    case tcCurrency:
      // Currency is accepted in attribute values but refused for constants, which arrive through
      // ReadConstantValue with attribute set to false.
      if (!attribute) return erInvalidType;
      return r.bytes(p, 8) ? ErNoError : ErOutOfRange;
    case tcExtended: {
      long double v;
      if (!r.f80(v)) return ErOutOfRange;
      StoreExt(p, v);
      return ErNoError;
    }
    case tcString:
    case tcPChar: {
      std::string_view s;
      if (!r.textView(s)) return ErOutOfRange;
      // StoreAnsi works on the string reference already in p, which is why callers must have
      // initialized the storage first.
      StoreAnsi(*reinterpret_cast<AnsiRep**>(p), s);
      return ErNoError;
    }
    case tcWideString:
    case tcUnicodeString: {
      std::uint32_t n;
      if (!r.u32(n)) return ErOutOfRange;
      // The byte count is checked before the string is allocated, so a damaged length cannot
      // trigger a huge allocation. A length of 3 needs 6 more bytes. This check also covers the
      // loop below, which ignores the result of u16.
      if (!r.has(static_cast<std::size_t>(n) * 2)) return ErOutOfRange;
      std::u16string w(n, u'\0');
      for (std::uint32_t i = 0; i < n; ++i) {
        std::uint16_t c;
        r.u16(c);
        w[i] = static_cast<char16_t>(c);
      }
      StoreWide(*reinterpret_cast<WideRep**>(p), w);
      return ErNoError;
    }
    case tcProcPtr: {
      std::uint32_t n;
      if (!r.u32(n)) return ErOutOfRange;
      auto* pp = reinterpret_cast<ProcPtrValue*>(p);
      // Stored form is just the procedure number; instance and code start out null.
      pp->procNo = n;
      pp->instance = nullptr;
      pp->code = nullptr;
      return ErNoError;
    }
    case tcSet: {
      const auto* s = static_cast<const TPSTypeRec_Set*>(t);
      return r.bytes(p, s->byteSize) ? ErNoError : ErOutOfRange;
    }
    default:
      return erInvalidType;
  }
}

}  // namespace

// Exposed to the decoder (decode.cpp): constants are read the same way.
int ReadConstantValue(ByteReader& r, const TPSTypeRec* t, std::uint8_t* p) { return readTypedValue(r, t, p, false); }

// Thrown from any depth of the parsing code to abandon a load. LoadCompiledScript catches it and
// passes code and param on to ReportError.
struct LoadFault {
  int code;
  std::string param;
};

namespace {

// Appends the attributes stored at the reader's position to out. Each one is a type name followed
// by a counted list of values, and each value carries its type number first. A value can only use
// a type already in the table, so the caller must have added the type being described before
// calling this.
void readAttributes(ByteReader& r, const std::vector<std::unique_ptr<TPSTypeRec>>& types, TPSRuntimeAttributes& out) {
  std::uint32_t count;
  if (!r.u32(count)) throw LoadFault{ErOutOfRange, {}};
  for (std::uint32_t a = 0; a < count; ++a) {
    TPSRuntimeAttribute attr;
    std::uint32_t nameLen;
    if (!r.u32(nameLen) || !r.has(nameLen)) throw LoadFault{ErOutOfRange, {}};
    std::string_view name;
    r.view(nameLen, name);
    attr.typeName.assign(name);
    attr.typeNameHash = MakeHash(attr.typeName);
    std::uint32_t fields;
    if (!r.u32(fields)) throw LoadFault{ErOutOfRange, {}};
    for (std::uint32_t f = 0; f < fields; ++f) {
      std::uint32_t typeNo;
      if (!r.u32(typeNo) || typeNo >= types.size()) throw LoadFault{ErOutOfRange, {}};
      const TPSTypeRec* t = types[typeNo].get();
      TPSRuntimeValue v;
      v.data = std::make_unique<std::uint8_t[]>(t->memSize ? t->memSize : 1);
      // The storage must hold a valid empty value before readTypedValue runs, because the string
      // cases store into an existing reference.
      InitValue(v.data.get(), t);
      v.type = t;
      const int rc = readTypedValue(r, t, v.data.get(), true);
      if (rc != ErNoError) throw LoadFault{rc, {}};
      attr.values.push_back(std::move(v));
    }
    out.push_back(std::move(attr));
  }
}

}  // namespace

// Replaces the current script. The old one is dropped first, so a failed load leaves no script
// loaded rather than the previous one. Faults and failed allocations clear the half-filled tables
// before the error is reported.
bool TPSExec::LoadCompiledScript(std::string_view data) {
  ClearScript();
  bool ok = false;
  try {
    ok = loadInner(data);
  } catch (const LoadFault& f) {
    ClearScript();
    ReportError(f.code, f.param);
    return false;
  } catch (const std::bad_alloc&) {
    ClearScript();
    ReportError(erOutOfMemory);
    return false;
  }
  return ok;
}

// Parses the header, then types, procedures and global variables in that order, since later tables
// refer to earlier ones by index. A bad header is reported here directly because no table has been
// touched yet; later failures throw LoadFault so that the caller clears up.
bool TPSExec::loadInner(std::string_view data) {
  ByteReader r(data);
  std::uint32_t magic, version, typeCount, procCount, varCount, mainProc, reserved;
  if (!r.u32(magic) || !r.u32(version) || !r.u32(typeCount) || !r.u32(procCount) || !r.u32(varCount) ||
      !r.u32(mainProc) || !r.u32(reserved) || magic != format::kMagic || !format::isAcceptedVersion(version)) {
    ReportError(erInvalidHeader);
    return false;
  }
  version_ = version;

  // Type table.
  for (std::uint32_t i = 0; i < typeCount; ++i) {
    std::uint8_t codeByte;
    if (!r.u8(codeByte)) throw LoadFault{erUnexpectedEof, {}};
    // One byte carries both the base type code and the flag saying that an export name follows the
    // type's own data.
    const bool exported = codeByte & format::kTypeExportFlag;
    const std::uint8_t code = codeByte & format::kTypeCodeMask;
    if (!format::isStorableTypeCode(code)) throw LoadFault{erInvalidType, {}};
    auto rec = CreateTypeRec(static_cast<TPSBaseType>(code));
    // Number of types before this one is added. Element and field types must have a lower number,
    // which rules out forward references and types containing themselves: the type at index 3 may
    // refer to 0, 1 or 2.
    const std::size_t loaded = types_.size();
    switch (code) {
      case tcClass: {
        std::string name;
        if (!r.text(name, format::kMaxClassNameLength)) throw LoadFault{erUnexpectedEof, {}};
        static_cast<TPSTypeRec_Class*>(rec.get())->className = std::move(name);
        break;
      }
      case tcProcPtr: {
        std::string decl;
        if (!r.text(decl, format::kMaxProcPtrDeclLength)) throw LoadFault{erUnexpectedEof, {}};
        static_cast<TPSTypeRec_ProcPtr*>(rec.get())->paramDecl = std::move(decl);
        break;
      }
      case tcInterface:
        if (!r.bytes(static_cast<TPSTypeRec_Interface*>(rec.get())->guid, 16)) throw LoadFault{erUnexpectedEof, {}};
        break;
      case tcSet: {
        std::uint32_t bits;
        if (!r.u32(bits)) throw LoadFault{erUnexpectedEof, {}};
        if (bits > format::kMaxSetBits) throw LoadFault{ErTypeMismatch, {}};
        static_cast<TPSTypeRec_Set*>(rec.get())->bitSize = bits;
        break;
      }
      case tcStaticArray: {
        auto* s = static_cast<TPSTypeRec_StaticArray*>(rec.get());
        std::uint32_t el, len;
        std::int32_t start;
        if (!r.u32(el)) throw LoadFault{erUnexpectedEof, {}};
        if (el >= loaded) throw LoadFault{ErTypeMismatch, {}};
        if (!r.u32(len)) throw LoadFault{erUnexpectedEof, {}};
        if (len > format::kMaxStaticArrayLength) throw LoadFault{erUnexpectedEof, {}};
        if (!r.i32(start)) throw LoadFault{erUnexpectedEof, {}};
        // The raw pointer stays valid while types_ grows, because the vector owns the records
        // through unique_ptr and moves just the owners.
        s->elementType = types_[el].get();
        s->length = len;
        s->startIndex = start;
        break;
      }
      case tcArray: {
        std::uint32_t el;
        if (!r.u32(el)) throw LoadFault{erUnexpectedEof, {}};
        if (el >= loaded) throw LoadFault{ErTypeMismatch, {}};
        static_cast<TPSTypeRec_Array*>(rec.get())->elementType = types_[el].get();
        break;
      }
      case tcRecord: {
        auto* rr = static_cast<TPSTypeRec_Record*>(rec.get());
        std::uint32_t n;
        // A record without fields is rejected, with the same error as truncated data.
        if (!r.u32(n) || n == 0) throw LoadFault{erUnexpectedEof, {}};
        for (std::uint32_t f = 0; f < n; ++f) {
          std::uint32_t ft;
          if (!r.u32(ft)) throw LoadFault{erUnexpectedEof, {}};
          if (ft >= loaded) throw LoadFault{ErOutOfRange, {}};
          rr->fieldTypes.push_back(types_[ft].get());
        }
        break;
      }
      default:
        break;
    }
    TPSTypeRec* t = rec.get();
    // The record joins the table before its attributes are read, so that an attribute value may be
    // of this very type.
    types_.push_back(std::move(rec));
    if (exported) {
      std::uint32_t n;
      if (!r.u32(n)) throw LoadFault{erUnexpectedEof, {}};
      if (n > format::kMaxExportNameLength) throw LoadFault{erInvalidType, {}};
      std::string_view name;
      if (!r.view(n, name)) throw LoadFault{erUnexpectedEof, {}};
      t->exportName.assign(name);
      t->exportNameHash = MakeHash(t->exportName);
    }
    // Sizes build on element and field types, which have lower numbers and so are already sized.
    // This must come before readAttributes, which allocates storage by memSize.
    t->CalcSize();
    if (version >= format::kAttributesSinceVersion) readAttributes(r, types_, t->attributes);
  }
  // The first pointer type of the script is used for pointer slots; a script that has none gets
  // the executor's built-in record.
  for (const auto& t : types_)
    if (t->baseType == tcPointer) {
      pointerType_ = t.get();
      break;
    }
  if (!pointerType_) pointerType_ = &builtinPointerType_;

  // Procedure table.
  for (std::uint32_t i = 0; i < procCount; ++i) {
    std::uint8_t flags;
    if (!r.u8(flags)) throw LoadFault{erUnexpectedEof, {}};
    std::unique_ptr<TPSProcRec> proc;
    if (flags & format::kProcExternal) {
      auto ext = std::make_unique<TPSExternalProcRec>();
      ext->procNo = i;
      if (!r.shortText(ext->name)) throw LoadFault{erUnexpectedEof, {}};
      // The declaration must be read before binding, because an import without a name is resolved
      // by the prefix of its declaration. Its length is limited by the data that remains.
      if ((flags & format::kProcExport) &&
          !r.text(ext->decl, static_cast<std::uint32_t>(std::min<std::size_t>(r.remaining(), 0xFFFFFFFF))))
        throw LoadFault{erUnexpectedEof, {}};
      const std::string importName = ext->name;
      // When binding fails, the error names the import, or shows the declaration if the import
      // name is empty. The unwinding destroys ext, which runs releaseUserData if a handler has set
      // it.
      if (!BindHostProcedure(importName, ext.get()))
        throw LoadFault{erCannotImport, importName.empty() ? ext->decl : importName};
      proc = std::move(ext);
    } else {
      auto in = std::make_unique<TPSInternalProcRec>();
      in->procNo = i;
      std::uint32_t offset, length;
      if (!r.u32(offset) || !r.u32(length)) throw LoadFault{erUnexpectedEof, {}};
      // Offset counts from the start of the data, not from the reader's position. The sum is taken
      // in 64 bits: offset 16 with length 0xFFFFFFF8 would wrap to 8 in 32 bits and pass the
      // check.
      if (length == 0 || offset >= data.size() || static_cast<std::uint64_t>(offset) + length > data.size())
        throw LoadFault{erUnexpectedEof, {}};
      in->code.assign(data.substr(offset, length));
      if (flags & format::kProcExport) {
        if (!r.text(in->exportName, format::kMaxExportNameLength) ||
            !r.text(in->exportDecl, format::kMaxExportNameLength))
          throw LoadFault{erUnexpectedEof, {}};
        in->exportNameHash = MakeHash(in->exportName);
      }
      proc = std::move(in);
    }
    if (flags & format::kProcAttributes) readAttributes(r, types_, proc->attributes);
    procs_.push_back(std::move(proc));
  }

  // Global variables.
  for (std::uint32_t i = 0; i < varCount; ++i) {
    std::uint32_t typeNo;
    std::uint8_t flags;
    if (!r.u32(typeNo) || !r.u8(flags)) throw LoadFault{erUnexpectedEof, {}};
    if (typeNo >= types_.size()) throw LoadFault{erInvalidType, {}};
    // Globals are pushed in file order, so variable number i is also the slot index in globals_.
    if (!globals_.Push(types_[typeNo].get())) throw LoadFault{erOutOfMemory, {}};
    if (flags & format::kVarExportName) {
      std::string name;
      if (!r.text(name)) throw LoadFault{erUnexpectedEof, {}};
      // The name is hashed and stored as it stands in the data. FindVarNo upper-cases what it
      // searches for, so only names stored in upper case can be found.
      const std::uint32_t h = MakeHash(name);
      exportedVars_.push_back({std::move(name), h, i});
    }
  }

  // A script may declare that it has no main procedure; any other number must refer to a procedure
  // just loaded.
  if (mainProc != format::kNoMainProc && mainProc >= procs_.size()) throw LoadFault{erNoMainProc, {}};
  mainProc_ = mainProc;
  // Decoding waits until the type, procedure and variable tables are complete. The status changes
  // to isLoaded last, so an exception before that point does not leave a script marked as loaded.
  decodeProcs();
  status_ = isLoaded;
  return true;
}

// Returns the executor to the state without a script; host registrations and special imports stay.
// The order matters: frames, resources, variables and procedures go before the type records, since
// slots and attribute values need their types to be finalized.
void TPSExec::ClearScript() {
  destroyFrames();
  while (!resources_.empty()) {
    Resource res = resources_.back();
    // The entry is removed before its release function runs, so a callback that registers or
    // forgets resources does not disturb this loop. The newest resource is released first.
    resources_.pop_back();
    if (res.release) res.release(this, res.p);
  }
  exportedVars_.clear();
  stack_.Clear();
  globals_.Clear();
  procs_.clear();
  // Attribute values of a type may be of any type loaded so far (or of the
  // type itself): finalize them all before the first type record goes.
  for (auto& t : types_) t->attributes.clear();
  types_.clear();
  pointerType_ = nullptr;
  status_ = isNotLoaded;
  curProc_ = nullptr;
  code_ = nullptr;
  ip_ = 0;
  stackBase_ = -1;
  mainProc_ = format::kNoMainProc;
}

// Gives the global variables their initial values again without reloading. Slots and their types
// stay in place, so pointers to slots and variable numbers remain usable. Does nothing unless the
// status is isLoaded.
void TPSExec::ResetGlobals() {
  if (status_ != isLoaded) return;
  stack_.Clear();
  for (std::size_t i = globals_.Count(); i-- > 0;) {
    TPSSlot& s = globals_[i];
    // The old value must be finalized before InitValue overwrites it, or the strings and other
    // managed data it refers to would leak.
    if (s.type->needsFinalization) FinalizeValue(s.data, s.type);
    InitValue(s.data, s.type);
  }
}

// ---- host procedures and special imports ---------------------------------------

TPSRegisteredProc* TPSExec::RegisterHostProc(std::string_view name, TPSProcEntry entry, void* userWord1,
                                             void* userWord2) {
  auto rec = std::make_unique<TPSRegisteredProc>();
  // The name is cut to 255 bytes and upper-cased, and the hash is taken from that stored form,
  // since binding compares both.
  rec->name = FastUpperCase(name.substr(0, 255));
  rec->hash = MakeHash(rec->name);
  rec->entry = entry;
  rec->userWord1 = userWord1;
  rec->userWord2 = userWord2;
  registered_.push_back(std::move(rec));
  // The record is held by unique_ptr, so the returned pointer survives later registrations, until
  // ClearHostProcs. The caller can use it to set the release callback.
  return registered_.back().get();
}

void TPSExec::ClearHostProcs() {
  // Callbacks run newest first while the whole list still exists; the records are destroyed
  // afterwards. The standard procedures and a previously set interface import handler are then
  // registered again.
  for (auto it = registered_.rbegin(); it != registered_.rend(); ++it)
    if ((*it)->release) (*it)->release(this, it->get());
  registered_.clear();
  registerStandardProcs();
  if (interfaceImportHandler_) SetInterfaceImportHandler(interfaceImportHandler_, interfaceImportTag_);
}

void TPSExec::AddSpecialImport(std::string_view prefix, TPSSpecialImportHandler handler, void* tag) {
  if (!handler) return;
  // The prefix is kept as given and later compared exactly, so its case matters. An empty prefix
  // makes the handler a candidate for any declaration.
  specialImports_.push_back({std::string(prefix), MakeHash(prefix), handler, tag});
}

void TPSExec::ClearSpecialImports() { specialImports_.clear(); }

// Resolves one external procedure, by name if it has one and otherwise through the special import
// handlers. A name that is not registered fails at once without asking the handlers. Names are
// compared as they stand, so the script must hold them in upper case.
bool TPSExec::BindHostProcedure(std::string_view importName, TPSExternalProcRec* proc) {
  if (!importName.empty()) {
    const std::uint32_t h = MakeHash(importName);
    // Searching from the newest entry lets a later registration of the same name replace an
    // earlier one. The hash is compared first to avoid most string comparisons.
    for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
      const TPSRegisteredProc& reg = **it;
      if (reg.hash == h && reg.name == importName) {
        proc->entry = reg.entry;
        proc->userWord1 = reg.userWord1;
        proc->userWord2 = reg.userWord2;
        return true;
      }
    }
    return false;
  }
  const std::string_view decl = proc->decl;
  const auto colon = decl.find(':');
  // A declaration such as "class:X" gives the prefix "class". Without a colon the prefix is empty,
  // and just the handlers registered with an empty prefix are tried.
  const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : decl.substr(0, colon);
  const std::uint32_t h = MakeHash(prefix);
  for (auto it = specialImports_.rbegin(); it != specialImports_.rend(); ++it) {
    if (!it->prefix.empty() && (it->hash != h || it->prefix != prefix)) continue;
    // A handler that returns false declines the import, and the search goes on with the next older
    // one.
    if (it->handler(this, proc, it->tag)) return true;
  }
  return false;
}

// Frees what an import handler attached to the record, whether the script is cleared or the load
// fails after binding.
TPSExternalProcRec::~TPSExternalProcRec() {
  if (releaseUserData) releaseUserData(this);
}

// ---- tables ---------------------------------------------------------------------

std::uint32_t TPSExec::FindVarNo(std::string_view name) const {
  const std::string upper = FastUpperCase(name);
  const std::uint32_t h = MakeHash(upper);
  for (auto it = exportedVars_.rbegin(); it != exportedVars_.rend(); ++it)
    if (it->hash == h && it->name == upper) return it->varNo;
  // This value means not found; GlobalVarSlot turns such an out-of-range number into nullptr.
  return 0xFFFFFFFF;
}

TPSSlot* TPSExec::GlobalVarSlot(std::uint32_t varNo) { return varNo < globals_.Count() ? &globals_[varNo] : nullptr; }

// Returns the lowest type number with this base type, or -1 if the script has none.
std::int64_t TPSExec::FindBaseTypeNo(std::uint8_t baseType) const {
  for (std::size_t i = 0; i < types_.size(); ++i)
    if (types_[i]->baseType == baseType) return static_cast<std::int64_t>(i);
  return -1;
}

void TPSExec::RegisterResource(TPSResourceRelease release, void* p) { resources_.push_back({release, p}); }

void TPSExec::ForgetResource(void* p) {
  for (auto it = resources_.rbegin(); it != resources_.rend(); ++it)
    if (it->p == p) {
      // A reverse iterator's base() points one element past it, so the iterator is advanced first.
      // With it at index 2, it.base() is index 3 and next(it).base() is index 2. Just the newest
      // entry for p goes, and its release function is not called.
      resources_.erase(std::next(it).base());
      return;
    }
}

// Looks a resource up by its release function, which serves as the key for its kind; the newest
// match wins.
void* TPSExec::FindResource(TPSResourceRelease release) const {
  for (auto it = resources_.rbegin(); it != resources_.rend(); ++it)
    if (it->release == release) return it->p;
  return nullptr;
}

// Walks the resources of one kind from newest to oldest, with position as the cursor. Start with a
// large value, which is clamped to the last index. With matches at 0 and 2 of three entries, a
// start of 100 returns entry 2 and sets position to 1; the next call returns entry 0 and sets -1;
// the one after returns nullptr.
void* TPSExec::NextResource(TPSResourceRelease release, std::int64_t& position) const {
  std::int64_t i = std::min<std::int64_t>(position, static_cast<std::int64_t>(resources_.size()) - 1);
  for (; i >= 0; --i)
    if (resources_[static_cast<std::size_t>(i)].release == release) {
      position = i - 1;
      return resources_[static_cast<std::size_t>(i)].p;
    }
  position = -1;
  return nullptr;
}

}  // namespace pasrun
