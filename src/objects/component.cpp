/*
 * Keeps two kinds of links between components: ownership, which forms a tree, and free
 * notification, which is a mutual watch between any two components. Both are stored on both sides
 * and are undone on both sides when a component goes away, so the surviving component holds no
 * stale pointer in these lists. Destruction marks the subtree, tells the watchers, frees the owned
 * components and then leaves the owner. Assignment between persistent objects is also settled
 * here, by asking the source when the target has no copy code of its own.
 */
#include "objects/component.h"

#include <algorithm>

namespace pasrun {

// ----------------------------------------------------------------- TPersistent

const TClass& TPersistent::classRecord() {
  static const TClass kRecord{
      "TPersistent", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TPersistent(); }};
  return kRecord;
}

void TPersistent::Assign(TPersistent* source) {
  if (source) {
    source->assignTo(this);
    return;
  }
  assignError(nullptr);
}

// The call goes back to the target so that the message can name both classes; a null source is
// reported as "nil".
void TPersistent::assignTo(TPersistent* dest) { dest->assignError(this); }

void TPersistent::assignError(TPersistent* source) {
  std::string sourceName = source ? std::string(source->ClassName()) : "nil";
  throw EConvertError("Cannot assign a " + sourceName + " to a " + std::string(ClassName()));
}

// ------------------------------------------------------------------ TComponent

namespace {
const PropertyInfo kComponentProperties[] = {
    publishedProperty<&TComponent::Name, &TComponent::SetName>("Name", "String"),
    publishedProperty<&TComponent::Tag, &TComponent::SetTag>("Tag", "LongInt"),
};
}  // namespace

const TClass& TComponent::classRecord() {
  static const TClass kRecord{"TComponent", &TPersistent::classRecord(), kComponentProperties,
                              [](TComponent* owner) -> TObject* { return new TComponent(owner); }};
  return kRecord;
}

bool isValidIdent(const std::string& s) {
  if (s.empty()) return false;
  // Plain ASCII ranges, independent of the locale: "_a1" passes, while "1a" and any accented
  // letter fail.
  auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    return letter(c) || (c >= '0' && c <= '9');
  });
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Free() has normally done all of this in BeforeDestruction; a component
  // deleted directly still leaves its owner and notifies its watchers.
  componentState_.bits |= 1u << csDestroying;
  releaseFreeNotifications();
  DestroyComponents();
  detachFromOwner();
}

// Done before the destructors run, while overrides of Notification in descendants can still be
// reached. The destructor repeats the steps, which then find empty lists and no owner.
void TComponent::beforeDestruction() {
  Destroying();
  releaseFreeNotifications();
  DestroyComponents();
  detachFromOwner();
}

void TComponent::releaseFreeNotifications() {
  // Each watcher is told once and forgets this component; this component
  // forgets it too, so neither keeps a dangling reference.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    // Both sides are unlinked before the handler runs, and the loop reads back() anew each turn,
    // so no iterator is held across a call that may change the list.
    freeNotifies_.pop_back();
    auto& theirs = other->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
}

void TComponent::detachFromOwner() {
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int32_t index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return components_[static_cast<std::size_t>(index)];
}

int32_t TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void TComponent::SetComponentIndex(int32_t value) {
  if (!owner_) return;
  auto& list = owner_->components_;
  int32_t current = ComponentIndex();
  if (current < 0) return;
  int32_t last = static_cast<int32_t>(list.size()) - 1;
  // The range is 0 to the last index: among 4 components, 9 becomes 3 and -1 becomes 0.
  value = std::clamp(value, 0, last);
  if (value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
}

void TComponent::SetName(const std::string& value) {
  if (value == name_) return;
  // An empty name skips both checks, so an owner may hold several unnamed components.
  if (!value.empty() && !isValidIdent(value)) throw EComponentError("'" + value + "' is not a valid component name");
  if (owner_ && !value.empty()) {
    TComponent* other = owner_->FindComponent(value);
    // The search ignores case and may find this component itself, which allows a change from
    // "button" to "Button".
    if (other && other != this) throw EComponentError("A component named " + value + " already exists");
  }
  name_ = value;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (detail::sameTextAscii(c->name_, name)) return c;
  return nullptr;
}

void TComponent::DestroyComponents() {
  // Newest first; each one removes itself from the list while it is freed.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    c->Free();
    // Guarantees that the loop ends if Free left c in the list. Only the pointer is compared; c is
    // not read again.
    if (!components_.empty() && components_.back() == c) components_.pop_back();
  }
}

void TComponent::Destroying() {
  // A marked component has already passed the mark on to those it owns, so the walk stops here.
  if (hasState(csDestroying)) return;
  componentState_.bits |= 1u << csDestroying;
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
    freeNotifies_.push_back(component);
  // The link is made in both directions, so whichever of the two is freed first can clear it in
  // the other.
  auto& theirs = component->freeNotifies_;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  componentState_.bits |= 1u << csFreeNotification;
}

void TComponent::removeFreeNotification(TComponent* component) {
  if (!component) return;
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
  auto& theirs = component->freeNotifies_;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component == this) return;
  // Walks up the owners to keep the tree free of cycles: if A owns B, B refuses to insert A.
  for (TComponent* o = this; o; o = o->owner_)
    if (o == component) throw EComponentError("A component cannot own itself or its owner");
  if (component->owner_ == this) return;
  if (!component->name_.empty()) {
    TComponent* other = FindComponent(component->name_);
    if (other) throw EComponentError("A component named " + component->name_ + " already exists");
  }
  // The checks above come first, so a refused insert leaves the component with its old owner.
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  // Sent while the component is still in the list and still has its owner; Notification skips the
  // component itself.
  Notification(component, opRemove);
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
  component->owner_ = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) removeFreeNotification(component);
  // Copy: a handler may change the list.
  std::vector<TComponent*> owned = components_;
  // An earlier handler may have freed a component that is still in the copy, hence the test before
  // each call.
  for (TComponent* c : owned)
    if (isLiveObject(c) && c != component) c->Notification(component, operation);
}

}  // namespace pasrun
