// Enumeration, device records and descriptions, and the open/close rules.
#include <cstring>

#include "sim_fixture.h"

namespace z210test {
namespace {

using z210sim::DefaultBoard;
using z210sim::DefaultModule;

// The fixture adds nothing to SimBench: the default bench of one board and one module is installed
// before each test.
class Enumeration : public SimBench {};

// Calls the list function twice. The first call passes a null buffer with capacity 0 and learns
// the count through the last argument; its return value must equal that count. The second call
// passes a buffer of exactly that size and a null count pointer.
std::vector<std::string> Serials(int32_t (*list)(Z210_SERIAL*, uint32_t, uint32_t, uint32_t*)) {
    uint32_t count = 0;
    const int32_t listed = list(nullptr, 0, 0, &count);
    EXPECT_EQ(listed, static_cast<int32_t>(count));
    std::vector<Z210_SERIAL> buffer(count);
    EXPECT_EQ(list(buffer.data(), count, 0, nullptr), static_cast<int32_t>(count));
    std::vector<std::string> serials;
    for (auto& s : buffer) serials.emplace_back(s);
    return serials;
}

TEST_F(Enumeration, DefaultBenchHasOneBoardAndOneModuleWithDistinctSerials) {
    const auto boards = Serials(P210_GetSerialList);
    const auto modules = Serials(U210_UsbGetSerialList);
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_NE(boards[0], modules[0]);
    EXPECT_EQ(boards[0], bench_.devices[0].serial);
}

TEST_F(Enumeration, ListsManyDevicesInOrderAndRespectsCapacityAndHiding) {
    // The bench holds 17 boards and then 2 modules. The last module is hidden, so it is neither
    // listed nor openable.
    z210sim::BenchSetup bench = z210sim::BenchOf(17, 2);
    bench.devices.back().hidden = true;
    Install(bench);

    const auto boards = Serials(P210_GetSerialList);
    ASSERT_EQ(boards.size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(boards[i], bench.devices[i].serial);
    EXPECT_EQ(Serials(U210_UsbGetSerialList).size(), 1u);

    Z210_SERIAL three[3] = {};
    // With room for 3 of 17 serials the call returns 3, and it fills the first three in bench
    // order.
    EXPECT_EQ(P210_GetSerialList(three, 3, 0, nullptr), 3);
    EXPECT_STREQ(three[2], bench.devices[2].serial.c_str());

    Handle h;
    EXPECT_EQ(U210_OpenUsb(h, bench.devices.back().serial.c_str()), Z210_ERR_NO_DEVICE);
}

TEST_F(Enumeration, EmptyBenchListsNothing) {
    Install(z210sim::BenchSetup{});
    // count is preset to 99 to show that an empty bench overwrites it with 0.
    uint32_t count = 99;
    EXPECT_EQ(P210_GetSerialList(nullptr, 0, 0, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(U210_UsbGetDevRecordsList(nullptr, 0, 0, &count), 0);
    EXPECT_EQ(count, 0u);
}

TEST_F(Enumeration, RecordsCarryNameAndSerialAtTheirOffsetsAndOpenTheDevice) {
    uint32_t count = 0;
    ASSERT_EQ(U210_UsbGetDevRecordsList(nullptr, 0, 0, &count), 1);
    std::vector<Z210_DEV_RECORD> records(count);
    ASSERT_EQ(U210_UsbGetDevRecordsList(records.data(), count, 0, nullptr), 1);
    // Records are read as raw bytes: the name starts at byte offset 4 and the serial at byte
    // offset 36.
    const auto* bytes = reinterpret_cast<const char*>(records.data());
    EXPECT_STREQ(bytes + 4, "U210");
    EXPECT_STREQ(bytes + 36, bench_.devices[1].serial.c_str());

    Handle h;
    ASSERT_EQ(Z210_OpenByDevRecord(h, &records[0]), 0);
    // Freeing the record list after opening leaves the handle open, and the info call below still
    // succeeds.
    EXPECT_EQ(Z210_FreeDevRecordList(records.data(), count), 0);
    Z210_DEV_INFO info{};
    ASSERT_EQ(Z210_GetDevInfo(h, &info), 0);
    EXPECT_STREQ(info.Name, "U210");
}

TEST_F(Enumeration, DescriptionsCarryFlagsFirmwareAndFactoryPairs) {
    bench_.devices[1].hasDac = false;
    Install(bench_);
    Handle board, module;
    ASSERT_EQ(P210_Open(board, bench_.devices[0].serial.c_str()), 0);
    ASSERT_EQ(U210_OpenUsb(module, bench_.devices[1].serial.c_str()), 0);
    Z210_DEV_INFO p{}, u{};
    ASSERT_EQ(Z210_GetDevInfo(board, &p), 0);
    ASSERT_EQ(Z210_GetDevInfo(module, &u), 0);

    // Raw layout of the description: name at offset 0, serial at 32, six ADC pairs from 192 in
    // 16-byte steps (offset double, then scale double), and DAC pairs from 544.
    const auto* raw = reinterpret_cast<const uint8_t*>(&p);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw)), "P210");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 32)), bench_.devices[0].serial);
    EXPECT_EQ(p.Flags & Z210_DEVINFO_HAS_DAC, 1u);
    EXPECT_EQ(p.P210Firmware, 0x0105);  // 1.5
    EXPECT_EQ(u.Flags & Z210_DEVINFO_HAS_DAC, 0u);
    EXPECT_EQ(u.U210Firmware, 0x01020300u);  // 1.2.3

    // Default factory pairs are not the identity. Each offset is at least 1000 codes, and each
    // scale is near 1.0 but never exactly 1.0, so a test that ignores the coefficients will fail.
    for (int r = 0; r < 6; ++r) {
        double pair[2];
        std::memcpy(pair, raw + 192 + 16 * r, sizeof pair);
        EXPECT_EQ(pair[0], bench_.devices[0].adcCoef[r].Offset);
        EXPECT_GE(std::abs(pair[0]), 1000.0) << "offsets of some thousands of codes";
        EXPECT_NEAR(pair[1], 1.0, 0.01);
        EXPECT_NE(pair[1], 1.0);
    }
    double dac[2];
    // 544 + 16 is the second DAC pair.
    std::memcpy(dac, raw + 544 + 16, sizeof dac);
    EXPECT_EQ(dac[0], bench_.devices[0].dacCoef[1].Offset);
    EXPECT_EQ(dac[1], bench_.devices[0].dacCoef[1].Scale);
}

// Open rules: a second handle gets BUSY, the same handle gets ALREADY_OPEN, and the module opener
// rejects a board serial. Close can be repeated, and a closed handle can open another device.
TEST_F(Enumeration, ADeviceOpensOnOneHandleAtATime) {
    const char* serial = bench_.devices[0].serial.c_str();
    Handle first, second;
    ASSERT_EQ(P210_Open(first, serial), 0);
    EXPECT_EQ(P210_Open(second, serial), Z210_ERR_BUSY);
    EXPECT_EQ(P210_Open(first, serial), Z210_ERR_ALREADY_OPEN);
    EXPECT_EQ(U210_OpenUsb(second, serial), Z210_ERR_NO_DEVICE) << "a board is not a module";
    ASSERT_EQ(Z210_Close(first), 0);
    EXPECT_EQ(Z210_Close(first), 0) << "closing twice is harmless";
    EXPECT_EQ(P210_Open(second, serial), 0);
    EXPECT_EQ(U210_OpenUsb(first, bench_.devices[1].serial.c_str()), 0) << "a closed handle reopens";
}

TEST_F(Enumeration, FreeReleasesTheDeviceAndTheHandle) {
    const char* serial = bench_.devices[0].serial.c_str();
    Z210_HANDLE h = Z210_Create();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(P210_Open(h, serial), 0);
    // Free also closes the open device, so the serial opens again below. Any later call on the
    // freed handle gives BAD_HANDLE.
    ASSERT_EQ(Z210_Free(h), 0);
    EXPECT_EQ(Z210_Free(h), Z210_ERR_BAD_HANDLE);
    EXPECT_EQ(Z210_Close(h), Z210_ERR_BAD_HANDLE);
    Handle other;
    EXPECT_EQ(P210_Open(other, serial), 0);
}

}  // namespace
}  // namespace z210test
