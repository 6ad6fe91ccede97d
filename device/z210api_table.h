// A table of the device-library operations, one function pointer per operation.
#pragma once

#include "z210api.h"

struct Z210ApiTable {
#define Z210_TABLE_ENTRY(result, name, params, args) result(*name) params = nullptr;
    Z210_API_OPERATIONS(Z210_TABLE_ENTRY)
#undef Z210_TABLE_ENTRY
};

// Defines every operation as an extern "C" function that calls the same entry of TABLE
// (an expression giving a Z210ApiTable).
#define Z210_FORWARD_TO_TABLE_ENTRY(result, name, params, args) \
    result name params { return Z210_FORWARD_TABLE.name args; }
