// The edit box's text buffer on its own: GBK steps, the limit, undo.
#include <gtest/gtest.h>

#include "../../platform/controls/edit_buffer.h"
#include "platform/gbk.h"

namespace controlstest {
namespace {

using platform::controls::EditBuffer;

// Converts a UTF-8 literal to the GBK bytes the buffer stores.
std::string Gbk(const char* utf8) { return platform::GbkFromUtf8(utf8); }

TEST(EditBufferTest, CaretStepsOverWholeDoubleByteCharacters) {
  EditBuffer b;
  b.SetText(Gbk("a中b"));  // a, 0xD6 0xD0, b
  // Positions are byte offsets. 中 fills bytes 1 and 2, so the next character after 1 starts at 3.
  EXPECT_EQ(b.NextChar(1), 3u);
  EXPECT_EQ(b.PrevChar(3), 1u);
  b.Select(2, 2);  // inside the double-byte character: moved to its start
  EXPECT_EQ(b.Caret(), 1u);
  // The caret moves to the end, 4. The first backspace removes b, and the second removes both
  // bytes of 中.
  b.MoveCaret(4, false);
  EXPECT_EQ(b.DeleteBackward().changed, true);
  EXPECT_EQ(b.Text(), Gbk("a中"));
  EXPECT_TRUE(b.DeleteBackward().changed);
  EXPECT_EQ(b.Text(), "a");
  // A line break is one step.
  b.SetText("x\r\ny");
  // "\r\n" fills bytes 1 and 2 and is stepped over as one unit.
  EXPECT_EQ(b.NextChar(1), 3u);
  EXPECT_EQ(b.PrevChar(3), 1u);
}

TEST(EditBufferTest, LimitCutsOnCharacterBoundaries) {
  struct Case {
    std::size_t limit;
    const char* before;
    const char* insert;
    const char* after;
    bool truncated;
  } cases[] = {
      {5, "", "abcdef", "abcde", true},
      {4, "", "中文字", "中文", true},
      {5, "", "中文字", "中文", true},  // the third character would need bytes 5 and 6
      {4, "ab", "中", "ab中", false},
      {3, "ab", "中", "ab", true},
  };
  for (const Case& c : cases) {
    EditBuffer b;
    // The limit counts bytes. With limit 5, 中文字 keeps only 4 bytes, because a whole character
    // never splits.
    b.SetLimit(c.limit);
    b.SetText(Gbk(c.before));
    // With the caret at the end, Replace appends the insert.
    b.MoveCaret(b.Size(), false);
    EditBuffer::Result r = b.Replace(Gbk(c.insert), EditBuffer::Undo::Snapshot);
    EXPECT_EQ(b.Text(), Gbk(c.after)) << c.insert << " into " << c.before << " limit " << c.limit;
    EXPECT_EQ(r.truncated, c.truncated) << c.insert;
  }
}

TEST(EditBufferTest, TypingRunUndoesAsOneAndUndoAgainRedoes) {
  EditBuffer b;
  b.SetText("x");
  b.MoveCaret(1, false);
  b.Replace("a", EditBuffer::Undo::Typing);
  // Two consecutive Typing edits merge into one undo step. A second UndoLast redoes that step, and
  // an edit with Undo::None clears the history.
  b.Replace("b", EditBuffer::Undo::Typing);
  EXPECT_EQ(b.Text(), "xab");
  ASSERT_TRUE(b.UndoLast());
  EXPECT_EQ(b.Text(), "x");
  ASSERT_TRUE(b.UndoLast());
  EXPECT_EQ(b.Text(), "xab");
  b.Replace("c", EditBuffer::Undo::None);
  EXPECT_FALSE(b.CanUndo());
}

TEST(EditBufferTest, WordsAroundAPoint) {
  EditBuffer b;
  b.SetText(Gbk("hello 中文, x"));
  std::size_t s, e;
  b.WordAt(2, &s, &e);
  EXPECT_EQ(b.Text().substr(s, e - s), "hello");
  b.WordAt(7, &s, &e);
  EXPECT_EQ(b.Text().substr(s, e - s), Gbk("中文"));
  // "hello " is 6 bytes, so 中文 spans 6 to 9. ", " follows, and x sits at 12 of 13, which is why
  // PrevWord(Size()) returns Size() - 1.
  EXPECT_EQ(b.NextWord(0), 6u);
  EXPECT_EQ(b.PrevWord(b.Size()), b.Size() - 1);
}

}  // namespace
}  // namespace controlstest
