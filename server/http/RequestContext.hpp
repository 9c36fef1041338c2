#pragma once

#include "http/ApiError.hpp"
#include "http/Caller.hpp"
#include "http/RequestParams.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ff::server {

// What a handler gets: the parameters, the caller and a list of push commands that the router
// sends once the handler has finished without error (so a refused request pushes nothing).
class RequestContext {
 public:
  RequestContext(RequestParams params, std::optional<Caller> caller, std::vector<std::string> pathArgs)
      : params_(std::move(params)), caller_(std::move(caller)), pathArgs_(std::move(pathArgs)) {}

  const RequestParams& params() const { return params_; }
  const Caller& caller() const {
    if (!caller_) throw ApiError(code::kUnauthorized, "Sign in first");
    return *caller_;
  }
  // Texts captured from the path ("character/detail/<uniqueNumber>").
  const std::vector<std::string>& pathArgs() const { return pathArgs_; }

  void push(const std::string& username, std::string method) { pushes_.emplace_back(username, std::move(method)); }
  // Commands for the caller's own client.
  void push(std::string method) { push(caller().username, std::move(method)); }
  const std::vector<std::pair<std::string, std::string>>& pushes() const { return pushes_; }

 private:
  RequestParams params_;
  std::optional<Caller> caller_;
  std::vector<std::string> pathArgs_;
  std::vector<std::pair<std::string, std::string>> pushes_;
};

}  // namespace ff::server
