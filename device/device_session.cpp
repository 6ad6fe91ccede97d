/*
 * Holds the program's library handle, the serial list and the open device's identity and
 * description. Enumerate creates the handle once and lists boards, then modules. Open picks an
 * entry by index, and Configure sets clocking and reads the description. Release closes and drops
 * the handle. state_ is atomic because worker threads read it while the GUI thread changes it.
 */
#include "device_session.h"

#include <cstring>

namespace z210 {

std::string_view DeviceTypeText(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Board: return "P-210";
        case DeviceKind::Module: return "U-210";
        case DeviceKind::None: break;
    }
    return {};
}

DeviceSession::~DeviceSession() { Release(); }

Enumeration DeviceSession::Enumerate() {
    if (handle_) {
        // With an existing handle, whatever was open is closed before relisting.
        Close();
    } else {
        handle_ = DeviceHandle::Create();
        if (!handle_) return Enumeration::NoHandle;
    }
    // Cleared before the queries, so any failure below leaves an empty list.
    boards_ = 0;
    count_ = 0;
    uint32_t boards = 0, modules = 0;
    // These first calls pass no buffer and only read the counts.
    if (P210_GetSerialList(nullptr, 0, 0, &boards) < 0) return Enumeration::CountFailed;
    if (U210_UsbGetSerialList(nullptr, 0, 0, &modules) < 0) return Enumeration::CountFailed;
    // Summed in size_t so that two large 32-bit counts cannot wrap.
    const size_t total = size_t{boards} + modules;
    if (total == 0) return Enumeration::NoDevices;
    // For example, 10 boards and 8 modules make 18, which exceeds 16.
    if (total > kMaxDevices) return Enumeration::TooMany;
    serials_ = {};
    if (boards != 0 && P210_GetSerialList(serials_.data(), boards, 0, nullptr) != static_cast<int32_t>(boards))
        return Enumeration::ListFailed;
    if (modules != 0 &&
        U210_UsbGetSerialList(serials_.data() + boards, modules, 0, nullptr) != static_cast<int32_t>(modules))
        return Enumeration::ListFailed;
    boards_ = boards;
    count_ = total;
    return Enumeration::Listed;
}

DeviceKind DeviceSession::KindAt(size_t index) const {
    if (index >= count_) return DeviceKind::None;
    return index < boards_ ? DeviceKind::Board : DeviceKind::Module;
}

std::string DeviceSession::SerialAt(size_t index) const {
    if (index >= count_) return {};
    const Z210_SERIAL& serial = serials_[index];
    // strnlen bounds the copy, so a serial that fills its buffer with no terminator still yields
    // at most sizeof serial characters.
    return std::string(serial, strnlen(serial, sizeof serial));
}

int32_t DeviceSession::Open(size_t index) {
    if (!handle_) return Z210_ERR_BAD_HANDLE;
    const DeviceKind kind = KindAt(index);
    if (kind == DeviceKind::None) return Z210_ERR_NO_DEVICE;
    // Cleared before the attempt, so even a failed open marks the old description as no longer
    // current.
    descriptionRead_ = false;
    const std::string serial = SerialAt(index);
    const int32_t result =
        kind == DeviceKind::Board ? handle_->OpenBoard(serial.c_str()) : handle_->OpenModule(serial.c_str());
    // On failure openKind_ and openSerial_ keep their previous values.
    if (result != Z210_OK) return result;
    openKind_ = kind;
    openSerial_ = serial;
    state_.store(DeviceState::Opened);
    return Z210_OK;
}

int32_t DeviceSession::Close() {
    if (!handle_) return Z210_ERR_BAD_HANDLE;
    openKind_ = DeviceKind::None;
    openSerial_.clear();
    descriptionRead_ = false;
    return handle_->Close();
}

ConfigureFailure DeviceSession::Configure() {
    if (!handle_) return ConfigureFailure::StreamsStop;
    const Z210_HANDLE h = handle_->get();
    if (Z210_StreamsStop(h) != Z210_OK) return ConfigureFailure::StreamsStop;
    // Each step runs only if the one before it returned Z210_OK.
    if (Z210_SetRefFreq(h, kRefFreqHz) != Z210_OK) return ConfigureFailure::RefFreq;
    if (Z210_SetSyncMode(h, 0) != Z210_OK) return ConfigureFailure::SyncMode;
    if (Z210_SetSyncStartMode(h, 0) != Z210_OK) return ConfigureFailure::SyncStartMode;
    if (Z210_GetDevInfo(h, &info_) != Z210_OK) return ConfigureFailure::DevInfo;
    descriptionRead_ = true;
    state_.store(DeviceState::Configured);
    return ConfigureFailure::None;
}

void DeviceSession::Release() {
    if (!handle_) return;
    Close();
    // reset destroys the DeviceHandle, which frees the library handle.
    handle_.reset();
    state_.store(DeviceState::None);
}

}  // namespace z210
