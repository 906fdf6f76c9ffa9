// Work files of the run opened or written during the analysis: one that fails ends the run
// with the open or write status, and the end-of-run message names the file by its full path
// with the system's reason, as for the reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "cap/capreport.h"
#include "cap/example_fixture.h"
#include "driver/runctl.h"
#include "echo/echo.h"
#include "input/readinput.h"
#include "io/filehold.h"
#include "model/status.h"
#include "report/envewr.h"
#include "report/ptables.h"
#include "report/report_fixture.h"
#include "soil/nosoil.h"
#include "stiffness/estrec.h"
#include "stiffness/rdpilest.h"

namespace torva {
namespace {

namespace fs = std::filesystem;
using testing::ReportFixture;

const Model& node_tables(ReportFixture& f, Model&, int& st) {
  ENVEWR(f.m, 0, 0, st);
  return f.m;
}

const Model& summary_tables(ReportFixture& f, Model&, int& st) {
  PrintFlags F;
  F.fill(1);
  PTABLES(f.m, 2, F, st);
  return f.m;
}

TEST(FailedFile, AWorkFileIsNamedByItsFullPathAndTheSystemsReason) {
  const struct {
    const char* name;
    const char* file;  // the name the file is given, relative to the working folder
    // Runs the routine on the fixture's model (or on a model of its own): the model it used.
    std::function<const Model&(ReportFixture&, Model&, int&)> run;
    int status;
    const char* reason;
  } cases[] = {
      {"pile scratch opened by the cap analysis", "sub",
       [](ReportFixture& f, Model&, int& st) -> const Model& {
         (void)open_scratch(f.m, f.m.PILESCR, R_PILESCR, st);
         return f.m;
       },
       ST_FILEOPEN, "IS A DIRECTORY"},
      {"pile scratch opened by the node tables", "sub",
       node_tables, ST_FILEOPEN, "IS A DIRECTORY"},
      {"pile scratch that refuses the node tables' records", "full",
       node_tables, ST_FILEWRITE,
       "NO SPACE LEFT ON DEVICE"},
      {"pile scratch read back by the summary tables", "missing/none.pls",
       summary_tables,
       ST_FILEOPEN, "NO SUCH FILE OR DIRECTORY"},
      {"pile scratch that lost records", "short.pls",
       summary_tables,
       ST_FILEWRITE, ""},
      {"curve data opened by the input reader", "sub",
       [](ReportFixture& f, Model& m, int& st) -> const Model& {
         f.dir.write("case.dat", testing::read_example("single_pile_elastic_us.dat"));
         f.dir.write_names();
         OPENFILES(m, st);
         if (st == ST_OK) {
           m.FNAME[R_CURVEDATA] = "sub";
           READINPUT(m, st);
         }
         return m;
       },
       ST_FILEOPEN, "IS A DIRECTORY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportFixture f;
    fs::create_directory(f.dir.path() / "sub");
    fs::create_symlink("/dev/full", f.dir.path() / "full");
    f.dir.write("short.pls", "          1        1.0000\n");
    f.m.FNAME[R_PILESCR] = c.file;
    auto fresh = new_model();
    int status = ST_OK;
    const Model& m = c.run(f, *fresh, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(m.ERRFILE, (f.dir.path() / c.file).string());
    EXPECT_EQ(m.ERRREASON, c.reason);
  }
}

// A work file that the run made and reads back later, put out of the run's reach before it is
// read: a link to another file, a FIFO, or removed. The reader finds nothing to read (its
// part of the reports is missing: the warnings the cap analysis replays, the pile states of
// an estimation point, the estimation records, the summary of all cases); the run's check of
// its files, after each analysis and at its end, ends it with status 42 naming the file and
// why, so that no report reads as a whole run's. The other file is left as it was, and a
// removed file is not made anew.
TEST(FailedFile, AWorkFileSwappedOrRemovedBeforeItIsReadBackIsAFailedFileOfTheRun) {
  const struct {
    const char* name;
    FileRole role;
    TextFile& (*file)(Model&);
    std::function<void(Model&, int&)> read;
  } readers[] = {
      {"warning scratch replayed by the cap analysis", R_WARNSCR, [](Model& m) -> TextFile& { return m.WARNSCR; },
       [](Model& m, int&) { replay_warnings(m, 1); }},
      {"pile-state file of an estimation point", R_STATEFILE, [](Model& m) -> TextFile& { return m.STATEFILE; },
       [](Model& m, int&) {
         std::string why;
         EXPECT_FALSE(RDPILEST(m, why));
       }},
      {"estimation records", R_ESTREC1, [](Model& m) -> TextFile& { return m.ESTREC1; },
       [](Model& m, int&) {
         EstrecReader rd;
         EXPECT_FALSE(rd.open(m.fname(R_ESTREC1)));
       }},
      {"summary scratch copied at the end of the run", R_SUMSCR, [](Model& m) -> TextFile& { return m.SUMSCR; },
       [](Model& m, int& st) { FINISH(m, st); }},
  };
  const struct {
    const char* what;
    void (*put)(const fs::path& at);
    const char* reason;
  } swaps[] = {
      {"a link to another file", [](const fs::path& at) { fs::create_symlink("other.txt", at); },
       "REPLACED DURING THE RUN BY ANOTHER FILE"},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       "REPLACED DURING THE RUN BY ANOTHER FILE"},
      {"removed", [](const fs::path&) {}, "REMOVED DURING THE RUN"},
  };
  const std::string other = "a file that is not the run's\n";
  for (const auto& r : readers)
    for (const auto& sw : swaps) {
      SCOPED_TRACE(std::string(r.name) + ", " + sw.what);
      testing::WorkDir dir;
      auto m = new_model();
      for (int k = 0; k < NROLES; ++k)
        m->FNAME[k] = k == 0 ? "case.dat" : "case" + std::string(testing::kRoleExt[k - 1]);
      begin_run_holds();
      ASSERT_TRUE(m->REPORT.open_write("case.out"));
      ASSERT_TRUE(m->SUMMARY.open_write("case.sum"));
      ASSERT_TRUE(m->RUNLOG.open_write("case.log"));
      const std::string name = m->fname(r.role);
      TextFile& scratch = r.file(*m);
      ASSERT_TRUE(scratch.open_write(name));
      scratch.line("     A LINE THE RUN WROTE");
      scratch.close();
      dir.write("other.txt", other);
      fs::remove(name);
      sw.put(dir.path() / name);
      int status = ST_OK;
      // The reading runs apart with a bound: one that waits on the FIFO fails the test.
      auto done = std::async(std::launch::async, [&] {
        r.read(*m, status);
        check_writes(*m, status);
      });
      if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the reading waits";
        ::close(::open(name.c_str(), O_RDWR | O_NONBLOCK));
      }
      done.get();
      EXPECT_EQ(status, ST_FILEWRITE);
      EXPECT_EQ(m->ERRFILE, (dir.path() / name).string());
      EXPECT_EQ(m->ERRREASON, sw.reason);
      for (TextFile* f : {&m->REPORT, &m->SUMMARY, &m->RUNLOG}) f->close();
      end_run_holds();
      EXPECT_EQ(dir.read("case.out").find("A LINE THE RUN WROTE"), std::string::npos);
      EXPECT_EQ(dir.read("other.txt"), other);
      const bool removed = std::string_view(sw.reason) == "REMOVED DURING THE RUN";
      EXPECT_EQ(fs::exists(fs::symlink_status(dir.path() / name)), !removed) << "a removed file is made anew";
    }
}

// A file of the run that failed before the first of two load cases ends (the run log that
// cannot take its lines, a work file refused when it is read back (nothing else fails), the results report that
// cannot be written): the run ends with that analysis, status 42 naming the file, and the
// second case is never analysed, on the summary report or on the case log, instead of running
// on for reports that cannot hold it.
TEST(FailedFile, AFileThatFailedDuringAnAnalysisEndsTheRunWithIt) {
  const struct {
    const char* name;
    // Makes a file of the run fail as the analyses start: the file's name as the run shows it.
    std::function<std::string(Model&, const fs::path&)> fail;
    const char* reason;
  } cases[] = {
      {"the run log", [](Model& m, const fs::path& dir) {
         EXPECT_TRUE(m.RUNLOG.open_write("/dev/full"));
         return (dir / m.fname(R_RUNLOG)).string();
       },
       "NO SPACE LEFT ON DEVICE"},
      {"the pile-state file, refused when read back", [](Model& m, const fs::path& dir) {
         const std::string name = m.fname(R_STATEFILE);
         EXPECT_TRUE(m.STATEFILE.open_write(name));
         m.STATEFILE.line("LOAD CASE :     1");
         m.STATEFILE.close();
         fs::remove(name);
         fs::create_symlink("case.dat", name);
         std::string why;
         EXPECT_FALSE(RDPILEST(m, why));
         return (dir / name).string();
       },
       "REPLACED DURING THE RUN BY ANOTHER FILE"},
      {"the results report, named as the list names it", [](Model& m, const fs::path& dir) {
         EXPECT_TRUE(m.REPORT.open_write("/dev/full"));
         return (dir / m.fname(R_REPORT)).string();
       },
       "NO SPACE LEFT ON DEVICE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WorkDir dir;
    dir.write("case.dat", testing::read_example("cap_soil_springs_si.dat"));
    dir.write_names();
    auto m = new_model();
    std::string failed;
    int status = ST_OK;
    begin_run_holds();
    run_frame(*m, status, [&](Model& mm, int& st) {
      OPENFILES(mm, st);
      if (st == ST_OK) READINPUT(mm, st);
      if (st == ST_OK) CONVINPUT(mm);
      if (st == ST_OK) ECHOINPUT(mm, st);
      if (st == ST_OK) NOSOILCHK(mm, st);
      ASSERT_EQ(st, ST_OK);
      failed = c.fail(mm, dir.path());
      ANALYZE(mm, 0, st);
    });
    end_run_holds();
    EXPECT_EQ(status, ST_FILEWRITE);
    EXPECT_EQ(m->ERRFILE, failed);
    EXPECT_EQ(m->ERRREASON, c.reason);
    const std::string sum = dir.read("case.sum"), cas = dir.read("case.cas");
    EXPECT_NE(sum.find("LOAD CASE :     1"), std::string::npos);
    EXPECT_EQ(sum.find("LOAD CASE :     2"), std::string::npos);
    EXPECT_NE(cas.find("LOAD CASE :     1"), std::string::npos) << cas;
    EXPECT_EQ(cas.find("LOAD CASE :     2"), std::string::npos) << cas;
  }
}

}  // namespace
}  // namespace torva
