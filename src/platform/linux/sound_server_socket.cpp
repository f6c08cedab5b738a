#include "platform/linux/sound_server_socket.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace profiler {
namespace {

bool isSocket(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

SoundServerSocket findSoundServerSocket() {
  SoundServerSocket socket;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    std::string folder = runtime;
    socket.pipeWire = isSocket(folder + "/pipewire-0");
    socket.pulse = isSocket(folder + "/pulse/native");
  }
  const char* named = std::getenv("PULSE_SERVER");
  if (named != nullptr && *named != '\0') socket.found = true;
  if (isSocket("/run/pulse/native") || isSocket("/var/run/pulse/native")) socket.pulse = true;
  socket.found = socket.found || socket.pulse || socket.pipeWire;
  return socket;
}

}  // namespace profiler
