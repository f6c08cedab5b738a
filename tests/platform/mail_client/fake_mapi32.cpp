// A stand-in MAPI32.DLL for the Win32 mail tests, loaded from beside the test program: its
// MAPISendMail writes what it was given, one "key=value" line each (CR and LF in a value as \r and
// \n), to the file PROFILER_TEST_MAPI_LOG names, and answers the number in
// PROFILER_TEST_MAPI_RESULT (0 when unset).
#include <windows.h>
// windows.h first: mapi.h uses its types.
#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string variable(const char* name) {
  char value[1024] = {};
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

void put(std::string& out, const char* key, const char* value) {
  out += key;
  out += '=';
  if (value == nullptr) {
    out += "(null)";
  } else {
    for (const char* c = value; *c != '\0'; ++c) {
      if (*c == '\r') {
        out += "\\r";
      } else if (*c == '\n') {
        out += "\\n";
      } else {
        out += *c;
      }
    }
  }
  out += '\n';
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
  std::string out;
  put(out, "flags", std::to_string(flags).c_str());
  put(out, "subject", message->lpszSubject);
  put(out, "body", message->lpszNoteText);
  put(out, "recipients", std::to_string(message->nRecipCount).c_str());
  for (ULONG i = 0; i < message->nRecipCount; ++i) {
    put(out, "class", std::to_string(message->lpRecips[i].ulRecipClass).c_str());
    put(out, "name", message->lpRecips[i].lpszName);
    put(out, "address", message->lpRecips[i].lpszAddress);
  }
  put(out, "files", std::to_string(message->nFileCount).c_str());
  for (ULONG i = 0; i < message->nFileCount; ++i) {
    put(out, "path", message->lpFiles[i].lpszPathName);
    put(out, "file", message->lpFiles[i].lpszFileName);
  }
  std::string log = variable("PROFILER_TEST_MAPI_LOG");
  if (FILE* file = log.empty() ? nullptr : std::fopen(log.c_str(), "wb")) {
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
  }
  return static_cast<ULONG>(
      std::strtoul(variable("PROFILER_TEST_MAPI_RESULT").c_str(), nullptr, 10));
}
