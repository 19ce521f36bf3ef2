// The main window, page by page. Texts are written here in UTF-8 and stored
// in GBK; places are relative to the parent's client area (the tab control's
// page area for the units on a page).
#include "catalogue.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "../subroutines.h"
#include "../unit_ids.h"
#include "icon.h"
#include "platform/gbk.h"
#include "platform/wintypes.h"
#include "units/core/edit_box_data.h"
#include "units/core/kind_data.h"
#include "units/core/pic_box_data.h"
#include "units/extended/page_list.h"
#include "units/extended/tessary.h"

namespace veldrin::catalogue {
namespace {

// Kinds, as (library << 16) | kind.
enum Kind : std::uint32_t {
  kEditBox = 0x00010005,
  kPicBox = 0x00010006,
  kLabel = 0x0001000A,
  kButton = 0x0001000B,
  kCheckBox = 0x0001000C,
  kRadioBox = 0x0001000D,
  kTimer = 0x00010020,
  kPageControl = 0x00020002,
};

// How a unit looks beyond its kind's defaults.
enum class Look {
  kPlain,        // label: black on white
  kHeading,      // label: 29 px, red
  kHint,         // label: 14 px, wrapped
  kSmallNoWrap,  // label: 14 px, one line
  kLarge,        // label: 29 px, black
  kAnswer,       // label: 29 px bold, black, centred
  kSeconds,      // label: 24 px bold, red, centred
  kNotice,       // label: white on black, centred, default font
  kDefaults,     // no KindData at all: the kind's defaults
  kView,         // edit box: one line of at most 100 bytes
  kButton,
  kFrame,        // picture box: white, no border
  kScore,        // radio box: black on white
  kTry,          // check box: a flat push-like tile, white on dark grey
  kDoubtLight,   // check box: white on mid grey
  kDoubtDark,    // check box: white on dark grey
  kNoDoubt,      // as kDoubtLight, checked
};

struct Event {
  std::int32_t number;
  Subroutine subroutine;
};

// Event numbers: a kind's own from 0, the common ones negative.
constexpr std::int32_t kClick = 0, kTick = 0, kPageChanged = 0, kCreated = 0;
constexpr std::int32_t kMouseMove = -6, kKeyDown = -9;

struct Row {
  const char* name;
  Kind kind;
  int left, top, width, height;
  const char* text;  // caption or content; the tag of a radio box follows it
  Look look;
  std::vector<Event> events = {};
  std::uint32_t unitId = 0;        // 0: numbered by the catalogue
  const char* parent = nullptr;    // null: the page (or the window, off the pages)
  const char* tag = "";
};

struct Page {
  std::vector<Row> rows;
};

// The three buttons that end pages 1 to 6.
Row Next(const char* name, std::vector<Event> events) {
  return {name, kButton, 144, 232, 104, 56, "进行下一步", Look::kButton, std::move(events)};
}
Row GiveUp(const char* name, std::vector<Event> events) {
  return {name, kButton, 248, 232, 104, 56, "放弃选择", Look::kButton, std::move(events)};
}
Row Decided(const char* name, std::vector<Event> events) {
  return {name, kButton, 352, 232, 104, 56, "有选择了！", Look::kButton, std::move(events)};
}
Row Radio(const char* name, const char* parent, int left, const char* caption, const char* tag, std::uint32_t id,
          Subroutine click) {
  Row r{name, kRadioBox, left, 0, 40, 16, caption, Look::kScore, {{kClick, click}}, id, parent, tag};
  return r;
}

const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      // Page 1: the three choices.
      {{
          {"标签27", kLabel, 74, 48, 328, 24, "第一步：请给出三个选择", Look::kHeading},
          {"标签1", kLabel, 84, 74, 309, 22, "（几个人，几件事，或几种抉择，可用符号代替）", Look::kSmallNoWrap},
          {"标签2", kLabel, 144, 118, 64, 24, "第一个选择", Look::kPlain},
          {"编1选1", kEditBox, 216, 112, 112, 32, "", Look::kDefaults, {}, ids::kChoiceEdit1},
          {"标签3", kLabel, 144, 148, 64, 24, "第二个选择", Look::kPlain},
          {"编1选2", kEditBox, 216, 144, 112, 32, "", Look::kDefaults, {}, ids::kChoiceEdit2},
          {"标签4", kLabel, 144, 179, 64, 24, "第三个选择", Look::kPlain},
          {"编1选3", kEditBox, 216, 175, 112, 32, "", Look::kDefaults, {}, ids::kChoiceEdit3},
          Next("按钮1", {{kClick, kOnStep1Next}}),
          GiveUp("按钮2", {{kClick, kQuit2}}),
          Decided("按钮3", {{kClick, kQuit3}}),
      }},
      // Page 2: a score for each choice.
      {{
          {"标签26", kLabel, 72, 48, 328, 24, "第二步：给三个选择评分", Look::kHeading},
          {"标签5", kLabel, 152, 77, 176, 16, "（分值越高表示意向越重）", Look::kHint},
          {"标21", kLabel, 37, 110, 200, 24, "选择1：", Look::kPlain, {}, ids::kScoreName1},
          {"标22", kLabel, 37, 140, 200, 24, "选择2：", Look::kPlain, {}, ids::kScoreName2},
          {"标23", kLabel, 37, 171, 200, 24, "选择3：", Look::kPlain, {}, ids::kScoreName3},
          {"标签6", kLabel, 248, 109, 40, 24, "打分：", Look::kPlain},
          {"标签7", kLabel, 248, 140, 40, 24, "打分：", Look::kPlain},
          {"标签8", kLabel, 248, 171, 40, 24, "打分：", Look::kPlain},
          {"图片框1", kPicBox, 280, 114, 176, 24, "", Look::kFrame},
          {"图片框2", kPicBox, 280, 145, 176, 24, "", Look::kFrame},
          {"图片框3", kPicBox, 280, 177, 176, 24, "", Look::kFrame},
          Radio("单11", "图片框1", 8, "1分", "1", ids::kRadio11, kOnScore11),
          Radio("单12", "图片框1", 56, "2分", "2", ids::kRadio12, kOnScore12),
          Radio("单13", "图片框1", 104, "3分", "3", ids::kRadio13, kOnScore13),
          Radio("单21", "图片框2", 8, "1分", "1", ids::kRadio21, kOnScore21),
          Radio("单22", "图片框2", 56, "2分", "2", ids::kRadio22, kOnScore22),
          Radio("单23", "图片框2", 104, "3分", "3", ids::kRadio23, kOnScore23),
          Radio("单31", "图片框3", 8, "1分", "1", ids::kRadio31, kOnScore31),
          Radio("单32", "图片框3", 56, "2分", "2", ids::kRadio32, kOnScore32),
          Radio("单33", "图片框3", 104, "3分", "3", ids::kRadio33, kOnScore33),
          Next("按钮4", {{kClick, kOnStep2Next}}),
          GiveUp("按钮5", {{kClick, kQuit5}}),
          Decided("按钮6", {{kClick, kQuit6}}),
      }},
      // Page 3: a view on each choice.
      {{
          {"标签25", kLabel, 48, 48, 376, 24, "第三步：说说这三件事的看法", Look::kHeading},
          {"标签24", kLabel, 61, 80, 376, 16, "（写下几句对选择的评语或心理话？反正没人看见！！）", Look::kHint},
          {"标31", kLabel, 21, 110, 155, 24, "选择1：", Look::kPlain, {}, ids::kViewName1},
          {"标32", kLabel, 21, 140, 155, 24, "选择2：", Look::kPlain, {}, ids::kViewName2},
          {"标33", kLabel, 21, 171, 155, 24, "选择3：", Look::kPlain, {}, ids::kViewName3},
          {"标签20", kLabel, 184, 110, 40, 24, "看法：", Look::kPlain},
          {"标签19", kLabel, 184, 142, 40, 24, "看法：", Look::kPlain},
          {"标签18", kLabel, 184, 173, 40, 24, "看法：", Look::kPlain},
          {"编31", kEditBox, 224, 111, 224, 24, "", Look::kView, {{kKeyDown, kOnViewKey1}}, ids::kViewEdit1},
          {"编32", kEditBox, 224, 143, 224, 24, "", Look::kView, {{kKeyDown, kOnViewKey2}}, ids::kViewEdit2},
          {"编33", kEditBox, 224, 174, 224, 25, "", Look::kView, {{kKeyDown, kOnViewKey3}}, ids::kViewEdit3},
          Next("按钮7", {{kClick, kOnStep3Next}}),
          GiveUp("按钮8", {{kClick, kQuit8}}),
          Decided("按钮9", {{kClick, kQuit9}}),
      }},
      // Page 4: trying; two seconds on a tile choose it.
      {{
          {"标签22", kLabel, 95, 48, 296, 24, "第四步：尝试选择一下", Look::kHeading},
          {"标签21", kLabel, 72, 80, 344, 16, "（可以直接跳过，也可直接选择。停留2秒自动选择！）", Look::kHint},
          {"选41", kCheckBox, 24, 120, 128, 96, "选择框", Look::kTry,
           {{kMouseMove, kStartTry1}, {kClick, kChooseTry1}}, ids::kTry1},
          {"选42", kCheckBox, 168, 120, 128, 96, "选择框", Look::kTry,
           {{kMouseMove, kStartTry2}, {kClick, kChooseTry2}}, ids::kTry2},
          {"选43", kCheckBox, 312, 120, 128, 96, "选择框", Look::kTry,
           {{kMouseMove, kStartTry3}, {kClick, kChooseTry3}}, ids::kTry3},
          {"时钟1", kTimer, 408, 168, 40, 40, "", Look::kDefaults, {{kTick, kOnTimerTick}}, ids::kTimer},
          {"标时间", kLabel, 48, 232, 72, 56, "", Look::kSeconds, {}, ids::kSeconds},
          Next("按钮10", {{kClick, kOnStep4Skip}}),
          GiveUp("按钮11", {{kClick, kQuit11}}),
          Decided("按钮12", {{kClick, kQuit12}}),
      }},
      // Page 5: doubts about the earlier steps.
      {{
          {"标签28", kLabel, 8, 48, 456, 24, "第五步：对前面的哪个步骤有疑惑？", Look::kHeading},
          {"选51", kCheckBox, 16, 96, 432, 24, "对【第一个步骤】【填写选择】有疑惑", Look::kDoubtLight,
           {{kClick, kOnDoubt51}}, ids::kDoubt1},
          {"选52", kCheckBox, 16, 120, 432, 24, "对【第二个步骤】【选择评分】有疑惑", Look::kDoubtDark,
           {{kClick, kOnDoubt52}}, ids::kDoubt2},
          {"选53", kCheckBox, 16, 144, 432, 24, "对【第三个步骤】【填写看法】有疑惑", Look::kDoubtLight,
           {{kClick, kOnDoubt53}}, ids::kDoubt3},
          {"选54", kCheckBox, 16, 168, 432, 24, "对【第四个步骤】【尝试选择】有疑惑", Look::kDoubtDark,
           {{kClick, kOnDoubt54}}, ids::kDoubt4},
          {"选55", kCheckBox, 16, 192, 432, 24, "我对前面的步骤没有任何疑惑！", Look::kNoDoubt,
           {{kClick, kOnNoDoubt}}, ids::kNoDoubt},
          Next("按钮13", {{kClick, kOnStep5Next}}),
          GiveUp("按钮14", {{kClick, kQuit14}}),
          Decided("按钮15", {{kClick, kQuit15}}),
      }},
      // Page 6: the question before the answer; only the first button acts.
      {{
          {"标签29", kLabel, 39, 117, 408, 24, "马上有答案了！确定要查看吗？", Look::kHeading},
          {"标签30", kLabel, 10, 152, 448, 16, "（下一步就会有答案了，你确定想要查看吗？这可能不是你想看到的!）",
           Look::kHint},
          Next("按钮16", {{kClick, kOnShowDecoy}}),
          GiveUp("按钮17", {}),
          Decided("按钮18", {}),
      }},
      // Page 7: the decoy.
      {{
          {"标签31", kLabel, 32, 112, 168, 24, "你的选择是：", Look::kHeading},
          {"标假的选择", kLabel, 200, 112, 168, 24, "你的选择是：", Look::kLarge, {}, ids::kDecoy},
          {"标签33", kLabel, 160, 208, 168, 16, "（点一下OK吧？？？）", Look::kHint},
          {"按钮19", kButton, 176, 232, 104, 56, "OK", Look::kButton, {{kClick, kOnRevealAnswer}}},
      }},
      // Page 8: the answer.
      {{
          {"标签34", kLabel, 136, 72, 208, 24, "其实这才是答案", Look::kHeading},
          {"标最后答案", kLabel, 32, 128, 408, 80, "你的选择是：", Look::kAnswer, {}, ids::kAnswer},
          {"按钮21", kButton, 160, 224, 136, 56, "退出软件", Look::kButton, {{kClick, kQuit21}}},
      }},
  };
  return pages;
}

// The units placed on the window itself.
const Row kPagesRow{"高级选择夹1", kPageControl, 120, 56, 464, 296, "", Look::kDefaults,
                    {{kPageChanged, kOnPagesEvent}, {kMouseMove, kOnPagesMouseMove}}, ids::kPages};
const Row kNoticeRow{"标签36", kLabel, 8, 392, 680, 24,
                     "本软件仅供娱乐！对使用本软件造成的任何后果与软件作者无关！如不同意此条款，请关闭软件！",
                     Look::kNotice};

// The records' order in the template, which gives the units' creation and
// stacking order.
const char* const kRecordOrder[] = {
    "选43", "时钟1", "图片框3", "单33", "单32", "单31", "图片框2", "单23", "单22", "单21", "单13", "单12", "单11",
    "图片框1", "标签36", "按钮21", "标签34", "标最后答案", "标签33", "按钮19", "按钮16", "按钮17", "按钮18",
    "按钮13", "按钮14", "按钮15", "按钮10", "按钮11", "按钮12", "按钮7", "按钮8", "按钮9", "按钮4", "按钮5",
    "按钮6", "按钮1", "按钮2", "按钮3", "标假的选择", "标签31", "标签30", "标签29", "选55", "选54", "选51",
    "选52", "选53", "标签28", "标签27", "标签26", "标签25", "标时间", "标签22", "选42", "选41", "标签21",
    "标31", "标32", "标33", "标签18", "标签19", "标签20", "编31", "编32", "编33", "标签24", "标21", "标22",
    "标23", "标签5", "标签6", "标签7", "标签8", "标签4", "编1选3", "标签3", "编1选2", "标签2", "编1选1", "标签1",
    "高级选择夹1",
};

std::string Gbk(const char* utf8) { return platform::GbkFromUtf8(utf8); }

// A font record: GB2312 characters, the system face unless one is named,
// the height in pixels as a character height.
std::vector<std::uint8_t> Font(int pixels, bool bold, const char* face = "") {
  LOGFONTA lf{};
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? 700 : 400;
  lf.lfCharSet = 134;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  std::vector<std::uint8_t> bytes(sizeof lf);
  std::memcpy(bytes.data(), &lf, sizeof lf);
  return bytes;
}

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF;

std::vector<std::uint8_t> LabelData(const Row& r) {
  ondra::units::LabelProperties p;
  p.caption = Gbk(r.text);
  p.backColour = kWhite;
  switch (r.look) {
    case Look::kPlain: break;
    case Look::kHeading:
      p.font = Font(29, false);
      p.textColour = kRed;
      break;
    case Look::kHint:
      p.font = Font(14, false);
      p.wordWrap = 1;
      break;
    case Look::kSmallNoWrap: p.font = Font(14, false); break;
    case Look::kLarge: p.font = Font(29, false); break;
    case Look::kAnswer:
      p.font = Font(29, true);
      p.hAlign = 1;
      break;
    case Look::kSeconds:
      p.font = Font(24, true);
      p.textColour = kRed;
      p.hAlign = 1;
      break;
    case Look::kNotice:
      p.textColour = kWhite;
      p.backColour = kBlack;
      p.hAlign = 1;
      break;
    default: throw std::logic_error(std::string("no such label look: ") + r.name);
  }
  return p.Write();
}

std::vector<std::uint8_t> CheckData(const Row& r) {
  using ondra::units::CheckKind;
  ondra::units::CheckProperties p(r.kind == kRadioBox ? CheckKind::kRadioBox : CheckKind::kCheckBox);
  p.caption = Gbk(r.text);
  switch (r.look) {
    case Look::kScore:
      p.textColour = kBlack;
      p.backColour = kWhite;
      p.vAlign = 1;
      break;
    case Look::kTry:
      p.pushLike = 1;
      p.flat = 1;
      p.hAlign = 1;
      p.textColour = kWhite;
      p.backColour = 0x606060;
      break;
    case Look::kDoubtLight:
    case Look::kDoubtDark:
    case Look::kNoDoubt:
      p.textColour = kWhite;
      p.vAlign = 1;
      p.backColour = r.look == Look::kDoubtDark ? 0x606060 : 0x808080;
      p.checked = r.look == Look::kNoDoubt ? 1 : 0;
      break;
    default: throw std::logic_error(std::string("no such check look: ") + r.name);
  }
  return p.Write();
}

std::vector<std::uint8_t> KindDataOf(const Row& r) {
  switch (r.kind) {
    case kLabel: return LabelData(r);
    case kCheckBox:
    case kRadioBox: return CheckData(r);
    case kButton: {
      ondra::units::ButtonProperties p;
      p.caption = Gbk(r.text);
      return p.Write();
    }
    case kEditBox: {
      if (r.look == Look::kDefaults) return {};
      ondra::units::EditBoxProperties p;
      p.content = Gbk(r.text);
      p.maxLength = 100;
      p.backColor = kWhite;
      p.border = 1;
      return p.Write();
    }
    case kPicBox: {
      ondra::units::PicBoxProperties p;
      p.border = 0;
      p.backColor = kWhite;
      return p.Write();
    }
    case kTimer: return {};
    case kPageControl: {
      ondra::tessary::RegisterTessaryKindWriters(kPageControl);
      ondra::KindProperties props;
      props[2] = Font(12, false, "SimSun");                                  // HeaderFont
      props[3] = ondra::tessary::WritePageList(std::vector<ondra::tessary::PageFields>(8));  // Pages
      props[4] = std::int64_t{0};                                            // CurrentPage
      return ondra::FindKindDataWriter(kPageControl)(props);
    }
  }
  throw std::logic_error(std::string("unknown kind: ") + r.name);
}

ondra::UnitDescription UnitOf(const Row& r, std::uint32_t id, std::uint32_t parent) {
  ondra::UnitDescription u;
  u.unitId = id;
  u.typeId = r.kind;
  u.name = Gbk(r.name);
  u.left = r.left;
  u.top = r.top;
  u.width = r.width;
  u.height = r.height;
  u.parent = parent;
  u.tag = Gbk(r.tag);
  // Every unit is shown on its page except the timer, which has no window to
  // show; the units a user works with take the focus with the Tab key.
  u.state = r.kind == kTimer ? 0 : 0x1;
  if (r.kind == kEditBox || r.kind == kButton || r.kind == kCheckBox || r.kind == kRadioBox) u.state |= 0x4;
  for (const Event& e : r.events) u.bindings.emplace_back(e.number, SubroutineOffset(e.subroutine));
  u.useRawKindData = true;
  u.rawKindData = KindDataOf(r);
  return u;
}

ondra::UnitDescription WindowUnit() {
  ondra::UnitDescription w;
  w.unitId = ids::kWindowUnit;
  w.typeId = 0x00010001;
  w.left = 50;
  w.top = 50;
  w.width = 700;
  w.height = 450;
  w.state = 0x1;
  w.bindings.emplace_back(kCreated, SubroutineOffset(kOnWindowCreated));
  ondra::KindProperties p;
  p[0] = Gbk("Veldrin1.0版本");  // caption
  p[1] = std::int64_t{2};        // border
  p[2] = std::int64_t{kBlack};   // background colour
  p[4] = std::int64_t{1};        // picture mode
  p[7] = std::int64_t{0};        // control box
  p[8] = std::int64_t{0};        // maximise box
  p[9] = std::int64_t{1};        // minimise box
  p[10] = std::int64_t{1};       // centred on the screen
  p[11] = std::int64_t{1};       // movable
  p[12] = DrawWindowIcon();
  p[13] = std::int64_t{0};       // Enter does not move the focus
  p[14] = std::int64_t{1};       // Esc closes
  p[15] = std::int64_t{0};       // no F1 help
  p[18] = std::int64_t{1};       // shown in the task bar
  w.useRawKindData = true;
  w.rawKindData = ondra::WriteWindowKindProperties(p);
  return w;
}

}  // namespace

std::vector<ondra::FormDescription> MainWindowForms() {
  // Number the units that the program does not address by id, in record
  // order, above the numbers it does use.
  std::map<std::string, const Row*> rows;
  std::map<std::string, int> pageOf;
  for (std::size_t p = 0; p < Pages().size(); ++p) {
    for (const Row& r : Pages()[p].rows) {
      if (!rows.emplace(r.name, &r).second) throw std::logic_error(std::string("two units named ") + r.name);
      pageOf[r.name] = static_cast<int>(p);
    }
  }
  rows.emplace(kPagesRow.name, &kPagesRow);
  rows.emplace(kNoticeRow.name, &kNoticeRow);
  if (rows.size() != std::size(kRecordOrder)) throw std::logic_error("the record order misses units");

  std::map<std::string, std::uint32_t> idOf;
  std::uint32_t next = 0x16010101;
  for (const char* name : kRecordOrder) {
    auto it = rows.find(name);
    if (it == rows.end()) throw std::logic_error(std::string("no unit named ") + name);
    idOf[name] = it->second->unitId ? it->second->unitId : next++;
  }

  // The tab control's child list: each page's units in catalogue order,
  // pages separated by a 0 entry. Units inside a picture box belong to it.
  std::vector<std::uint32_t> pageChildren;
  std::map<std::string, std::vector<std::uint32_t>> containerChildren;
  for (std::size_t p = 0; p < Pages().size(); ++p) {
    if (p > 0) pageChildren.push_back(0);
    for (const Row& r : Pages()[p].rows) {
      if (r.parent) {
        containerChildren[r.parent].push_back(idOf.at(r.name));
      } else {
        pageChildren.push_back(idOf.at(r.name));
      }
    }
  }

  ondra::FormDescription form;
  form.windowId = ids::kMainWindow;
  form.units.push_back(WindowUnit());
  for (const char* name : kRecordOrder) {
    const Row& r = *rows.at(name);
    std::uint32_t parent = 0;
    if (r.parent) {
      parent = idOf.at(r.parent);
    } else if (pageOf.count(name)) {
      parent = ids::kPages;
    }
    ondra::UnitDescription u = UnitOf(r, idOf.at(name), parent);
    if (r.kind == kPageControl) u.children = pageChildren;
    if (auto it = containerChildren.find(name); it != containerChildren.end()) u.children = it->second;
    form.units.push_back(std::move(u));
  }
  return {form};
}

}  // namespace veldrin::catalogue
