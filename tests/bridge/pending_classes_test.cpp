// Classes left pending in the class importer (the GUI classes wait so for
// their module): bound by the first look-up that misses, once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bridge/class_description.h"
#include "bridge/class_importer.h"
#include "bridge/classes_registration.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

std::string addDecl() {
  std::string d = "class:TSTRINGLIST|ADD|";
  d += '\0';
  d += '\1';
  d += '\0';
  return d;
}

class PendingClasses : public ::testing::Test {
 protected:
  PendingClasses() {
    registerGroupClasses(importer, standardGroupBinding());
    importer.AddPendingClasses([this](TPSRuntimeClassImporter& target) {
      ++binds;
      registerGroupClasses(target, classesGroupBinding());
    });
    BindClassImporter(exec, importer);
  }
  bool import(const std::string& decl) {
    procs.push_back(std::make_unique<TPSExternalProcRec>());
    procs.back()->decl = decl;
    return exec.BindHostProcedure("", procs.back().get());
  }
  int binds = 0;
  TPSRuntimeClassImporter importer;
  TPSExec exec;
  std::vector<std::unique_ptr<TPSExternalProcRec>> procs;
};

TEST_F(PendingClasses, WaitUntilALookUpMissesThenBindOnce) {
  const std::size_t bound = importer.Count();
  EXPECT_NE(importer.FindClass("TObject"), nullptr);  // bound already: nothing runs
  EXPECT_EQ(binds, 0);
  EXPECT_EQ(importer.Count(), bound);

  EXPECT_TRUE(import(addDecl()));  // TStringList is one of the pending classes
  EXPECT_EQ(binds, 1);
  EXPECT_FALSE(importer.HasPendingClasses());
  EXPECT_GT(importer.Count(), bound);

  EXPECT_EQ(importer.FindClass("TNoSuchClass"), nullptr);  // a later miss runs nothing again
  EXPECT_TRUE(import(addDecl()));
  EXPECT_EQ(binds, 1);
}

TEST_F(PendingClasses, AddingAClassDoesNotBindThem) {
  TPSRuntimeClassImporter fresh;
  int runs = 0;
  fresh.AddPendingClasses([&runs](TPSRuntimeClassImporter&) { ++runs; });
  registerGroupClasses(fresh, standardGroupBinding());  // Add looks for an entry of that name first
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(fresh.HasPendingClasses());
  fresh.Clear();
  EXPECT_EQ(fresh.FindClass("TNoSuchClass"), nullptr);
  EXPECT_EQ(runs, 0);  // Clear drops them
}

}  // namespace
}  // namespace pasrun
