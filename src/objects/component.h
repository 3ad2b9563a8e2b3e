#pragma once
// TPersistent (assignable objects) and TComponent (named, owned objects).
//
// A component owns the components whose Owner it is: freeing the owner frees
// them. Freeing a component removes it from its owner and sends
// Notification(component, opRemove) to every component that asked for it with
// FreeNotification (and to its owner's components), so they can drop their
// references.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/object.h"

namespace pasrun {

class TPersistent : public TObject {
 public:
  PASRUN_CLASS_RECORD
  // Copies Source into this object. The default asks Source to AssignTo this
  // object and fails with "Cannot assign a X to a Y" when neither knows how.
  virtual void Assign(TPersistent* source);

 protected:
  virtual void assignTo(TPersistent* dest);
  [[noreturn]] void assignError(TPersistent* source);
};

enum TOperation : std::uint8_t { opInsert, opRemove };

// TComponentStateE bits.
enum TComponentStateE : std::uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};

class TComponent : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;
  void beforeDestruction() override;

  TComponent* Owner() const { return owner_; }
  int32_t ComponentCount() const { return static_cast<int32_t>(components_.size()); }
  TComponent* Components(int32_t index) const;  // EListError when out of range
  int32_t ComponentIndex() const;               // -1 without owner
  void SetComponentIndex(int32_t value);
  SetBits ComponentState() const { return componentState_; }
  bool hasState(TComponentStateE s) const { return componentState_.contains(s); }
  int32_t DesignInfo() const { return designInfo_; }
  void SetDesignInfo(int32_t value) { designInfo_ = value; }
  const std::string& Name() const { return name_; }
  // Empty or an identifier, unique (without case) among the owner's
  // components; otherwise EComponentError.
  void SetName(const std::string& value);
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t value) { tag_ = value; }

  // The owned component with that name (without case), or null.
  TComponent* FindComponent(const std::string& name) const;
  void DestroyComponents();
  void Destroying();
  void FreeNotification(TComponent* component);
  void removeFreeNotification(TComponent* component);
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

 protected:
  // Told that AComponent was inserted into or is being removed from this
  // component's owner tree, or that a component this one watches is being
  // freed. Overrides drop references to it; call the inherited version.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  void detachFromOwner();
  void releaseFreeNotifications();

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  std::string name_;
  int32_t tag_ = 0;
  int32_t designInfo_ = 0;
  SetBits componentState_;
};

// True when s is a Pascal identifier (letter or underscore, then letters,
// digits, underscores).
bool isValidIdent(const std::string& s);

}  // namespace pasrun
