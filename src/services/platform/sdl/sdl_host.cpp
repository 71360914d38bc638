#include "services/platform/sdl/sdl_host.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "services/cp437.h"
#include "services/platform/console/console.h"
#include "services/platform/console/cursor_blink.h"
#include "services/platform/console/output_watch.h"
#include "services/platform/machine.h"
#include "services/platform/sdl/sdl_frame.h"
#include "services/platform/sdl/sdl_keymap.h"
#include "services/platform/sdl/sdl_pointer.h"

namespace tivro::pc {
namespace {

constexpr std::uint64_t kFrameMs = 16;  // present at most this often
// An empty keyboard read waits for the next event, but not for ever: some
// input (an input method's text) comes without a window event to wake the wait.
// Soon after input, when such text may follow, the wait is short.
constexpr std::uint64_t kAwakeWaitMs = 10;
constexpr std::uint64_t kQuietWaitMs = 100;
constexpr std::uint64_t kAwakeSpellMs = 500;  // how long after input the waits stay short

KeyModifiers ModifiersFrom(std::uint16_t state) {
  KeyModifiers modifiers;
  modifiers.altGr = (state & (KMOD_RALT | KMOD_MODE)) != 0;
  modifiers.alt = (state & KMOD_LALT) != 0;
  modifiers.ctrl = (state & KMOD_CTRL) != 0 && !modifiers.altGr;
  modifiers.shift = (state & KMOD_SHIFT) != 0;
  modifiers.numLock = (state & KMOD_NUM) != 0;
  return modifiers;
}

KeyPress PressFrom(const SDL_Keysym& keysym) {
  KeyPress press;
  press.scancode = keysym.scancode;
  // Keycodes of keys that print are their Unicode character.
  if (keysym.sym > 0 && (keysym.sym & SDLK_SCANCODE_MASK) == 0) {
    press.layoutCharacter = static_cast<char32_t>(keysym.sym);
  }
  press.modifiers = ModifiersFrom(keysym.mod);
  return press;
}

// Alt and Ctrl combinations are keys of their own, never typed text.
bool ModifiersSuppressText(std::uint16_t state) {
  const KeyModifiers modifiers = ModifiersFrom(state);
  return modifiers.alt || modifiers.ctrl;
}

int InitialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  constexpr int kDecoration = 64;  // title bar and panels
  const int fit = std::min(usable.w / Vga::kWidth, (usable.h - kDecoration) / Vga::kHeight);
  return std::max(fit, 1);
}

bool DrawsIntoMemory(const char* driver) {
  const std::string name = driver ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL falls back on drivers that draw into memory; those are no display for a
// user, unless one was asked for by name.
bool ShowsNothing(const char* driver) {
  return DrawsIntoMemory(driver) && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

// A 640x480 picture of 16 colours needs no graphics card: it is written
// straight into the window's pixels, on X11 the server's shared memory. By
// default SDL would pass them through an OpenGL texture, loading a whole
// graphics driver for it (without a graphics card a software rasteriser of
// over 80 MB) and taking a tenth of a second to start. Where there are no such
// pixels (Wayland, KMS) the texture is the only way and SDL's choice stands.
// A plain hint: SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
void PreferPlainWindowPixels() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::string_view(driver ? driver : "") == "x11" || DrawsIntoMemory(driver)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

// The terminal's line ends: the screen's CR LF (or a lone CR) becomes one LF.
std::string TerminalText(std::string_view cp437) {
  std::string utf8 = Cp437ToUtf8(cp437);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r') {
      out += '\n';
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

bool EnvironmentSetsOn(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

SdlHost::SdlHost(std::string title, const std::string& videoDriver) : title_(std::move(title)) {
  // Ctrl+C in the terminal ends the program as it ends any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver.c_str());
  SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS);
  startMs_ = SDL_GetTicks64();
  logMoments_ = EnvironmentSetsOn("TIVRO_LOG_PRESENTS");
  exitAfterFirstFrame_ = EnvironmentSetsOn("TIVRO_EXIT_AFTER_FIRST_FRAME");
}

SdlHost::~SdlHost() {
  EndTerminalLines();
  CloseWindow();
  speaker_.Close();
  SDL_Quit();
}

bool SdlHost::OpenWindow() {
  if (window_) return true;
  if (windowTried_) return false;
  windowTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  PreferPlainWindowPixels();
  const int scale = InitialScale();
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             Vga::kWidth * scale, Vga::kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    CloseWindow();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, Vga::kWidth / 2, Vga::kHeight / 2);
  SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow is drawn instead
  SDL_StartTextInput();
  windowEverOpened_ = true;
  DrawAllAgain();
  return true;
}

void SdlHost::CloseWindow() {
  if (shadow_) SDL_FreeSurface(shadow_);
  if (window_) SDL_DestroyWindow(window_);
  shadow_ = nullptr;
  window_ = nullptr;
  onScreen_.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::DisplayAvailable() {
  if (!displayAvailable_) displayAvailable_ = OpenWindow();
  return *displayAvailable_;
}

// ---- input ----

// Input only: the front end calls this in the middle of its drawing too, and a
// half-drawn screen is not worth showing. What it drew is shown when it waits.
void SdlHost::PumpInput(Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    lastEventMs_ = SDL_GetTicks64();
    eventSinceIdle_ = true;
    HandleEvent(machine, event);
  }
}

void SdlHost::HandleEvent(Machine& machine, const SDL_Event& event) {
  // Text that a mapped key produces as well is dropped: it arrives right after its key.
  const bool dropText = dropNextText_;
  dropNextText_ = false;
  if (HandleWindowLevelEvent(machine, event)) return;
  if (logMoments_ && (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
                      event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)) {
    LogMoment("input");
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      HandleKeyDown(machine, event);
      break;
    case SDL_TEXTINPUT:
      if (!dropText && !ModifiersSuppressText(SDL_GetModState())) {
        HandleText(machine, event.text.text);
      }
      break;
    case SDL_MOUSEMOTION:
      MovePointer(machine, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(machine, event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) SetButton(machine, kLeftButton, down);
      if (event.button.button == SDL_BUTTON_RIGHT) SetButton(machine, kRightButton, down);
      if (event.button.button == SDL_BUTTON_MIDDLE) SetButton(machine, kMiddleButton, down);
      break;
    }
    default:
      break;
  }
}

// Events of the window itself, handled alike whether or not the front end takes input.
bool SdlHost::HandleWindowLevelEvent(Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      machine.RequestLeave();
      return true;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(machine, event);
      return true;
    case SDL_RENDER_DEVICE_RESET:  // where SDL draws the window's pixels through a texture
    case SDL_RENDER_TARGETS_RESET:
      DrawAllAgain();
      return true;
    default:
      return false;
  }
}

// While a program runs on the console, keys, text and the wheel go to it;
// buttons and pointer moves are meant for nobody. Alt+Enter stays the window's.
void SdlHost::HandleEventWhileAway(const SDL_Event& event) {
  const bool dropText = std::exchange(dropNextText_, false);
  switch (event.type) {
    case SDL_KEYDOWN: {
      const KeyPress press = PressFrom(event.key.keysym);
      if (TogglesFullScreen(press)) {
        if (!event.key.repeat) ToggleFullScreen();
        dropNextText_ = true;
      } else if (const auto key = BiosKeyFor(press)) {
        if (const auto terminalKey = TerminalKeyOf(*key)) console_->Press(*terminalKey);
        dropNextText_ = true;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (!dropText && !ModifiersSuppressText(SDL_GetModState())) console_->Type(event.text.text);
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      const double ratio = OutputPerWindowPixel();
      const ViewPoint cell = CurrentViewport().ToImage(x * ratio, y * ratio);
      const int direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      console_->Wheel(event.wheel.y * direction > 0, static_cast<int>(cell.y) / Vga::kCellHeight,
                      static_cast<int>(cell.x) / Vga::kCellWidth);
      break;
    }
    default:
      break;
  }
}

void SdlHost::PumpWhileAway(Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!HandleWindowLevelEvent(machine, event)) HandleEventWhileAway(event);
  }
  PresentIfDue(machine);
}

void SdlHost::HandleKeyDown(Machine& machine, const SDL_Event& event) {
  const KeyPress press = PressFrom(event.key.keysym);
  if (TogglesFullScreen(press)) {
    if (!event.key.repeat) ToggleFullScreen();
    dropNextText_ = true;
    return;
  }
  if (const auto key = BiosKeyFor(press)) {
    machine.Keyboard().Push(*key);  // a full buffer drops the key, as the BIOS does
    dropNextText_ = true;
  }
}

void SdlHost::HandleText(Machine& machine, const char* utf8) {
  const auto cp437 = Utf8ToCp437(utf8);
  if (!cp437) return;  // a character the screen cannot show cannot be typed either
  for (const char byte : *cp437) {
    machine.Keyboard().Push(Key{static_cast<std::uint8_t>(byte), 0});
  }
}

void SdlHost::HandleWindowEvent(Machine& machine, const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      machine.RequestLeave();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases happen elsewhere now; a button must not stay held and repeat actions.
      ReleaseButtons(machine);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      DrawAllAgain();
      break;
    default:
      break;
  }
}

// The front end reads buttons as levels. A press and its release that come
// in one batch of events (a quick click, a tap on a touchpad) would be gone
// before it looks, so a release waits until a status read has seen the press.
void SdlHost::SetButton(Machine& machine, MouseButtonBit button, bool down) {
  if (down) {
    unseenPresses_ |= button;
    heldReleases_ &= ~button;
    machine.Mouse().SetButton(button, true);
  } else if ((unseenPresses_ & button) != 0) {
    heldReleases_ |= button;
  } else {
    machine.Mouse().SetButton(button, false);
  }
}

void SdlHost::ReleaseButtons(Machine& machine) {
  unseenPresses_ = heldReleases_ = 0;
  for (const auto button : {kLeftButton, kRightButton, kMiddleButton}) {
    machine.Mouse().SetButton(button, false);
  }
}

void SdlHost::MovePointer(Machine& machine, int windowX, int windowY) {
  if (!window_) return;
  const double ratio = OutputPerWindowPixel();
  const ViewPoint pixel = CurrentViewport().ToImage(windowX * ratio, windowY * ratio);
  machine.Mouse().MoveTo(pixel.x, pixel.y);
}

void SdlHost::MouseCalled(Machine& machine, int function) {
  constexpr int kStatus = 3;
  constexpr int kSetPosition = 4;
  if (function == kStatus) {
    unseenPresses_ = 0;
    for (const auto button : {kLeftButton, kRightButton, kMiddleButton}) {
      if ((heldReleases_ & button) != 0) machine.Mouse().SetButton(button, false);
    }
    heldReleases_ = 0;
    return;
  }
  // The real pointer follows only while it is over the window; elsewhere it is the user's.
  if (function != kSetPosition || !window_ || SDL_GetMouseFocus() != window_) return;
  const ViewPoint output = CurrentViewport().ToOutput(machine.Mouse().X(), machine.Mouse().Y());
  const double ratio = OutputPerWindowPixel();
  SDL_WarpMouseInWindow(window_, static_cast<int>(output.x / ratio),
                        static_cast<int>(output.y / ratio));
}

void SdlHost::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                    SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  DrawAllAgain();
}

// The window's pixels are lost or moved: all of them are drawn at the next chance.
void SdlHost::DrawAllAgain() {
  shown_.reset();
  onScreen_.reset();
}

// ---- time and idling ----

std::uint32_t SdlHost::Ticks() {
  const std::uint64_t elapsed = SDL_GetTicks64() - startMs_;
  return static_cast<std::uint32_t>(elapsed * 182 / 10000);
}

// The front end polls without pause; this is where it rests. An event ends
// the wait at once. After one, the front end gets two more looks without a
// wait: input that came in with the keyboard read is seen only by the next
// mouse status read, and that pass reads the keyboard again before it acts.
void SdlHost::KeyboardIdle(Machine& machine) {
  PresentIfDue(machine);
  speaker_.RestWhenQuiet();
  idlesSinceEvent_ = eventSinceIdle_ ? 0 : idlesSinceEvent_ + 1;
  eventSinceIdle_ = false;
  if (idlesSinceEvent_ < 2 || machine.LeaveRequested()) return;
  const bool awake = SDL_GetTicks64() - lastEventMs_ < kAwakeSpellMs;
  const auto wait = std::min(awake ? kAwakeWaitMs : kQuietWaitMs, MillisecondsToPresent());
  SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
}

void SdlHost::WaitTicks(Machine& machine, std::uint32_t ticks) {
  const std::uint64_t target = static_cast<std::uint64_t>(Ticks()) + ticks;
  // The first millisecond at which the tick count reaches the target.
  const std::uint64_t targetMs = startMs_ + (target * 10000 + 181) / 182;
  for (;;) {
    PumpInput(machine);
    PresentIfDue(machine);
    const std::uint64_t now = SDL_GetTicks64();
    if (now >= targetMs) break;
    const auto wait = std::min({targetMs - now, kFrameMs, MillisecondsToPresent()});
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<std::uint64_t>(wait, 1)));
  }
}

// When a pending change may be shown; the idle wait ends then so that it is.
// Without one there is nothing to wait for.
std::uint64_t SdlHost::MillisecondsToPresent() const {
  if (!window_ || shown_) return kQuietWaitMs;
  const std::uint64_t due = lastPresentMs_ + kFrameMs;
  const std::uint64_t now = SDL_GetTicks64();
  return due > now ? due - now : 0;
}

void SdlHost::StartTone(int hertz, int ticks) {
  speaker_.Play(hertz, ticks);
}

// ---- presenting ----

SdlHost::Shown SdlHost::WhatToShow(Machine& machine) const {
  const MouseDriver& mouse = machine.Mouse();
  Shown what;
  what.generation = machine.Video().Generation();
  what.pointer = machine.Video().Mode() == VideoMode::kGraphics && mouse.PointerVisible();
  what.cursorLit = machine.Video().Mode() == VideoMode::kText &&
                   machine.Video().TextCursorShown() && CursorLitAt(SDL_GetTicks64());
  if (what.pointer) {
    what.pointerX = mouse.X();
    what.pointerY = mouse.Y();
  }
  return what;
}

void SdlHost::PresentIfDue(Machine& machine) {
  if (!window_) {
    // A front end that never asked for the display still gets one for its graphics.
    if (windowTried_ || machine.Video().Mode() != VideoMode::kGraphics || !OpenWindow()) return;
  }
  if (shown_ && *shown_ == WhatToShow(machine)) return;
  if (SDL_GetTicks64() - lastPresentMs_ < kFrameMs) {
    shown_.reset();  // due: the next chance after the frame presents it
    return;
  }
  Present(machine);
}

void SdlHost::Present(Machine& machine) {
  lastPresentMs_ = SDL_GetTicks64();  // also paces retries when drawing fails
  const Shown what = WhatToShow(machine);
  if (picture_.indices.empty() || !shown_ || shown_->generation != what.generation ||
      shown_->cursorLit != what.cursorLit) {
    picture_ = machine.Video().Render(what.cursorLit);
  }
  frame_.assign(picture_.indices.begin(), picture_.indices.end());
  if (what.pointer) {
    OverlayArrowPointer(frame_, picture_.width, picture_.height, what.pointerX, what.pointerY);
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || !DrawFrame(surface)) return;
  shown_ = what;
  NotePresent(machine);
}

// Puts frame_ into the window where it differs from what the window shows.
bool SdlHost::DrawFrame(SDL_Surface* surface) {
  const auto [target, fresh] = DrawingSurface(surface);
  if (!target) return false;
  const bool whole = fresh || !onScreen_ || onScreen_->surface != surface ||
                     onScreen_->surfaceWidth != surface->w ||
                     onScreen_->surfaceHeight != surface->h || onScreen_->width != picture_.width ||
                     onScreen_->height != picture_.height || onScreen_->palette != picture_.palette;
  const PixelBox all{0, 0, picture_.width, picture_.height};
  const auto changed =
      whole ? all : ChangedBox(onScreen_->indices, frame_, picture_.width, picture_.height);
  if (!changed) return true;
  if (whole) {
    scaled_.emplace(Viewport::Fit(surface->w, surface->h, picture_.width, picture_.height));
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));  // the bars
  }
  const OutputRect rect = scaled_->Covering(*changed);
  if (SDL_LockSurface(target) != 0) return false;
  scaled_->Draw(frame_, ColoursIn(target), rect, static_cast<std::uint8_t*>(target->pixels),
                target->pitch);
  SDL_UnlockSurface(target);
  SDL_Rect update = whole ? SDL_Rect{0, 0, surface->w, surface->h}
                          : SDL_Rect{rect.x, rect.y, rect.width, rect.height};
  if (target != surface) SDL_BlitSurface(target, &update, surface, &update);
  if (update.w > 0 && SDL_UpdateWindowSurfaceRects(window_, &update, 1) != 0) return false;
  onScreen_ = OnScreen{{},      picture_.width, picture_.height, picture_.palette,
                       surface, surface->w,     surface->h};
  onScreen_->indices.swap(frame_);
  return true;
}

// The window's own pixels when they are 32 bits wide, else a 32-bit copy that
// is converted on the way; fresh when that copy has just been made.
std::pair<SDL_Surface*, bool> SdlHost::DrawingSurface(SDL_Surface* surface) {
  if (surface->format->BytesPerPixel == 4) return {surface, false};
  if (shadow_ && shadow_->w == surface->w && shadow_->h == surface->h) return {shadow_, false};
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
  return {shadow_, true};
}

std::array<std::uint32_t, 16> SdlHost::ColoursIn(const SDL_Surface* surface) const {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto& rgb = picture_.palette[i];
    colours[i] = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
  }
  return colours;
}

// The graphics screen drawn and in its colours: the full drawing blanks the
// palette until it is done, and a mode set leaves the screen black.
bool SdlHost::ShowsCompleteFrame(Machine& machine) const {
  const Vga& video = machine.Video();
  if (video.Mode() != VideoMode::kGraphics) return false;
  for (int attribute = 0; attribute < 16; ++attribute) {
    if (video.PaletteEntry(attribute) != Vga::kDefaultPalette[attribute]) return false;
  }
  return std::any_of(picture_.indices.begin(), picture_.indices.end(),
                     [](std::uint8_t index) { return index != 0; });
}

void SdlHost::NotePresent(Machine& machine) {
  if (logMoments_) LogMoment("present");
  if (firstFrameShown_ || !(logMoments_ || exitAfterFirstFrame_)) return;
  if (!ShowsCompleteFrame(machine)) return;
  firstFrameShown_ = true;
  if (logMoments_) LogMoment("first-frame");
  if (exitAfterFirstFrame_) machine.RequestLeave();
}

void SdlHost::LogMoment(std::string_view what) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  if (stderrLineOpen_) WriteToTerminal(stderr, "\n");
  WriteToTerminal(stderr, fmt::format("tivroset: {} {}\n", what, micros));
}

Viewport SdlHost::CurrentViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  const int imageWidth = picture_.width > 0 ? picture_.width : Vga::kWidth;
  const int imageHeight = picture_.height > 0 ? picture_.height : Vga::kHeight;
  return Viewport::Fit(width, height, imageWidth, imageHeight);
}

// Mouse events come in window units; on high-density screens the drawing has more pixels.
double SdlHost::OutputPerWindowPixel() const {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
  return windowWidth > 0 && outputWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1;
}

// ---- programs and messages ----

int SdlHost::Run(Machine& machine, const CommandLine& command, RunMode mode) {
  EndTerminalLines();
  std::fflush(nullptr);
  if (window_ && !machine.LeaveRequested()) return RunOnConsole(machine, command);
  // The program takes over the terminal: the window and the sound go before it starts.
  if (mode == RunMode::kInPlace) {
    CloseWindow();
    speaker_.Close();
  }
  return ExecuteCommand(machine, command, mode);
}

// The program runs on the console until it ends or the window is closed.
int SdlHost::RunOnConsole(Machine& machine, const CommandLine& command) {
  auto console = Console::Start(machine, command);
  if (!console) return UnstartedStatus(command);
  console_ = &*console;
  std::optional<int> code;
  {
    OutputWatch watch(console->Terminal(), console->Session(), [] {
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;  // only to end the wait; handled as nothing
      SDL_PushEvent(&wake);
    });
    while (!(code = console->Ended())) {
      PumpWhileAway(machine);
      if (machine.LeaveRequested()) break;
      console->TakeOutput();
      watch.Rearm();
      PresentIfDue(machine);
      WaitOnConsole(machine);
    }
  }
  // The terminal is closed only once nothing watches it any more: a poll
  // in progress would hold back the hang-up.
  if (!code) code = console->HangUp();
  PumpWhileAway(machine);  // input that came while the program was ending goes too
  console_ = nullptr;
  console.reset();
  PresentIfDue(machine);
  // A button held when the program started was released where nobody saw it.
  ReleaseButtons(machine);
  dropNextText_ = false;
  SDL_RaiseWindow(window_);
  return *code;
}

// Until the next event, the next output of the program, a frame that is due
// or the cursor's next blink; nothing else wakes the window.
void SdlHost::WaitOnConsole(Machine& machine) {
  std::optional<std::uint64_t> wait;
  if (!shown_) wait = MillisecondsToPresent();
  if (machine.Video().TextCursorShown()) {
    const std::uint64_t blink = MillisecondsToCursorBlink(SDL_GetTicks64());
    wait = std::min(wait.value_or(blink), blink);
  }
  SDL_WaitEventTimeout(nullptr, wait ? static_cast<int>(std::max<std::uint64_t>(*wait, 1)) : -1);
}

void SdlHost::Printed(std::string_view cp437) {
  const std::string text = TerminalText(cp437);
  // Once there has been a window, messages go to standard error, where a user
  // finds why the program ended; before, the terminal is the screen.
  WriteToTerminal(windowEverOpened_ ? stderr : stdout, text);
}

void SdlHost::WriteToTerminal(std::FILE* stream, std::string_view utf8) {
  if (utf8.empty()) return;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
  (stream == stdout ? stdoutLineOpen_ : stderrLineOpen_) = utf8.back() != '\n';
}

void SdlHost::EndTerminalLines() {
  if (stdoutLineOpen_) WriteToTerminal(stdout, "\n");
  if (stderrLineOpen_) WriteToTerminal(stderr, "\n");
}

}  // namespace tivro::pc
