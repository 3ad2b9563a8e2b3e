// Freeing what was left alive after a mark: newest first, each object once,
// and nothing made before the mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/component.h"
#include "objects/strings.h"

namespace pasrun {
namespace {

std::vector<std::string>& freedNames() {
  static std::vector<std::string> names;
  return names;
}

// A component that writes its name down when it is destroyed.
class Recorded : public TComponent {
 public:
  Recorded(const std::string& name, TComponent* owner = nullptr) : TComponent(owner), label_(name) {}
  ~Recorded() override { freedNames().push_back(label_); }

 private:
  std::string label_;
};

// One that makes another object while it is destroyed.
class MakesOneWhenFreed : public TObject {
 public:
  ~MakesOneWhenFreed() override { new Recorded("made while freeing"); }
};

TEST(ObjectRegistry, FreesWhatWasMadeAfterTheMarkNewestFirstAndOnce) {
  freedNames().clear();
  Recorded before("before");
  const std::uint64_t mark = ObjectRegistry::mark();
  const std::size_t liveBefore = ObjectRegistry::liveCount();

  auto* early = new Recorded("early");  // given to an owner made after it
  auto* owner = new Recorded("owner");
  owner->InsertComponent(early);
  new Recorded("owned", owner);
  auto* freedByScript = new Recorded("freed by the script");
  auto* list = new TStringList();
  list->AddObject("x", new Recorded("in a list"));
  new Recorded("last");
  freedByScript->Free();
  freedNames().clear();

  EXPECT_EQ(ObjectRegistry::freeMadeAfter(mark), 5u);
  // "owner" frees "owned" (made after it, so freed already) and "early" (made
  // before it): each goes once.
  EXPECT_EQ(freedNames(), (std::vector<std::string>{"last", "in a list", "owned", "early", "owner"}));
  EXPECT_EQ(ObjectRegistry::liveCount(), liveBefore);
  EXPECT_TRUE(isLiveObject(&before));
}

TEST(ObjectRegistry, ObjectsMadeWhileFreeingAreFreedToo) {
  freedNames().clear();
  const std::uint64_t mark = ObjectRegistry::mark();
  const std::size_t liveBefore = ObjectRegistry::liveCount();
  new MakesOneWhenFreed();
  EXPECT_EQ(ObjectRegistry::freeMadeAfter(mark), 2u);
  EXPECT_EQ(freedNames(), (std::vector<std::string>{"made while freeing"}));
  EXPECT_EQ(ObjectRegistry::liveCount(), liveBefore);
  EXPECT_EQ(ObjectRegistry::freeMadeAfter(mark), 0u);
}

}  // namespace
}  // namespace pasrun
