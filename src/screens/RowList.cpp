/*
 * Builds list rows by copying a template and keeps only handles to them, so clearing can skip rows
 * that are already gone or already waiting to be destroyed.
 */
#include "screens/RowList.hpp"

#include "engine/Scene.hpp"

namespace ff::screens {

engine::GameObject& RowList::add(const engine::GameObject& rowTemplate, engine::GameObject& content) {
  engine::GameObject& row = content.scene().instantiate(rowTemplate, &content);
  row.setActive(true);
  rows_.push_back(row.handle());
  return row;
}

void RowList::clear() {
  for (const auto& handle : rows_) {
    if (engine::GameObject* row = handle.get(); row != nullptr && !row->destroyPending()) {
      row->setActive(false);
      row->destroy();
    }
  }
  rows_.clear();
}

}  // namespace ff::screens
