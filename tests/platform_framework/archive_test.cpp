/*
 * Checks the binary archive over an in-memory file. Values are written little-endian in Store mode
 * and read back in Load mode, strings and counts carry a variable-length prefix, and each failure
 * surfaces as an ArchiveException whose cause the tests compare. Most tests write through one
 * Archive, seek the shared MemFile back to 0, then read through a second Archive, so the file
 * position is the only state passed between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework.h"

namespace {

using platform::Archive;
using platform::ArchiveException;
using platform::MemFile;
using Cause = ArchiveException::Cause;

MemFile Bytes(std::vector<BYTE> bytes) { return MemFile(bytes.data(), bytes.size()); }

// Runs f and returns the cause of the ArchiveException it throws; any other exception escapes to
// gtest, and no exception at all marks the test failed but lets it go on.
Cause CauseOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ArchiveException& e) {
    return e.cause();
  }
  ADD_FAILURE() << "no ArchiveException";
  return Cause::BadFormat;
}

TEST(Archive, ValuesRoundTripLittleEndian) {
  MemFile file;
  Archive out(file, Archive::Mode::Store);
  out << BYTE{0x12} << WORD{0x3456} << DWORD{0x789ABCDE} << int{-2} << 1.5 << 0.25f;
  // Worked bytes: WORD 0x3456 is 56 34, int -2 is FE FF FF FF, double 1.5 is six zero bytes then
  // F8 3F, and float 0.25 is 00 00 80 3E.
  EXPECT_EQ(file.Bytes(), (std::vector<BYTE>{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF,
                                             0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0x80, 0x3E}));
  file.Seek(0);
  Archive in(file, Archive::Mode::Load);
  BYTE b;
  WORD w;
  DWORD d;
  LONG l;
  double x;
  float f;
  in >> b >> w >> d >> l >> x >> f;
  EXPECT_EQ(b, 0x12);
  EXPECT_EQ(w, 0x3456);
  EXPECT_EQ(d, 0x789ABCDEu);
  EXPECT_EQ(l, -2);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(f, 0.25f);
}

TEST(Archive, ReadingPastTheEndThrowsAndLeavesTheValue) {
  MemFile file = Bytes({1, 2, 3});
  Archive in(file, Archive::Mode::Load);
  DWORD d = 7;
  // Three bytes cannot hold a four-byte DWORD, so the read throws before storing: d keeps 7 and
  // the position stays at 0.
  EXPECT_EQ(CauseOf([&] { in >> d; }), Cause::EndOfFile);
  EXPECT_EQ(d, 7u);
  WORD w;
  in >> w;  // the failed read consumed nothing
  EXPECT_EQ(w, 0x0201);
  // One byte is left after the WORD: a two-byte Read fails, a one-byte Read succeeds, and the next
  // one finds the end.
  BYTE buf[2];
  EXPECT_EQ(CauseOf([&] { in.Read(buf, 2); }), Cause::EndOfFile);
  in.Read(buf, 1);
  EXPECT_EQ(CauseOf([&] { in.Read(buf, 1); }), Cause::EndOfFile);

  MemFile empty;
  Archive none(empty, Archive::Mode::Load);
  BYTE b;
  EXPECT_EQ(CauseOf([&] { none >> b; }), Cause::EndOfFile);
}

TEST(Archive, DirectionIsEnforced) {
  MemFile file = Bytes({1, 2, 3, 4});
  Archive in(file, Archive::Mode::Load);
  // Both archives share one file; a Load archive refuses writes with ReadOnly and a Store archive
  // refuses reads with WriteOnly.
  EXPECT_EQ(CauseOf([&] { in << DWORD{1}; }), Cause::ReadOnly);
  Archive out(file, Archive::Mode::Store);
  DWORD d;
  EXPECT_EQ(CauseOf([&] { out >> d; }), Cause::WriteOnly);
}

TEST(Archive, StringLengthForms) {
  struct Case {
    size_t length;
    std::vector<BYTE> prefix;
  };
  // Lengths below 255 take one byte; otherwise FF then a WORD up to 0xFFFD, or FF FF FF then a
  // DWORD, as for 70000 = 0x11170. 0xFFFE moves to the DWORD form because an FFFE word marks a
  // wide string, which loading refuses.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::string s(c.length, 'a');
    if (!s.empty()) s.back() = '\xB0';  // GBK bytes pass through unchanged
    MemFile file;
    Archive out(file, Archive::Mode::Store);
    out << s;
    ASSERT_EQ(file.GetLength(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(std::vector<BYTE>(file.Bytes().begin(), file.Bytes().begin() + c.prefix.size()), c.prefix) << c.length;
    file.Seek(0);
    Archive in(file, Archive::Mode::Load);
    std::string back;
    in >> back;
    EXPECT_EQ(back, s) << c.length;
    EXPECT_EQ(file.Remaining(), 0u);
  }
}

TEST(Archive, MalformedStrings) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    Cause cause;
  };
  // A DWORD length of 0xFFFFFFFF is refused as BadFormat, while 0xF0000000 passes as a length and
  // fails only when the data runs out.
  const Case cases[] = {
      {"byte length beyond the data", {0x05, 'a', 'b'}, Cause::EndOfFile},
      {"cut inside the word length", {0xFF, 0x10}, Cause::EndOfFile},
      {"wide-string marker", {0xFF, 0xFE, 0xFF, 0x01, 'a'}, Cause::BadFormat},
      {"largest dword length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Cause::BadFormat},
      {"huge dword length, little data", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xF0, 'x'}, Cause::EndOfFile},
      {"empty", {}, Cause::EndOfFile},
  };
  for (const Case& c : cases) {
    MemFile file = Bytes(c.bytes);
    Archive in(file, Archive::Mode::Load);
    EXPECT_EQ(CauseOf([&] { in.ReadString(); }), c.cause) << c.what;
  }
}

TEST(Archive, Counts) {
  MemFile file;
  Archive out(file, Archive::Mode::Store);
  // Counts use a WORD, with FFFF escaping to a DWORD: 3 is 03 00 and 0x12345 is FF FF 45 23 01 00.
  out.WriteCount(3);
  out.WriteCount(0x12345);
  EXPECT_EQ(file.Bytes(), (std::vector<BYTE>{0x03, 0x00, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}));
  file.Seek(0);
  Archive in(file, Archive::Mode::Load);
  EXPECT_EQ(in.ReadCount(), 3u);
  EXPECT_EQ(in.ReadCount(), 0x12345u);
}

}  // namespace
