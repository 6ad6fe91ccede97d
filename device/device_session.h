// The GUI program's connection to its device: the one library handle, the list of attached
// devices, the device that is open, its description and how far its set-up has come.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device_handle.h"
#include "z210api.h"

namespace z210 {

enum class DeviceKind { None, Board, Module };

// "P-210" for a board, "U-210" for a module, empty for none.
std::string_view DeviceTypeText(DeviceKind kind);

// None; Opened (a device was opened); Configured (clocking set and description read).
enum class DeviceState { None, Opened, Configured };

// How an enumeration ended.
enum class Enumeration {
    Listed,       // DeviceCount() devices are listed
    NoHandle,     // the library gave no handle
    CountFailed,  // a query for the number of boards or modules failed
    NoDevices,    // nothing attached
    TooMany,      // more than kMaxDevices attached
    ListFailed,   // a serial list read failed or returned another count
};

// The configuration step that failed, in the order they run.
enum class ConfigureFailure { None, StreamsStop, RefFreq, SyncMode, SyncStartMode, DevInfo };

class DeviceSession {
public:
    static constexpr size_t kMaxDevices = 16;
    static constexpr uint32_t kRefFreqHz = 2000000;

    DeviceSession() = default;
    // Release().
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Lists the attached devices, boards first, then modules. The first call creates the library
    // handle that every later call reuses; a later call first closes the handle (result ignored).
    // The list is empty unless the result is Listed.
    Enumeration Enumerate();
    size_t DeviceCount() const { return count_; }
    // Entry index of the list: a board below the number of boards, a module after them, None
    // beyond the list.
    DeviceKind KindAt(size_t index) const;
    // The serial of entry index; empty beyond the list.
    std::string SerialAt(size_t index) const;

    // Opens entry index with the operation of its kind and returns the library's result
    // (Z210_ERR_BAD_HANDLE without a handle, Z210_ERR_NO_DEVICE beyond the list, neither calls
    // the library). On success the state becomes Opened.
    int32_t Open(size_t index);
    // Closes the device (Z210_Close) and returns the library's result; afterwards no device counts
    // as open. Z210_ERR_BAD_HANDLE without a handle. The state is left as it is.
    int32_t Close();
    // Puts the open device into the fixed clocking mode - streams stopped, internal 2 MHz
    // reference, internal sync generation and start - and reads its description. Stops at the
    // first failing step and names it (StreamsStop, with no call, without a handle); on success the
    // state becomes Configured.
    ConfigureFailure Configure();
    // Closes and frees the handle once; later calls do nothing. The state becomes None.
    void Release();

    // The kind and serial of the open device; None and empty when no device is open.
    DeviceKind Kind() const { return openKind_; }
    const std::string& OpenSerial() const { return openSerial_; }

    // Read by the worker threads.
    DeviceState State() const { return state_.load(); }
    // Back to None, at the start of a discovery run or after its failure.
    void ResetState() { state_.store(DeviceState::None); }

    // Null before the first enumeration and after Release().
    Z210_HANDLE Handle() const { return handle_ ? handle_->get() : nullptr; }
    // The description of the last Configure() that reached its reading.
    const Z210_DEV_INFO& DeviceInfo() const { return info_; }
    // Whether DeviceInfo() is the description of the device open now: read by Configure() since
    // the last Open(), Close() or Release().
    bool DescriptionRead() const { return descriptionRead_; }
    bool HasDac() const { return (info_.Flags & Z210_DEVINFO_HAS_DAC) != 0; }

private:
    std::unique_ptr<DeviceHandle> handle_;
    std::array<Z210_SERIAL, kMaxDevices> serials_{};
    size_t boards_ = 0;
    size_t count_ = 0;
    DeviceKind openKind_ = DeviceKind::None;
    std::string openSerial_;
    std::atomic<DeviceState> state_{DeviceState::None};
    Z210_DEV_INFO info_{};
    bool descriptionRead_ = false;
};

}  // namespace z210
