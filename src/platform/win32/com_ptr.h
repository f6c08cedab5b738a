#pragma once
// COM's references and apartments, released and left when they go out of scope.

// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

namespace profiler::win32 {

/// Holds one reference to a COM interface and releases it at its end.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_ != nullptr) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  T** out() { return &p_; }
  void** outVoid() { return reinterpret_cast<void**>(&p_); }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

/// COM on the calling thread for as long as it lives, left again only when this entered it. A
/// thread already in an apartment of the other kind (RPC_E_CHANGED_MODE) serves as well.
class ComApartment {
 public:
  explicit ComApartment(DWORD model) {
    HRESULT result = CoInitializeEx(nullptr, model);
    owns_ = SUCCEEDED(result);
    usable_ = owns_ || result == RPC_E_CHANGED_MODE;
  }
  ~ComApartment() {
    if (owns_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool usable() const { return usable_; }

 private:
  bool owns_ = false;
  bool usable_ = false;
};

}  // namespace profiler::win32
