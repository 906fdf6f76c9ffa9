// One run of the plate program: its tables, files and result.
#include "capfe/platerun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "io/filehold.h"
#include "model/model.h"

namespace torva {

// Element e's NEVAB by NEVAB block, stored by rows, with 1-based indices. With NEVAB = 48, (e 2, i
// 1, j 3) maps to 2304 + 0 + 2 = 2306.
double& PlateRun::elmat(int e, int i, int j) {
  const int n = m.NEVAB;
  TORVA_ASSERT(1 <= e && e <= m.NELEM && 1 <= i && i <= n && 1 <= j && j <= n,
               "element matrix index out of bounds");
  return ELMAT[std::size_t(e - 1) * std::size_t(n) * std::size_t(n) + std::size_t(i - 1) * std::size_t(n) +
               std::size_t(j - 1)];
}

// Keeps errno as the file's error and returns false, so callers can end with return failed().
bool RecordFile::failed() {
  err_ = errno;
  return false;
}

bool RecordFile::open(const std::string& path) {
  close();
  path_ = path;
  err_ = 0;
  pos_ = count_ = len_ = 0;
  // Held for the run before it is emptied, as every file the run writes (io/filehold.h).
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return failed();
  // Any earlier content is emptied. On failure the descriptor is closed while the errno of the
  // first failing call is kept.
  if (!hold_for_run(fd) || ::ftruncate(fd, 0) != 0 || !(fp_ = ::fdopen(fd, "w+b"))) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return failed();
  }
  return true;
}

void RecordFile::close() {
  if (fp_ != nullptr) std::fclose(fp_);
  fp_ = nullptr;
  pos_ = count_ = 0;
}

bool RecordFile::write(const double* v, int n) {
  errno = 0;
  if (fp_ == nullptr) return failed();
  // The first write fixes the record length, and a later write of another length fails.
  if (len_ == 0) len_ = n;
  if (n != len_) return failed();
  // A record is a 4-byte length mark, the doubles, then the mark again. Setting count_ to pos_
  // leaves records past this one unreadable.
  const long rec = long(sizeof(double)) * len_ + 8;
  if (std::fseek(fp_, pos_ * rec, SEEK_SET) != 0) return failed();
  const std::int32_t mark = std::int32_t(sizeof(double) * std::size_t(n));
  bool ok = std::fwrite(&mark, sizeof mark, 1, fp_) == 1;
  ok = ok && std::fwrite(v, sizeof(double), std::size_t(n), fp_) == std::size_t(n);
  ok = ok && std::fwrite(&mark, sizeof mark, 1, fp_) == 1;
  if (!ok) return failed();
  ++pos_;
  count_ = pos_;
  return true;
}

bool RecordFile::read_at(long k, double* v, int n) {
  errno = 0;
  if (fp_ == nullptr || k < 1 || k > count_ || n != len_) return failed();
  const long rec = long(sizeof(double)) * len_ + 8;
  // k is 1-based, and the leading mark is skipped. With len_ 5, a record is 48 bytes, so record
  // 3's data starts at 100.
  if (std::fseek(fp_, (k - 1) * rec + 4, SEEK_SET) != 0) return failed();
  return std::fread(v, sizeof(double), std::size_t(n), fp_) == std::size_t(n) || failed();
}

bool RecordFile::read(double* v, int n) {
  // Reads the record after the last one read or written, then advances.
  if (!read_at(pos_ + 1, v, n)) return false;
  ++pos_;
  return true;
}

}  // namespace torva
