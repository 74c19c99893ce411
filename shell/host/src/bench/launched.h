// A benchmarked program started with its output in a pipe, ended with everything it started.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kelbo::bench {

struct FirstRender {
  long long epochMs;
  bool splash;  // the welcome splash covered the page
};

class Launched {
 public:
  Launched(std::vector<std::string> command, std::vector<std::string> environment);
  ~Launched();
  Launched(const Launched&) = delete;
  Launched& operator=(const Launched&) = delete;

  pid_t pid() const { return pid_; }
  // Reads what arrived, waiting at most `waitMs`; the first-render report once one came.
  std::optional<FirstRender> poll(int waitMs);
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = 0;
  int readEnd_ = -1;
  std::string output_;
};

}  // namespace kelbo::bench
