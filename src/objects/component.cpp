#include "objects/component.h"

#include <algorithm>

namespace pasrun {

// ----------------------------------------------------------------- TPersistent

const TClass& TPersistent::classRecord() {
  static const TClass record{
      "TPersistent", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TPersistent(); }};
  return record;
}

void TPersistent::Assign(TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* source) {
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
  static const TClass record{"TComponent", &TPersistent::classRecord(), kComponentProperties,
                             [](TComponent* owner) -> TObject* { return new TComponent(owner); }};
  return record;
}

bool isValidIdent(const std::string& s) {
  if (s.empty()) return false;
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
  FComponentState.bits |= 1u << csDestroying;
  releaseFreeNotifications();
  DestroyComponents();
  detachFromOwner();
}

void TComponent::BeforeDestruction() {
  Destroying();
  releaseFreeNotifications();
  DestroyComponents();
  detachFromOwner();
}

void TComponent::releaseFreeNotifications() {
  // Each watcher is told once and forgets this component; this component
  // forgets it too, so neither keeps a dangling reference.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
}

void TComponent::detachFromOwner() {
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int32_t index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FComponents[static_cast<std::size_t>(index)];
}

int32_t TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void TComponent::SetComponentIndex(int32_t value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  int32_t current = ComponentIndex();
  if (current < 0) return;
  int32_t last = static_cast<int32_t>(list.size()) - 1;
  value = std::clamp(value, 0, last);
  if (value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
}

void TComponent::SetName(const std::string& value) {
  if (value == FName) return;
  if (!value.empty() && !isValidIdent(value)) throw EComponentError("'" + value + "' is not a valid component name");
  if (FOwner && !value.empty()) {
    TComponent* other = FOwner->FindComponent(value);
    if (other && other != this) throw EComponentError("A component named " + value + " already exists");
  }
  FName = value;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (detail::sameTextAscii(c->FName, name)) return c;
  return nullptr;
}

void TComponent::DestroyComponents() {
  // Newest first; each one removes itself from the list while it is freed.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    c->Free();
    if (!FComponents.empty() && FComponents.back() == c) FComponents.pop_back();
  }
}

void TComponent::Destroying() {
  if (HasState(csDestroying)) return;
  FComponentState.bits |= 1u << csDestroying;
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
  auto& theirs = component->FFreeNotifies;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
  FComponentState.bits |= 1u << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
  auto& theirs = component->FFreeNotifies;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component == this) return;
  for (TComponent* o = this; o; o = o->FOwner)
    if (o == component) throw EComponentError("A component cannot own itself or its owner");
  if (component->FOwner == this) return;
  if (!component->FName.empty()) {
    TComponent* other = FindComponent(component->FName);
    if (other) throw EComponentError("A component named " + component->FName + " already exists");
  }
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  Notification(component, opRemove);
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component), FComponents.end());
  component->FOwner = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Copy: a handler may change the list.
  std::vector<TComponent*> owned = FComponents;
  for (TComponent* c : owned)
    if (isLiveObject(c) && c != component) c->Notification(component, operation);
}

}  // namespace pasrun
