// The animated GIF player of a picture box window.
//
// Loading keeps the whole block stream and the header values; nothing is
// rendered until the window first paints and starts the player. The worker
// thread then composes frame after frame on a canvas of the logical screen
// size (GifCanvas: undoing frames with disposal methods 2 and 3, honouring
// the transparent colour), tells the window that a frame is ready, and waits
// until the frame's time is up on the platform clock (virtual under the
// headless backend, where frames therefore advance only as the driver moves
// time): one wait for an absolute deadline, which a stop request ends at
// once. The worker composes off any lock and then, under the lock, swaps the
// finished frame in as the one shown; the window's paint copies the frame
// shown under the same lock, so a paint never waits for a decode, only for
// the swap.
//
// The worker never calls into the window itself: it only posts the window a
// message, which the window turns into a repaint on its own thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pictures/gif.h"
#include "pictures/gif_canvas.h"
#include "platform/wintypes.h"

namespace pictures {

// Where a picture of w x h goes in a client area, by picture mode: 0 its own
// size at the top-left; 1 and 3 stretched over the area; 2 centred, scaled
// down proportionally when larger, never up.
RECT PlacePicture(int mode, int width, int height, const RECT& client);

class GifPlayer {
 public:
  // Null when the bytes are not a GIF with at least one frame.
  static std::unique_ptr<GifPlayer> Load(const void* data, std::size_t length);
  ~GifPlayer();  // stops the worker

  GifPlayer(const GifPlayer&) = delete;
  GifPlayer& operator=(const GifPlayer&) = delete;

  int Width() const { return stream_.ScreenWidth(); }
  int Height() const { return stream_.ScreenHeight(); }

  // The colour the canvas starts as (white unless set); takes effect at the
  // next start.
  void SetBackground(COLORREF colour) { background_ = colour; }

  // Starts the worker unless it runs: the walker goes back to the start and
  // the canvas is filled with the background. After every frame the worker
  // posts `message` to `window` while the window exists.
  void Start(HWND window, UINT message);
  // Asks the worker to stop and waits until it has.
  void Stop();
  bool Running() const { return running_; }
  // True from the start until the first frame is on the canvas.
  bool FirstFramePending() const { return !framesShown_; }

  // Copies the canvas into dc, placed in client by picture mode (stretched
  // with the picture stretch mode where the mode asks for it). False while no
  // frame has been composed.
  bool Paint(HDC dc, const RECT& client, int mode);

  // One step of the worker, for the worker and for tests: undo the previous
  // frame as its disposal method says, compose the next frame (the stream
  // loops at its end) and return the time it stays, in milliseconds (a
  // delay of 0 stays 50 ms). nullopt when the stream is damaged.
  std::optional<DWORD> ComposeNextFrame();
  // Resets the walker and fills the canvas with the background.
  void ResetCanvas();
  // A pixel of the frame shown, 0x00BBGGRR (for tests).
  COLORREF CanvasPixel(int x, int y);
  // Called on the composing thread after a frame is composed and before it
  // is shown (for tests; set it before starting).
  void SetComposedHook(std::function<void()> hook) { composedHook_ = std::move(hook); }
  // Frames the worker has composed since it was first started.
  int FramesComposed() const { return framesComposed_; }
  // Blocks until the worker has composed at least n frames: a hand-over
  // between threads, not a wait on time. A frame counts once its repaint is
  // posted and its time has started, so the waiter may move the clock on
  // straight away. False when the worker has ended (or was never started)
  // before getting there.
  bool AwaitFramesComposed(int n);

 private:
  explicit GifPlayer(GifStream stream);
  void Run(HWND window, UINT message);

  GifStream stream_;
  COLORREF background_ = 0xFFFFFF;

  // The stream and the canvas are the composing side's alone: the worker's
  // while it runs (ResetCanvas and ComposeNextFrame are called otherwise only
  // while it does not). Its size and background do not change while it runs.
  GifCanvas canvas_;
  std::mutex shownLock_;       // shown_: the worker's swap and the window's paint
  std::vector<std::uint32_t> shown_;  // the frame shown, as GifCanvas::Pixels (empty: none)
  std::atomic<bool> framesShown_{false};
  std::function<void()> composedHook_;

  std::thread worker_;
  // The stop request: the flag, and the event that ends the worker's wait.
  std::atomic<bool> stop_{false};
  HANDLE stopEvent_ = nullptr;
  std::atomic<int> framesComposed_{0};
  // Moves on after every frame and when the worker ends; waited on by
  // AwaitFramesComposed.
  std::atomic<unsigned> progress_{0};
  std::atomic<bool> running_{false};
};

}  // namespace pictures
