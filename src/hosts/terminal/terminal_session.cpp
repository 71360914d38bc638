#include "hosts/terminal/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "os/running_programs.h"

namespace tivro::terminal {
namespace {

// Alternate screen, no cursor, no wrapping at the right edge.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[2J";
// The screen is cleared before it goes: a terminal without an alternate
// screen (mosh, GNU screen without altscreen) keeps nothing of ours.
constexpr std::string_view kLeave = "\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr std::array kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT};
// A fault ends the program too; whoever watched for it before (a sanitizer's
// report) still gets it, after the terminal is back.
constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// What the signal handlers need, kept where they can reach it without
// allocating or locking.
struct Sequence {
  std::array<char, 256> bytes{};
  std::size_t length = 0;
  void Set(std::string_view sequence) {
    length = std::min(sequence.size(), bytes.size());
    std::memcpy(bytes.data(), sequence.data(), length);
  }
};

struct Shared {
  termios original{};
  termios raw{};
  Sequence enter;
  Sequence leave;
  volatile std::sig_atomic_t active = 0;
  volatile std::sig_atomic_t redraw = 0;
  volatile std::sig_atomic_t programRuns = 0;
};
Shared shared;

struct sigaction previousActions[32];

void WriteAll(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, 100);
      continue;
    }
    if (written <= 0) return;  // the terminal is gone: nothing more to tell it
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: writes and terminal attributes only.
void RestoreNow() {
  if (!shared.active) return;
  shared.active = 0;
  WriteAll(shared.leave.bytes.data(), shared.leave.length);
  // On Ctrl+Z the shell may have taken the terminal back already (when it
  // waits for a script that runs us): the settings still go back, instead of
  // a stop for changing them from the background.
  sigset_t backgroundChange;
  sigset_t previous;
  sigemptyset(&backgroundChange);
  sigaddset(&backgroundChange, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &backgroundChange, &previous);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.original);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void EnterNow() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shared.raw);
  WriteAll(shared.enter.bytes.data(), shared.enter.length);
  shared.active = 1;
  shared.redraw = 1;
}

// The terminal is put back and the signal, raised again with its default
// action, does what it would have done.
void OnEndingSignal(int signal) {
  // Ctrl+C in a program that runs in our place on the terminal is its own.
  if (shared.programRuns && (signal == SIGINT || signal == SIGQUIT)) return;
  const int savedErrno = errno;
  os::EndRunningPrograms();  // a program lent the terminal goes first
  RestoreNow();
  std::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = savedErrno;
}

// A real fault happens again when the handler returns, now to the handler
// that was there before; one sent by kill takes its default action.
void OnFault(int signal, siginfo_t* info, void*) {
  RestoreNow();
  const bool sent = info == nullptr || info->si_code <= 0;
  if (sent) {
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  ::sigaction(signal, &previousActions[signal], nullptr);
}

void OnStop(int);

void InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl+Z: the shell gets its terminal back while we are stopped, and we
// take it again, drawing everything, when we continue.
void OnStop(int) {
  const int savedErrno = errno;
  const bool wasActive = shared.active;
  RestoreNow();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  // Continued.
  InstallStopHandler();
  if (wasActive) EnterNow();
  errno = savedErrno;
}

void OnResize(int) {
  shared.redraw = 1;
}

// A resize and a stop are held back except while a read waits, so that one
// coming just before the wait still ends it (to draw again) instead of
// waiting for the next input.
constexpr std::array kHeldSignals = {SIGWINCH, SIGTSTP};

void HoldSignals(bool hold) {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kHeldSignals) sigaddset(&held, signal);
  ::sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &held, nullptr);
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) ::sigaction(signal, &action, &previousActions[signal]);
  struct sigaction fault {};
  fault.sa_sigaction = OnFault;
  fault.sa_flags = SA_SIGINFO;
  sigemptyset(&fault.sa_mask);
  for (const int signal : kFaultSignals) ::sigaction(signal, &fault, &previousActions[signal]);
  ::sigaction(SIGTSTP, nullptr, &previousActions[SIGTSTP]);
  InstallStopHandler();
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, &previousActions[SIGWINCH]);
}

void RemoveHandlers() {
  for (const int signal : kEndingSignals) ::sigaction(signal, &previousActions[signal], nullptr);
  for (const int signal : kFaultSignals) ::sigaction(signal, &previousActions[signal], nullptr);
  ::sigaction(SIGTSTP, &previousActions[SIGTSTP], nullptr);
  ::sigaction(SIGWINCH, &previousActions[SIGWINCH], nullptr);
}

// Raw input, but the terminal's signal keys still work: Ctrl+C ends the
// program and Ctrl+Z stops it, with the terminal restored either way.
termios RawFrom(const termios& original) {
  termios raw = original;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

TerminalSession::TerminalSession() : enter_(kEnter), leave_(kLeave) {}

TerminalSession::~TerminalSession() {
  Leave();
}

// The modes turned on are the ones turned off again, in the reverse order,
// and turned on again on every return (after a program, after a stop).
void TerminalSession::TurnOn(int mode) {
  const std::string on = "\x1b[?" + std::to_string(mode) + "h";
  if (enter_.find(on) != std::string::npos) return;
  enter_ += on;
  leave_ = "\x1b[?" + std::to_string(mode) + "l" + leave_;
  shared.enter.Set(enter_);
  shared.leave.Set(leave_);
  if (active_) Write(on);
}

void TerminalSession::Enter() {
  if (active_) return;
  if (::tcgetattr(STDIN_FILENO, &shared.original) != 0) {
    throw std::runtime_error("standard input is no terminal");
  }
  shared.raw = RawFrom(shared.original);
  shared.enter.Set(enter_);
  shared.leave.Set(leave_);
  shared.programRuns = 0;
  InstallHandlers();
  HoldSignals(true);
  EnterNow();
  active_ = true;
}

void TerminalSession::Leave() {
  if (!active_) return;
  RestoreNow();
  HoldSignals(false);
  RemoveHandlers();
  active_ = false;
}

void TerminalSession::Write(std::string_view bytes) {
  WriteAll(bytes.data(), bytes.size());
}

bool TerminalSession::Read(std::string& into, int milliseconds) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  sigset_t waiting;
  ::sigprocmask(SIG_BLOCK, nullptr, &waiting);
  for (const int signal : kHeldSignals) sigdelset(&waiting, signal);
  timespec timeout{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
  if (inputEnded_) {
    // A timed wait still lasts its time; there is nothing to wait for beyond it.
    if (milliseconds > 0) ::ppoll(nullptr, 0, &timeout, &waiting);
    return false;
  }
  const int ready = ::ppoll(&in, 1, milliseconds < 0 ? nullptr : &timeout, &waiting);
  if (ready <= 0) return true;  // nothing yet, or a signal (a resize) woke the wait
  std::array<char, 4096> buffer;
  const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (count > 0) {
    into.append(buffer.data(), static_cast<std::size_t>(count));
    return true;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  inputEnded_ = true;
  return false;
}

void TerminalSession::LendToProgram() {
  if (!active_) return;
  shared.programRuns = 1;
  RestoreNow();
  HoldSignals(false);  // the program inherits the signal mask
}

void TerminalSession::TakeBack() {
  if (!active_) return;
  shared.programRuns = 0;
  HoldSignals(true);
  EnterNow();
}

bool TerminalSession::TakeRedrawNeed() {
  const bool need = shared.redraw != 0;
  shared.redraw = 0;
  return need;
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace tivro::terminal
