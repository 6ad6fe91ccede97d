/*
 * Implements the library's operations on top of one process-wide registry of simulated devices,
 * handles, fault rules and per-operation call counts. The registry is filled lazily on first use,
 * either from the default bench or from the file named by the configuration variable, and
 * InstallBench or UseClock can replace its contents later. Each operation resolves its handle
 * under the registry lock, then consults the fault rules, which may fail the call, vanish the
 * device or cap a transfer. Only then does it run the SimDevice call, with the registry lock
 * released. Handles are integer ids cast to Z210_HANDLE; the open calls bind them to a device and
 * session, and close detaches them. ApiTable gathers the ops functions into the table that the
 * exported entry points forward to.
 */
#include "sim_library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "sim_config.h"

namespace z210sim {

namespace {

// Packs the version one field per byte: major in bits 24 to 31, minor in 16 to 23, patch in 8 to
// 15, and the low byte zero.
constexpr uint32_t kLibraryVersion = 2u << 24 | 4u << 16 | 1u << 8;  // 2.4.1

// A handle with a null device has been created but is not open; session is the value
// SimDevice::Open returned for it.
struct Handle {
    std::shared_ptr<SimDevice> device;
    uint64_t session = 0;
};

struct ActiveFault {
    FaultRule rule;
    // Number of calls so far that matched this rule's operation and serial, compared against
    // rule.call to pick the call that fails.
    uint32_t calls = 0;
};

struct Registry {
    std::mutex mutex;
    bool installed = false;
    std::string configError;
    std::vector<std::shared_ptr<SimDevice>> devices;
    // Keyed by the id handed out as the Z210_HANDLE. Ids come from nextHandle, which starts at 1
    // and only grows, so ids are never reused and a null handle is never found.
    std::map<uintptr_t, Handle> handles;
    uintptr_t nextHandle = 1;
    std::shared_ptr<const Clock> clock = std::make_shared<SteadyClock>();
    std::vector<ActiveFault> faults;
    // Calls per operation name since the last install, including calls that faults made fail.
    std::map<std::string, uint32_t> calls;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

using RegistryLock = std::lock_guard<std::mutex>;

void InstallLocked(Registry& r, const BenchSetup& bench) {
    // Handles may still hold shared pointers to the old devices. Vanishing them makes every later
    // call through those handles fail instead of acting on a device that is no longer listed.
    for (auto& device : r.devices) device->Vanish();
    r.devices.clear();
    const StreamLimits limits{bench.speed, bench.adcBufferWords, bench.dacFifoWords};
    for (const auto& model : bench.devices) r.devices.push_back(std::make_shared<SimDevice>(model, limits, r.clock));
    r.faults.clear();
    // Fault counters and call counts start over with each bench, so a rule's call number counts
    // from this install.
    r.calls.clear();
    for (const auto& fault : bench.faults) r.faults.push_back({fault, 0});
    r.installed = true;
}

void EnsureInstalledLocked(Registry& r) {
    if (r.installed) return;
    BenchSetup bench = DefaultBench();
    const char* path = std::getenv(kConfigVariable);
    if (path && *path) {
        const std::string error = LoadBenchConfig(path, bench);
        if (!error.empty()) {
            r.configError = std::string(kConfigVariable) + ": " + error;
            // A bad configuration leaves an empty bench: no devices are listed. The error is kept
            // for LoadConfiguredBench to report.
            bench = BenchSetup{};
        }
    }
    InstallLocked(r, bench);
}

struct Injection {
    bool fire = false;
    FaultRule rule;
};

Injection Inject(const char* operation, const std::string& serial) {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    EnsureInstalledLocked(r);
    // Counted before the rules are checked, so calls that a fault makes fail still show in
    // CallCount.
    ++r.calls[operation];
    Injection injection;
    for (auto& fault : r.faults) {
        // A rule with an empty serial matches every device. Listing and create calls pass an empty
        // serial, so rules naming a serial never match them.
        if (fault.rule.operation != operation || (!fault.rule.serial.empty() && fault.rule.serial != serial))
            continue;
        // Every matching rule advances its counter, even after an earlier rule has already fired
        // for this call.
        ++fault.calls;
        // call 0 fires on every matching call; otherwise the rule fires only on that numbered
        // call. Example: call 3 fires on the third matching call and never again. Only the first
        // firing rule in order is returned.
        if (!injection.fire && (fault.rule.call == 0 || fault.calls == fault.rule.call)) {
            injection.fire = true;
            injection.rule = fault.rule;
        }
    }
    return injection;
}

std::shared_ptr<SimDevice> FindDevice(Registry& r, const std::string& serial) {
    for (auto& device : r.devices)
        if (device->Model().serial == serial) return device;
    return nullptr;
}

// An injected failure or disappearance; a short transfer is left to the operation.
bool Fails(const Injection& injection, const std::shared_ptr<SimDevice>& device, int32_t* result) {
    // A Short rule does not fail the call; its word limit is applied later by the caller. Any
    // other firing rule ends the call here.
    if (!injection.fire || injection.rule.action == FaultRule::Action::Short) return false;
    if (injection.rule.action == FaultRule::Action::Vanish) {
        // Callers that have no device pass null, so a Vanish rule then only reports the device as
        // gone.
        if (device) device->Vanish();
        *result = Z210_ERR_DEVICE_GONE;
    } else {
        *result = injection.rule.code;
    }
    return true;
}

uintptr_t HandleId(Z210_HANDLE h) { return reinterpret_cast<uintptr_t>(h); }

// Runs an operation on the device open on handle h, after the faults had their say.
template <class Body>
int32_t OnDevice(const char* operation, Z210_HANDLE h, Body body) {
    std::shared_ptr<SimDevice> device;
    uint64_t session = 0;
    {
        Registry& r = TheRegistry();
        // The lookup holds the registry lock only briefly. The device call below runs without it,
        // so another handle is not held up while an operation waits inside its device.
        RegistryLock lock(r.mutex);
        EnsureInstalledLocked(r);
        const auto found = r.handles.find(HandleId(h));
        if (found == r.handles.end()) return Z210_ERR_BAD_HANDLE;
        device = found->second.device;
        session = found->second.session;
    }
    // An unopened handle returns before the faults are consulted, so this case is neither counted
    // nor injectable.
    if (!device) return Z210_ERR_NOT_OPEN;
    const Injection injection = Inject(operation, device->Model().serial);
    int32_t result = 0;
    if (Fails(injection, device, &result)) return result;
    // The cap applies only when a Short rule fired; otherwise UINT32_MAX leaves the requested
    // count unchanged through std::min.
    const uint32_t shortLimit = injection.fire ? injection.rule.words : UINT32_MAX;
    return body(*device, session, shortLimit);
}

void CopyText(char (&to)[32], const std::string& from) {
    std::memset(to, 0, sizeof to);
    // At most 31 bytes are copied and the rest stay zero, so the text is always terminated.
    // Example: a 40-character serial keeps its first 31 characters.
    std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

template <class Entry, class Fill>
int32_t List(const char* operation, DeviceKind kind, Entry* entries, uint32_t capacity, uint32_t flags,
             uint32_t* count, Fill fill) {
    if (flags != 0) return Z210_ERR_BAD_PARAM;
    // A null entries array with a count pointer is a size query: the total number of visible
    // devices is both stored and returned.
    if (!entries && !count) return Z210_ERR_NULL_POINTER;
    int32_t result = 0;
    if (Fails(Inject(operation, ""), nullptr, &result)) return result;
    std::vector<DeviceModel> visible;
    {
        Registry& r = TheRegistry();
        RegistryLock lock(r.mutex);
        for (const auto& device : r.devices)
            if (device->Model().kind == kind && device->Visible()) visible.push_back(device->Model());
    }
    if (count) *count = static_cast<uint32_t>(visible.size());
    if (!entries) return static_cast<int32_t>(visible.size());
    // With entries given, the return value is the number filled, min(capacity, visible). *count
    // still holds the full total, so a caller can tell that its buffer was short.
    const auto n = std::min<size_t>(capacity, visible.size());
    for (size_t i = 0; i < n; ++i) fill(entries[i], visible[i]);
    return static_cast<int32_t>(n);
}

void FillSerial(Z210_SERIAL& entry, const DeviceModel& model) { CopyText(entry, model.serial); }

void FillRecord(Z210_DEV_RECORD& record, const DeviceModel& model) {
    std::memset(&record, 0, sizeof record);
    // Bus 1 is P210 and 2 is U210, the same mapping Z210_OpenByDevRecord reads back.
    record.Bus = model.kind == DeviceKind::P210 ? 1u : 2u;
    CopyText(record.Name, DeviceName(model));
    CopyText(record.Serial, model.serial);
}

int32_t Open(const char* operation, Z210_HANDLE h, DeviceKind kind, const std::string& serial) {
    Registry& r = TheRegistry();
    int32_t result = 0;
    // Inject takes the registry mutex itself, so it must run before this function takes the lock.
    // The mutex is not recursive.
    const Injection injection = Inject(operation, serial);
    RegistryLock lock(r.mutex);
    const auto found = r.handles.find(HandleId(h));
    if (found == r.handles.end()) return Z210_ERR_BAD_HANDLE;
    if (found->second.device) return Z210_ERR_ALREADY_OPEN;
    const auto device = FindDevice(r, serial);
    // Handled here rather than in Fails because Fails is given no device below. This branch
    // vanishes the device the serial names, if it exists.
    if (injection.fire && injection.rule.action == FaultRule::Action::Vanish && device) {
        device->Vanish();
        return Z210_ERR_DEVICE_GONE;
    }
    if (Fails(injection, nullptr, &result)) return result;
    // A device that exists but is of the other kind, or is hidden or gone, is reported the same as
    // an unknown serial.
    if (!device || device->Model().kind != kind || !device->Visible()) return Z210_ERR_NO_DEVICE;
    uint64_t session = 0;
    if (int32_t e = device->Open(&session)) return e;
    found->second = Handle{device, session};
    return Z210_OK;
}

}  // namespace

namespace ops {

Z210_HANDLE Z210_Create() {
    int32_t result = 0;
    // Any failing rule, Vanish included, makes create return null. A Short rule does not stop the
    // handle from being made.
    if (Fails(Inject("Z210_Create", ""), nullptr, &result)) return nullptr;
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    const uintptr_t id = r.nextHandle++;
    // The new handle starts out unbound and must be opened before any device operation.
    r.handles[id] = Handle{};
    return reinterpret_cast<Z210_HANDLE>(id);
}

// Closes what the handle has open; the handle is detached from its device in every case.
int32_t CloseLocked(Handle& handle) {
    if (!handle.device) return Z210_OK;
    const int32_t result = handle.device->Close(handle.session);
    handle = Handle{};
    // NOT_OPEN from the device, as after its session was already dropped, is treated as a
    // successful close. Any other error is returned, but the handle is still detached.
    return result == Z210_ERR_NOT_OPEN ? Z210_OK : result;
}

template <class Action>
int32_t OnHandle(const char* operation, Z210_HANDLE h, Action action) {
    Registry& r = TheRegistry();
    std::shared_ptr<SimDevice> device;
    {
        RegistryLock lock(r.mutex);
        const auto found = r.handles.find(HandleId(h));
        if (found == r.handles.end()) return Z210_ERR_BAD_HANDLE;
        device = found->second.device;
    }
    int32_t result = 0;
    // The registry lock is dropped around Inject, which takes it itself. A Vanish rule here
    // vanishes the handle's device.
    if (Fails(Inject(operation, device ? device->Model().serial : std::string()), device, &result)) return result;
    RegistryLock lock(r.mutex);
    // Looked up again because another thread may have freed the handle while the lock was
    // released.
    const auto found = r.handles.find(HandleId(h));
    if (found == r.handles.end()) return Z210_ERR_BAD_HANDLE;
    return action(r, found);
}

int32_t Z210_Close(Z210_HANDLE h) {
    return OnHandle("Z210_Close", h, [](Registry&, auto found) { return CloseLocked(found->second); });
}

int32_t Z210_Free(Z210_HANDLE h) {
    return OnHandle("Z210_Free", h, [](Registry& r, auto found) {
        // The close result is ignored. Freeing always succeeds for a known handle, and later calls
        // with it return BAD_HANDLE.
        CloseLocked(found->second);
        r.handles.erase(found);
        return Z210_OK;
    });
}

uint32_t Z210_GetLibraryVersion() { return kLibraryVersion; }

const char* Z210_GetErrorString(int32_t code) {
    // Codes without an entry here fall to the default text.
    switch (code) {
        case Z210_OK: return "Успешное выполнение";
        case Z210_ERR_BAD_HANDLE: return "Неверный описатель устройства";
        case Z210_ERR_NULL_POINTER: return "Нулевой указатель в аргументах функции";
        case Z210_ERR_BAD_PARAM: return "Недопустимое значение параметра";
        case Z210_ERR_NOT_OPEN: return "Устройство не открыто";
        case Z210_ERR_NO_DEVICE: return "Устройство не найдено";
        case Z210_ERR_BUSY: return "Устройство занято";
        case Z210_ERR_ALREADY_OPEN: return "Описатель уже связан с устройством";
        case Z210_ERR_NOT_CONFIGURED: return "Настройки не записаны в устройство";
        case Z210_ERR_OVERFLOW: return "Переполнение входного буфера";
        case Z210_ERR_DEVICE_GONE: return "Устройство отключено";
        case Z210_ERR_CHANNEL_ORDER: return "Нарушен порядок логических каналов в данных";
        case Z210_ERR_NOT_SUPPORTED: return "Функция не поддерживается устройством";
        case Z210_ERR_STREAM_STATE: return "Недопустимое состояние потоков данных";
        case Z210_ERR_INJECTED: return "Сбой устройства";
        case Z210_ERR_NO_MEMORY: return "Недостаточно памяти";
        case Z210_ERR_NO_LIBRARY: return "Библиотека устройств не загружена";
        default: return "Неизвестная ошибка";
    }
}

int32_t P210_GetSerialList(Z210_SERIAL* serials, uint32_t capacity, uint32_t flags, uint32_t* count) {
    return List("P210_GetSerialList", DeviceKind::P210, serials, capacity, flags, count, FillSerial);
}
int32_t U210_UsbGetSerialList(Z210_SERIAL* serials, uint32_t capacity, uint32_t flags, uint32_t* count) {
    return List("U210_UsbGetSerialList", DeviceKind::U210, serials, capacity, flags, count, FillSerial);
}
int32_t P210_GetDevRecordsList(Z210_DEV_RECORD* records, uint32_t capacity, uint32_t flags, uint32_t* count) {
    return List("P210_GetDevRecordsList", DeviceKind::P210, records, capacity, flags, count, FillRecord);
}
int32_t U210_UsbGetDevRecordsList(Z210_DEV_RECORD* records, uint32_t capacity, uint32_t flags, uint32_t* count) {
    return List("U210_UsbGetDevRecordsList", DeviceKind::U210, records, capacity, flags, count, FillRecord);
}

int32_t Z210_FreeDevRecordList(Z210_DEV_RECORD* records, uint32_t count) {
    if (count > 0 && !records) return Z210_ERR_NULL_POINTER;
    int32_t result = 0;
    if (Fails(Inject("Z210_FreeDevRecordList", ""), nullptr, &result)) return result;
    // Only the Reserved area of each record is cleared. Name, serial and bus stay readable.
    for (uint32_t i = 0; i < count; ++i) std::memset(records[i].Reserved, 0, sizeof records[i].Reserved);
    return Z210_OK;
}

int32_t P210_Open(Z210_HANDLE h, const char* serial) {
    if (!serial) return Z210_ERR_NULL_POINTER;
    return Open("P210_Open", h, DeviceKind::P210, serial);
}
int32_t U210_OpenUsb(Z210_HANDLE h, const char* serial) {
    if (!serial) return Z210_ERR_NULL_POINTER;
    return Open("U210_OpenUsb", h, DeviceKind::U210, serial);
}
int32_t Z210_OpenByDevRecord(Z210_HANDLE h, const Z210_DEV_RECORD* record) {
    if (!record) return Z210_ERR_NULL_POINTER;
    if (record->Bus != 1 && record->Bus != 2) return Z210_ERR_BAD_PARAM;
    // strnlen bounds the read to the array, so a serial filling all of it without a terminator is
    // still read safely.
    const std::string serial(record->Serial, strnlen(record->Serial, sizeof record->Serial));
    return Open("Z210_OpenByDevRecord", h, record->Bus == 1 ? DeviceKind::P210 : DeviceKind::U210, serial);
}

// The device operations: handle lookup and faults, then the device itself.
#define Z210_SIM_DEVICE_OP(name, params, call)                                                   \
    int32_t name params {                                                                        \
        return OnDevice(#name, h, [&](SimDevice& d, uint64_t s, uint32_t shortLimit) {          \
            (void)shortLimit;                                                                    \
            return d.call;                                                                       \
        });                                                                                      \
    }

// Each line defines the ops function by that name. The name is used both as the fault and
// call-count key and for the forwarded SimDevice call. Z210_SetSyncStartMode below forwards to the
// same SetSyncMode as Z210_SetSyncMode.
Z210_SIM_DEVICE_OP(Z210_GetDevInfo, (Z210_HANDLE h, Z210_DEV_INFO* info), GetDevInfo(s, info))
Z210_SIM_DEVICE_OP(Z210_SetRefFreq, (Z210_HANDLE h, uint32_t hz), SetRefFreq(s, hz))
Z210_SIM_DEVICE_OP(Z210_GetRefFreqValue, (Z210_HANDLE h, double* hz), GetRefFreqValue(s, hz))
Z210_SIM_DEVICE_OP(Z210_SetSyncMode, (Z210_HANDLE h, uint32_t mode), SetSyncMode(s, mode))
Z210_SIM_DEVICE_OP(Z210_SetSyncStartMode, (Z210_HANDLE h, uint32_t mode), SetSyncMode(s, mode))
Z210_SIM_DEVICE_OP(Z210_SetLChannelCount, (Z210_HANDLE h, uint32_t count), SetLChannelCount(s, count))
Z210_SIM_DEVICE_OP(Z210_GetLChannelCount, (Z210_HANDLE h, uint32_t* count), GetLChannelCount(s, count))
Z210_SIM_DEVICE_OP(Z210_SetLChannel,
                   (Z210_HANDLE h, uint32_t logical, uint32_t physical, uint32_t mode, uint32_t range,
                    uint32_t averaging),
                   SetLChannel(s, logical, physical, mode, range, averaging))
Z210_SIM_DEVICE_OP(Z210_SetAdcFreq, (Z210_HANDLE h, double* adcHz, double* frameHz), SetAdcFreq(s, adcHz, frameHz))
Z210_SIM_DEVICE_OP(Z210_GetAdcFreq, (Z210_HANDLE h, double* adcHz, double* frameHz), GetAdcFreq(s, adcHz, frameHz))
Z210_SIM_DEVICE_OP(Z210_SetAdcFreqDivider, (Z210_HANDLE h, uint32_t divider), SetAdcFreqDivider(s, divider))
Z210_SIM_DEVICE_OP(Z210_SetAdcInterframeDelay, (Z210_HANDLE h, uint32_t delay), SetAdcInterframeDelay(s, delay))
Z210_SIM_DEVICE_OP(Z210_SetAdcCoef, (Z210_HANDLE h, uint32_t range, double scale, double offset),
                   SetAdcCoef(s, range, scale, offset))
Z210_SIM_DEVICE_OP(Z210_SetDacCoef, (Z210_HANDLE h, uint32_t channel, double scale, double offset),
                   SetDacCoef(s, channel, scale, offset))
Z210_SIM_DEVICE_OP(Z210_SetOutFreq, (Z210_HANDLE h, double* hz), SetOutFreq(s, hz))
Z210_SIM_DEVICE_OP(Z210_Configure, (Z210_HANDLE h, uint32_t flags), Configure(s, flags))
Z210_SIM_DEVICE_OP(Z210_StreamsEnable, (Z210_HANDLE h, uint32_t mask), StreamsEnable(s, mask))
Z210_SIM_DEVICE_OP(Z210_StreamsDisable, (Z210_HANDLE h, uint32_t mask), StreamsDisable(s, mask))
Z210_SIM_DEVICE_OP(Z210_GetEnabledStreams, (Z210_HANDLE h, uint32_t* mask), GetEnabledStreams(s, mask))
Z210_SIM_DEVICE_OP(Z210_StreamsStart, (Z210_HANDLE h), StreamsStart(s))
Z210_SIM_DEVICE_OP(Z210_StreamsStop, (Z210_HANDLE h), StreamsStop(s))
Z210_SIM_DEVICE_OP(Z210_PreloadStart, (Z210_HANDLE h), PreloadStart(s))
Z210_SIM_DEVICE_OP(Z210_Recv, (Z210_HANDLE h, uint32_t* words, uint32_t count, uint32_t timeoutMs),
                   Recv(s, words, std::min(count, shortLimit), timeoutMs))
Z210_SIM_DEVICE_OP(Z210_Send, (Z210_HANDLE h, const uint32_t* words, uint32_t count, uint32_t timeoutMs),
                   Send(s, words, std::min(count, shortLimit), timeoutMs))
Z210_SIM_DEVICE_OP(Z210_ProcessAdcData,
                   (Z210_HANDLE h, const uint32_t* words, double* values, uint32_t* count, uint32_t flags),
                   ProcessData(s, words, count ? *count : 0, flags, values, count ? *count : 0, count))
Z210_SIM_DEVICE_OP(Z210_PrepareData,
                   (Z210_HANDLE h, const double* dac1, const double* dac2, const uint32_t* digital,
                    uint32_t samples, uint32_t flags, uint32_t* words),
                   PrepareData(s, dac1, dac2, digital, samples, flags, words))
Z210_SIM_DEVICE_OP(Z210_GetNextExpectedLchNum, (Z210_HANDLE h, uint32_t* lchannel), GetNextExpectedLchNum(s, lchannel))

#undef Z210_SIM_DEVICE_OP

// No digital inputs on the simulated devices: the digital count is always 0.
int32_t Z210_ProcessData(Z210_HANDLE h, const uint32_t* words, uint32_t count, uint32_t flags, double* adcValues,
                         uint32_t* adcCount, uint32_t* digitalWords, uint32_t* digitalCount) {
    (void)digitalWords;
    // The null check for adcCount sits inside the body, so it runs after fault injection. The call
    // is counted and can be failed by a rule even when adcCount is null.
    return OnDevice("Z210_ProcessData", h, [&](SimDevice& d, uint64_t s, uint32_t) {
        if (!adcCount) return Z210_ERR_NULL_POINTER;
        // *adcCount is read as the capacity of adcValues and then receives the number of values
        // written.
        const int32_t result = d.ProcessData(s, words, count, flags, adcValues, *adcCount, adcCount);
        // The digital count is written only on success, leaving it untouched when processing
        // fails.
        if (result == Z210_OK && digitalCount) *digitalCount = 0;
        return result;
    });
}

}  // namespace ops

const Z210ApiTable& ApiTable() {
    // Built once, on the first call. The static initialisation runs exactly once even with
    // concurrent first callers.
    static const Z210ApiTable table = [] {
        Z210ApiTable t;
#define Z210_SIM_TABLE_ENTRY(result, name, params, args) t.name = &ops::name;
        Z210_API_OPERATIONS(Z210_SIM_TABLE_ENTRY)
#undef Z210_SIM_TABLE_ENTRY
        return t;
    }();
    return table;
}

std::string LoadConfiguredBench() {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    // Forces the lazy install, so configuration errors surface here. An empty string means the
    // bench loaded, or that no configuration file was named.
    EnsureInstalledLocked(r);
    return r.configError;
}

void InstallBench(const BenchSetup& bench) {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    // An explicitly installed bench replaces any earlier configuration error.
    r.configError.clear();
    InstallLocked(r, bench);
}

void UseClock(std::shared_ptr<const Clock> clock) {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    // Kept for devices created by later installs, and pushed to the devices that exist now.
    r.clock = std::move(clock);
    for (auto& device : r.devices) device->UseClock(r.clock);
}

void AddFault(const FaultRule& fault) {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    // Installing first matters: a lazy install after this point would clear the fault list and
    // drop the rule just added.
    EnsureInstalledLocked(r);
    r.faults.push_back({fault, 0});
}

void ClearFaults() {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    r.faults.clear();
}

bool VanishDevice(const std::string& serial) {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    const auto device = FindDevice(r, serial);
    // Handles open on the device stay bound, but their later calls fail.
    if (device) device->Vanish();
    return device != nullptr;
}

uint32_t CallCount(const std::string& operation) {
    Registry& r = TheRegistry();
    RegistryLock lock(r.mutex);
    const auto found = r.calls.find(operation);
    // Operations not called since the last install report 0.
    return found == r.calls.end() ? 0 : found->second;
}

DeviceCounters Counters(const std::string& serial) {
    Registry& r = TheRegistry();
    std::shared_ptr<SimDevice> device;
    {
        RegistryLock lock(r.mutex);
        // The device is taken under the registry lock but queried after it is released. An unknown
        // serial gives zeroed counters.
        device = FindDevice(r, serial);
    }
    return device ? device->Counters() : DeviceCounters{};
}

std::optional<AdcSetup> ProgrammedAdc(const std::string& serial) {
    Registry& r = TheRegistry();
    std::shared_ptr<SimDevice> device;
    {
        RegistryLock lock(r.mutex);
        device = FindDevice(r, serial);
    }
    // Unlike Counters, an unknown serial is distinguishable here: no value rather than a default
    // set-up.
    if (!device) return std::nullopt;
    return device->ProgrammedAdc();
}

}  // namespace z210sim
