/*
 * Checks for a display, makes a unique folder, runs the body in it and removes the folder, turning
 * exceptions derived from std::exception into an exit status.
 */
#include "work_folder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <vector>

namespace kelbo::bench {

int runOnDisplay(const std::string& benchmark,
                 const std::function<void(const std::filesystem::path& work)>& body) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "No display: run it under xvfb-run -a -s '-screen 0 1920x1080x24' %s\n",
                 benchmark.c_str());
    return 2;
  }
  const std::string pattern = "/tmp/" + benchmark + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer.
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    std::perror("work folder");
    return 1;
  }
  const std::filesystem::path work = name.data();
  int status = 0;
  try {
    body(work);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    status = 1;
  }
  // With an error code, a failed removal neither throws nor changes the status.
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return status;
}

}  // namespace kelbo::bench
