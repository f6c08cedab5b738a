#include "platform/win32/wmi_instances.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wbemcli.h>
// clang-format on

#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler::win32 {
namespace {

// Takes the length from the BSTR itself, so embedded NULs are kept. A null BSTR is a valid empty
// string.
std::string bstrText(BSTR text) {
  return text == nullptr ? std::string()
                         : utf8FromWide(std::wstring_view(text, SysStringLen(text)));
}

// data must point at a value of exactly the given type, either an array element or the VARIANT's
// own union. Integers of every listed width widen to int64, and a type not listed gives none.
WmiScalar scalarOf(VARTYPE type, const void* data) {
  switch (type) {
    case VT_BSTR:
      return bstrText(*static_cast<const BSTR*>(data));
    case VT_BOOL:
      return *static_cast<const VARIANT_BOOL*>(data) != VARIANT_FALSE;
    case VT_I1:
      return std::int64_t{*static_cast<const signed char*>(data)};
    case VT_UI1:
      return std::int64_t{*static_cast<const unsigned char*>(data)};
    case VT_I2:
      return std::int64_t{*static_cast<const SHORT*>(data)};
    case VT_UI2:
      return std::int64_t{*static_cast<const USHORT*>(data)};
    case VT_I4:
    case VT_INT:
      return std::int64_t{*static_cast<const LONG*>(data)};
    case VT_UI4:
    case VT_UINT:
      return std::int64_t{*static_cast<const ULONG*>(data)};
    case VT_I8:
      return std::int64_t{*static_cast<const LONGLONG*>(data)};
    case VT_UI8:
      // The 64 bits are kept, so a value above the int64 maximum comes out negative: 2^64 - 1
      // becomes -1.
      return static_cast<std::int64_t>(*static_cast<const ULONGLONG*>(data));
    default:
      return std::monostate{};
  }
}

// Copies the contents; the caller still owns the VARIANT and clears it. An array that is null, not
// one-dimensional or not accessible comes back as an empty array, not as none.
WmiValue valueOf(const VARIANT& variant) {
  VARTYPE type = V_VT(&variant);
  if ((type & VT_ARRAY) != 0) {
    std::vector<WmiScalar> elements;
    SAFEARRAY* array = V_ARRAY(&variant);
    LONG lower = 0, upper = -1;
    if (array == nullptr || SafeArrayGetDim(array) != 1 ||
        FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper))) {
      return elements;
    }
    // Removing the array flag leaves the element type: VT_ARRAY | VT_I4 is 0x2003, which gives 3,
    // VT_I4.
    VARTYPE elementType = static_cast<VARTYPE>(type & ~VT_ARRAY);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return elements;
    const char* bytes = static_cast<const char*>(data);
    UINT size = SafeArrayGetElemsize(array);
    // Both bounds are inclusive, and an empty array has upper one below lower. Offsets count from
    // lower: with bounds 0 to 2 and 4-byte elements, index 2 is read at byte 8.
    for (LONG index = lower; index <= upper; ++index) {
      elements.push_back(scalarOf(elementType, bytes + static_cast<size_t>(index - lower) * size));
    }
    // Unlocks the array, which VariantClear in instanceOf could not free while it is locked.
    SafeArrayUnaccessData(array);
    return elements;
  }
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
      return std::monostate{};
    case VT_BSTR:
      return bstrText(V_BSTR(&variant));
    case VT_BOOL:
      return V_BOOL(&variant) != VARIANT_FALSE;
    default: {
      // The members of the VARIANT's union share one address, so V_I1 serves for whichever integer
      // type is set. WmiScalar and WmiValue are different variants, hence the unpacking of the
      // number.
      WmiScalar scalar = scalarOf(type, &V_I1(&variant));
      if (auto* number = std::get_if<std::int64_t>(&scalar)) return *number;
      return std::monostate{};
    }
  }
}

// Leaves out the system properties, those whose names start with two underscores. If the
// enumeration cannot start, the instance is empty.
WmiInstance instanceOf(IWbemClassObject* object) {
  WmiInstance instance;
  if (FAILED(object->BeginEnumeration(WBEM_FLAG_NONSYSTEM_ONLY))) return instance;
  for (;;) {
    BSTR name = nullptr;
    VARIANT value;
    VariantInit(&value);
    if (object->Next(0, &name, &value, nullptr, nullptr) != WBEM_S_NO_ERROR) break;
    // Both name and value are copied here, so the BSTR and the VARIANT can be freed right after.
    instance[bstrText(name)] = valueOf(value);
    SysFreeString(name);
    VariantClear(&value);
  }
  object->EndEnumeration();
  return instance;
}

PlatformError comFailure(const char* what, HRESULT result) {
  return failure(ErrorKind::Failed, failedWithCode(what, static_cast<std::uint32_t>(result)));
}

}  // namespace

Expected<std::vector<WmiInstance>> wmiInstancesOf(std::string_view className) {
  ComApartment apartment(COINIT_APARTMENTTHREADED);
  if (!apartment.usable()) return failure(ErrorKind::Failed, "COM is not available");
  // RPC_E_TOO_LATE: the process set its security already.
  CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                       RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);

  ComPtr<IWbemLocator> locator;
  HRESULT result = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWbemLocator, reinterpret_cast<void**>(locator.out()));
  if (FAILED(result)) return comFailure("CoCreateInstance(WbemLocator)", result);

  ComPtr<IWbemServices> services;
  BSTR space = SysAllocString(L"ROOT\\CIMV2");
  result =
      locator->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.out());
  SysFreeString(space);
  if (FAILED(result)) return comFailure("ConnectServer(ROOT\\CIMV2)", result);
  CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                    RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);

  ComPtr<IEnumWbemClassObject> enumerator;
  BSTR name = SysAllocString(wideFromUtf8(className).c_str());
  result = services->CreateInstanceEnum(name, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                        nullptr, enumerator.out());
  SysFreeString(name);
  if (FAILED(result)) return comFailure("CreateInstanceEnum", result);

  std::vector<WmiInstance> instances;
  for (;;) {
    IWbemClassObject* object = nullptr;
    ULONG returned = 0;
    if (enumerator->Next(static_cast<LONG>(WBEM_INFINITE), 1, &object, &returned) !=
            WBEM_S_NO_ERROR ||
        returned == 0) {
      break;
    }
    instances.push_back(instanceOf(object));
    object->Release();
  }
  return instances;
}

}  // namespace profiler::win32
