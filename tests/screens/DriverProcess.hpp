#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ff::test {

// The farmfight program run as a child with --headless --fixed-step --drive -, talked to one
// driver command at a time: send() writes a line and returns the one answer line. Its log goes to
// the test's standard error, or to `logFile` when one is given (for a test that waits on a line);
// transcript() is everything it wrote on standard output.
class DriverProcess {
 public:
  explicit DriverProcess(std::vector<std::string> args, const std::filesystem::path& logFile = {}) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const int log = logFile.empty() ? -1 : ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Everything the child needs is made before the fork: another thread of the test (a loopback
    // server) may hold the allocator's lock at that moment, and a child that allocates would wait
    // for it forever.
    std::vector<std::string> all = {FF_FARMFIGHT, "--headless", "--fixed-step", "--mute", "--drive", "-"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      if (log >= 0) ::dup2(log, STDERR_FILENO);
      ::close(in[0]);
      ::close(in[1]);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (log >= 0) ::close(log);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;
  ~DriverProcess() {
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Sends one command and returns its answer; throws when no answer comes within `seconds`.
  std::string send(const std::string& line, double seconds = 60) {
    const std::string text = line + "\n";
    if (::write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("the client is gone: " + line);
    }
    return readLine(seconds, line);
  }

  const std::string& transcript() const { return transcript_; }

  // Sends quit and returns the exit status.
  int quit() {
    send("quit");
    ::close(toChild_);
    toChild_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string readLine(double seconds, const std::string& command) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
        std::string answer = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return answer;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw std::runtime_error("no answer to: " + command);
      pollfd fd{fromChild_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("the client ended before answering: " + command);
      buffer_.append(chunk, static_cast<std::size_t>(n));
      transcript_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  bool exited_ = false;
  std::string buffer_;
  std::string transcript_;
};

}  // namespace ff::test
