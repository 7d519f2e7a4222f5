// Any model file loads or raises the loader's error; a model that loads can be posed at any
// moment of each of its animations, with its skin, without reading outside its data.
#include <stdexcept>

#include "FuzzSupport.h"
#include "core/Model.h"
#include "core/Pose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("fuzz.tva", data, size);
  std::shared_ptr<const tvcore::ModelData> model;
  try {
    model = tvcore::LoadModelFile(fuzz::ProgramFolder() + "fuzz.tva");
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (model->Triangles.size() % 3 != 0) __builtin_trap();
  tvcore::Pose pose;
  std::vector<glm::vec3> corners;
  glm::vec3 lo, hi;
  const int animations = static_cast<int>(std::min<std::size_t>(model->Animations.size(), 4));
  for (int a = -1; a < animations; ++a) {
    for (float seconds : {0.0f, 0.4f, 1.7f, 1e6f}) {
      tvcore::EvaluatePose(*model, a, seconds, pose);
      tvcore::PoseTriangles(*model, pose.JointMatrices, corners, lo, hi);
      if (corners.size() != model->Triangles.size()) __builtin_trap();
      for (int bone = -1; bone <= static_cast<int>(model->Skin.Joints.size()); ++bone)
        tvcore::BonePosition(*model, pose, bone);
    }
  }
  return 0;
}
