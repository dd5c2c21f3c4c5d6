// Developer tools of the art: a contact sheet of every image in the resources.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/dev/dev_commands.h"
#include "base/command_line.h"
#include "runtime/core/files.h"
#include "runtime/display/display.h"
#include "runtime/display/picture_codec.h"
#include "runtime/runtime.h"

namespace tessaly::dev {
namespace {

namespace fs = std::filesystem;

// Tiles sit kCell apart across and kCell + kLabel = 184 apart down. A tile itself is kCell -
// kMargin = 140 on a side, so the margin is the gap between neighbours.
constexpr int kColumns = 8, kCell = 150, kLabel = 34, kMargin = 10;
constexpr int kWheelPanel = 420;  // the assembled wheel, right of the grid
const char* const kLabelFont = "fonts/ErasITC-Medium.ttf";

struct Picture {
  // contactSheet's labels rely on the "images/" prefix being there.
  std::string path;  // inside the resources ("images/coin.png")
  int width = 0, height = 0;
};

// Every picture of images/ that the game can read (the share picture carries ".txt").
std::vector<Picture> pictures(const fs::path& resources) {
  std::vector<Picture> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty range instead of a throw,
  // and contactSheet reports the empty list.
  for (const auto& entry : fs::directory_iterator(resources / "images", ec)) {
    if (!entry.is_regular_file()) continue;
    const std::optional<std::string> bytes = rt::readWholeFile(entry.path());
    std::string why;
    // A file that cannot be read and one that cannot be decoded both end as a null surface and are
    // skipped without a message. The empty pointer has to name its deleter because SurfacePtr
    // carries one.
    const rt::SurfacePtr s = bytes ? rt::decodePicture(*bytes, why) : rt::SurfacePtr(nullptr, SDL_FreeSurface);
    if (!s) continue;
    out.push_back({"images/" + entry.path().filename().string(), s->w, s->h});
  }
  // Directory order is unspecified; sorting gives a picture the same place on the sheet from run
  // to run.
  std::sort(out.begin(), out.end(), [](const Picture& a, const Picture& b) { return a.path < b.path; });
  return out;
}

void label(rt::Display& d, const std::string& text, float x, float y, float width) {
  rt::TextStyle style{kLabelFont, 12, width, rt::TextAlign::Center};
  auto t = d.newText(nullptr, text, x, y, style);
  t->fill = rt::Paint::solid(1, 1, 1);
}

// The prize wheel as the spin screen puts it together, at rest on prize 1 (3 gold).
void assembledWheel(rt::Display& d, float left, float top) {
  // w is 420 - 20 = 400. The extra 30 lowers the wheel's centre to top + 230, which leaves room
  // for the label above it.
  const float w = kWheelPanel - 2 * kMargin, cx = left + w / 2, cy = top + w / 2 + 30;
  auto panel = d.newRect(nullptr, left, top, w, w + 80);
  panel->fill = rt::Paint::solid(0, 0, 0.35f);
  label(d, "assembled wheel, resting on prize 1", left, top + 4, w);
  // The group's origin is the wheel's centre, so the parts below are placed relative to it.
  auto group = d.newGroup(nullptr);
  group->x = cx;
  group->y = cy;
  // A prize's resting angle is its number times 60 plus half a step, so prize 1 rests at 90.
  const float rest = 1 * 60 + 30;
  auto wheel = d.newImage(group.get(), "images/wheelnew.png", 0, 0, w, w);
  auto text = d.newImage(group.get(), "images/wheeltext.png", 0, 0, 0.9f * w, 0.9f * w);
  // Wheel and lettering must get the same rotation, or the words leave their sectors. The other
  // parts stay out of this loop because they do not turn.
  for (rt::Image* i : {wheel.get(), text.get()}) {
    i->anchorX = i->anchorY = 0.5f;
    i->rotation = rest;
  }
  // With w = 400 a stand is 50 by 200. The left one spans x from -216 to -166 and the right one
  // 166 to 216, mirrored about the centre; subtracting standW on the right is what makes them
  // match, as x is a left edge here.
  const float standH = 0.5f * w, standW = standH / 4;
  auto standL = d.newImage(group.get(), "images/wheelstandleft.png", -w / 2 - 0.04f * w, -standH / 2, standW, standH);
  auto standR =
      d.newImage(group.get(), "images/wheelstandright.png", w / 2 + 0.04f * w - standW, -standH / 2, standW, standH);
  auto pointer = d.newImage(group.get(), "images/spinnew.png", 0, 0, w, w);
  pointer->anchorX = pointer->anchorY = 0.5f;
  auto hub = d.newCircle(group.get(), 0, 0, 0.085f * w);
  hub->anchorX = hub->anchorY = 0.5f;
  hub->fill = rt::Paint::solid(1, 1, 1, 0.35f);
  auto spin = d.newText(group.get(), "SPIN", 0, 0, rt::TextStyle{"fonts/Chivo-BlackItalic.ttf", 0.065f * w});
  spin->anchorX = spin->anchorY = 0.5f;
}

int contactSheet(const fs::path& out, const Folders& folders) {
  const fs::path resources = folders.resources.empty() ? defaultResourcesFolder() : fs::path(folders.resources);
  const std::vector<Picture> all = pictures(resources);
  if (all.empty()) {
    std::cerr << "tessaly-dev contact-sheet: no images in " << (resources / "images").string() << "\n";
    return 1;
  }
  // Division rounded up, so that a last row that is not full still counts: 17 pictures give (17 +
  // 7) / 8 = 3 rows.
  const int rows = (static_cast<int>(all.size()) + kColumns - 1) / kColumns;
  rt::RuntimeOptions o;
  o.headless = true;
  o.width = kColumns * kCell + kWheelPanel + kMargin;
  // The sheet is as tall as the taller of grid and wheel panel. Two rows need 378, so the panel's
  // 520 decides; three rows need 562 and the grid decides.
  o.height = std::max(rows * (kCell + kLabel) + kMargin, kWheelPanel + 80 + 2 * kMargin);
  o.resources = resources;
  // The clock's count in the name gives each run a documents folder of its own, which is deleted
  // below once the sheet is written.
  o.documents = fs::temp_directory_path() /
                ("tessaly-sheet-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  rt::Runtime runtime(o);
  rt::Display& d = runtime.display();
  // Covers the whole sheet, so it has to be created before everything that must show on top of it.
  auto back = d.newRect(nullptr, 0, 0, static_cast<float>(o.width), static_cast<float>(o.height));
  back->fill = rt::Paint::solid(0.2f, 0.2f, 0.24f);

  for (std::size_t i = 0; i < all.size(); ++i) {
    const Picture& p = all[i];
    // Index 10 falls in column 2 of row 1, which puts its tile at x = 310, y = 194.
    const float x = kMargin + static_cast<float>(i % kColumns) * kCell;
    const float y = kMargin + static_cast<float>(i / kColumns) * (kCell + kLabel);
    const float side = kCell - kMargin;
    auto tile = d.newRect(nullptr, x, y, side, side);
    tile->fill = rt::Paint::solid(0, 0, 0.49f);  // the game's button blue, behind every icon
    // Fitted into the tile, keeping the picture's proportions.
    const float scale = std::min((side - 8) / static_cast<float>(p.width), (side - 8) / static_cast<float>(p.height));
    // The smaller ratio wins, so neither side exceeds 132: a 264×132 picture gets scale 0.5 and is
    // drawn 132×66, then centred 4 from the left and 37 from the top of its tile. Pictures smaller
    // than that are enlarged.
    const float w = p.width * scale, h = p.height * scale;
    d.newImage(nullptr, p.path, x + (side - w) / 2, y + (side - h) / 2, w, h);
    // substr(7) cuts the "images/" that pictures() put in front. The size shown is the file's own,
    // not the scaled one.
    label(d, p.path.substr(7) + "  " + std::to_string(p.width) + "×" + std::to_string(p.height), x - 4, y + side + 2,
          side + 8);
  }
  assembledWheel(d, static_cast<float>(kColumns * kCell + kMargin), kMargin);

  // The result is kept until the temporary folder is gone, so a failed screenshot leaves no folder
  // behind either. An error in the removal does not change the exit code.
  const bool ok = runtime.screenshot(out);
  std::error_code ec;
  fs::remove_all(o.documents, ec);
  if (!ok) return 1;
  std::cout << all.size() << " images written to " << out.string() << "\n";
  return 0;
}

Run defineContactSheet(CLI::App& command) {
  struct Options {
    std::string out;
    Folders folders;
  };
  // The parser fills these fields after this function has returned, so they live on the heap and
  // the returned lambda shares their ownership.
  auto o = std::make_shared<Options>();
  command.add_option("OUT", o->out, "The PNG to write")->required();
  addResourcesOption(command, o->folders);
  return [o] { return contactSheet(o->out, o->folders); };
}

const Registrar registrar({"contact-sheet", "Draw every image of the resources, and the wheel, into one PNG",
                           defineContactSheet});

}  // namespace
}  // namespace tessaly::dev
