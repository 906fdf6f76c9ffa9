// Control characters of a text: C0, DELETE and C1 (a byte of its own or written in UTF-8)
// found, and so are the bidirectional controls (the directional marks among them) and bytes that are not UTF-8, each shown as a
// question mark; letters written in UTF-8 are text.
#include "io/plaintext.h"

#include <gtest/gtest.h>

#include <string>

namespace torva {
namespace {

TEST(PlainText, ControlCharactersAreFoundWhereverTheyAreWritten) {
  const struct {
    const char* what;
    std::string text;
    std::size_t at;  // npos: none
    std::size_t bytes;
    unsigned code;
    bool utf8;
  } cases[] = {
      {"plain text", "PILE CAP 1.0, 'A'", ControlChar::npos, 0, 0, false},
      {"a tab", "A\tB", 1, 1, 9, false},
      {"an escape sequence", "job\x1b[31m.dat", 3, 1, 27, false},
      {"DELETE", "x\x7f", 1, 1, 127, false},
      {"CSI of its own", "ab\x9b" "31m", 2, 1, 155, false},
      {"NEXT LINE written in UTF-8", "\xc2\x85", 0, 2, 0x85, true},
      {"CSI written in UTF-8, after a letter", "\xc3\x98\xc2\x9b", 2, 2, 0x9b, true},
      {"letters written in UTF-8, later bytes of 128 to 159 among them",
       "\xc3\x98 \xe2\x82\xac \xf0\x9f\x98\x80", ControlChar::npos, 0, 0, false},
      {"a Latin-1 letter", "B\xe9TON", 1, 1, 0xe9, false},
      {"a lone first byte of a UTF-8 letter", "A\xc3", 1, 1, 0xc3, false},
      {"a UTF-16 byte-order mark", "\xff\xfe" "A", 0, 1, 0xff, false},
      {"a right-to-left override", "job\xe2\x80\xaetxt.exe", 3, 3, 0x202e, true},
      {"a first strong isolate after a letter", "\xc3\x98\xe2\x81\xa8", 2, 3, 0x2068, true},
      {"a left-to-right mark", "A\xe2\x80\x8e" "B", 1, 3, 0x200e, true},
      {"a right-to-left mark", "\xe2\x80\x8f", 0, 3, 0x200f, true},
      {"an Arabic letter mark", "ab\xd8\x9c", 2, 2, 0x061c, true},
      {"a zero-width joiner, which is no control", "a\xe2\x80\x8d" "b", ControlChar::npos, 0, 0, false},
      {"an overlong lead before a byte of 133", "\xc0\x85", 0, 1, 0xc0, false},
      {"a surrogate's first byte", "\xed\xa0\x80", 0, 1, 0xed, false},
      {"a byte of 133 after an ASCII letter", "A\x85", 1, 1, 133, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ControlChar f = find_control(c.text);
    EXPECT_EQ(f.at, c.at);
    if (!f.found()) continue;
    EXPECT_EQ(f.bytes, c.bytes);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.utf8, c.utf8);
  }
  EXPECT_EQ(control_text(find_control("\x1b")), "A CONTROL CHARACTER, CODE 27 (ESCAPE)");
  EXPECT_EQ(control_text(find_control("\x9b")), "A CONTROL CHARACTER, CODE 155 (CONTROL SEQUENCE INTRODUCER)");
  EXPECT_EQ(control_text(find_control("\xc2\x85")), "A CONTROL CHARACTER, U+0085 (NEXT LINE)");
  EXPECT_EQ(control_text(find_control("\xc2\x90")), "A CONTROL CHARACTER, U+0090");
  EXPECT_EQ(control_text(find_control("\xe2\x80\xae")),
            "A BIDIRECTIONAL CONTROL CHARACTER, U+202E (RIGHT-TO-LEFT OVERRIDE)");
  EXPECT_EQ(control_text(find_control("\xe2\x81\xa9")),
            "A BIDIRECTIONAL CONTROL CHARACTER, U+2069 (POP DIRECTIONAL ISOLATE)");
  EXPECT_EQ(control_text(find_control("\xe2\x80\x8e")),
            "A BIDIRECTIONAL CONTROL CHARACTER, U+200E (LEFT-TO-RIGHT MARK)");
  EXPECT_EQ(control_text(find_control("\xd8\x9c")),
            "A BIDIRECTIONAL CONTROL CHARACTER, U+061C (ARABIC LETTER MARK)");
  EXPECT_EQ(control_text(find_control("\xc3")), "A BYTE THAT IS NOT UTF-8, CODE 195");
}

TEST(PlainText, EachControlCharacterIsShownAsAQuestionMark) {
  EXPECT_EQ(shown_plain("job\x1b[31m.dat"), "job?[31m.dat");
  EXPECT_EQ(shown_plain("a\xc2\x9b" "b\x85" "c\n"), "a?b?c?");
  EXPECT_EQ(shown_plain("\xc3\x98 600 \xe2\x82\xac"), "\xc3\x98 600 \xe2\x82\xac");
  EXPECT_EQ(shown_plain(""), "");
  EXPECT_EQ(shown_plain("CAP \xe2\x80\xae" "A B\xc3"), "CAP ?A B?");
  EXPECT_EQ(shown_plain("\xe2\x80\x8f" "CAP\xd8\x9c" "A\xe2\x80\x8e"), "?CAP?A?");
}

// A text cut to a field's length keeps whole characters: a letter written in UTF-8 that the
// length would cut in two is left out whole.
TEST(PlainText, ACutNeverSplitsACharacter) {
  const struct {
    std::string text;
    std::size_t n, cut;
  } cases[] = {
      {"ABC", 2, 2},  {"ABC", 9, 3},   {"A\xc3\x98", 2, 1}, {"A\xc3\x98", 3, 3},
      {"\xe2\x82\xac", 2, 0}, {"\xf0\x9f\x98\x80" "B", 3, 0}, {"\xf0\x9f\x98\x80" "B", 4, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_cut(c.text, c.n), c.cut) << c.text << " " << c.n;
}

}  // namespace
}  // namespace torva
