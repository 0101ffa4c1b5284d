// Writes the game's desktop icons: icongen FOLDER writes FOLDER/SIZExSIZE/apps/NAME.png for each
// size and FOLDER/scalable/apps/NAME.svg (the hicolor theme's layout), NAME given by --name.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameIcon.h"

// Returns 2 for wrong arguments and 1 when a PNG could not be written or the SVG came out empty.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 4 || std::string(argv[2]) != "--name") {
    std::fprintf(stderr, "usage: icongen FOLDER --name NAME\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string name = argv[3];
  for (const int size : {48, 64, 128, 256, 512}) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const fs::path file = folder / box / "apps" / (name + ".png");
    fs::create_directories(file.parent_path());
    const auto pixels = skyramp::DrawGameIcon(size);
    // Rows follow each other without padding, four one-byte channels per pixel, so the 48 icon has
    // a stride of 192 bytes.
    if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
      std::fprintf(stderr, "icongen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  const fs::path svg = folder / "scalable" / "apps" / (name + ".svg");
  fs::create_directories(svg.parent_path());
  // The unnamed stream is destroyed at the end of this statement, which closes the file, so
  // file_size below sees its full length.
  std::ofstream(svg, std::ios::binary) << skyramp::GameIconSvg();
  return fs::file_size(svg) > 0 ? 0 : 1;
}
