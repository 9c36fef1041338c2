/*
 * Copies a warrior record into a separately owned one.
 */
#include "models/WarriorModels.hpp"

namespace ff {

Ref<WarriorModel> WarriorModel::ShallowCopy() const { return std::make_shared<WarriorModel>(*this); }

}  // namespace ff
