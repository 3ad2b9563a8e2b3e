/*
 * Checks the two file ends of a network transfer, a sink that stores received data and a source
 * that supplies data to send, and the loading of the client library. A sink is given the status
 * with start, takes the data in pieces through write and is closed with finish, while discard
 * drops what was written. Its creation mode decides whether the file is made, and an old one
 * emptied, in the constructor or later. The loading test depends on state of the whole process.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/network_files.h"
#include "library/network_transport.h"
#include "platform/loadable_library.h"

namespace pasrun::library {
namespace {

using NetworkFiles = testing::FileTestFolder;

TEST_F(NetworkFiles, ASinkMadeAtOnceTruncatesAndKeepsOnlyTheAcceptedStatus) {
  write("page.txt", "old contents");
  FileSink sink(path("page.txt"), FileSink::Creation::kNow);
  EXPECT_EQ(read("page.txt"), "");
  // The accepted status has to be set before start, which checks against it. For 404 start returns
  // false, and the file stays empty as the constructor left it.
  sink.acceptOnlyStatus(200);
  EXPECT_FALSE(sink.start(404));
  sink.finish();
  EXPECT_EQ(read("page.txt"), "");

  FileSink second(path("second.txt"), FileSink::Creation::kNow);
  second.acceptOnlyStatus(200);
  ASSERT_TRUE(second.start(200));
  EXPECT_TRUE(second.write("body "));
  EXPECT_TRUE(second.write("text"));
  // The bytes are compared only after finish, since written data may still be buffered before it.
  second.finish();
  EXPECT_EQ(read("second.txt"), "body text");
}

TEST_F(NetworkFiles, DiscardLeavesAnEmptyFile) {
  FileSink sink(path("partial.txt"), FileSink::Creation::kNow);
  ASSERT_TRUE(sink.start(200));
  ASSERT_TRUE(sink.write("half of it"));
  sink.discard();
  // Calling finish after discard is allowed and does not bring the dropped bytes back.
  sink.finish();
  EXPECT_TRUE(exists("partial.txt"));
  EXPECT_EQ(read("partial.txt"), "");
}

TEST_F(NetworkFiles, ASinkMadeWithTheDataLeavesAnOldFileAloneUntilDataComes) {
  write("kept.txt", "old");
  { FileSink unused(path("kept.txt"), FileSink::Creation::kWithFirstData); }
  // The sink above was destroyed without start or finish, so its file was never opened.
  EXPECT_EQ(read("kept.txt"), "old");

  FileSink empty(path("empty.txt"), FileSink::Creation::kWithFirstData);
  EXPECT_FALSE(exists("empty.txt"));
  empty.finish();  // a transfer of no bytes still makes the file
  EXPECT_TRUE(exists("empty.txt"));

  FileSink data(path("kept.txt"), FileSink::Creation::kWithFirstData);
  // No accepted status was set on this sink, so start takes 0 as well.
  ASSERT_TRUE(data.start(0));
  ASSERT_TRUE(data.write("new"));
  data.finish();
  EXPECT_EQ(read("kept.txt"), "new");
}

TEST_F(NetworkFiles, FilesThatCannotBeMadeOrOpenedRaiseWithTheName) {
  const std::string badName = path("no-folder/x.txt");
  try {
    FileSink sink(badName, FileSink::Creation::kNow);
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + badName + "\"");
  }
  // In this mode the constructor does not touch the file and cannot fail on it. The failure shows
  // as false from start, and throwIfFailed raises it afterwards.
  FileSink later(badName, FileSink::Creation::kWithFirstData);
  EXPECT_FALSE(later.start(0));
  EXPECT_THROW(later.throwIfFailed(), HostError);
  EXPECT_THROW(FileSink(root_.string(), FileSink::Creation::kNow), HostError) << "a folder";
  try {
    FileSource source(path("missing.txt"));
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path("missing.txt") + "\"");
  }
}

TEST_F(NetworkFiles, ASourceReadsTheWholeFileAndKnowsItsSize) {
  write("up.bin", std::string(70000, 'u') + "end");
  FileSource source(path("up.bin"));
  EXPECT_EQ(source.size(), 70003);
  std::string got;
  char buffer[4096];
  // A read may return less than the buffer holds, so the loop adds exactly n bytes and stops at 0
  // or at a negative result. With full reads, 70003 bytes take 17 blocks of 4096 and a last one of
  // 371.
  for (std::ptrdiff_t n; (n = source.read(buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  EXPECT_EQ(got, std::string(70000, 'u') + "end");
}

TEST(NetworkTransportLoading, TheClientLibraryComesInWithTheFirstTransferOnly) {
  // This holds only while nothing earlier in the same process has asked for the transport, because
  // a loaded library stays visible to all tests.
  EXPECT_FALSE(platform::libraryIsLoaded("libcurl.so.4")) << "loaded before any network function ran";
  networkTransport();
  EXPECT_TRUE(platform::libraryIsLoaded("libcurl.so.4"));
  // Repeated calls give the same object, so callers share one transport.
  EXPECT_EQ(&networkTransport(), &networkTransport());
}

}  // namespace
}  // namespace pasrun::library
