// Control characters of a text: C0, DELETE and C1 (a byte of its own or written in UTF-8)
// found, and shown as question marks; letters written in UTF-8 or Latin-1 are text.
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
      {"a Latin-1 letter", "B\xe9TON", ControlChar::npos, 0, 0, false},
      {"a byte of 133 after a Latin-1 letter (Windows-1252's ellipsis)", "\xe9\x85", 1, 1, 133, false},
      {"a byte of 133 after an overlong lead", "\xc0\x85", 1, 1, 133, false},
      {"a byte of 128 after a surrogate's first bytes", "\xed\xa0\x80", 2, 1, 128, false},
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
}

TEST(PlainText, EachControlCharacterIsShownAsAQuestionMark) {
  EXPECT_EQ(shown_plain("job\x1b[31m.dat"), "job?[31m.dat");
  EXPECT_EQ(shown_plain("a\xc2\x9b" "b\x85" "c\n"), "a?b?c?");
  EXPECT_EQ(shown_plain("\xc3\x98 600 \xe2\x82\xac"), "\xc3\x98 600 \xe2\x82\xac");
  EXPECT_EQ(shown_plain(""), "");
}

}  // namespace
}  // namespace torva
