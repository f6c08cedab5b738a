// The yardstick for what loading the fetch library costs by itself: a program that does nothing
// but load libcurl the way the report does (dlopen, then curl_global_init) and exit. Its time and
// peak memory are the least any run that fetches the public-IP page with it can take
// (bench/run-bench.py).

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "libcurl.so.4";
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  using GlobalInit = int (*)(long);
  auto init = reinterpret_cast<GlobalInit>(dlsym(library, "curl_global_init"));
  if (init == nullptr || init(3 /* CURL_GLOBAL_DEFAULT */) != 0) return 1;
  return 0;
}
