// The map of a mission: the scenery templates of obiekty\lista.dat, the placed objects of the
// map record map.dat, the enemy types of ships.dat, and the landscape (ground texture, terrain,
// sky box). The map files are checked against the tables they fill: a count beyond a table
// or an object naming no loaded template raises the input/output error naming the file, and
// every name read from them that becomes part of a path must be a single path component.
#include "uMapCreate.h"

#include <array>
#include <string>

#include "Errors.h"
#include "ITVLandscape.h"
#include "ITVMesh.h"
#include "Paths.h"
#include "Random.h"
#include "RecordFields.h"
#include "RecordFile.h"
#include "TextFile.h"
#include "uEnemyTypes.h"
#include "uMain.h"
#include "uMapData.h"
#include "uMenu.h"
#include "uModelSetUp.h"
#include "uProfiles.h"

namespace {

// lista.dat names the turret "flaga.tvm"; its model is "!cannon.tvm", which is also the key by
// which the mission frame recognises turrets.
constexpr char kTurretListName[] = "flaga.tvm";
constexpr char kTurretModel[] = "!cannon.tvm";
// The one scenery model that gets no shadow settings.
constexpr char kNoShadowModel[] = "tree11.tvm";
constexpr std::size_t kModelNameCapacity = 30;
// ships.dat may list at most this many types: template slot 19 belongs to the boss.
constexpr int kMaxEnemyTypes = 18;

constexpr float kTemplateScale = 0.3f;
constexpr int kTemplateAlphaThreshold = 100;
// A placed object stands this much above its stored height and is scaled by its stored scale
// less kScaleReduction; turrets have fixed scales instead, larger from mission 7 on.
constexpr double kPlacedLift = 0.8;
constexpr double kScaleReduction = 0.1;
constexpr float kTurretScale = 0.6f;
constexpr float kLateTurretScale = 1.2f;
constexpr int kLastSmallTurretMission = 5;  // MissionIndex up to which turrets are small
// Space maps: a draw of 1..100 up to kStillShare leaves the object still; otherwise each spin
// rate is Random(kSpinSteps) / kSpinDivisor + kMinSpin degrees per ms.
constexpr int kStillShare = 30;
constexpr int kSpinSteps = 260;
constexpr double kSpinDivisor = 100000;
constexpr double kMinSpin = 0.0001;

// The terrain: a height map of 32-cell chunks, 40 along the flight axis and 2 across.
constexpr int kTerrainPrecision = 32;
constexpr int kTerrainChunksX = 40;
constexpr int kTerrainChunksZ = 2;

// Placed objects of the map record.

// The sky box pictures in the order they are loaded.
constexpr std::array<const char*, 5> kSkyKeys{"front", "left", "right", "back", "top"};

// The number of scenery templates that the last LoadSceneryTemplates made (the map record
// overwrites MapData.ObjectTypeCount, where the count of lista.dat is first stored).
std::int32_t LoadedTemplateCount = 0;

// The map's folder under the program folder, "models\<map>\"; the map folder name of the
// mission record must be a single path component.
std::string MapFolderPath() {
  rt::CheckPathComponent(MissionRecord.MapFolder);
  return "models\\" + MissionRecord.MapFolder + "\\";
}

// Decodes the stored map record into MapData.
void DecodeMapData(const std::uint8_t* b) {
  MapData.SpaceMap = b[0];
  MapData.Music = rt::GetShortString<42>(b + 1);
  MapData.ObjectTypeCount = rt::GetInt32(b + 44);
  for (int i = 1; i <= kMapObjects; ++i) {
    const std::uint8_t* p = b + TMapData::ObjectsAt + TMapData::ObjectSize * static_cast<std::size_t>(i - 1);
    TMapObject& o = MapData.Objects[i];
    o.Type = rt::GetInt32(p + 32);
    o.Used = p[36];
    o.Scale = rt::GetFloat64(p + 40);
    o.X = rt::GetFloat64(p + 48);
    o.Y = rt::GetFloat64(p + 56);
    o.Z = rt::GetFloat64(p + 64);
    o.RotX = rt::GetFloat64(p + 72);
    o.RotY = rt::GetFloat64(p + 80);
    o.RotZ = rt::GetFloat64(p + 88);
  }
}

// The spin rate that replaces a rotation field on a space map.
double SpinRate() { return rt::Random(kSpinSteps) / kSpinDivisor + kMinSpin; }

// Makes the visible instance of placed object i from its template, which must be loaded.
void PlaceObject(int i) {
  TMapObject& o = MapData.Objects[i];
  ITVMesh& scenery = *SceneryTemplates[o.Type];
  const std::string key = scenery.GetName();
  SceneryMeshes[i] = scenery.Duplicate(key, -1);
  ITVMesh& mesh = *SceneryMeshes[i];
  mesh.Enable(-1);
  mesh.SetPosition(static_cast<float>(o.X), static_cast<float>(o.Y + kPlacedLift), static_cast<float>(o.Z));
  mesh.SetRotation(static_cast<float>(o.RotX), static_cast<float>(o.RotY), static_cast<float>(o.RotZ));
  if (key == kTurretModel) {
    const float s = MissionIndex > kLastSmallTurretMission ? kLateTurretScale : kTurretScale;
    mesh.SetScale(s, s, s);
  } else {
    const auto s = static_cast<float>(o.Scale - kScaleReduction);
    mesh.SetScale(s, s, s);
  }
  if (MapData.SpaceMap != 0) {
    if (rt::Random(100) + 1 <= kStillShare) {
      o.RotX = o.RotZ = o.RotY = 0;
    } else {
      o.RotX = SpinRate();
      o.RotZ = SpinRate();
      o.RotY = SpinRate();
    }
  }
}

}  // namespace

void LoadSceneryTemplates() {
  const std::string folder = MapFolderPath() + "obiekty\\";
  const std::string listFile = folder + "lista.dat";
  rt::TextReader list(rt::ProgramPath(listFile));
  const std::int32_t count = list.ReadInt();
  MapData.ObjectTypeCount = count;
  if (count > static_cast<std::int32_t>(SceneryTemplates.Count)) rt::RaiseInvalidData(listFile);
  // The previous mission's templates are gone with its scene; none of them may be used again.
  SceneryTemplates = {};
  LoadedTemplateCount = 0;

  const int material = mf->Globals->GetMaterial("std");
  for (std::int32_t i = 1; i <= count; ++i) {
    std::string name = list.ReadLine(kModelNameCapacity);
    if (name == kTurretListName) name = kTurretModel;
    rt::CheckPathComponent(name);
    SceneryTemplates[i] = mf->Scene->CreateMesh(name);
    ITVMesh& mesh = *SceneryTemplates[i];
    mesh.LoadModel(rt::ProgramPath(folder + name), -1, -1);
    SetMissionLighting(mesh);
    if (name != kNoShadowModel) {
      const TVFlag shadows = ShadowFlagOfConfig();
      mesh.SetShadowFlags(shadows, shadows);
    }
    mesh.SetMaterial(material, -1);
    mesh.SetScale(kTemplateScale, kTemplateScale, kTemplateScale);
    mesh.SetAlphaTest(-1, kTemplateAlphaThreshold, -1, -1);
    mesh.Refresh();
    mesh.SetFlagsA(-1, -1, 1);
    mesh.Enable(0);
    LoadedTemplateCount = i;
  }
}

void LoadMap() {
  LoadSceneryTemplates();
  const std::int32_t templates = LoadedTemplateCount;

  const std::string folder = MapFolderPath();
  const std::string mapFile = folder + "map.dat";
  {
    std::array<std::uint8_t, TMapData::FileSize> stored{};
    rt::ReadDataRecord(rt::ProgramPath(mapFile), stored.data(), stored.size());
    DecodeMapData(stored.data());
  }
  for (int i = 1; i <= kMapObjects; ++i) {
    TMapObject& o = MapData.Objects[i];
    if (o.Used == 0) continue;
    // Only the templates of this map's list count: a type outside them, or one naming a slot
    // left from the previous mission's longer list, names no model of this map.
    if (o.Type < 1 || o.Type > templates) rt::RaiseInvalidData(mapFile);
    PlaceObject(i);
  }

  const std::string shipsFile = folder + "ships.dat";
  rt::TextReader ships(rt::ProgramPath(shipsFile));
  ships.SkipLine();
  // Only the low byte of the count counts (258 types are 2).
  const std::int32_t types = ships.ReadInt() & 0xFF;
  if (types > kMaxEnemyTypes) rt::RaiseInvalidData(shipsFile);
  EnemyTypeCount = types;
  for (std::int32_t i = 1; i <= types; ++i) LoadEnemyType(i, ships.ReadLine());
}

void BuildLandscape() {
  const std::string ground = MapFolderPath() + "ground\\";
  const std::string groundKey = "ground_" + MissionRecord.MapFolder;
  GroundTextureKey.clear();
  mf->TextureFactory->LoadTexture(rt::ProgramPath(ground + "ground.dds"), groundKey, -1, -1, 0, -1);
  GroundTextureKey = groundKey;

  if (MapData.SpaceMap == 0) {
    Landscape = mf->Scene->CreateLandscape("name");
    ITVLandscape& land = *Landscape;
    land.GenerateTerrain(rt::ProgramPath(ground + "heightmap.jpg"), kTerrainPrecision, kTerrainChunksX,
                         kTerrainChunksZ, 0, 0, 0, -1);
    land.SetTexture(mf->Globals->GetTexture(groundKey), -1);
    land.SetTextureScale(4, 4, -1);
    land.SetScale(5, 1, 5);
    land.SetModeA(2);
    land.SetModeB(0);
    land.SetMaterial(mf->Globals->GetMaterial("std2"), -1);
    land.SetPosition(-300, -200, -1200);
    land.SetFlagA(-1);
  }

  for (const char* key : kSkyKeys) mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture(key));
  for (const char* key : kSkyKeys)
    mf->TextureFactory->LoadTexture(rt::ProgramPath(ground + key + ".bmp"), key, -1, -1, 0, -1);
  auto sky = [](const char* key) { return mf->Globals->GetTexture(key); };
  mf->Atmosphere->SetSkyBoxTextures(sky("front"), sky("back"), sky("left"), sky("right"), sky("top"), sky("top"));
  mf->Atmosphere->SetSkyBoxScale(4, 4, 4);
  mf->Atmosphere->EnableSkyBox(-1);
}
