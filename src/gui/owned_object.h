#pragma once
// An object of the class library that a control or menu item owns and hands
// to scripts (a control's Font, a shape's Brush, a button's Glyph): made on
// first use, freed with its owner. A script that frees it gets a new one on
// the next use; the object is known by its serial number, so an object made
// later at the same address is never taken for it.
#include <cstdint>
#include <functional>

#include "objects/object.h"

namespace pasrun::gui {

template <class T>
class OwnedObject {
 public:
  // `made` prepares a new object (its change observer, its first values).
  explicit OwnedObject(std::function<void(T&)> made = {}) : made_(std::move(made)) {}
  ~OwnedObject() {
    if (T* object = existing()) object->Free();
  }
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;

  T* get() {
    if (T* object = existing()) return object;
    object_ = new T();
    serial_ = ObjectRegistry::serialOf(object_);
    if (made_) made_(*object_);
    return object_;
  }
  // The object if it has been made and still lives, else null.
  T* existing() const { return object_ && ObjectRegistry::serialOf(object_) == serial_ ? object_ : nullptr; }

 private:
  T* object_ = nullptr;
  std::uint64_t serial_ = 0;
  std::function<void(T&)> made_;
};

}  // namespace pasrun::gui
