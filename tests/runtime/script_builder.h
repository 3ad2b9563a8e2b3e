/*
 * ScriptBuilder gathers types, procedures and variables in separate buffers and counts them;
 * build() joins them behind a 28-byte header and appends the procedure code. The number returned
 * for an entry is its index in its own table, and other entries use it to refer to it. References
 * and codes are not checked, so a test can put in a faulty one on purpose. Asm makes the
 * instruction bytes that internal() takes.
 */
#pragma once
// Builds compiled-script containers by hand for loader and executor tests.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/format/byte_writer.h"
#include "runtime/format/format.h"

namespace pasrun::test {

struct ScriptBuilder {
  std::uint32_t version = 23;
  // Means no main procedure; a test stores a number returned by internal() here.
  std::uint32_t mainProc = 0xFFFFFFFF;
  std::uint32_t typeCount = 0, procCount = 0, varCount = 0;
  format::ByteWriter types, procs, vars;
  struct Code {
    std::uint32_t procIndex;
    std::size_t patchAt;  // offset in procs of the (offset, length) pair
    std::string bytes;
  };
  std::vector<Code> codes;

  // A plain type entry (attribute block included); returns its number.
  std::uint32_t plain(std::uint8_t code, const std::string& exportName = {}) {
    // The top bit of the code byte says that an export name follows.
    types.u8(static_cast<std::uint8_t>(code | (exportName.empty() ? 0 : 0x80)));
    if (!exportName.empty()) types.text(exportName);
    types.u32(0);  // attributes
    return typeCount++;
  }
  // A raw type entry: code byte and payload; the attribute block is added.
  std::uint32_t raw(std::uint8_t code, const std::string& payload) {
    types.u8(code);
    types.bytes(payload);
    types.u32(0);
    return typeCount++;
  }
  std::uint32_t record(const std::vector<std::uint32_t>& fields) {
    format::ByteWriter w;
    w.u32(static_cast<std::uint32_t>(fields.size()));
    for (auto f : fields) w.u32(f);
    return raw(tcRecord, w.data());
  }
  std::uint32_t array(std::uint32_t element) {
    format::ByteWriter w;
    w.u32(element);
    return raw(tcArray, w.data());
  }
  std::uint32_t staticArray(std::uint32_t element, std::uint32_t length, std::int32_t start) {
    format::ByteWriter w;
    w.u32(element);
    w.u32(length);
    w.i32(start);
    return raw(tcStaticArray, w.data());
  }
  std::uint32_t set(std::uint32_t bits) {
    format::ByteWriter w;
    w.u32(bits);
    return raw(tcSet, w.data());
  }
  std::uint32_t external(const std::string& name, const std::string& decl = {}) {
    // The leading byte gives the kind: 1 has a name only, 3 a name and a declaration, and 0, in
    // internal(), a code range.
    procs.u8(decl.empty() ? 1 : 3);
    procs.shortText(name);
    if (!decl.empty()) procs.text(decl);
    return procCount++;
  }
  std::uint32_t internal(const std::string& code) {
    procs.u8(0);
    // Taken after the kind byte and before the two zero words, so patchAt points at the first of
    // them. They stay zero until build() knows where the code lands.
    codes.push_back({procCount, procs.size(), code});
    procs.u32(0);
    procs.u32(0);
    return procCount++;
  }
  std::uint32_t var(std::uint32_t type, const std::string& exportName = {}) {
    vars.u32(type);
    vars.u8(exportName.empty() ? 0 : 1);
    if (!exportName.empty()) vars.text(exportName);
    return varCount++;
  }

  std::string build() {
    format::ByteWriter out;
    out.u32(format::kMagic);
    out.u32(version);
    out.u32(typeCount);
    out.u32(procCount);
    out.u32(varCount);
    out.u32(mainProc);
    out.u32(0);
    out.bytes(types.data());
    // Turns offsets within procs into offsets within the container. With one plain type of 5
    // bytes, procStart is 33; a single internal procedure has patchAt 1, so its code offset goes
    // to 34 and its length to 38. Without variables the code starts at 42.
    const std::size_t procStart = out.size();
    out.bytes(procs.data());
    out.bytes(vars.data());
    for (auto& c : codes) {
      const std::size_t at = out.size();
      out.bytes(c.bytes);
      out.patchU32(procStart + c.patchAt, static_cast<std::uint32_t>(at));
      out.patchU32(procStart + c.patchAt + 4, static_cast<std::uint32_t>(c.bytes.size()));
    }
    return out.take();
  }
};

// Instruction byte helpers.
struct Asm {
  format::ByteWriter w;
  Asm& op(std::uint8_t o) {
    w.u8(o);
    return *this;
  }
  Asm& u8(std::uint8_t v) {
    w.u8(v);
    return *this;
  }
  Asm& u32(std::uint32_t v) {
    w.u32(v);
    return *this;
  }
  Asm& i32(std::int32_t v) {
    w.i32(v);
    return *this;
  }
  // The first byte of an operand selects its form: 0 is a variable, 1 a constant with its type
  // number, 2 a variable with an index.
  Asm& var(std::uint32_t n) {
    w.u8(0);
    w.u32(n);
    return *this;
  }
  Asm& constS32(std::uint32_t type, std::int32_t v) {
    w.u8(1);
    w.u32(type);
    w.i32(v);
    return *this;
  }
  Asm& constStr(std::uint32_t type, const std::string& s) {
    w.u8(1);
    w.u32(type);
    w.text(s);
    return *this;
  }
  Asm& idx(std::uint32_t n, std::uint32_t i) {
    w.u8(2);
    w.u32(n);
    w.u32(i);
    return *this;
  }
  std::size_t size() const { return w.size(); }
  std::string str() const { return w.data(); }
};

}  // namespace pasrun::test
