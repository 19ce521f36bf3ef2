// Plays a script into the running program from the headless backend's block
// handler: whenever the program's loop has nothing left to do, the next
// command runs. Time moves only in `wait`.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/wintypes.h"
#include "script.h"

namespace veldrin::drive {

class Player {
 public:
  Player(platform::HeadlessBackend& backend, std::vector<Line> lines, std::string baseDirectory);

  // The block handler.
  void OnBlocked(DWORD now, DWORD deadline);

 private:
  [[noreturn]] void Fail(const std::string& message) const;
  void Run(const Line& line);
  void Click(const Line& line);
  void Move(const Line& line);
  void Type(const Line& line);
  void Key(const Line& line);
  void Wait(const Line& line, DWORD now);
  void Answer(const Line& line);
  void Prop(const Line& line);
  void Shot(const Line& line);

  // A point on the screen: the centre of a unit's window, or a client point
  // of the main window.
  POINT Target(const Line& line);
  std::uint32_t UnitIdOf(const std::string& name);
  HWND MainWindow() const;
  void PointerTo(POINT p, bool always);

  platform::HeadlessBackend& backend_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  const Line* current_ = nullptr;
  std::string base_;
  bool waiting_ = false;
  DWORD waitEnd_ = 0;
  struct KeyTransition {
    UINT vk;
    bool down;
  };
  std::deque<KeyTransition> keys_;  // transitions still to inject, one per turn
  bool pointerKnown_ = false;
  POINT pointer_{};
};

}  // namespace veldrin::drive
