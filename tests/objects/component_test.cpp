/*
 * Exercises component ownership, naming, removal notices and property access by name. Components
 * are built in small owner trees and then freed in different orders, and the tests check who is
 * still alive and who was told. Watcher records the removal notices it gets. A component without
 * an owner is freed by the test itself, while an owned one goes with its owner.
 */
#include <gtest/gtest.h>

#include "objects/component.h"

namespace pasrun {
namespace {

// Remembers the last component it was told is going away.
class Watcher : public TComponent {
 public:
  using TComponent::TComponent;
  // Serves for comparing addresses only: the component may already be freed when a test reads
  // this.
  TComponent* removed = nullptr;
  int removals = 0;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
      removed = AComponent;
      ++removals;
    }
  }
};

TEST(TComponent, OwnerFreesWhatItOwnsAndFreeLeavesTheOwner) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TComponent(owner);
  auto* b = new TComponent(owner);
  auto* grandChild = new TComponent(a);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // Moving b to the front shifts a from index 0 to 1.
  b->SetComponentIndex(0);
  EXPECT_EQ(owner->Components(0), b);

  b->Free();
  EXPECT_FALSE(isLiveObject(b));
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_THROW(owner->Components(1), EListError);

  // Freeing the owner frees a, and a in turn frees grandChild.
  owner->Free();
  EXPECT_FALSE(isLiveObject(owner));
  EXPECT_FALSE(isLiveObject(a));
  EXPECT_FALSE(isLiveObject(grandChild));
}

TEST(TComponent, NamesAreIdentifiersUniqueInTheOwnerWithoutCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
  // b still has no name here, so an empty search text must not match unnamed components.
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  try {
    b->SetName("button1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "A component named button1 already exists");
  }
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  b->SetName("_ok2");
  EXPECT_EQ(b->Name(), "_ok2");
  auto* stranger = new TComponent(nullptr);
  stranger->SetName("Button1");
  // The refused stranger gets no owner, so the test has to free it.
  EXPECT_THROW(owner.InsertComponent(stranger), EComponentError);
  stranger->Free();
}

TEST(TComponent, FreeNotificationTellsWatchersOnceAndForgets) {
  auto* watcher = new Watcher(nullptr);
  auto* watched = new TComponent(nullptr);
  watcher->FreeNotification(watched);
  watched->Free();
  EXPECT_EQ(watcher->removed, watched);
  EXPECT_EQ(watcher->removals, 1);
  // The watched one has forgotten the watcher too: freeing the watcher now
  // touches nothing that is gone (ASan would report it).
  watcher->Free();

  // The other direction: a freed watcher is no longer told anything.
  auto* w2 = new Watcher(nullptr);
  auto* t2 = new TComponent(nullptr);
  w2->FreeNotification(t2);
  w2->Free();
  // Would reach the freed w2 if t2 still kept it on its list.
  t2->Free();
}

TEST(TComponent, OwnerIsToldWhenAnOwnedComponentGoes) {
  Watcher owner(nullptr);
  auto* child = new TComponent(&owner);
  // The child leaves the owner's list as it goes, so the owner's destructor does not free it
  // again.
  child->Free();
  EXPECT_EQ(owner.removed, child);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(TComponent, ClassRecordsAndPublishedProperties) {
  TComponent c(nullptr);
  EXPECT_EQ(c.ClassName(), "TComponent");
  EXPECT_TRUE(c.InheritsFrom(TPersistent::classRecord()));
  EXPECT_TRUE(c.InheritsFrom(TObject::classRecord()));
  const PropertyInfo* tag = c.ClassType().findProperty("TAG");
  ASSERT_NE(tag, nullptr);
  tag->set(c, PropertyValue{std::int64_t{42}});
  EXPECT_EQ(c.Tag(), 42);
  EXPECT_EQ(std::get<std::int64_t>(tag->get(c)), 42);
  const PropertyInfo* name = c.ClassType().findProperty("name");
  ASSERT_NE(name, nullptr);
  name->set(c, PropertyValue{std::string("Panel1")});
  EXPECT_EQ(c.Name(), "Panel1");
  // The name takes a text; an integer value is refused with an exception, not converted.
  EXPECT_THROW(name->set(c, PropertyValue{std::int64_t{1}}), HostError);
  EXPECT_EQ(c.ClassType().findProperty("Missing"), nullptr);

  // c becomes the owner and frees the new object when it goes out of scope, so there is no Free
  // here.
  TObject* created = TComponent::classRecord().create(&c);
  EXPECT_EQ(static_cast<TComponent*>(created)->Owner(), &c);
  EXPECT_EQ(objectAs<TPersistent>(created), created);
}

}  // namespace
}  // namespace pasrun
