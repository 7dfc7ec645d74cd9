// The COM base the DirectX emulations share: interface identifiers and IUnknown. The objects of this layer
// are not reference counted: AddRef answers 1 and Release destroys the object at once.
#pragma once

#include "winshim/win32_types.h"

#include <cstdint>

struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using GUID = _GUID;
using IID = GUID;
using REFIID = const IID&;

// Virtual operations in slot order: QueryInterface, AddRef, Release, destructor.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual ~IUnknown() = default;
};
