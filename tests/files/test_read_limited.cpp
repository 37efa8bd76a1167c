// Every file we read goes through ReadLimited: it must never wait on a
// special file nor read past the bound of the file's kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/files/ReadLimited.h"

namespace ostak {
namespace {

class ReadLimitedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/ostak-read-XXXXXX";
    // mkdtemp fills in the XXXXXX inside name itself, so name then holds the path of a fresh
    // directory made for this test alone.
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  // The whole directory goes, including the fifo, links and folder that a test made in it.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  void Write(const char* name, const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before any read.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string dir_;
};

TEST_F(ReadLimitedTest, SpecialFilesAreRefusedAtOnce) {
  // This builds a fifo, links to two endless devices and a directory. Each must come back at once
  // as NotAFile, with no bytes and a reason, rather than block or stream.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", Path("zero").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/urandom", Path("random").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
  for (const char* name : {"pipe", "zero", "random", "folder"}) {
    const FileRead read = ReadLimited(Path(name), FileKind::Settings);
    EXPECT_EQ(read.status, FileRead::Status::NotAFile) << name;
    EXPECT_TRUE(read.bytes.empty()) << name;
    EXPECT_FALSE(read.Why().empty()) << name;
  }
  EXPECT_EQ(ReadLimited(Path("none"), FileKind::Help).status, FileRead::Status::Missing);
  // A path that passes through the fifo as if it were a folder counts as Missing, not NotAFile.
  EXPECT_EQ(ReadLimited(Path("pipe/x"), FileKind::Help).status, FileRead::Status::Missing);
}

TEST_F(ReadLimitedTest, TheBoundIsTheLastByteAllowed) {
  struct Case {
    std::size_t size;
    FileRead::Status status;
  } const cases[] = {{0, FileRead::Status::Ok},
                     {100, FileRead::Status::Ok},
                     {101, FileRead::Status::TooLarge},
                     {100000, FileRead::Status::TooLarge}};
  for (const Case& c : cases) {
    std::string bytes(c.size, 'x');
    // The last byte differs from the rest, so a read that drops or misplaces it fails the compare.
    if (c.size) bytes[c.size - 1] = 'y';
    Write("f", bytes);
    const FileRead read = ReadLimited(Path("f"), 100);
    EXPECT_EQ(read.status, c.status) << c.size;
    // Even a refused file hands back its first 100 bytes: for 101 bytes that is all but the final
    // 'y', and for 0 bytes it is empty.
    EXPECT_EQ(read.bytes, bytes.substr(0, 100)) << c.size;
  }
}

TEST_F(ReadLimitedTest, UnreadableFileSaysSo) {
  // The superuser bypasses file modes, so the check below could not fail for it.
  if (::geteuid() == 0) GTEST_SKIP() << "the system lets the superuser read any file";
  Write("locked", "Mia:5000\r\n");
  // Mode 0200 lets the owner write but not read, so opening the file to read fails.
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0200), 0);
  const FileRead read = ReadLimited(Path("locked"), FileKind::ScoreTable);
  EXPECT_EQ(read.status, FileRead::Status::Unreadable);
  // "ermission" matches both "Permission" and "permission".
  EXPECT_NE(read.Why().find("ermission"), std::string::npos) << read.Why();
}

}  // namespace
}  // namespace ostak
