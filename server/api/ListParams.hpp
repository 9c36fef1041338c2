#pragma once

#include "http/RequestParams.hpp"
#include "store/Items.hpp"

namespace ff::server {

// The paging, sorting and search parameters shared by the shop and the storage lists.
class ListParams {
 public:
  static ListQuery read(const RequestParams& params, int defaultPageSize);
};

}  // namespace ff::server
