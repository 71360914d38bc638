// What the drawing of the setup screen keeps between calls: decoded pictures
// and directory listings while their files stay unchanged. Each must give
// exactly what doing the work anew would give.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "screen/picture_file.h"
#include "services/platform/dos_files.h"
#include "services/platform/file_watch.h"
#include "services/platform/vga.h"
#include "services/runtime_error.h"
#include "support/error_of.h"
#include "support/null_host.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using namespace std::chrono_literals;
using testing::ErrorOf;

// Files count as settled 50 ms after their last change instead of seconds, so
// that the caches take them within a test. Each test runs with the kernel's
// change reports and with the file stamps alone.
class SettledFiles : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr auto kSettleTime = 50ms;

  SettledFiles() {
    pc::SetSettleTime(kSettleTime);
    pc::SetFileWatchEnabled(GetParam());
    pc.machine.SetHomeDirectory(home.Slashed());
    pc.machine.SetMode(pc::VideoMode::kGraphics);
  }
  ~SettledFiles() override {
    pc::SetSettleTime(std::nullopt);
    pc::SetFileWatchEnabled(true);
  }

  static void LetSettle() { std::this_thread::sleep_for(kSettleTime + 20ms); }

  void WritePicture(const char* name, std::uint8_t colour) const {
    home.Write(name, EncodePicture(Picture{1, 1, {colour}}));
  }
  // "datok" at the origin, on a screen of colour 2; the error number or 0.
  int DrawDatok() {
    pc.machine.Video().FillBox(0, 0, 3, 3, 2);
    return ErrorOf([] { DrawPicture("datok", 0, 0); });
  }
  int Origin() { return pc.machine.Video().Pixel(0, 0); }
  // Whether a repeated drawing took everything from the caches.
  bool DrawnFromCache() {
    const auto fills = pc::StampedCacheFills();
    DrawDatok();
    return pc::StampedCacheFills() == fills;
  }

  testing::NullMachine pc;
  testing::ScratchDirectory home;
};

TEST_P(SettledFiles, APictureChangedInPlaceIsReadAnew) {
  WritePicture("datok", 9);
  LetSettle();
  ASSERT_EQ(DrawDatok(), 0);
  ASSERT_TRUE(DrawnFromCache());
  EXPECT_EQ(Origin(), 9);

  // As many bytes in the same file: only its times tell.
  WritePicture("datok", 4);
  EXPECT_EQ(DrawDatok(), 0);
  EXPECT_EQ(Origin(), 4);

  std::string damaged = EncodePicture(Picture{1, 1, {4}});
  damaged[0] = '\xFC';
  home.Write("datok", damaged);
  EXPECT_EQ(DrawDatok(), kBadFileMode);
  LetSettle();
  EXPECT_EQ(DrawDatok(), kBadFileMode);
  EXPECT_EQ(DrawDatok(), kBadFileMode);  // a failed read is never kept
  EXPECT_EQ(Origin(), 2);
}

TEST_P(SettledFiles, APictureReplacedOrDeletedAfterItWasKept) {
  const struct {
    const char* change;
    bool keptBefore;  // whether the picture before the change is kept
    std::function<void(const testing::ScratchDirectory&)> apply;
    int error;
    int origin;
  } steps[] = {
      {"renamed over by another picture", true,
       [](const auto& dir) {
         dir.Write("neu", EncodePicture(Picture{1, 1, {5}}));
         std::filesystem::rename(dir.Path() / "neu", dir.Path() / "datok");
       },
       0, 5},
      {"made a directory", true,
       [](const auto& dir) {
         std::filesystem::remove(dir.Path() / "datok");
         std::filesystem::create_directory(dir.Path() / "datok");
       },
       kPathFileAccessError, 2},
      {"back as a picture under another case", false,
       [](const auto& dir) {
         std::filesystem::remove(dir.Path() / "datok");
         dir.Write("DATOK", EncodePicture(Picture{1, 1, {12}}));
       },
       0, 12},
      // Only a name spelt as asked for is kept.
      {"spelt as asked again", false,
       [](const auto& dir) { std::filesystem::rename(dir.Path() / "DATOK", dir.Path() / "datok"); },
       0, 12},
      {"deleted", true, [](const auto& dir) { std::filesystem::remove(dir.Path() / "datok"); }, 0,
       2},
  };
  WritePicture("datok", 9);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    LetSettle();
    DrawDatok();
    EXPECT_EQ(DrawnFromCache(), step.keptBefore);
    step.apply(home);
    EXPECT_EQ(DrawDatok(), step.error);
    EXPECT_EQ(Origin(), step.origin);
  }
}

TEST_P(SettledFiles, TheSearchSeesEntriesAddedRenamedAndRemoved) {
  const std::string dir = home.Slashed();
  const auto path = [&](const char* name) { return home.Path() / name; };
  const struct {
    const char* change;
    std::function<void()> apply;
    std::optional<std::string> found;
  } steps[] = {
      {"added", [&] { home.Write("tivro.2", "x"); }, dir + "tivro.2"},
      {"a smaller name added", [&] { home.Write("tivro.1", "x"); }, dir + "tivro.1"},
      {"renamed", [&] { std::filesystem::rename(path("tivro.1"), path("tivro.3")); },
       dir + "tivro.2"},
      {"removed", [&] { std::filesystem::remove(path("tivro.2")); }, dir + "tivro.3"},
      {"all gone", [&] { std::filesystem::remove(path("tivro.3")); }, std::nullopt},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    LetSettle();
    pc::FindFirst(dir + "TIVRO.?");
    const auto fills = pc::StampedCacheFills();
    pc::FindFirst(dir + "TIVRO.?");
    EXPECT_EQ(pc::StampedCacheFills(), fills);  // the listing was kept
    step.apply();
    EXPECT_EQ(pc::FindFirst(dir + "TIVRO.?"), step.found);
  }
}

TEST_P(SettledFiles, ADirectoryOnThePathReplaced) {
  // The home lies one level down, so that the level above can be renamed.
  const std::filesystem::path inner = home.Path() / "home";
  std::filesystem::create_directory(inner);
  pc.machine.SetHomeDirectory(inner.string() + "/");
  home.Write("home/datok", EncodePicture(Picture{1, 1, {9}}));
  LetSettle();
  DrawDatok();
  ASSERT_TRUE(DrawnFromCache());
  EXPECT_EQ(Origin(), 9);

  std::filesystem::rename(inner, home.Path() / "old");
  std::filesystem::create_directory(inner);
  home.Write("home/datok", EncodePicture(Picture{1, 1, {6}}));
  EXPECT_EQ(DrawDatok(), 0);
  EXPECT_EQ(Origin(), 6);

  // Rewritten through another name of the same file.
  LetSettle();
  DrawDatok();
  std::filesystem::create_hard_link(inner / "datok", home.Path() / "link");
  LetSettle();
  DrawDatok();
  ASSERT_TRUE(DrawnFromCache());
  home.Write("link", EncodePicture(Picture{1, 1, {3}}));
  EXPECT_EQ(DrawDatok(), 0);
  EXPECT_EQ(Origin(), 3);
}

INSTANTIATE_TEST_SUITE_P(WatchedAndStamped, SettledFiles, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Watched" : "Stamped"; });

// Reading the screen between steps must change nothing: whatever the adapter
// puts off writing, every read finds the screen as if each step went to it
// at once.
TEST(ScreenReads, DrawingIsAsIfEveryStepWentStraightToTheScreen) {
  std::mt19937 random(20240611);
  const auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Mostly a small corner, so that the shapes overlap; sometimes anywhere.
  const auto x = [&] { return number(0, 9) == 0 ? number(-5, 645) : number(0, 40); };
  const auto y = [&] { return number(0, 9) == 0 ? number(-5, 485) : number(0, 40); };

  pc::Vga batched;
  pc::Vga direct;
  batched.SetMode(pc::VideoMode::kGraphics);
  direct.SetMode(pc::VideoMode::kGraphics);
  const auto both = [&](const std::function<void(pc::Vga&)>& draw) {
    draw(batched);
    draw(direct);
    (void)direct.Framebuffer();  // writes out what is pending at once
  };
  const std::string texts[] = {"A", "Hauptmen\x81", "F5   Name", std::string(85, 'x')};

  for (int step = 0; step < 6000; ++step) {
    const int colour = number(0, 15);
    const int kind = number(0, 19);
    if (kind < 8) {
      const int column = x();
      const int top = y();
      const int bottom = y();
      both([&](pc::Vga& vga) { vga.Line(column, top, column, bottom, colour); });
    } else if (kind < 11) {
      const int row = y();
      const int left = x();
      const int right = x();
      both([&](pc::Vga& vga) { vga.Line(left, row, right, row, colour); });
    } else if (kind < 13) {
      const int x1 = x(), y1 = y(), x2 = x(), y2 = y();
      both([&](pc::Vga& vga) { vga.FillBox(x1, y1, x2, y2, colour); });
    } else if (kind == 13) {
      const int x1 = x(), y1 = y(), x2 = x(), y2 = y();
      both([&](pc::Vga& vga) { vga.Line(x1, y1, x2, y2, colour); });
    } else if (kind == 14) {
      const int px = x(), py = y();
      both([&](pc::Vga& vga) { vga.SetPixel(px, py, colour); });
    } else if (kind == 15) {
      const std::vector<std::uint8_t> image = {1, 2, 3, 4, 5, 6};
      const int px = x(), py = y();
      both([&](pc::Vga& vga) { vga.PutImage(px, py, 3, 2, image.data()); });
    } else if (kind == 16) {
      pc::WriteStringCall call;
      call.text = texts[number(0, 3)];
      call.cx = static_cast<std::uint16_t>(call.text.size());
      call.bl = static_cast<std::uint8_t>(colour | (number(0, 1) << 7));
      call.dl = static_cast<std::uint8_t>(number(0, 79));
      call.dh = static_cast<std::uint8_t>(number(0, 9) == 0 ? 29 : number(0, 2));
      both([&](pc::Vga& vga) { vga.WriteString(call); });
    } else if (kind == 17) {
      const int row = number(0, 9) == 0 ? 30 : number(1, 3);
      const int column = number(1, 80);
      both([&](pc::Vga& vga) {
        vga.Locate(row, column);
        vga.Print("ab\n");
      });
    } else if (kind == 18 && number(0, 49) == 0) {
      both([](pc::Vga& vga) { vga.ClearScreen(); });
    } else if (kind == 19 && number(0, 9) == 0) {
      const int px = x(), py = y();
      ASSERT_EQ(batched.Pixel(px, py), direct.Pixel(px, py)) << "step " << step;
    }
    if (step % 500 == 499) {
      ASSERT_EQ(batched.Framebuffer(), direct.Framebuffer()) << "step " << step;
    }
  }
  EXPECT_EQ(batched.Render().indices, direct.Render().indices);
}

}  // namespace
}  // namespace tivro
