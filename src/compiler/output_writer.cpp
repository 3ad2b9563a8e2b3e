// Writes the compiled-script container and completes the debug output.
#include <array>

#include "compiler/compiler_internal.h"

namespace pasrun {

namespace {

// The base type code a type is stored with.
std::uint8_t storedBase(TPSType* t) {
  switch (t->baseType()) {
    case tcEnum: {
      // The width follows the highest ordinal: 255 still fits tcU8, 256 needs tcU16 and 65536
      // needs tcU32.
      std::uint32_t hi = static_cast<TPSEnumType*>(t)->highValue;
      return hi <= 255 ? tcU8 : hi <= 65535 ? tcU16 : tcU32;
    }
    case tcType:
    case tcNotificationVariant:
      return tcU32;
    case tcExtClass:
      return tcClass;
    default:
      return t->baseType();
  }
}

}  // namespace

// Builds the result's type number, or -1 for none, then one mark and type number per parameter,
// with @ for pmIn and ! for any other mode. A procedure without result that takes a pmIn parameter
// of type 3 and a by-reference one of type 5 gives "-1 @3 !5". The numbers are final only after
// writeOutput has marked the types.
std::string TPSPascalCompiler::exportDeclText(const TPSInternalProcedure& p) const {
  std::string s = p.decl.result ? std::to_string(resolveAlias(p.decl.result)->finalTypeNo) : "-1";
  for (auto& prm : p.decl.params) {
    s += prm.mode == pmIn ? " @" : " !";
    TPSType* t = resolveAlias(prm.type);
    s += std::to_string(t ? t->finalTypeNo : 0);
  }
  return s;
}

// Has the same layout as exportDeclText but spells types by name, so it does not depend on type
// numbering. A missing result becomes "0", and a parameter without a type leaves just its mark.
std::string TPSPascalCompiler::exportCheckText(const TPSInternalProcedure& p) const {
  std::string s = p.decl.result ? resolveAlias(p.decl.result)->name : "0";
  for (auto& prm : p.decl.params) {
    s += prm.mode == pmIn ? " @" : " !";
    TPSType* t = resolveAlias(prm.type);
    s += t ? t->name : std::string();
  }
  return s;
}

// Emits two debug records for one procedure: tag 2 lists the result and parameters, tag 3 the
// locals. Each name is closed by a 1 byte and each list by a 0 byte, so an empty list is just the
// 0. "Result" comes first, which shifts the parameters by one entry in functions.
void TPSPascalCompiler::writeProcDebugRecords(TPSInternalProcedure* proc, int procNo) {
  debug_.u8(2);
  debug_.u32(static_cast<std::uint32_t>(procNo));
  if (proc->decl.result) {
    debug_.bytes("Result");
    debug_.u8(1);
  }
  for (auto& prm : proc->decl.params) {
    debug_.bytes(prm.originalName);
    debug_.u8(1);
  }
  debug_.u8(0);
  debug_.u8(3);
  debug_.u32(static_cast<std::uint32_t>(procNo));
  for (auto& lv : proc->locals) {
    debug_.bytes(lv.originalName);
    debug_.u8(1);
  }
  debug_.u8(0);
}

bool TPSPascalCompiler::writeOutput() {
  // Every type a variable, parameter or procedure needs is marked by now;
  // script procedures' parameter types need numbers for the export text.
  for (auto& pr : procs_) {
    if (!pr->isInternal()) continue;
    auto* ip = static_cast<TPSInternalProcedure*>(pr.get());
    markTypeUsed(ip->decl.result);
    for (auto& prm : ip->decl.params) markTypeUsed(prm.type);
  }
  for (auto& v : vars_) markTypeUsed(v->type);

  std::vector<TPSType*> byNo(static_cast<std::size_t>(usedTypeCounter_), nullptr);
  for (auto& t : types_)
    if (t->used && t->finalTypeNo >= 0) byNo[t->finalTypeNo] = t.get();
  // Class types of host variables whose class was never needed.
  for (auto& t : preparedClassTypes_)
    if (t->used && t->finalTypeNo >= 0) byNo[t->finalTypeNo] = t.get();

  format::ByteWriter w;
  w.reserve(4096);
  w.u32(format::kMagic);
  w.u32(format::kCurrentVersion);
  w.u32(static_cast<std::uint32_t>(byNo.size()));
  w.u32(static_cast<std::uint32_t>(procs_.size()));
  w.u32(static_cast<std::uint32_t>(vars_.size()));
  w.u32(mainProcNo_ >= 0 ? static_cast<std::uint32_t>(mainProcNo_) : format::kNoMainProc);
  w.u32(0);

  for (TPSType* t : byNo) {
    if (!t) return err(ceInternalError, "type numbering");
    std::uint8_t code = storedBase(t);
    bool named = t->exportName && !t->name.empty();
    w.u8(static_cast<std::uint8_t>(code | (named ? format::kTypeExportFlag : 0)));
    switch (t->baseType()) {
      case tcClass:
        w.text(t->name);
        break;
      case tcExtClass: {
        std::string n = upperName(static_cast<TPSUndefinedClassType*>(t)->externalClassName);
        w.text(n);
        break;
      }
      case tcProcPtr:
        w.text(makeImportDecl(static_cast<TPSProceduralType*>(t)->decl));
        break;
      case tcInterface: {
        TPSInterface* i = static_cast<TPSInterfaceType*>(t)->intf;
        w.bytes(i ? i->guid : std::array<std::uint8_t, 16>{}.data(), 16);
        break;
      }
      case tcSet:
        w.u32(static_cast<TPSSetType*>(t)->bitSize());
        break;
      case tcArray:
        w.u32(static_cast<std::uint32_t>(resolveAlias(static_cast<TPSArrayType*>(t)->elementType)->finalTypeNo));
        break;
      case tcStaticArray: {
        auto* sa = static_cast<TPSStaticArrayType*>(t);
        w.u32(static_cast<std::uint32_t>(resolveAlias(sa->elementType)->finalTypeNo));
        w.u32(static_cast<std::uint32_t>(sa->length));
        w.i32(static_cast<std::int32_t>(sa->startIndex));
        break;
      }
      case tcRecord: {
        auto* rt = static_cast<TPSRecordType*>(t);
        w.u32(static_cast<std::uint32_t>(rt->fields.size()));
        for (auto& f : rt->fields) w.u32(static_cast<std::uint32_t>(resolveAlias(f.type)->finalTypeNo));
        break;
      }
      default:
        break;
    }
    if (named) w.text(t->name);
    w.u32(0);  // attributes
  }

  std::vector<std::size_t> codeFields(procs_.size(), 0);
  for (std::size_t i = 0; i < procs_.size(); ++i) {
    TPSProcedure* pr = procs_[i].get();
    if (pr->isInternal()) {
      auto* ip = static_cast<TPSInternalProcedure*>(pr);
      w.u8(format::kProcExport);
      codeFields[i] = w.size();
      w.u32(0);
      w.u32(0);
      w.text(ip->name);
      w.text(exportDeclText(*ip));
    } else {
      TPSRegProc* rp = static_cast<TPSExternalProcedure*>(pr)->regProc;
      bool withDecl = !rp->importDecl.empty();
      w.u8(static_cast<std::uint8_t>(format::kProcExternal | (withDecl ? format::kProcExport : 0)));
      if (!w.shortText(rp->exportName ? rp->name : std::string())) return err(ceInternalError, "name");
      if (withDecl) w.text(rp->importDecl);
    }
  }

  for (auto& v : vars_) {
    w.u32(static_cast<std::uint32_t>(resolveAlias(v->type)->finalTypeNo));
    bool named = !v->exportName.empty();
    w.u8(named ? format::kVarExportName : 0);
    if (named) w.text(v->exportName);
  }

  for (std::size_t i = 0; i < procs_.size(); ++i) {
    if (!procs_[i]->isInternal()) continue;
    auto* ip = static_cast<TPSInternalProcedure*>(procs_[i].get());
    if (ip->code.size() == 0) ip->code.u8(format::opReturn);
    std::uint32_t offset = static_cast<std::uint32_t>(w.size());
    w.bytes(ip->code.data());
    w.patchU32(codeFields[i], offset);
    w.patchU32(codeFields[i] + 4, static_cast<std::uint32_t>(ip->code.size()));
  }
  output_ = w.take();

  debug_.u8(0);
  for (auto& pr : procs_) {
    if (pr->isInternal()) {
      auto* ip = static_cast<TPSInternalProcedure*>(pr.get());
      if (ip->name != "!MAIN") debug_.bytes(ip->originalName);
    } else {
      debug_.bytes(static_cast<TPSExternalProcedure*>(pr.get())->regProc->originalName);
    }
    debug_.u8(1);
  }
  debug_.u8(0);
  debug_.u8(1);
  for (auto& v : vars_) {
    debug_.bytes(v->originalName);
    debug_.u8(1);
  }
  debug_.u8(0);
  return true;
}

}  // namespace pasrun
