// Files written over an earlier, longer file hold exactly the new content (the earlier file
// is emptied when opened), each held while the run goes on, and a write that fails is
// recorded with the system's reason.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "io/filehold.h"
#include "io/recfile.h"
#include "io/textfile.h"
#include "support/filesizelimit.h"
#include "support/workdir.h"

namespace torva {
namespace {

const std::string kOld(70000, 'Z');  // an earlier run's file, longer than the new one

// A text file opened for writing over an earlier run's file "r.txt".
class Rewrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("r.txt", kOld);
    ASSERT_TRUE(f.open_write("r.txt"));
  }
  testing::WorkDir dir;
  TextFile f;
};

TEST_F(Rewrite, TextFileKeepsOnlyTheNewLines) {
  f.line("first").A("open line");
  f.close();  // the open line is ended by the close
  EXPECT_FALSE(f.write_failed());
  EXPECT_EQ(dir.read("r.txt"), "first\nopen line\n");
}

TEST_F(Rewrite, RewoundFileKeepsItsFarthestContent) {
  // A rewound file written again over a shorter stretch keeps the rest of what it held
  // before the rewind, as a file emptied once at its opening would.
  f.line("aaaa").line("bbbb");
  f.rewind();
  f.line("cc");
  f.close();
  EXPECT_EQ(dir.read("r.txt"), "cc\na\nbbbb\n");
}

TEST_F(Rewrite, EmptyRunAndRecordFileAndWholeFile) {
  for (const char* n : {"e.txt", "r.bin", "w.txt"}) dir.write(n, kOld);
  {
    TextFile e;
    ASSERT_TRUE(e.open_write("e.txt"));
  }
  EXPECT_EQ(dir.read("e.txt"), "");
  {
    RecFile r;
    ASSERT_TRUE(r.open_write("r.bin"));
    r.i32(7).end();
  }
  EXPECT_EQ(dir.read("r.bin"), std::string("\4\0\0\0\7\0\0\0\4\0\0\0", 12));
  EXPECT_TRUE(rewrite_file("w.txt", "0\n"));
  EXPECT_EQ(dir.read("w.txt"), "0\n");
  EXPECT_TRUE(rewrite_file("new.txt", "1\n"));  // a missing file is created
  EXPECT_EQ(dir.read("new.txt"), "1\n");
}

// A file that is emptied holds nothing of the earlier file at any moment: what is written
// so far, and nothing after it.
TEST_F(Rewrite, OpenedFileHoldsNothingOfTheEarlierOne) {
  EXPECT_EQ(dir.read("r.txt"), "");
  f.line("first");
  f.flush();
  EXPECT_EQ(dir.read("r.txt"), "first\n");
}

// A report reached through a link stays where the link points; a file of one name keeps its
// permissions.
TEST(TextFileWrites, ALinkedFileIsWrittenThroughItsLinkAndPermissionsStay) {
  testing::WorkDir dir;
  dir.write("target.txt", kOld);
  std::filesystem::create_symlink("target.txt", dir.path() / "link.txt");
  dir.write("own.txt", kOld);
  std::filesystem::permissions(dir.path() / "own.txt", std::filesystem::perms(0640));
  for (const char* n : {"link.txt", "own.txt"}) {
    TextFile f;
    ASSERT_TRUE(f.open_write(n));
    f.line("new");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.txt"));
  EXPECT_EQ(dir.read("target.txt"), "new\n");
  EXPECT_EQ(dir.read("own.txt"), "new\n");
  EXPECT_EQ(std::filesystem::status(dir.path() / "own.txt").permissions(),
            std::filesystem::perms(0640));
}

// Whether another run (here another open file, locked as a run holds its files) can hold the
// file `name` now; the lock it took is let go at once.
bool another_run_could_hold(const testing::WorkDir& dir, const std::string& name) {
  const int fd = ::open((dir.path() / name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// A run holds every file it writes (by the file, whatever names reach it) until it ends: a
// file that another run holds is refused, its reason said as such, and left as it was; a
// report made anew in place of an earlier one of its name is held from its making, so a hard
// link made to it later gives no second run a way in, also once its writer has closed it.
TEST(TextFileWrites, AFileIsHeldFromItsOpeningToTheRunsEndAndOneHeldElsewhereIsLeftAlone) {
  testing::WorkDir dir;
  begin_run_holds();
  dir.write("theirs.txt", kOld);
  const int theirs = ::open((dir.path() / "theirs.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(theirs, LOCK_EX | LOCK_NB), 0);
  {
    TextFile f;
    EXPECT_FALSE(f.open_write("theirs.txt"));
    EXPECT_EQ(upper_reason(errno), "ANOTHER RUN IS WRITING IT UNDER ANOTHER NAME (A LINK TO ONE FILE)");
    EXPECT_FALSE(f.open_append("theirs.txt"));
    RecFile r;
    EXPECT_FALSE(r.open_write("theirs.txt"));
  }
  ::close(theirs);
  EXPECT_EQ(dir.read("theirs.txt"), kOld);

  dir.write("mine.txt", kOld);
  TextFile f;
  ASSERT_TRUE(f.open_write("mine.txt"));
  std::filesystem::create_hard_link(dir.path() / "mine.txt", dir.path() / "link.txt");
  EXPECT_FALSE(another_run_could_hold(dir, "link.txt"));
  f.line("new");
  f.close();
  EXPECT_FALSE(another_run_could_hold(dir, "link.txt"));
  end_run_holds();
  EXPECT_TRUE(another_run_could_hold(dir, "link.txt"));
  EXPECT_EQ(dir.read("link.txt"), "new\n");
}

// A report made anew in place of an earlier run's file of its name lets the earlier file go
// at once: no descriptor of the run keeps it open, nor its space on the disk taken (an
// earlier run's large reports would otherwise stay on the disk, nameless, until the run
// ends).
TEST(TextFileWrites, AnEarlierFileMadeAnewIsLetGoAtOnce) {
  namespace fs = std::filesystem;
  testing::WorkDir dir;
  dir.write("r.txt", kOld);
  struct stat old {};
  ASSERT_EQ(::stat("r.txt", &old), 0);
  begin_run_holds();
  TextFile f;
  ASSERT_TRUE(f.open_write("r.txt"));
  struct stat now {};
  ASSERT_EQ(::stat("r.txt", &now), 0);
  EXPECT_NE(now.st_ino, old.st_ino) << "not made anew";
  int kept = 0;
  const std::string gone = (dir.path() / "r.txt").string() + " (deleted)";
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(e.path(), ec).string() == gone && !ec) ++kept;
  }
  f.close();
  end_run_holds();
  EXPECT_EQ(kept, 0);
}

// A scratch file that the run made and opens again later by name, swapped meanwhile for a link
// to another file, a FIFO, a link to an endless device or another regular file, or removed:
// every later open by that name (to write it anew, to add to it, to read it, as records) is
// refused at once with its reason, the other file is left as it was and a removed one is not
// made anew. The run keeps the name with the reason until its end, for its check of its files
// to name it, however the open was meant.
TEST(TextFileWrites, AScratchFileReplacedDuringTheRunIsNotOpenedAgain) {
  namespace fs = std::filesystem;
  struct Swap {
    const char* what;
    void (*put)(const fs::path& at);
    const char* reason;
  };
  const char* const replaced = "REPLACED DURING THE RUN BY ANOTHER FILE";
  const Swap swaps[] = {
      {"link to another file", [](const fs::path& at) { fs::create_symlink("other.txt", at); }, replaced},
      {"FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, replaced},
      {"link to an endless device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, replaced},
      {"another regular file", [](const fs::path& at) { fs::copy_file("other.txt", at); }, replaced},
      {"removed", [](const fs::path&) {}, "REMOVED DURING THE RUN"},
  };
  for (const Swap& sw : swaps) {
    SCOPED_TRACE(sw.what);
    testing::WorkDir dir;
    begin_run_holds();
    {
      TextFile made;
      ASSERT_TRUE(made.open_write("s.txt"));
      made.line("scratch");
    }
    dir.write("other.txt", kOld);
    fs::remove(dir.path() / "s.txt");
    sw.put(dir.path() / "s.txt");
    // Each open runs apart with a bound, so that one that waits on the FIFO fails the test.
    auto bounded = [&](auto open) {
      auto done = std::async(std::launch::async, open);
      if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return done.get();
      ADD_FAILURE() << "the open waits";
      ::close(::open("s.txt", O_RDWR | O_NONBLOCK));  // lets a waiting open of the FIFO go
      return done.get();
    };
    TextFile f;
    EXPECT_FALSE(bounded([&] { return f.open_write("s.txt"); }));
    EXPECT_TRUE(f.write_failed());
    EXPECT_EQ(upper_reason(f.write_errno()), sw.reason);
    EXPECT_FALSE(bounded([&] { return f.open_append("s.txt"); }));
    TextFile r;
    int err = 0;
    EXPECT_FALSE(bounded([&] { return r.open_read("s.txt") || (err = errno, false); }));
    EXPECT_EQ(upper_reason(err), sw.reason);
    RecFile rec;
    EXPECT_FALSE(bounded([&] { return rec.open_write("s.txt"); }));
    EXPECT_TRUE(rec.write_failed());
    f.close();
    r.close();
    rec.close();
    const auto refused = refused_run_files();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].first, "s.txt");
    EXPECT_EQ(upper_reason(refused[0].second), sw.reason);
    end_run_holds();
    EXPECT_TRUE(refused_run_files().empty());
    EXPECT_EQ(dir.read("other.txt"), kOld);
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.path() / "s.txt")), std::string(sw.what) != "removed");
  }
}

// A name the run made that the user cannot open now (no read permission) is refused with
// the reason that tells the two apart: another regular file put in its place is "replaced"
// whatever stops its opening, the run's own file made unreadable keeps the system's reason.
// Run by a user without the superuser's bypass of permissions: as root, the opens are made
// by a child that drops to an unprivileged user first.
TEST(TextFileWrites, AnUnreadableFileAtTheNameIsReplacedOnlyWhenItIsAnotherFile) {
  namespace fs = std::filesystem;
  testing::WorkDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    begin_run_holds();
    for (const char* n : {"other.txt", "own.txt"}) {
      TextFile made;
      if (!made.open_write(n)) ::_exit(3);
      made.line("scratch");
    }
    // In place of other.txt, another regular file; own.txt stays the run's file.
    if (::unlink("other.txt") != 0) ::_exit(4);
    const int another = ::open("other.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (another < 0 || ::close(another) != 0) ::_exit(5);
    for (const char* n : {"other.txt", "own.txt"}) {
      if (::chmod(n, 0) != 0) ::_exit(6);
      TextFile r;
      if (r.open_read(n)) ::_exit(7);
    }
    std::string text;
    for (const auto& [name, err] : refused_run_files()) text += name + ": " + upper_reason(err) + "\n";
    if (::write(out[1], text.data(), text.size()) != ssize_t(text.size())) ::_exit(8);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  ::close(out[0]);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st)) << st;
  if (WEXITSTATUS(st) == 2) GTEST_SKIP() << "no unprivileged user to drop to";
  ASSERT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(text,
            "other.txt: REPLACED DURING THE RUN BY ANOTHER FILE\n"
            "own.txt: PERMISSION DENIED\n");
}

TEST(TextFileWrites, AFailedWriteIsRecordedWithItsReason) {
  TextFile f;
  ASSERT_TRUE(f.open_append("/dev/full"));
  f.line("a line that the device refuses");
  EXPECT_FALSE(f.flush_checked());
  EXPECT_TRUE(f.write_failed());
  EXPECT_EQ(f.write_errno(), ENOSPC);
  f.close();
  EXPECT_TRUE(f.write_failed());  // kept after the close
}

// A log written line by line (each line sent at its end) into a file that can take only part
// of its lines: the file system takes the first part of a line and then refuses the rest.
// The failure is recorded when it happens, whichever line it cuts, and kept to the close.
TEST(TextFileWrites, ALineCutByAFullFileIsRecorded) {
  for (const std::size_t limit : {100, 120, 200}) {
    SCOPED_TRACE(limit);
    testing::WorkDir dir;
    TextFile f;
    ASSERT_TRUE(f.open_write("log.txt"));
    f.line_buffered();
    bool failed_at_once = true;
    {
      const testing::FileSizeLimit fsize(limit);
      ASSERT_TRUE(fsize.set());
      for (int i = 0; i < 5; ++i) {
        const std::size_t before = (std::size_t(i) + 1) * 50;
        f.line(std::string(49, char('a' + i)));
        if (before > limit) failed_at_once = failed_at_once && f.write_failed();
      }
      f.close();
    }
    EXPECT_TRUE(failed_at_once);
    EXPECT_TRUE(f.write_failed());
    EXPECT_EQ(f.write_errno(), EFBIG);
    EXPECT_EQ(dir.read("log.txt").size(), limit);
  }
}

}  // namespace
}  // namespace torva
