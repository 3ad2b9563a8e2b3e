#pragma once
// TPSStack: the executor's stack of typed value slots (also used for the
// global variables). Slot data lives in a chain of blocks, so the address of a
// slot's value never moves while the slot exists (pointer slots stay valid).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/types.h"
#include "runtime/value.h"

namespace pasrun {

struct TPSSlot {
  const TPSTypeRec* type;
  std::uint8_t* data;   // the value (layout: value.h)
  std::uint32_t block;  // where the allocation started (for Pop)
  std::uint32_t offset;
};

class TPSStack {
 public:
  TPSStack();
  ~TPSStack();
  TPSStack(const TPSStack&) = delete;
  TPSStack& operator=(const TPSStack&) = delete;

  // Pushes an initialized slot of type t; nullptr when the stack limit
  // (kMaxBytes) would be passed.
  std::uint8_t* Push(const TPSTypeRec* t) {
    const std::size_t size = (t->memSize + 7) & ~std::size_t{7};
    if (used_ + size <= curCap_ && slots_.size() < kMaxSlots) {
      std::uint8_t* data = curData_ + used_;
      slots_.push_back({t, data, curBlock_, static_cast<std::uint32_t>(used_)});
      used_ += size;
      if (size <= 32) {
        // Small values: zero whole words (the slot is rounded up to 8 bytes).
        auto* w = reinterpret_cast<std::uint64_t*>(data);
        for (std::size_t i = 0; i < size / 8; ++i) w[i] = 0;
      } else {
        std::memset(data, 0, t->memSize);
      }
      return data;
    }
    return pushSlow(t);
  }
  // Finalizes and removes the top slot.
  void Pop() {
    TPSSlot& s = slots_.back();
    if (s.type->needsFinalization) FinalizeValue(s.data, s.type);
    if (s.block != curBlock_) selectBlock(s.block);
    used_ = s.offset;
    slots_.pop_back();
  }
  // Pops until Count() == n (never below).
  void PopTo(std::size_t n);
  // Finalizes every slot (newest first) and empties the stack.
  void Clear();

  std::size_t Count() const { return slots_.size(); }
  TPSSlot& operator[](std::size_t i) { return slots_[i]; }
  const TPSSlot& operator[](std::size_t i) const { return slots_[i]; }
  // Slot i; a negative i counts from the top (-1 = top). nullptr if absent.
  TPSSlot* Item(std::int64_t i);
  TPSSlot* Top() { return slots_.empty() ? nullptr : &slots_.back(); }

  // Typed reads and writes of slot i (negative from the top), converting as
  // the typed getters/setters of value.h do (pointer slots are followed).
  // They raise EPSTypeMismatch on an unsuitable type or a missing slot.
  std::int32_t GetInt(std::int64_t i);
  std::uint32_t GetUInt(std::int64_t i);
  std::int64_t GetInt64(std::int64_t i);
  long double GetReal(std::int64_t i);
  std::int64_t GetCurrency(std::int64_t i);
  std::string GetAnsiString(std::int64_t i);
  std::u16string GetWideString(std::int64_t i);
  void SetInt(std::int64_t i, std::int64_t v);
  void SetUInt(std::int64_t i, std::uint64_t v);
  void SetInt64(std::int64_t i, std::int64_t v) { SetInt(i, v); }
  void SetReal(std::int64_t i, long double v);
  void SetCurrency(std::int64_t i, std::int64_t scaled);
  void SetAnsiString(std::int64_t i, std::string_view v);
  void SetWideString(std::int64_t i, std::u16string_view v);

  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::uint64_t kMaxBytes = 512ull * 1024 * 1024;
  static constexpr std::size_t kMaxSlots = 16 * 1024 * 1024;

 private:
  TPSSlot& checked(std::int64_t i);
  std::uint8_t* pushSlow(const TPSTypeRec* t);
  void selectBlock(std::uint32_t b) {
    curBlock_ = b;
    curData_ = blocks_[b].data.get();
    curCap_ = blocks_[b].size;
  }
  struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
  };
  std::vector<TPSSlot> slots_;
  std::vector<Block> blocks_;
  std::uint32_t curBlock_ = 0;
  std::size_t used_ = 0;  // bytes used in curBlock_
  std::uint8_t* curData_ = nullptr;
  std::size_t curCap_ = 0;  // 0 until the first block exists
};

}  // namespace pasrun
