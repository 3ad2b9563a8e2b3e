/*
 * Parses container bytes in one forward pass into plain structs for tests to inspect.
 * readContainer takes the header, then types, procedures and variables in stored order, and cuts
 * out the code last, because a procedure entry holds only an offset and a length into the same
 * bytes. A short read, an unknown type code or a bad code range gives false and leaves the
 * Container partly filled, so check the result before using it. Entries are appended, so start
 * with an empty Container.
 */
#pragma once
// Reads a compiled-script container back for tests: header counts, type
// entries, procedure entries with their code, global variables.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/format/byte_reader.h"
#include "runtime/format/format.h"

namespace pasrun::testing {

struct TypeEntry {
  std::uint8_t code = 0;
  std::string exportName;
  std::string text;                   // class name or procedure-pointer declaration
  std::uint32_t number = 0;           // set bits, array element type
  std::uint32_t length = 0;           // static array length
  std::int32_t start = 0;             // static array start index
  std::vector<std::uint32_t> fields;  // record field types
};

struct ProcEntry {
  bool external = false;
  std::string name;
  std::string decl;  // import or export declaration
  std::string code;
};

struct VarEntry {
  std::uint32_t type = 0;
  std::string exportName;
};

struct Container {
  std::uint32_t version = 0, mainProc = 0;
  std::vector<TypeEntry> types;
  std::vector<ProcEntry> procs;
  std::vector<VarEntry> vars;

  // Script procedures have a name here only if they are exported; the others keep an empty one and
  // can't be found by name. The first match wins.
  int findProc(const std::string& name) const {
    for (std::size_t i = 0; i < procs.size(); ++i)
      if (procs[i].name == name) return static_cast<int>(i);
    return -1;
  }
};

inline bool readContainer(const std::string& bytes, Container& c) {
  format::ByteReader r(bytes);
  std::uint32_t magic, nt, np, nv, reserved;
  if (!r.u32(magic) || magic != format::kMagic || !r.u32(c.version) || !r.u32(nt) || !r.u32(np) || !r.u32(nv) ||
      !r.u32(c.mainProc) || !r.u32(reserved))
    return false;
  for (std::uint32_t i = 0; i < nt; ++i) {
    TypeEntry t;
    std::uint8_t b;
    if (!r.u8(b)) return false;
    t.code = b & format::kTypeCodeMask;
    switch (t.code) {
      case tcClass:
      case tcProcPtr:
        if (!r.text(t.text)) return false;
        break;
      case tcInterface:
        // The 16 bytes of the interface's GUID are passed over, not kept.
        if (!r.skip(16)) return false;
        break;
      case tcSet:
      case tcArray:
        if (!r.u32(t.number)) return false;
        break;
      case tcStaticArray:
        if (!r.u32(t.number) || !r.u32(t.length) || !r.i32(t.start)) return false;
        break;
      case tcRecord: {
        std::uint32_t n;
        if (!r.u32(n)) return false;
        for (std::uint32_t k = 0; k < n; ++k) {
          std::uint32_t f;
          if (!r.u32(f)) return false;
          t.fields.push_back(f);
        }
        break;
      }
      default:
        // The remaining codes carry no data of their own. An unknown code must end the read,
        // because the start of the next entry would be uncertain.
        if (!format::isPlainTypeCode(t.code)) return false;
    }
    if ((b & format::kTypeExportFlag) && !r.text(t.exportName)) return false;
    std::uint32_t attrs;
    // Entries with attributes are refused, since their contents aren't parsed here.
    if (!r.u32(attrs) || attrs != 0) return false;
    c.types.push_back(std::move(t));
  }
  struct Area {
    std::uint32_t proc, offset, length;
  };
  std::vector<Area> areas;
  for (std::uint32_t i = 0; i < np; ++i) {
    ProcEntry p;
    std::uint8_t flags;
    if (!r.u8(flags)) return false;
    p.external = flags & format::kProcExternal;
    if (p.external) {
      if (!r.shortText(p.name)) return false;
      if ((flags & format::kProcExport) && !r.text(p.decl)) return false;
    } else {
      // The index is kept because external procedures have no area: if procedure 0 is external,
      // the first area belongs to procedure 1.
      Area a{i, 0, 0};
      if (!r.u32(a.offset) || !r.u32(a.length)) return false;
      areas.push_back(a);
      if ((flags & format::kProcExport) && (!r.text(p.name) || !r.text(p.decl))) return false;
    }
    c.procs.push_back(std::move(p));
  }
  for (std::uint32_t i = 0; i < nv; ++i) {
    VarEntry v;
    std::uint8_t flags;
    if (!r.u32(v.type) || !r.u8(flags)) return false;
    if ((flags & format::kVarExportName) && !r.text(v.exportName)) return false;
    c.vars.push_back(std::move(v));
  }
  for (auto& a : areas) {
    // The offset is checked first so that the subtraction can't wrap; adding offset and length in
    // 32 bits could.
    if (a.length == 0 || a.offset > bytes.size() || bytes.size() - a.offset < a.length) return false;
    c.procs[a.proc].code = bytes.substr(a.offset, a.length);
  }
  return true;
}

}  // namespace pasrun::testing
