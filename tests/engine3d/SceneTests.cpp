// The engine's 3D scene through its classes, on the null renderer: placement, duplicates,
// collisions, actors and bones, landscapes, particles, the glow pass and teardown.
#include <cmath>
#include <fstream>

#include "EngineFixture.h"
#include "GltfFixtures.h"
#include "core/EngineCore.h"
#include "core/SceneCommands.h"
#include "core/World3D.h"

namespace {

// An uncompressed 24-bit BMP of grey pixels, first row on top.
void WriteGreyBmp(const std::string& path, int w, int h, const std::vector<uint8_t>& grey) {
  // Each stored row is padded to a multiple of 4 bytes: a width of 3 gives 9 bytes of pixels,
  // rounded up to 12, and a width of 2 gives 6, rounded up to 8.
  const int row = (w * 3 + 3) & ~3;
  // The 54-byte header is the 14-byte file header plus the 40-byte info header, followed by h
  // padded rows; zero-filling leaves compression and the unused header fields at 0.
  std::vector<uint8_t> b(54 + static_cast<size_t>(row) * h, 0);
  // Writes v little-endian, lowest byte first, as BMP header fields require.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  b[0] = 'B';
  b[1] = 'M';
  // Offset 2 holds the whole file size, offset 10 the start of the pixel data and offset 14 the
  // info header size.
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  // A positive height means the rows are stored bottom-up, which is why the loop below flips them.
  put32(22, static_cast<uint32_t>(h));
  // One colour plane at offset 26 and 24 bits per pixel at offset 28.
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t g = grey[static_cast<size_t>(y) * w + x];
      // Input row y goes to stored row h-1-y, so the caller's first row is the picture's top row.
      uint8_t* p = &b[54 + static_cast<size_t>(h - 1 - y) * row + x * 3];
      // Writing the same value to blue, green and red makes the pixel grey.
      p[0] = p[1] = p[2] = g;
    }
  // The file is written in binary so that no bytes are translated; the temporary stream closes at
  // the end of the statement.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Checks each component against the expected value within eps, 1e-3 unless another tolerance is
// given.
void ExpectVec(const TVVector& v, float x, float y, float z, float eps = 1e-3f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

// The 3D steps of a frame of a given type.
template <class T>
std::vector<T> Steps(const tvcore::Frame& f) {
  // Keeps only the scene commands whose Step holds a T, copied in the order the frame recorded
  // them; other command kinds are skipped.
  std::vector<T> out;
  for (const auto& c : f.commands)
    if (const auto* s = std::get_if<tvcore::SceneCmd>(&c))
      if (const T* t = std::get_if<T>(&s->Step)) out.push_back(*t);
  return out;
}

}  // namespace

// Before each test it takes the scene and globals objects and writes the cube and arm model files
// that the tests load by path.
class SceneTest : public NullEngineTest {
protected:
  void SetUp() override {
    NullEngineTest::SetUp();
    scene = CoTVScene();
    globals = CoTVGlobals();
    // An assertion in SetUp stops the test when a fixture file can't be written.
    ASSERT_TRUE(fixtures::Write(fixtures::CubeModel(), Path("cube.tvm")));
    ASSERT_TRUE(fixtures::Write(fixtures::ArmModel(), Path("arm.tva")));
  }
  // The cube model is scaled by 10, so its faces lie 5 units either side of the given position, as
  // the ray tests rely on.
  std::shared_ptr<ITVMesh> Cube(const std::string& key, float x, float y, float z) {
    auto m = scene->CreateMesh(key);
    m->LoadModel(Path("cube.tvm"), -1, -1);
    m->SetScale(10, 10, 10);
    m->SetPosition(x, y, z);
    return m;
  }
  // With a fixed frame time set, each call also advances animations by that time, as the actor
  // tests use.
  const tvcore::Frame& Present() {
    engine->ClearFrame(0);
    scene->RenderScene(-1);
    engine->PresentFrame();
    return tvtest::LastFrame();
  }
  std::shared_ptr<ITVScene> scene;
  std::shared_ptr<ITVGlobals> globals;
};

// Every value, including 0.1 and 1e7, has to read back with exact equality on the mesh, the actor
// and the landscape alike.
TEST_F(SceneTest, PlacementReadsBackExactly) {
  auto mesh = scene->CreateMesh("m");
  auto actor = scene->CreateActor("a");
  auto land = scene->CreateLandscape("name");
  const float values[][3] = {{-200.0f, 10.0f, 0.0f}, {0.1f, -0.3f, 1e7f}, {850.25f, 150.0f, -400.0f}};
  for (const auto& v : values) {
    mesh->SetPosition(v[0], v[1], v[2]);
    actor->SetPosition(v[0], v[1], v[2]);
    land->SetPosition(v[0], v[1], v[2]);
    // Scale and rotation get the values in shifted order, so a getter that returned another
    // property's value would fail.
    mesh->SetScale(v[2], v[0], v[1]);
    mesh->SetRotation(v[1], v[2], v[0]);
    for (const TVVector& p : {mesh->GetPosition(), actor->GetPosition(), land->GetPosition()}) {
      EXPECT_EQ(p.x, v[0]);
      EXPECT_EQ(p.y, v[1]);
      EXPECT_EQ(p.z, v[2]);
    }
    float x, y, z;
    // The overload with out-parameters has to agree with the one that returns a vector.
    mesh->GetPosition(x, y, z);
    EXPECT_EQ(x, v[0]);
    EXPECT_EQ(z, v[2]);
    EXPECT_EQ(mesh->GetScale().x, v[2]);
    EXPECT_EQ(mesh->GetRotation().y, v[2]);
  }
  // Relative turns: the drawn placement turns the mesh's own axes.
  auto m = Cube("turn", 0, 0, 0);
  // The scale is reset to 1 so that the turned forward axis stays unit length.
  m->SetScale(1, 1, 1);
  m->RotateY(90, -1);
  m->RotateX(90, -1);
  m->SetPosition(5, 6, 7);
  auto draws = Steps<tvcore::DrawObjectStep>(Present());
  ASSERT_EQ(draws.size(), 1u);
  // A w of 0 applies only rotation and scale to the local forward axis and leaves the translation
  // out; a y of -1 then means it points straight down.
  const glm::vec3 fwd = glm::vec3(draws[0].World * glm::vec4(0, 0, 1, 0));
  EXPECT_NEAR(fwd.y, -1.0f, 1e-5f);
  // Column 3 of the world matrix holds the translation.
  EXPECT_EQ(glm::vec3(draws[0].World[3]), glm::vec3(5, 6, 7));
}

TEST_F(SceneTest, DuplicateCopiesEverythingUnderANewIndex) {
  auto tex = CoTVTextureFactory();
  auto materials = CoTVMaterialFactory();
  // The material is created under the name "std" and fetched by that name below.
  materials->CreateMaterial(0, 0, 0, 1, 1, 1, "std");
  auto t = Cube("tree.tvm", 1, 2, 3);
  t->SetRotation(0, 45, 0);
  t->SetScale(0.3f, 0.4f, 0.5f);
  t->SetTexture(7, -1);
  t->SetMaterial(globals->GetMaterial("std"), -1);
  t->SetColour(globals->MakeColour(1, 1, 1, 0.5f), -1);
  t->SetAlphaTest(-1, 100, -1, -1);
  t->SetLightingMode(1, -1, -1);
  t->SetShadowFlags(-1, -1);
  // The template is disabled, and the copy inherits that state, so it has to be enabled before it
  // is drawn.
  t->Enable(0);
  // A copy made under the template's own key still gets a handle of its own, and its name is the
  // key.
  auto d = t->Duplicate("tree.tvm", -1);
  EXPECT_EQ(d->GetName(), "tree.tvm");
  EXPECT_NE(d->GetHandle(), t->GetHandle());
  EXPECT_FALSE(d->IsEnabled());
  ExpectVec(d->GetPosition(), 1, 2, 3);
  ExpectVec(d->GetScale(), 0.3f, 0.4f, 0.5f);
  ExpectVec(d->GetRotation(), 0, 45, 0);
  auto other = t->Duplicate("copy", -1);
  EXPECT_EQ(other->GetName(), "copy");
  d->Enable(-1);
  d->SetPosition(9, 9, 9);  // the copy moves alone
  ExpectVec(t->GetPosition(), 1, 2, 3);
  auto draws = Steps<tvcore::DrawObjectStep>(Present());
  // Only d is drawn: t was disabled and "copy" inherited that state.
  ASSERT_EQ(draws.size(), 1u);  // the template and "copy" stay hidden
  const auto& s = draws[0];
  EXPECT_EQ(s.Object, d->GetHandle());
  EXPECT_EQ(s.Texture, 7);
  EXPECT_TRUE(s.HasMaterial);
  EXPECT_NEAR(s.Colour.a, 0.5f, 0.01f);
  EXPECT_TRUE(s.AlphaTest);
  // The alpha reference of 100 is recorded scaled to 100/255.
  EXPECT_NEAR(s.AlphaRef, 100.0f / 255.0f, 1e-6f);
  EXPECT_FALSE(s.Lit);
  EXPECT_TRUE(s.CastShadow);
  EXPECT_EQ(s.Model->Triangles.size(), 36u);
}

// Kind 1 selects meshes and kind 8 selects actors; later tests pass 9 to take both.
TEST_F(SceneTest, RayCollisionFindsTheNearestEnabledObject) {
  // Three cubes of one key on the x axis, 10 units wide, at x 100, 200 and 300.
  auto a = Cube("Przeciwnik_", 100, 150, 0);
  auto b = Cube("Przeciwnik_", 200, 150, 0);
  auto c = Cube("Przeciwnik_", 300, 150, 0);
  auto hit = scene->RayCollision(globals->MakeVector(0, 150, 0), globals->MakeVector(400, 150, 0), 1, 3);
  ASSERT_TRUE(hit->HasHit());
  EXPECT_EQ(hit->objectIndex, a->GetHandle());
  // The ray from x 0 meets a's near face at 100 - 5 = 95.
  ExpectVec(hit->GetImpactPoint(), 95, 150, 0);
  EXPECT_EQ(globals->GetObjectByIndex(hit->objectIndex)->GetHandle(), a->GetHandle());
  // From the far side the nearest is c.
  hit = scene->RayCollision(globals->MakeVector(400, 150, 0), globals->MakeVector(0, 150, 0), 1, 3);
  EXPECT_EQ(hit->objectIndex, c->GetHandle());
  // A disabled object is not hit.
  a->Enable(0);
  hit = scene->RayCollision(globals->MakeVector(0, 150, 0), globals->MakeVector(400, 150, 0), 1, 3);
  EXPECT_EQ(hit->objectIndex, b->GetHandle());
  // Nothing beyond the segment's end: it stops 1 unit short of b's face at 195.
  hit = scene->RayCollision(globals->MakeVector(0, 150, 0), globals->MakeVector(194, 150, 0), 1, 3);
  EXPECT_FALSE(hit->HasHit());
  EXPECT_EQ(hit->objectIndex, 0);
  // Actors are kind 8: a mesh ray passes through them and an actor ray finds them.
  auto boss = scene->CreateActor("Boss");
  boss->LoadActor(Path("arm.tva"), -1, -1);
  boss->SetScale(10, 10, 10);
  boss->SetPosition(50, 150, 0);
  // The actor at x 50 lies in front of b, but a kind 1 ray passes through it.
  hit = scene->RayCollision(globals->MakeVector(0, 150, 0), globals->MakeVector(400, 150, 0), 1, 3);
  EXPECT_EQ(hit->objectIndex, b->GetHandle());
  hit = scene->RayCollision(globals->MakeVector(0, 150, 0), globals->MakeVector(400, 150, 0), 8, 3);
  ASSERT_TRUE(hit->HasHit());
  EXPECT_EQ(globals->GetObjectByIndex(hit->objectIndex)->GetName(), "Boss");
}

// Only the first argument of SetFlagsA is varied here; a value of zero excludes the object from
// rays and picks.
TEST_F(SceneTest, ObjectsWhoseFirstFlagsAValueIsZeroAreNotHitByRaysOrPicks) {
  // A bullet at x 100 (flags 0) in front of an enemy at x 200 (flags -1), a boss actor behind.
  auto bullet = Cube("gracz_naboj1", 100, 150, 0);
  bullet->SetFlagsA(0, -1, 3);
  auto enemy = Cube("Przeciwnik_", 200, 150, 0);
  enemy->SetFlagsA(-1, -1, 1);
  auto boss = scene->CreateActor("Boss");
  boss->LoadActor(Path("arm.tva"), -1, -1);
  boss->SetScale(10, 10, 10);
  boss->SetPosition(300, 150, 0);
  auto ray = [&](int kinds) {
    auto hit = scene->RayCollision(globals->MakeVector(0, 150, 0), globals->MakeVector(400, 150, 0), kinds, 3);
    // Both helpers return 0 for a miss, so a miss and a hit compare the same way.
    return hit->HasHit() ? hit->objectIndex : 0;
  };
  // Screen point 512, 384 is the centre of the 1024 x 768 display this file initialises, so the
  // pick follows the camera's line along the x axis.
  scene->SetCamera(0, 150, 0, 400, 150, 0);
  auto pick = [&](int kinds) {
    auto hit = scene->PickAtScreen(512, 384, kinds, 1);
    return hit->HasHit() ? hit->objectIndex : 0;
  };
  EXPECT_EQ(ray(1), enemy->GetHandle());
  // The bullet at x 100 is skipped and the enemy at x 200 is met first.
  EXPECT_EQ(pick(1), enemy->GetHandle());
  // A copy keeps the value of its source until it is given its own.
  auto copy = bullet->Duplicate("gracz_naboj2", -1);
  copy->SetPosition(50, 150, 0);
  EXPECT_EQ(ray(1), enemy->GetHandle());
  copy->SetFlagsA(-1, -1, 1);
  EXPECT_EQ(ray(1), copy->GetHandle());
  EXPECT_EQ(pick(1), copy->GetHandle());
  copy->SetFlagsA(0, -1, 1);
  enemy->SetFlagsA(0, -1, 1);
  // With every mesh zeroed, a mesh ray meets nothing, yet a pick of kind 9 still reaches the actor
  // at x 300.
  EXPECT_EQ(ray(1), 0);
  EXPECT_EQ(pick(9), boss->GetHandle());
  // Actors follow the same value; the drawing does not.
  boss->SetFlagsA(0, -1, 1);
  EXPECT_EQ(ray(9), 0);
  EXPECT_EQ(pick(9), 0);
  // Any nonzero first value, 1 here, makes the object hittable again.
  boss->SetFlagsA(1, -1, 1);
  EXPECT_EQ(ray(9), boss->GetHandle());
  // All four objects are drawn: bullet, enemy, copy and boss, whatever their flag values.
  EXPECT_EQ(Steps<tvcore::DrawObjectStep>(Present()).size(), 4u);
}

TEST_F(SceneTest, TheSolidTestHitsASegmentThatStartsInsideAnObject) {
  // A cube of 10 around (100, 150, 0) and a probe that starts and ends inside it.
  auto enemy = Cube("Przeciwnik_", 100, 150, 0);
  // The cube spans x 95..105, y 145..155 and z -5..5, so for x 99 both ends of the probe, (99,
  // 147, 0) and (101, 153, 1), lie inside it.
  auto probe = [&](float x, int mode) {
    return scene->RayCollision(globals->MakeVector(x, 147, 0), globals->MakeVector(x + 2, 153, 1), 1, mode);
  };
  auto hit = probe(99, ITVScene::kSolidTest);
  ASSERT_TRUE(hit->HasHit());
  EXPECT_EQ(hit->objectIndex, enemy->GetHandle());
  // A segment that starts inside an object is reported as hitting it at its start point.
  ExpectVec(hit->GetImpactPoint(), 99, 147, 0);
  EXPECT_FALSE(probe(99, 1)->HasHit()) << "other modes meet faces only";
  // Starting at 110, the probe lies wholly beyond the face at 105.
  EXPECT_FALSE(probe(110, ITVScene::kSolidTest)->HasHit());
  // Crossing a face is found as before, at the face.
  hit = probe(94, ITVScene::kSolidTest);
  ASSERT_TRUE(hit->HasHit());
  EXPECT_NEAR(hit->GetImpactPoint().x, 95, 1e-3f);
  // Scaled and turned objects are solid in their own placement: a bar 40 long in x, then in z.
  auto inside = [&](float x, float z) {
    return scene->RayCollision(globals->MakeVector(x, 150, z), globals->MakeVector(x + 0.5f, 150.5f, z + 0.5f), 1,
                               ITVScene::kSolidTest)->HasHit();
  };
  // Scale 40, 2, 2 makes a bar spanning x 80..120, y 149..151 and z -1..1: (85, 0) lies inside it
  // and (100, 15) does not.
  enemy->SetScale(40, 2, 2);
  EXPECT_TRUE(inside(85, 0));
  EXPECT_FALSE(inside(100, 15));
  // After a 90-degree yaw the bar spans x 99..101 and z -20..20, which swaps the two results.
  enemy->RotateY(90, -1);
  EXPECT_FALSE(inside(85, 0));
  EXPECT_TRUE(inside(100, 15));
  enemy->SetRotation(0, 0, 0);
  // A pick from an eye inside a sky sphere finds the cube ahead, not the sphere.
  auto sky = scene->CreateMesh("Menu_Tlo_Stars");
  sky->CreateSphere(5000, 8, 8);
  scene->SetCamera(0, 150, 0, 400, 150, 0);
  // Scale 10 again, so the cube has its original 10-unit size for the picks.
  enemy->SetScale(10, 10, 10);
  EXPECT_EQ(scene->PickAtScreen(512, 384, 1, 1)->objectIndex, enemy->GetHandle());
  // Row 100 lies above the centre, so that pick misses the cube and meets the sphere around the
  // eye.
  EXPECT_EQ(scene->PickAtScreen(512, 100, 1, 1)->objectIndex, sky->GetHandle());
  // The probe starts inside both the cube and the sphere, and the cube, created first, is
  // reported.
  EXPECT_EQ(probe(99, ITVScene::kSolidTest)->objectIndex, enemy->GetHandle()) << "the first object found wins a tie";
}

TEST_F(SceneTest, RayCollisionMeetsSkinnedActorsInTheirCurrentPose) {
  // The figure's arm is at rest at model (0, 3, 0) and swings to (15, 3, 0) at 1 s and back
  // at 2 s; placed at (100, 0, 0) with scale 2, the arm is at world x 100, then 130.
  ASSERT_TRUE(fixtures::Write(fixtures::SwingModel(), Path("swing.tva")));
  ASSERT_TRUE(fixtures::Write(fixtures::SwingModel(false), Path("still.tva")));
  auto figure = scene->CreateActor("Boss");
  figure->LoadActor(Path("swing.tva"), -1, -1);
  figure->SetPosition(100, 0, 0);
  figure->SetScale(2, 2, 2);
  // Rays along z through the arm's rest place, its swung place, the body and the stand.
  auto ray = [&](float x, float y) {
    // Rays run along z from -50 to 50 and take actors only.
    return scene->RayCollision(globals->MakeVector(x, y, -50), globals->MakeVector(x, y, 50), 8, 3);
  };
  struct Expect { float x, y; bool atRest, swung; };
  // The arm at rest is at x 100 + 2 * 0 and y 2 * 3 = 6; swung out it is at x 100 + 2 * 15 = 130.
  // (100, 0) and (92, 0) hit the body and the stand in both poses.
  const Expect rays[] = {{100, 6, true, false}, {130, 6, false, true}, {100, 0, true, true}, {92, 0, true, true}};
  auto check = [&](bool swung) {
    for (const Expect& r : rays) {
      SCOPED_TRACE(testing::Message() << "ray at x " << r.x << " y " << r.y << (swung ? ", swung" : ", at rest"));
      auto hit = ray(r.x, r.y);
      ASSERT_EQ(hit->HasHit(), swung ? r.swung : r.atRest);
      if (!hit->HasHit()) continue;
      EXPECT_EQ(hit->objectIndex, figure->GetHandle());
      // The near surface lies 0.5 model units in front, which scale 2 turns into z -1.
      ExpectVec(hit->GetImpactPoint(), r.x, r.y, -1);
    }
  };
  // Before any frame is presented, collision uses the rest pose.
  check(false);
  // Each Present now advances 1000 ms: the first reaches 1 s, when the arm is swung out, and the
  // second reaches 2 s, when it is back at rest.
  tvtest::SetFixedFrameTime(1000.0f);
  Present();  // 1 s: swung out
  check(true);
  Present();  // 2 s: back at rest
  check(false);

  // An actor playing no animation collides in its rest pose, frame after frame.
  auto still = scene->CreateActor("Still");
  still->LoadActor(Path("still.tva"), -1, -1);
  // Unscaled at z 300, the actor's near surface is at 299.5 and its arm is at y 3.
  still->SetPosition(0, 0, 300);
  // Two frames show that the rest pose holds after repeated presents.
  for (int frame = 0; frame < 2; ++frame) {
    Present();
    auto hit = scene->RayCollision(globals->MakeVector(0, 3, 250), globals->MakeVector(0, 3, 350), 8, 3);
    ASSERT_TRUE(hit->HasHit());
    EXPECT_EQ(hit->objectIndex, still->GetHandle());
    ExpectVec(hit->GetImpactPoint(), 0, 3, 299.5f);
  }
}

TEST_F(SceneTest, AttachToFollowsOnlyAnObjectOfTheNamedKind) {
  enum Subject { Mesh, Actor, Emitter };
  enum Target { TargetMesh, TargetActor, Itself, Missing };
  struct Case {
    const char* name;
    Subject subject;
    int kind;
    Target target;
    bool follows;
  };
  // An attachment follows only when the kind matches the target's real kind (1 mesh, 8 actor); a
  // missing handle or the object itself leaves it in place.
  const Case cases[] = {
      {"mesh to a mesh", Mesh, 1, TargetMesh, true},
      {"actor to a mesh", Actor, 1, TargetMesh, true},
      {"mesh to an actor", Mesh, 8, TargetActor, true},
      {"mesh to a mesh named as an actor", Mesh, 8, TargetMesh, false},
      {"actor to an actor named as a mesh", Actor, 1, TargetActor, false},
      {"mesh to a missing handle", Mesh, 1, Missing, false},
      {"mesh to itself", Mesh, 1, Itself, false},
      {"actor to itself", Actor, 8, Itself, false},
      {"emitter to a mesh", Emitter, 1, TargetMesh, true},
      {"emitter to an actor", Emitter, 8, TargetActor, true},
      {"emitter to an actor named as a mesh", Emitter, 1, TargetActor, false},
      {"emitter to a mesh named as an actor", Emitter, 8, TargetMesh, false},
      {"emitter to a missing handle", Emitter, 1, Missing, false},
  };
  auto psys = scene->CreateParticleSystem("psys");
  // World position of a drawn object, from the recorded frame.
  auto drawnAt = [&](int handle) {
    for (const auto& d : Steps<tvcore::DrawObjectStep>(Present()))
      if (d.Object == handle) return glm::vec3(d.World[3]);
    ADD_FAILURE() << "object " << handle << " not drawn";
    return glm::vec3(0.0f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both targets stand at (100, 0, 0) when fastened to, then move to (200, 0, 0).
    auto mesh = scene->CreateMesh("target");
    mesh->CreateBox(1, 1, 1);
    mesh->SetPosition(100, 0, 0);
    auto actor = scene->CreateActor("target");
    actor->LoadActor(Path("arm.tva"), -1, -1);
    actor->SetPosition(100, 0, 0);
    auto moveTargets = [&](float x) {
      mesh->SetPosition(x, 0, 0);
      actor->SetPosition(x, 0, 0);
    };
    auto handleFor = [&](int self) {
      switch (c.target) {
        case TargetMesh: return mesh->GetHandle();
        case TargetActor: return actor->GetHandle();
        case Itself: return self;
        // 99999 serves as a handle that no object in this test has.
        default: return 99999;
      }
    };
    if (c.subject == Emitter) {
      const int e = psys->CreateEmitter(0, 10);
      // The emitter sits 1, 2, 3 away from the targets at (100, 0, 0), so following one moved to
      // 200 puts it at (201, 2, 3).
      psys->SetEmitterPosition(e, globals->MakeVector(101, 2, 3));
      // An emitter has no object handle, so the cases pass 0 and none of them uses Itself.
      psys->AttachEmitter(e, c.kind, handleFor(0), -1, -1);
      moveTargets(200);
      psys->UpdateParticles();
      if (!c.follows) {
        ExpectVec(psys->GetEmitterPosition(e), 101, 2, 3);
        continue;
      }
      ExpectVec(psys->GetEmitterPosition(e), 201, 2, 3);
      // A new place keeps the emitter fastened, now from there.
      psys->SetEmitterPosition(e, globals->MakeVector(205, 2, 3));
      moveTargets(300);
      psys->UpdateParticles();
      ExpectVec(psys->GetEmitterPosition(e), 305, 2, 3);
      continue;
    }
    int handle = 0;
    if (c.subject == Mesh) {
      auto m = scene->CreateMesh("subject");
      m->CreateBox(1, 1, 1);
      m->AttachTo(c.kind, handleFor(m->GetHandle()), -1, -1, -1);
      // The position is set after attaching; 1, 2, 3 becomes an offset from the target, which is
      // why the followed result is (201, 2, 3).
      m->SetPosition(1, 2, 3);
      handle = m->GetHandle();
    } else {
      auto a = scene->CreateActor("subject");
      a->LoadActor(Path("arm.tva"), -1, -1);
      a->AttachTo(c.kind, handleFor(a->GetHandle()), -1, -1, -1);
      a->SetPosition(1, 2, 3);
      handle = a->GetHandle();
    }
    moveTargets(200);
    const glm::vec3 at = drawnAt(handle);
    // A subject that does not follow stays at its own world position.
    const glm::vec3 want = c.follows ? glm::vec3(201, 2, 3) : glm::vec3(1, 2, 3);
    EXPECT_NEAR(glm::distance(at, want), 0.0f, 1e-3f) << at.x << " " << at.y << " " << at.z;
  }
}

TEST_F(SceneTest, BoneWorldPositionsFollowTheAnimationAndThePlacement) {
  tvtest::SetFixedFrameTime(500.0f);
  auto actor = scene->CreateActor("Boss");
  actor->LoadActor(Path("arm.tva"), -1, -1);
  actor->SetPosition(10, 20, 30);
  actor->SetScale(2, 2, 2);
  actor->SetRotation(0, 90, 0);
  // The arm model has two bones and two animations; bone 0 sits at the placement origin.
  EXPECT_EQ(actor->GetBoneCount(), 2);
  EXPECT_EQ(actor->GetAnimationCount(), 2);
  // Yaw 90 turns the actor's +x onto -z; scale 2 doubles the arm.
  auto world = [](glm::vec3 model) { return glm::vec3(10, 20, 30) + 2.0f * glm::vec3(0, model.y, -model.x); };
  // Bone 1 at rest is at model (0, 2, 0), giving world (10, 24, 30).
  glm::vec3 w = world({0, 2, 0});
  ExpectVec(actor->GetBonePosition(1, 0), w.x, w.y, w.z);
  ExpectVec(actor->GetBonePosition(0, 0), 10, 20, 30);
  Present();  // 500 ms pass: "bend" is half way
  // "bend" turns the arm linearly by 90 degrees over 1 s, so 500 ms gives 45 degrees: (-2 sin 45,
  // 2 cos 45) = (-root 2, root 2).
  const float r = std::sqrt(2.0f);
  w = world({-r, r, 0});
  ExpectVec(actor->GetBonePosition(1, 0), w.x, w.y, w.z);
  // Paused, the pose stands still; speed 1 resumes it.
  actor->PauseAnimation();
  Present();
  // While paused, a presented frame leaves the bone where it was.
  ExpectVec(actor->GetBonePosition(1, 0), w.x, w.y, w.z);
  actor->SetAnimationSpeed(1.0f);
  tvtest::SetFixedFrameTime(250.0f);
  Present();
  // A further 250 ms at speed 1 brings the bend from 45 to 67.5 degrees.
  const float s = std::sin(glm::radians(67.5f)) * 2, c = std::cos(glm::radians(67.5f)) * 2;
  w = world({-s, c, 0});
  ExpectVec(actor->GetBonePosition(1, 0), w.x, w.y, w.z);
  // The second animation by number.
  actor->SetAnimationID(1);
  tvtest::SetFixedFrameTime(1000.0f);
  Present();
  // After 1 s of animation 1, bone 1 is at model (0, 4, 0), that is world (10, 28, 30).
  w = world({0, 4, 0});
  ExpectVec(actor->GetBonePosition(1, 0), w.x, w.y, w.z);
  // Bone 2 and animation 5 are beyond the two bones and two animations, so both calls throw.
  EXPECT_THROW(actor->GetBonePosition(2, 0), ETVError);
  EXPECT_THROW(actor->SetAnimationID(5), ETVError);
  // The drawn actor carries its pose.
  auto draws = Steps<tvcore::DrawObjectStep>(Present());
  ASSERT_EQ(draws.size(), 1u);
  // Joints holds one entry per bone.
  ASSERT_TRUE(draws[0].Joints);
  EXPECT_EQ(draws[0].Joints->size(), 2u);
}

TEST_F(SceneTest, LandscapeHeightsComeFromTheHeightMap) {
  // The top row holds 0, 100, 200 and the bottom row 50, 150, 250.
  WriteGreyBmp(Path("heightmap.bmp"), 3, 2, {0, 100, 200, 50, 150, 250});
  auto land = scene->CreateLandscape("name");
  land->GenerateTerrain(Path("heightmap.bmp"), 2, 1, 1, 0, 0, 0, -1);
  land->SetScale(5, 1, 5);
  land->SetPosition(-300, -200, -1200);
  // The grid's corners carry the picture's corners; the terrain spans 256 x 5 units.
  EXPECT_NEAR(land->GetHeight(-300, -1200), -200.0f, 0.01f);
  EXPECT_NEAR(land->GetHeight(-300 + 1280, -1200), 0.0f, 0.01f);
  EXPECT_NEAR(land->GetHeight(-300, -1200 + 1280), -150.0f, 0.01f);
  EXPECT_NEAR(land->GetHeight(-300 + 1280, -1200 + 1280), 50.0f, 0.01f);
  EXPECT_NEAR(land->GetHeight(-300 + 640, -1200), -100.0f, 0.01f);
  // Rendering the landscape on its own, with no RenderScene, records one Landscape draw.
  land->Render();
  engine->PresentFrame();
  auto draws = Steps<tvcore::DrawObjectStep>(tvtest::LastFrame());
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].ObjectKind, tvcore::DrawObjectStep::Landscape);
  EXPECT_THROW(land->GenerateTerrain(Path("missing.jpg"), 2, 1, 1, 0, 0, 0, -1), ETVError);
}

TEST_F(SceneTest, UnknownNumbersAndKeysAreHarmless) {
  // Index 0 and unknown indices give an object with an empty name, and every call on it here
  // returns without throwing.
  auto none = globals->GetObjectByIndex(0);
  EXPECT_EQ(none->GetName(), "");
  EXPECT_EQ(globals->GetObjectByIndex(12345)->GetName(), "");
  none->Render();
  none->Destroy();
  none->Enable(-1);
  auto psys = scene->CreateParticleSystem("psys");
  // Unknown and negative emitter numbers are ignored by each call.
  for (int e : {0, 1, 99, -3}) {
    psys->DeleteEmitter(e);
    psys->EnableEmitter(e, -1);
    psys->SetEmitterRates(e, 10, 1);
    psys->SetEmitterPosition(e, globals->MakeVector(1, 2, 3));
    psys->AttachEmitter(e, 1, 777, -1, -1);
  }
  auto m = Cube("x", 0, 0, 0);
  m->Destroy();
  // A second Destroy on the same handle is allowed.
  m->Destroy();
  // The destroyed cube at the origin is not met even by a ray that takes both kinds.
  EXPECT_FALSE(scene->RayCollision(globals->MakeVector(-50, 0, 0), globals->MakeVector(50, 0, 0), 9, 3)->HasHit());
  m->SetPosition(1, 2, 3);  // a handle out of the scene still reads back
  ExpectVec(m->GetPosition(), 1, 2, 3);
  EXPECT_TRUE(Steps<tvcore::DrawObjectStep>(Present()).empty());
}

// Builds a mesh, an actor, a landscape and particles, clears the scene, and then checks that
// nothing can be found, drawn or copied.
TEST_F(SceneTest, TeardownLeavesNothingReachable) {
  auto mesh = Cube("Statek_TVM", 0, 0, 0);
  auto actor = scene->CreateActor("Boss");
  actor->LoadActor(Path("arm.tva"), -1, -1);
  auto land = scene->CreateLandscape("name");
  WriteGreyBmp(Path("h.bmp"), 2, 2, {0, 0, 0, 0});
  land->GenerateTerrain(Path("h.bmp"), 2, 1, 1, 0, 0, 0, -1);
  auto psys = scene->CreateParticleSystem("psys");
  const int e = psys->CreateEmitter(0, 10);
  psys->SetEmitterRates(e, 1000, 10);
  psys->UpdateParticles();
  const int meshIndex = mesh->GetHandle(), actorIndex = actor->GetHandle();

  // The four clears are called in the order A, B, D, C.
  scene->ClearSceneA();
  scene->ClearSceneB();
  scene->ClearSceneD();
  scene->ClearSceneC();
  EXPECT_EQ(globals->GetObjectByIndex(meshIndex)->GetName(), "");
  EXPECT_EQ(globals->GetObjectByIndex(actorIndex)->GetName(), "");
  EXPECT_FALSE(scene->RayCollision(globals->MakeVector(-50, 0, 0), globals->MakeVector(50, 0, 0), 9, 3)->HasHit());
  engine->ClearFrame(0);
  scene->RenderScene(-1);
  mesh->Render();
  actor->Render(-1);
  land->Render();
  psys->RenderParticles();
  psys->UpdateParticles();
  engine->PresentFrame();
  const auto& f = tvtest::LastFrame();
  EXPECT_TRUE(Steps<tvcore::DrawObjectStep>(f).empty());
  EXPECT_TRUE(Steps<tvcore::ParticlesStep>(f).empty());
  // Duplicate throws on a cleared mesh, unlike the calls above, which pass without effect.
  EXPECT_THROW(mesh->Duplicate("again", -1), ETVError);
  // A new object after the clears gets a new index.
  EXPECT_GT(Cube("new", 0, 0, 0)->GetHandle(), actorIndex);

  // Releasing the engine: the old handles stay safe to use and reach nothing.
  auto kept = Cube("kept", 0, 0, 0);
  // Releasing the fixture's engine: calls on handles that already exist still pass, but creating
  // an object throws.
  engine.reset();
  kept->SetPosition(4, 5, 6);
  ExpectVec(kept->GetPosition(), 4, 5, 6);
  kept->Render();
  kept->Destroy();
  psys->UpdateParticles();
  EXPECT_THROW(scene->CreateMesh("x"), ETVError);  // no engine
  // A new engine and display; the kept handle refers to nothing in it.
  engine = CoTVEngine();
  engine->InitDisplay(1024, 768, 32, -1, -1, 4, 0.0f, nullptr);
  EXPECT_EQ(globals->GetObjectByIndex(kept->GetHandle())->GetName(), "");
  EXPECT_TRUE(Steps<tvcore::DrawObjectStep>(Present()).empty());
}

TEST_F(SceneTest, ParticlesGlowAndSkyAreRecordedInCallOrder) {
  auto psys = scene->CreateParticleSystem("psys");
  const int e = psys->CreateEmitter(0, 50);
  psys->SetEmitterRates(e, 100, 1.0f);
  psys->SetEmitterPower(e, 5);
  psys->SetEmitterDirection(e, -1, globals->MakeVector(-1, 0, 0), globals->MakeVector(0, 0, 0));
  psys->SetEmitterColour(e, globals->MakeColourRecord(1, 0.5f, 0, 1));
  psys->SetEmitterTexture(e, 3, 20, -1, globals->MakeVector(40, 40, 40));
  psys->SetEmitterPosition(e, globals->MakeVector(100, 150, 0));
  tvtest::SetFixedFrameTime(100.0f);
  // Presenting first makes the fixed 100 ms the frame time that UpdateParticles reads: 100 per
  // second * 0.1 s = 10 particles.
  engine->PresentFrame();  // the frame time is now 100 ms
  psys->UpdateParticles();
  auto atmosphere = CoTVAtmosphere();
  atmosphere->SetSkyBoxTextures(1, 2, 3, 4, 5, 5);
  atmosphere->EnableSkyBox(-1);
  // The glow pass reads from this 1024 x 1024 surface.
  auto surface = scene->CreateRenderSurface(1024, 1024, -1, 0);
  auto glow = CoTVGraphicEffect();
  glow->SetGlowSurface(surface);
  glow->SetGlowParams(globals->MakeColourRecord(1, 1, 1, 1), 1.4f, 0.8f);

  // The particles are drawn into the surface first, the glow is built from it, and then the main
  // frame draws sky, particles and glow.
  surface->BeginSurface(0);
  psys->RenderParticles();
  surface->EndSurface();
  glow->UpdateGlow();
  engine->ClearFrame(0);
  atmosphere->RenderSky();
  psys->RenderParticles();
  glow->DrawGlow();
  engine->PresentFrame();
  const auto& f = tvtest::LastFrame();
  std::vector<std::string> kinds;
  // Each scene step is mapped to a label, so that the recorded order can be compared as a list.
  for (const auto& c : f.commands)
    if (const auto* s = std::get_if<tvcore::SceneCmd>(&c))
      kinds.push_back(std::visit(
          [](const auto& step) -> std::string {
            using T = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<T, tvcore::SurfaceStep>) return step.Begin ? "begin" : "end";
            else if constexpr (std::is_same_v<T, tvcore::GlowStep>) return step.Draw ? "drawglow" : "updateglow";
            else if constexpr (std::is_same_v<T, tvcore::SkyStep>) return "sky";
            else if constexpr (std::is_same_v<T, tvcore::ParticlesStep>) return "particles";
            else return "other";
          },
          s->Step));
  EXPECT_EQ(kinds, (std::vector<std::string>{"begin", "particles", "end", "updateglow", "sky", "particles",
                                             "drawglow"}));
  const auto parts = Steps<tvcore::ParticlesStep>(f);
  // parts[0] is the batch drawn into the surface.
  ASSERT_EQ(parts[0].Batches.size(), 1u);
  const auto& batch = parts[0].Batches[0];
  EXPECT_EQ(batch.Particles.size(), 10u);  // 100 per second for 100 ms
  EXPECT_EQ(batch.Texture, 3);
  EXPECT_TRUE(batch.Additive);
  for (const auto& p : batch.Particles) {
    EXPECT_LE(p.Position.x, 100.0f);  // flying along -x
    EXPECT_GE(p.Size, 20.0f);
    EXPECT_LE(p.Size, 40.0f);
  }
  const auto glows = Steps<tvcore::GlowStep>(f);
  // glows[0] is the UpdateGlow step and glows[1] the DrawGlow step, which carries the surface and
  // the strength.
  EXPECT_EQ(glows[1].Surface, surface->Id());
  EXPECT_FLOAT_EQ(glows[1].Strength, 1.4f);
  // Textures[4] is the fifth sky texture given to SetSkyBoxTextures.
  EXPECT_EQ(Steps<tvcore::SkyStep>(f)[0].Textures[4], 5);
}
