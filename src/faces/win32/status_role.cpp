/*
 * Makes a window answer accessibility queries with the role of a status bar, leaving the rest of
 * its accessible behaviour as Windows provides it. announceStatusRole hooks statusProc into the
 * window's message chain. When a client then asks for the client-area object, statusProc has the
 * system create its standard accessible object, wraps it in a StatusAccessible and hands that back
 * encoded as the message result. The wrapper forwards its calls to the standard object except for
 * reference counting, interface lookup and the control's own role. It lives by its reference
 * count, apart from the subclass, which goes with the window.
 */
#include "faces/win32/status_role.h"

// Needs the types of windows.h above.
#include <commctrl.h>
#include <oleacc.h>

#include <atomic>

namespace profiler {
namespace {

// The id and the procedure together identify a subclass, so installing and removing must both use
// this value.
constexpr UINT_PTR kStatusSubclassId = 4;

// The standard accessible object of the control, every answer its own but the role.
class StatusAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference without an AddRef; the last Release gives it back.
  explicit StatusAccessible(IAccessible* standard) : standard_(standard) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    // Requests for other interfaces are not passed on to the standard object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone after the delete. The atomic
    // decrement lets just one caller see zero, even when releases come from several threads.
    const ULONG left = --references_;
    if (left == 0) {
      standard_->Release();
      delete this;
    }
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument) override {
    return standard_->Invoke(id, riid, locale, flags, params, result, exception, argument);
  }

  // IAccessible: the role of the control itself is the status bar's.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    // CHILDID_SELF is 0, so a VT_I4 child of 0 gets the status bar role, while a child of 1, or a
    // variant of another type, goes to the standard object.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      role->vt = VT_I4;
      role->lVal = ROLE_SYSTEM_STATUSBAR;
      return S_OK;
    }
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can only end through Release and cannot be placed on the stack.
  ~StatusAccessible() = default;
  IAccessible* standard_;
  // Starts at 1 for the creator, which statusProc drops once the result is made.
  std::atomic<ULONG> references_{1};
};

LRESULT CALLBACK statusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  // Object ids are negative 32-bit numbers, OBJID_CLIENT being -4. The cast compares just the low
  // 32 bits, so a 64-bit lParam matches whether or not it was sign-extended. Requests for other
  // objects take the default path.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    IAccessible* standard = nullptr;
    // If the standard object cannot be created, the message falls through to the default handling
    // below.
    if (SUCCEEDED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                            reinterpret_cast<void**>(&standard)))) {
      auto* status = new StatusAccessible(standard);
      const LRESULT result = LresultFromObject(IID_IAccessible, wParam, status);
      status->Release();  // the result holds its own reference
      return result;
    }
  }
  // A subclass has to be removed before its window is gone. The message still goes on, so the
  // procedures further down the chain can clean up too.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &statusProc, kStatusSubclassId);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Call it on the thread that owns the window, as subclassing does not work across threads. A
// repeated call with the same procedure and id does not stack a second subclass.
void announceStatusRole(HWND statusBar) {
  SetWindowSubclass(statusBar, &statusProc, kStatusSubclassId, 0);
}

}  // namespace profiler
