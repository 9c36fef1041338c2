#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ff {

// The message both dice of the combat screen take: "GetMessageNumber" with the face to end on as
// decimal text. The screen hands each die its face without knowing which kind of die the layout
// put there (a flat `Dice` or a thrown `DiceLook3D`).
class RollingDie {
 public:
  virtual void GetMessageNumber(const std::string& number) = 0;

  // The face in `number`; text that is not a whole number gives nothing, and the die then rolls
  // to no face at all (it keeps the last random face it showed).
  static std::optional<int> parseFace(std::string_view number);

 protected:
  ~RollingDie() = default;
};

}  // namespace ff
