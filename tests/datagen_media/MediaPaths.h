#pragma once
// The media files of the data set as the game names them (backslashes, the game's case).
#include <string>
#include <vector>

namespace media_test {

// Every static model the game loads: ships, alien ships and their shots, boss templates,
// bullets and rocket, shield, menu background and carousel, and each map's scenery.
std::vector<std::string> MeshPaths();
// Every animated model: powerups, the five pilot figures, the bosses.
std::vector<std::string> ActorPaths();
// Every picture of the media: ship skins, shield frames, particles, menu-scene pictures,
// enemy shot pictures, and each map's ground, height map and sky box.
std::vector<std::string> PicturePaths();
// Lines of a text file without their line ends.
std::vector<std::string> Lines(const std::string& gamePath);

}  // namespace media_test
