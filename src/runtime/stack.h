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
  std::uint8_t* data;  // the value (layout: value.h)
};

class TPSStack {
 public:
  TPSStack();
  ~TPSStack();
  TPSStack(const TPSStack&) = delete;
  TPSStack& operator=(const TPSStack&) = delete;

  // Pushes an initialized slot of type t; nullptr when the stack limit
  // (kMaxBytes / kMaxSlots) would be passed.
  [[gnu::always_inline]] std::uint8_t* Push(const TPSTypeRec* t) {
    const std::size_t size = (t->memSize + 7) & ~std::size_t{7};
    if (used_ + size + 32 <= curCap_ && top_ != end_) [[likely]] {
      std::uint8_t* data = curData_ + used_;
      top_->type = t;
      top_->data = data;
      ++top_;
      used_ += size;
      if (size <= 32) {
        // Small values: zero whole words (there is room after the slot).
        auto* w = reinterpret_cast<std::uint64_t*>(data);
        w[0] = 0;
        w[1] = 0;
        w[2] = 0;
        w[3] = 0;
      } else {
        std::memset(data, 0, t->memSize);
      }
      return data;
    }
    return pushSlow(t);
  }
  // Push for values the caller fills completely at once (pointers, return
  // addresses): the bytes are left as they are.
  [[gnu::always_inline]] std::uint8_t* PushUninitialized(const TPSTypeRec* t) {
    const std::size_t size = (t->memSize + 7) & ~std::size_t{7};
    if (used_ + size + 32 <= curCap_ && top_ != end_) [[likely]] {
      std::uint8_t* data = curData_ + used_;
      top_->type = t;
      top_->data = data;
      ++top_;
      used_ += size;
      return data;
    }
    return pushSlow(t);
  }
  // Whether PushUninitialized(t) would take its fast path (and so cannot fail).
  bool FitsUninitialized(const TPSTypeRec* t) const {
    const std::size_t size = (t->memSize + 7) & ~std::size_t{7};
    return used_ + size + 32 <= curCap_ && top_ != end_;
  }
  // Whether `n` pushes of values of at most 8 bytes each take the fast path
  // (they cannot fail).
  bool HasRoomFor(std::size_t n) const {
    return used_ + n * 8 + 32 <= curCap_ && static_cast<std::size_t>(end_ - top_) >= n;
  }
  // Finalizes and removes the top slot.
  [[gnu::always_inline]] void Pop() {
    TPSSlot& s = top_[-1];
    if (s.type->needsFinalization) {
      if (s.type->baseType != tcPointer || reinterpret_cast<const PointerValue*>(s.data)->ownsTarget)
        FinalizeValue(s.data, s.type);
    }
    removeTop();
  }
  // Removes the top slot, whose value the caller knows needs no finalization
  // (a plain value, a pointer that owns nothing, a return address).
  [[gnu::always_inline]] void PopPlain() { removeTop(); }
  // Pops until Count() == n (never below).
  void PopTo(std::size_t n) {
    while (Count() > n) Pop();
  }
  // Finalizes every slot (newest first) and empties the stack.
  void Clear();

  std::size_t Count() const { return static_cast<std::size_t>(top_ - slots_); }
  TPSSlot& operator[](std::size_t i) { return slots_[i]; }
  const TPSSlot& operator[](std::size_t i) const { return slots_[i]; }
  // Slot i; a negative i counts from the top (-1 = top). nullptr if absent.
  TPSSlot* Item(std::int64_t i);
  TPSSlot* Top() { return top_ == slots_ ? nullptr : top_ - 1; }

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
  static constexpr std::uint64_t kMaxBytes = 256ull * 1024 * 1024;
  static constexpr std::size_t kMaxSlots = 2 * 1024 * 1024;

 private:
  TPSSlot& checked(std::int64_t i);
  [[gnu::always_inline]] void removeTop() {
    --top_;
    // A slot that started a block sits at its start: only then can it be the crossing.
    const auto offset = static_cast<std::size_t>(top_->data - curData_);
    if (offset == 0 && static_cast<std::size_t>(top_ - slots_) == crossingAt_) [[unlikely]] {
      popCrossing();
    } else {
      used_ = offset;
    }
  }
  std::uint8_t* pushSlow(const TPSTypeRec* t);
  void popCrossing();
  bool growSlots();
  void selectBlock(std::uint32_t b) {
    curBlock_ = b;
    curData_ = blocks_[b].data.get();
    curCap_ = blocks_[b].size;
  }
  struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
  };
  // The slot array: [slots_, top_) in use, end_ its capacity. It may move
  // when it grows; slot values (in the blocks) never move.
  std::unique_ptr<TPSSlot[]> slotStore_;
  TPSSlot* slots_ = nullptr;
  TPSSlot* top_ = nullptr;
  TPSSlot* end_ = nullptr;
  std::vector<Block> blocks_;
  std::size_t crossingAt_ = SIZE_MAX;  // slot index of the newest crossing
  // Slots that started a new block, with where the previous block was left.
  struct Crossing {
    std::size_t slot;
    std::uint32_t block;
    std::size_t used;
  };
  std::vector<Crossing> crossings_;
  std::uint32_t curBlock_ = 0;
  std::size_t used_ = 0;  // bytes used in curBlock_
  std::uint8_t* curData_ = nullptr;
  std::size_t curCap_ = 0;  // 0 until the first block exists
};

}  // namespace pasrun
