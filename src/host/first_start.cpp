// torva's first instructions: the program `torva` that a user starts. Its first act holds the
// stop signals back (SIGINT, SIGTERM, SIGHUP), before any other code of the process runs (no
// loader, no C library: it is built on its own, static and without one); then it starts the
// host, `torva-host` beside it, in its place, with the same arguments and environment. The
// signals stay held through that start: the host takes them as stop requests once its handler
// is in place, so that a Ctrl-C at any moment from the start of the process is a stop request
// (status 4), never the signal's default end of the process. Only x86-64 and AArch64 Linux.
#include <cstddef>

namespace {

#if defined(__x86_64__)
constexpr long kSysWrite = 1, kSysSigprocmask = 14, kSysExecve = 59, kSysExit = 60, kSysReadlink = 89;
long sys(long n, long a = 0, long b = 0, long c = 0, long d = 0) {
  long r;
  register long r10 asm("r10") = d;
  asm volatile("syscall" : "=a"(r) : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10) : "rcx", "r11", "memory");
  return r;
}
#elif defined(__aarch64__)
constexpr long kSysWrite = 64, kSysSigprocmask = 135, kSysExecve = 221, kSysExit = 93, kSysReadlinkat = 78;
long sys(long n, long a = 0, long b = 0, long c = 0, long d = 0) {
  register long x8 asm("x8") = n;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  register long x3 asm("x3") = d;
  asm volatile("svc 0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3) : "memory");
  return x0;
}
#else
#error "torva's first start is written for x86-64 and AArch64 Linux"
#endif

constexpr long kSigBlock = 0;
constexpr int kSigInt = 2, kSigTerm = 15, kSigHup = 1;
constexpr int kExitCannotStart = 61;  // as the host's: the run was refused before any file was written

std::size_t length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

void say(const char* s) { sys(kSysWrite, 2, long(s), long(length(s))); }

// A path as the host quotes one: each control character as a question mark, so that a
// terminal never acts on one.
void say_shown(char* s) {
  for (char* c = s; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) *c = '?';
  say(s);
}

// The decimal text of a small non-negative number.
void number(long v, char* out) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0 && n < 23);
  while (n > 0) *out++ = digits[--n];
  *out = '\0';
}

}  // namespace

// A compiler may turn a loop into a call of these: the program has no C library to give them.
extern "C" void* memcpy(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<volatile unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  for (std::size_t k = 0; k < n; ++k) d[k] = s[k];
  return to;
}
extern "C" void* memset(void* to, int c, std::size_t n) {
  auto* d = static_cast<volatile unsigned char*>(to);
  for (std::size_t k = 0; k < n; ++k) d[k] = static_cast<unsigned char>(c);
  return to;
}

// `sp` is the process's first stack: the argument count, the arguments, a null, the
// environment, a null.
extern "C" [[noreturn]] void torva_first_start(long* sp) {
  const unsigned long stops = (1ul << (kSigInt - 1)) | (1ul << (kSigTerm - 1)) | (1ul << (kSigHup - 1));
  sys(kSysSigprocmask, kSigBlock, long(&stops), 0, sizeof stops);
  const long argc = sp[0];
  char** argv = reinterpret_cast<char**>(sp + 1);
  char** envp = argv + argc + 1;
  // The host beside this program (its own path, from the system: not the name it was called by).
  static char path[4096 + 16];
  constexpr std::size_t kRoom = 4096;
#if defined(__x86_64__)
  long n = sys(kSysReadlink, long("/proc/self/exe"), long(path), long(kRoom));
#else
  long n = sys(kSysReadlinkat, -100, long("/proc/self/exe"), long(path), long(kRoom));
#endif
  if (n > 0 && std::size_t(n) < kRoom) {
    while (n > 0 && path[n - 1] != '/') --n;
    const char* host = "torva-host";
    for (std::size_t k = 0; host[k] != '\0'; ++k) path[n++] = host[k];
    path[n] = '\0';
    const long err = sys(kSysExecve, long(path), long(argv), long(envp));
    char code[24];
    number(-err, code);
    say("torva: the host ");
    say_shown(path);
    say(" cannot be started (system error ");
    say(code);
    say(")\n");
  } else {
    say("torva: the program's own path cannot be read from /proc/self/exe\n");
  }
  say("torva: the run did not start; no file was written\n");
  for (;;) sys(kSysExit, kExitCannotStart);
}

// The process's entry: the first stack to torva_first_start, on a stack aligned as a call
// expects.
#if defined(__x86_64__)
asm(".text\n.global _start\n.type _start,@function\n_start:\n"
    "  xor %rbp, %rbp\n  mov %rsp, %rdi\n  and $-16, %rsp\n  call torva_first_start\n  hlt\n");
#else
asm(".text\n.global _start\n.type _start,%function\n_start:\n"
    "  mov x29, #0\n  mov x30, #0\n  mov x0, sp\n  bl torva_first_start\n  brk #0\n");
#endif
