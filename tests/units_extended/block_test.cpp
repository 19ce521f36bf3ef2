// The property block and the page list: the application's block read and
// written back byte for byte, older versions, damaged input, each row's change
// effect, the block writer of the template writer, and the image-list byte
// sets.
#include "fixture.h"

#include "units/extended/page_control_block.h"
#include "units/extended/page_list.h"

namespace tabstest {
namespace {

std::vector<std::uint8_t> Saved(PageControlUnit* u) {
  auto save = reinterpret_cast<SaveKindDataFn>(PageControlUnitInterface(5));
  std::int32_t n = 0;
  void* block = save(u->AsObject(), &n);
  EXPECT_NE(block, nullptr);
  std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(block), static_cast<std::uint8_t*>(block) + n);
  std::free(block);
  return out;
}

TEST_F(TabsTest, ApplicationBlockReadsAndWritesBackByteForByte) {
  const auto block = AppBlock();
  ASSERT_EQ(PageList(8).size(), 776u);
  ASSERT_EQ(block.size(), 996u);
  PageControlUnit* u = Make(block);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->PageCount(), 8);
  EXPECT_EQ(u->CurrentPage(), 0);
  EXPECT_EQ(Saved(u), block);
  // The page list read back through the property is the same list.
  PropertyPair p;
  reinterpret_cast<GetPropertyFn>(PageControlUnitInterface(6))(u->AsObject(), page_property::kPages, &p);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.first);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + p.second), PageList(8));
}

TEST_F(TabsTest, DamagedBlocksMakeCreateUnitAnswerNull) {
  auto block = AppBlock();
  auto create = reinterpret_cast<CreateUnitFn>(PageControlUnitInterface(1));
  auto make = [&](const std::vector<std::uint8_t>& b) {
    return create(b.data(), static_cast<std::int32_t>(b.size()), 0, top, 100, nullptr, 0, 0, 100, 100, 1, 2, 0, 0);
  };
  std::vector<std::uint8_t> cut(block.begin(), block.end() - 1);
  EXPECT_EQ(make(cut), nullptr);
  std::vector<std::uint8_t> newer = block;
  newer[0] = 8;
  EXPECT_EQ(make(newer), nullptr);
  std::vector<std::uint8_t> huge = block;
  huge[80] = 0xFF, huge[81] = 0xFF, huge[82] = 0xFF, huge[83] = 0x7F;  // Pages length past the end
  EXPECT_EQ(make(huge), nullptr);
}

TEST(PageControlBlock, OlderVersionsStopAtTheirLastField) {
  // Version 4 ends after the three gradient colours and BareContainer; the
  // fields of versions 5 to 7 keep their defaults.
  PageControlBlock b = PageControlBlock::Defaults();
  b.bareContainer = 1;
  b.verticalText = 1;
  b.quietCurrentHover = 1;
  auto bytes = b.Write();
  bytes.resize(bytes.size() - 12);
  bytes[0] = 4;
  PageControlBlock read;
  ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(read.bareContainer, 1);
  EXPECT_EQ(read.verticalText, 0);
  EXPECT_EQ(read.quietCurrentHover, 0);
  // Version 1 has none of the later fields; the gradient colours stay light grey.
  bytes.resize(bytes.size() - 20);
  bytes[0] = 1;
  ASSERT_TRUE(read.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(read.gradientColor, 0xECECECu);
  EXPECT_EQ(read.bareContainer, 0);
  // A version-1 block one word short fails.
  bytes.resize(bytes.size() - 4);
  EXPECT_FALSE(read.Read(bytes.data(), bytes.size()));
}

// Each number row's change effect is what a write does to the live control:
// kRepaint and kRelayout leave it to be painted again, kNone does not.
TEST_F(TabsTest, EveryNumberRowShowsItsChangeEffect) {
  for (const units::PropertyRow<PageControlBlock>& row : PageControlSchema().rows) {
    const auto* number = std::get_if<std::int32_t PageControlBlock::*>(&row.field);
    const auto* colour = std::get_if<std::uint32_t PageControlBlock::*>(&row.field);
    if (row.own < 0 || row.own == page_property::kCurrentPage || (!number && !colour)) continue;
    SCOPED_TRACE(row.name);
    PageControlUnit* u = Make(AppBlock());
    ASSERT_NE(u, nullptr);
    ASSERT_FALSE(GetUpdateRect(u->Handle(), nullptr, FALSE));
    const PageControlBlock& b = u->Block();
    std::int64_t v = colour ? (b.**colour ^ 0x102030u) : (b.**number ? 0 : 1);
    Put(u, row.own, v);
    EXPECT_EQ(GetUpdateRect(u->Handle(), nullptr, FALSE) != 0, row.change != units::OnChange::kNone);
    DestroyWindow(u->Handle());
    hl->RunUntilIdle();
  }
}

TEST(PageList, ReadsVersionsOneToThreeAndRefusesDamage) {
  std::vector<PageFields> pages(2);
  pages[0].caption = "a";
  pages[0].tooltip = "tip";
  pages[0].colours[0] = 0x111111;
  pages[0].colours[2] = 0x333333;
  pages[1].detached = 1;
  pages[1].spare[1] = 7;
  const auto bytes = WritePageList(pages);
  auto read = ReadPageList(bytes.data(), bytes.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, pages);

  // Version 1: no tooltip and no detached flag.
  Bytes v1;
  v1.U32(1).U32(1).Text("x");
  for (int i = 0; i < 16; ++i) v1.U32(i == 12 ? 0x00FF00 : 0);  // selected colour first
  v1.U32(1).U32(0).U32(0).U32(0);                               // visible, disabled
  v1.U32(1).U32(9).U32(9).U32(9).U32(9);                        // one extra record, skipped
  read = ReadPageList(v1.b.data(), v1.b.size());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].caption, "x");
  EXPECT_EQ((*read)[0].colours[2], 0x00FF00);
  EXPECT_EQ((*read)[0].enabled, 0);

  for (std::uint32_t version : {0u, 4u}) {
    Bytes bad;
    bad.U32(version).U32(0);
    EXPECT_FALSE(ReadPageList(bad.b.data(), bad.b.size())) << version;
  }
  Bytes lying;
  lying.U32(3).U32(0x40000000);
  EXPECT_FALSE(ReadPageList(lying.b.data(), lying.b.size()));
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(ReadPageList(cut.data(), cut.size()));
}

TEST_F(TabsTest, PageListOfNoPagesGivesOneEmptyCurrentPage) {
  PageControlUnit* u = Make(AppBlock(PageList(0)));
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(u->PageCount(), 1);
  EXPECT_EQ(u->Fields(0).caption, "");
  EXPECT_EQ(u->CurrentPage(), 0);
  // An empty byte set written later is kept but leaves the pages alone.
  PutBytes(u, page_property::kPages, PageList(3));
  EXPECT_EQ(u->PageCount(), 3);
  PutBytes(u, page_property::kPages, {});
  EXPECT_EQ(u->PageCount(), 3);
}

TEST_F(TabsTest, EmptyBlockGivesDefaults) {
  PageControlUnit* u = Make({});
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->PageCount(), 0);
  EXPECT_EQ(u->HeaderStyle(), 1);
  EXPECT_EQ(Get(u, page_property::kFrameColor), 0xB4A791);
  EXPECT_EQ(Get(u, page_property::kHotTextColor), 0x0000FF);
}

TEST(PageControlKindWriter, WritesTheApplicationBlockFromItsProperties) {
  KindProperties props;
  LOGFONTA lf = SimSun12();
  const auto* f = reinterpret_cast<const std::uint8_t*>(&lf);
  props[page_property::kHeaderFont] = std::vector<std::uint8_t>(f, f + sizeof lf);
  props[page_property::kPages] = PageList(8);
  EXPECT_EQ(WritePageControlKindData(props), AppBlock());
  RegisterTessaryKindWriters();
  EXPECT_EQ(FindKindDataWriter(kPageControlTypeId), &WritePageControlKindData);
  EXPECT_THROW(WritePageControlKindData({{page_property::kPageLeft, std::int64_t{1}}}), std::invalid_argument);
  EXPECT_THROW(WritePageControlKindData({{page_property::kPages, std::int64_t{1}}}), std::invalid_argument);
}

TEST(ImageListBytes, NeedSignatureAndAReadableList) {
  HIMAGELIST strip = LoadBuiltinScrollStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(strip), 8);
  std::vector<std::uint8_t> bytes = {'M', 'I', 'T', 'L', 0, 0, 0, 0};
  ASSERT_TRUE(ImageList_Write(strip, &bytes));
  ImageList_Destroy(strip);
  HIMAGELIST read = ReadImageListBytes(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(read), 8);
  ImageList_Destroy(read);

  std::vector<std::uint8_t> unsigned_ = bytes;
  unsigned_[0] = 'X';
  EXPECT_EQ(ReadImageListBytes(unsigned_), nullptr);
  EXPECT_EQ(ReadImageListBytes({'M', 'I', 'T', 'L', 0, 0, 0, 0}), nullptr);
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 20);
  EXPECT_EQ(ReadImageListBytes(cut), nullptr);
}

TEST(TessaryLibrary, RecordAndKindTable) {
  const LibraryRecord& lib = TessaryLibrary();
  EXPECT_STREQ(lib.displayName, "Tessary");
  ASSERT_EQ(lib.unitKindCount, 2u);
  EXPECT_EQ(lib.unitKinds[0].unitInterface, nullptr);
  const UnitClass& kind = lib.unitKinds[1];
  EXPECT_STREQ(kind.englishName, "PageControl");
  EXPECT_EQ(platform::Utf8FromGbk(kind.name), "高级选择夹");
  EXPECT_EQ(kind.flags, 0x800101C0u);
  ASSERT_EQ(kind.propertyCount, 63u);
  // Own types by property number; 0 marks a number the kind does not use
  // (state 0x10).
  const std::uint16_t own[55] = {
      1006, 1003, 1013, 1024, 1001, 1003, 1003, 0,    0,    0,     // 8-17
      1001, 1006, 1006, 1006, 1023, 1023, 1023, 1009, 0,    0,     // 18-27
      1003, 1017, 1017, 1017, 0,    0,    1017, 1017, 0,    0,     // 28-37
      1017, 1017, 1017, 0,    0,    0,    1017, 0,    0,    1003,  // 38-47
      1003, 1003, 0,    0,    0,    1003, 1017, 1017, 1017, 0,     // 48-57
      1001, 1001, 1001, 1001, 1003};                               // 58-62
  for (int i = 0; i < 63; ++i) {
    const std::uint16_t type = i < 8 ? kind.properties[i].type : own[i - 8];
    EXPECT_EQ(kind.properties[i].type, type) << i;
    EXPECT_EQ(kind.properties[i].state, i < 8 ? 0xE000 : (type ? 0x8000 : 0x10)) << i;
  }
  for (int request : {1, 2, 4, 5, 6}) EXPECT_NE(kind.unitInterface(request), nullptr) << request;
  EXPECT_EQ(kind.unitInterface(3), nullptr);
  EXPECT_EQ(kind.unitInterface(9), nullptr);
}

}  // namespace
}  // namespace tabstest
