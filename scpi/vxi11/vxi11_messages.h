// The VXI-11 core and abort channels' programs, procedures, error codes and the XDR of their
// arguments and results. A decoder gives nothing when the arguments are cut short, hold a length
// over its limit or bytes after their end, so the call is answered GARBAGE_ARGS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace z210::scpi::vxi11 {

inline constexpr uint32_t kCoreProgram = 0x0607AF;
inline constexpr uint32_t kAbortProgram = 0x0607B0;
inline constexpr uint32_t kChannelVersion = 1;

enum class CoreProc : uint32_t {
    Null = 0,
    CreateLink = 10,
    DeviceWrite = 11,
    DeviceRead = 12,
    DeviceReadStb = 13,
    DeviceTrigger = 14,
    DeviceClear = 15,
    DeviceRemote = 16,
    DeviceLocal = 17,
    DeviceLock = 18,
    DeviceUnlock = 19,
    DeviceEnableSrq = 20,
    DeviceDocmd = 22,
    DestroyLink = 23,
    CreateIntrChan = 25,
    DestroyIntrChan = 26,
};
inline constexpr uint32_t kDeviceAbortProc = 1;

enum class DeviceError : int32_t {
    None = 0,
    NotAccessible = 3,
    InvalidLink = 4,
    ChannelNotEstablished = 6,
    NotSupported = 8,
    OutOfResources = 9,
    Locked = 11,
    NoLock = 12,
    Timeout = 15,
    Abort = 23,
};

// Device_Flags.
inline constexpr uint32_t kFlagWaitLock = 1;
inline constexpr uint32_t kFlagEnd = 8;
inline constexpr uint32_t kFlagTermChar = 128;
// The reasons of a device_read's end.
inline constexpr int32_t kReasonRequestCount = 1;
inline constexpr int32_t kReasonTermChar = 2;
inline constexpr int32_t kReasonEnd = 4;

inline constexpr uint32_t kMaxDeviceName = 256;
inline constexpr uint32_t kMaxSrqHandle = 40;

struct CreateLinkParms {
    int32_t clientId = 0;
    bool lockDevice = false;
    uint32_t lockTimeout = 0;
    std::string device;
};
struct WriteParms {
    uint32_t lid = 0;
    uint32_t ioTimeout = 0;
    uint32_t lockTimeout = 0;
    uint32_t flags = 0;
    std::string data;
};
struct ReadParms {
    uint32_t lid = 0;
    uint32_t requestSize = 0;
    uint32_t ioTimeout = 0;
    uint32_t lockTimeout = 0;
    uint32_t flags = 0;
    char termChar = 0;
};
// Device_GenericParms (readstb, trigger, clear, remote, local) and, without its io_timeout,
// Device_LockParms.
struct GenericParms {
    uint32_t lid = 0;
    uint32_t flags = 0;
    uint32_t lockTimeout = 0;
    uint32_t ioTimeout = 0;
};

std::optional<CreateLinkParms> ReadCreateLink(std::string_view arguments, uint32_t maxData);
std::optional<WriteParms> ReadWrite(std::string_view arguments, uint32_t maxData);
std::optional<ReadParms> ReadRead(std::string_view arguments);
std::optional<GenericParms> ReadGeneric(std::string_view arguments);
std::optional<GenericParms> ReadLock(std::string_view arguments);
// Device_Link alone (device_unlock, destroy_link, device_abort).
std::optional<uint32_t> ReadLink(std::string_view arguments);
// Whether the arguments are Device_EnableSrqParms, Device_DocmdParms or Device_RemoteFunc: the
// procedures the server does not carry out still check what they are given.
bool IsEnableSrq(std::string_view arguments);
bool IsDocmd(std::string_view arguments, uint32_t maxData);
bool IsRemoteFunc(std::string_view arguments);

std::string CreateLinkResults(DeviceError error, uint32_t lid, uint16_t abortPort, uint32_t maxRecvSize);
std::string WriteResults(DeviceError error, uint32_t size);
std::string ReadResults(DeviceError error, int32_t reason, std::string_view data);
std::string ReadStbResults(DeviceError error, uint8_t stb);
std::string DocmdResults(DeviceError error);
std::string ErrorResults(DeviceError error);

}  // namespace z210::scpi::vxi11
