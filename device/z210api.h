/* Declarations of the Z210 device-library operations that both programs call.
 *
 * The programs call only these functions. At run time they are served either by the
 * simulated devices (the default) or by a shared library named in Z210_API_LIBRARY
 * (see z210binding.h). Plain C so that any library with these symbols can serve them.
 */
#ifndef Z210API_H
#define Z210API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque connection object; 0 means "no handle". */
typedef struct Z210_Connection* Z210_HANDLE;

/* Stream mask bits. */
#define Z210_STREAM_ADC 0x01u
#define Z210_STREAM_DIN 0x02u  /* digital input */
#define Z210_STREAM_DAC1 0x10u
#define Z210_STREAM_DAC2 0x20u
#define Z210_STREAM_DOUT 0x40u /* digital output */
#define Z210_STREAMS_ALL 0x73u /* every synchronous stream */

/* Flags of Z210_ProcessAdcData / Z210_ProcessData: values in volts (else calibrated codes). */
#define Z210_PROCESS_VOLTS 0x01u
/* Flags of Z210_PrepareData: inputs are volts, apply the DAC coefficients. */
#define Z210_PREPARE_VOLTS 0x01u
#define Z210_PREPARE_CALIBRATE 0x02u

/* Device description flags. */
#define Z210_DEVINFO_HAS_DAC 0x01u

/* Unit constants of the converters. */
#define Z210_ADC_FULL_SCALE_CODES 6000000 /* codes of the full range voltage */
#define Z210_DAC_CODES_PER_5V 30000
#define Z210_LCHANNEL_MAX 128u
#define Z210_DIVIDER_MAX 1048576u
#define Z210_AVERAGING_MAX 128u

/* Result codes: 0 success, negative error (Z210_GetErrorString gives the text). */
#define Z210_OK 0
#define Z210_ERR_BAD_HANDLE (-1)
#define Z210_ERR_NULL_POINTER (-2)
#define Z210_ERR_BAD_PARAM (-3)
#define Z210_ERR_NOT_OPEN (-4)
#define Z210_ERR_NO_DEVICE (-5)
#define Z210_ERR_BUSY (-6)
#define Z210_ERR_ALREADY_OPEN (-7)
#define Z210_ERR_NOT_CONFIGURED (-8)
#define Z210_ERR_OVERFLOW (-9)
#define Z210_ERR_DEVICE_GONE (-10)
#define Z210_ERR_CHANNEL_ORDER (-11)
#define Z210_ERR_NOT_SUPPORTED (-12)
#define Z210_ERR_STREAM_STATE (-13)
#define Z210_ERR_INJECTED (-14)
#define Z210_ERR_NO_MEMORY (-15)
#define Z210_ERR_NO_LIBRARY (-16)

typedef struct Z210_COEF {
    double Offset; /* codes */
    double Scale;  /* dimensionless */
} Z210_COEF;

/* Device description, filled by Z210_GetDevInfo. */
typedef struct Z210_DEV_INFO {
    char Name[32];           /* "P210" or "U210" */
    char Serial[32];
    uint32_t Flags;          /* bit 0: the device has DAC outputs */
    uint16_t P210Firmware;   /* major in the high byte, minor in the low byte */
    uint16_t Reserved0;
    uint32_t U210Firmware;   /* bits 31-24 major, 23-16 minor, 15-8 third number */
    uint8_t Reserved1[116];
    Z210_COEF AdcCoef[6];    /* ranges 10, 5, 2, 1, 0.5, 0.2 V */
    uint8_t Reserved2[256];
    Z210_COEF DacCoef[2];    /* DAC 1, DAC 2 */
    uint8_t Reserved3[448];
} Z210_DEV_INFO;

/* One entry of a device record list (console utility). */
typedef struct Z210_DEV_RECORD {
    uint32_t Bus;            /* 1 P-210 (PCI Express), 2 U-210 (USB) */
    char Name[32];
    char Serial[32];
    uint8_t Reserved[196];   /* the library's own data */
} Z210_DEV_RECORD;

typedef char Z210_SERIAL[32];

/* The operations, as a list so that the binding, the simulator's table and the
 * shared-library exports are all generated from one place:
 * X(result type, name, (parameters), (argument names)). */
#define Z210_API_OPERATIONS(X)                                                                          \
    X(Z210_HANDLE, Z210_Create, (void), ())                                                            \
    X(int32_t, Z210_Free, (Z210_HANDLE h), (h))                                                        \
    X(int32_t, Z210_Close, (Z210_HANDLE h), (h))                                                       \
    X(uint32_t, Z210_GetLibraryVersion, (void), ())                                                    \
    X(const char*, Z210_GetErrorString, (int32_t code), (code))                                        \
    X(int32_t, P210_GetSerialList, (Z210_SERIAL * serials, uint32_t capacity, uint32_t flags,          \
                                    uint32_t * count), (serials, capacity, flags, count))              \
    X(int32_t, U210_UsbGetSerialList, (Z210_SERIAL * serials, uint32_t capacity, uint32_t flags,       \
                                       uint32_t * count), (serials, capacity, flags, count))           \
    X(int32_t, P210_GetDevRecordsList, (Z210_DEV_RECORD * records, uint32_t capacity, uint32_t flags,  \
                                        uint32_t * count), (records, capacity, flags, count))          \
    X(int32_t, U210_UsbGetDevRecordsList, (Z210_DEV_RECORD * records, uint32_t capacity,               \
                                           uint32_t flags, uint32_t * count),                          \
      (records, capacity, flags, count))                                                               \
    X(int32_t, Z210_FreeDevRecordList, (Z210_DEV_RECORD * records, uint32_t count), (records, count))  \
    X(int32_t, P210_Open, (Z210_HANDLE h, const char* serial), (h, serial))                            \
    X(int32_t, U210_OpenUsb, (Z210_HANDLE h, const char* serial), (h, serial))                         \
    X(int32_t, Z210_OpenByDevRecord, (Z210_HANDLE h, const Z210_DEV_RECORD* record), (h, record))      \
    X(int32_t, Z210_GetDevInfo, (Z210_HANDLE h, Z210_DEV_INFO * info), (h, info))                      \
    X(int32_t, Z210_SetRefFreq, (Z210_HANDLE h, uint32_t hz), (h, hz))                                 \
    X(int32_t, Z210_GetRefFreqValue, (Z210_HANDLE h, double* hz), (h, hz))                             \
    X(int32_t, Z210_SetSyncMode, (Z210_HANDLE h, uint32_t mode), (h, mode))                            \
    X(int32_t, Z210_SetSyncStartMode, (Z210_HANDLE h, uint32_t mode), (h, mode))                       \
    X(int32_t, Z210_SetLChannelCount, (Z210_HANDLE h, uint32_t count), (h, count))                     \
    X(int32_t, Z210_GetLChannelCount, (Z210_HANDLE h, uint32_t * count), (h, count))                   \
    X(int32_t, Z210_SetLChannel, (Z210_HANDLE h, uint32_t logical, uint32_t physical, uint32_t mode,   \
                                  uint32_t range, uint32_t averaging),                                 \
      (h, logical, physical, mode, range, averaging))                                                  \
    X(int32_t, Z210_SetAdcFreq, (Z210_HANDLE h, double* adcHz, double* frameHz), (h, adcHz, frameHz))  \
    X(int32_t, Z210_GetAdcFreq, (Z210_HANDLE h, double* adcHz, double* frameHz), (h, adcHz, frameHz))  \
    X(int32_t, Z210_SetAdcFreqDivider, (Z210_HANDLE h, uint32_t divider), (h, divider))                \
    X(int32_t, Z210_SetAdcInterframeDelay, (Z210_HANDLE h, uint32_t delay), (h, delay))                \
    X(int32_t, Z210_SetAdcCoef, (Z210_HANDLE h, uint32_t range, double scale, double offset),          \
      (h, range, scale, offset))                                                                       \
    X(int32_t, Z210_SetDacCoef, (Z210_HANDLE h, uint32_t channel, double scale, double offset),        \
      (h, channel, scale, offset))                                                                     \
    X(int32_t, Z210_SetOutFreq, (Z210_HANDLE h, double* hz), (h, hz))                                  \
    X(int32_t, Z210_Configure, (Z210_HANDLE h, uint32_t flags), (h, flags))                            \
    X(int32_t, Z210_StreamsEnable, (Z210_HANDLE h, uint32_t mask), (h, mask))                          \
    X(int32_t, Z210_StreamsDisable, (Z210_HANDLE h, uint32_t mask), (h, mask))                         \
    X(int32_t, Z210_GetEnabledStreams, (Z210_HANDLE h, uint32_t * mask), (h, mask))                    \
    X(int32_t, Z210_StreamsStart, (Z210_HANDLE h), (h))                                                \
    X(int32_t, Z210_StreamsStop, (Z210_HANDLE h), (h))                                                 \
    X(int32_t, Z210_PreloadStart, (Z210_HANDLE h), (h))                                                \
    X(int32_t, Z210_Recv, (Z210_HANDLE h, uint32_t * words, uint32_t count, uint32_t timeoutMs),       \
      (h, words, count, timeoutMs))                                                                    \
    X(int32_t, Z210_Send, (Z210_HANDLE h, const uint32_t* words, uint32_t count, uint32_t timeoutMs),  \
      (h, words, count, timeoutMs))                                                                    \
    X(int32_t, Z210_ProcessAdcData, (Z210_HANDLE h, const uint32_t* words, double* values,             \
                                     uint32_t* count, uint32_t flags),                                 \
      (h, words, values, count, flags))                                                                \
    X(int32_t, Z210_ProcessData, (Z210_HANDLE h, const uint32_t* words, uint32_t count, uint32_t flags, \
                                  double* adcValues, uint32_t* adcCount, uint32_t* digitalWords,       \
                                  uint32_t* digitalCount),                                             \
      (h, words, count, flags, adcValues, adcCount, digitalWords, digitalCount))                       \
    X(int32_t, Z210_PrepareData, (Z210_HANDLE h, const double* dac1, const double* dac2,               \
                                  const uint32_t* digital, uint32_t samples, uint32_t flags,           \
                                  uint32_t* words),                                                    \
      (h, dac1, dac2, digital, samples, flags, words))                                                 \
    X(int32_t, Z210_GetNextExpectedLchNum, (Z210_HANDLE h, uint32_t * lchannel), (h, lchannel))

#define Z210_DECLARE_OPERATION(result, name, params, args) result name params;
Z210_API_OPERATIONS(Z210_DECLARE_OPERATION)
#undef Z210_DECLARE_OPERATION

#ifdef __cplusplus
} /* extern "C" */

static_assert(offsetof(Z210_DEV_INFO, Name) == 0, "name at 0");
static_assert(offsetof(Z210_DEV_INFO, Serial) == 32, "serial at 32");
static_assert(offsetof(Z210_DEV_INFO, Flags) == 64, "flags at 64");
static_assert(offsetof(Z210_DEV_INFO, P210Firmware) == 68, "P-210 firmware at 68");
static_assert(offsetof(Z210_DEV_INFO, U210Firmware) == 72, "U-210 firmware at 72");
static_assert(offsetof(Z210_DEV_INFO, AdcCoef) == 192, "ADC pairs at 192");
static_assert(offsetof(Z210_DEV_INFO, DacCoef) == 544, "DAC pairs at 544");
static_assert(sizeof(Z210_COEF) == 16, "a pair is two doubles");
static_assert(offsetof(Z210_DEV_RECORD, Name) == 4, "record name at 4");
static_assert(offsetof(Z210_DEV_RECORD, Serial) == 36, "record serial at 36");
static_assert(sizeof(Z210_DEV_RECORD) == 264, "device record is 264 bytes");
#endif

#endif /* Z210API_H */
