/*
 * Binds the device-library operations once per process to a single table of function pointers. The
 * table comes either from a shared library named by an environment variable, loaded with dlopen
 * and searched for every operation by name, or from the simulator. When binding fails, the table
 * holds stubs that return a "no library" result, so callers never reach a null pointer. The extern
 * "C" definitions at the end send each operation through that binding. Every call whose result is
 * an int32_t is recorded, with its name and code, in a per-thread slot that LastLibraryCall reads.
 */
#include "z210binding.h"

#include <dlfcn.h>

#include <cstdlib>
#include <type_traits>

#include "sim/sim_library.h"
#include "z210api_table.h"

namespace {

const char* UnavailableErrorString(int32_t) { return "Библиотека устройств не загружена"; }

// Chooses the stub result by return type. A pointer gives null and an int32_t gives
// Z210_ERR_NO_LIBRARY. Any other type gives its value-initialized value, for example 0 for an
// integer.
template <class Result>
Result Unavailable() {
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else if constexpr (std::is_same_v<Result, int32_t>)
        return Z210_ERR_NO_LIBRARY;
    else
        return Result{};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
Z210ApiTable UnavailableTable() {
    Z210ApiTable table;
#define Z210_UNAVAILABLE_ENTRY(result, name, params, args) \
    table.name = [] params -> result { return Unavailable<result>(); };
    Z210_API_OPERATIONS(Z210_UNAVAILABLE_ENTRY)
#undef Z210_UNAVAILABLE_ENTRY
    table.Z210_GetErrorString = UnavailableErrorString;
    return table;
}
#pragma GCC diagnostic pop

struct Binding {
    Z210ApiTable table;
    std::string error;
    std::string provider;
};

// The library stays loaded until the process ends: operations may be called up to the very
// end (destructors closing a device), so it is never unloaded.
Binding LoadLibrary(const std::string& path) {
    // Starts from the stub table, so every early return still leaves callable operations. provider
    // is the path even when loading fails.
    Binding binding{UnavailableTable(), {}, path};
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror can return null, which gives an empty reason.
        const char* reason = dlerror();
        binding.error = "Не могу загрузить библиотеку устройств '" + path + "': " + (reason ? reason : "");
        return binding;
    }
    // Symbols go into a separate table, so a partly resolved library never replaces the stubs.
    // Missing names are joined as "A, B".
    Z210ApiTable loaded;
    std::string missing;
#define Z210_LOAD_ENTRY(result, name, params, args)                                        \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(library, #name));          \
    if (!loaded.name) missing += std::string(missing.empty() ? "" : ", ") + #name;
    Z210_API_OPERATIONS(Z210_LOAD_ENTRY)
#undef Z210_LOAD_ENTRY
    if (!missing.empty()) {
        binding.error = "В библиотеке устройств '" + path + "' нет функций: " + missing;
        // Nothing from the library is kept, so it is closed.
        dlclose(library);
        return binding;
    }
    binding.table = loaded;
    // The simulator built as a library says whether its bench configuration was read.
    const auto configurationError = reinterpret_cast<z210sim::ConfigurationErrorFunction>(
        dlsym(library, z210sim::kConfigurationErrorSymbol));
    // The symbol is optional. When it exists and returns a text, that text becomes the error, but
    // the loaded table stays bound.
    if (const char* error = configurationError ? configurationError() : nullptr) binding.error = error;
    return binding;
}

Binding Bind() {
    const char* path = std::getenv(z210::kApiLibraryVariable);
    // An empty value counts as unset and selects the simulator.
    if (path && *path) return LoadLibrary(path);
    return Binding{z210sim::ApiTable(), z210sim::LoadConfiguredBench(), "simulated devices"};
}

const Binding& TheBinding() {
    // A function-local static is initialized once and thread-safely. The first BindApi call or the
    // first operation, whichever comes first, does the binding.
    static const Binding binding = Bind();
    return binding;
}

// Each thread sees only its own calls.
thread_local z210::LibraryCall lastCall;

// Passes an operation's result on, noting it first when it is a result code.
template <class Result>
Result Noted(const char* operation, Result result) {
    // Only int32_t results are recorded. Pointer and other results leave the previous record in
    // place.
    if constexpr (std::is_same_v<Result, int32_t>) lastCall = {operation, result};
    return result;
}

}  // namespace

namespace z210 {

std::string BindApi() { return TheBinding().error; }

std::string BoundProvider() { return TheBinding().provider; }

LibraryCall LastLibraryCall() { return lastCall; }

}  // namespace z210

extern "C" {
// #name is a string literal with static storage, so the pointer kept in LibraryCall stays valid.
#define Z210_FORWARD_NOTED(result, name, params, args) \
    result name params { return Noted<result>(#name, TheBinding().table.name args); }
Z210_API_OPERATIONS(Z210_FORWARD_NOTED)
#undef Z210_FORWARD_NOTED
}
