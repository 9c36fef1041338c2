#include "engine/IdleWait.hpp"

#include "log/Describe.hpp"
#include "log/Log.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace ff::engine {

IdleWait::IdleWait() {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) throw std::runtime_error(std::string("cannot make the frame loop's wake counter: ") + std::strerror(errno));
}

IdleWait::~IdleWait() { ::close(wakeFd_); }

IdleWait::SourceId IdleWait::addSource(std::string name, Due due, Descriptor descriptor) {
  sources_.push_back({++lastId_, std::move(name), std::move(due), std::move(descriptor)});
  return lastId_;
}

bool IdleWait::removeSource(SourceId id) {
  return std::erase_if(sources_, [id](const Source& s) { return s.id == id; }) > 0;
}

std::optional<std::pair<double, std::size_t>> IdleWait::soonest() const {
  std::optional<std::pair<double, std::size_t>> best;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    std::optional<double> due;
    try {
      due = sources_[i].due();
    } catch (...) {
      // A source that cannot tell is taken as due, so the frame (and its error log) still runs.
      log::errorf("idle source {}: {}", sources_[i].name, log::describe(std::current_exception()));
      due = 0;
    }
    if (!due || std::isnan(*due)) continue;
    if (!best || *due < best->first) best = std::pair{*due, i};
    if (best->first <= kNow) break;
  }
  return best;
}

std::optional<double> IdleWait::due() const {
  auto best = soonest();
  if (!best) return std::nullopt;
  return std::max(0.0, best->first);
}

std::string IdleWait::dueSource() const {
  auto best = soonest();
  return best ? sources_[best->second].name : std::string();
}

void IdleWait::wake() {
  const std::uint64_t one = 1;
  // Only write(2): safe in a signal handler. A full counter already wakes the poll.
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void IdleWait::drainWakes() {
  std::uint64_t count = 0;
  while (::read(wakeFd_, &count, sizeof count) > 0) {
  }
}

WakeReason IdleWait::wait() {
  bool slept = false;
  while (true) {
    const auto best = soonest();
    if (best && best->first <= kNow) {
      if (slept) ++counts_.waits;
      return WakeReason::Due;
    }
    std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
    for (const Source& s : sources_) {
      if (!s.descriptor) continue;
      if (const int fd = s.descriptor(); fd >= 0) fds.push_back({fd, POLLIN, 0});
    }
    const double slice = best ? std::min(best->first, kLongestSlice) : kLongestSlice;
    const int timeout = static_cast<int>(std::ceil(slice * 1000));
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    slept = true;
    if (ready < 0 && errno != EINTR) {
      log::errorf("the frame loop cannot wait: {}", std::strerror(errno));
      ++counts_.waits;
      return WakeReason::Due;
    }
    if (ready == 0 && best && best->first <= kLongestSlice) {
      // Slept until the source's time: it is due, even if asking again would name a later time
      // (the caret's next blink).
      ++counts_.waits;
      return WakeReason::Due;
    }
    if (ready <= 0) continue;  // a slice of a long sleep ended (or a signal came): ask the sources again
    ++counts_.waits;
    if ((fds[0].revents & POLLIN) != 0) {
      drainWakes();
      ++counts_.woken;
      return WakeReason::Woken;
    }
    ++counts_.descriptor;
    return WakeReason::Descriptor;
  }
}

}  // namespace ff::engine
