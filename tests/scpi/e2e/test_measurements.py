"""Readings of known inputs through SCPI: DC, AC, AC+DC and frequency in channel-list order, the
trigger count with the reading memory fetched in batches, a client that leaves in the middle of
its measurement, autorange, timed and bus-triggered scans, and the STATus registers."""
import datetime
import math
import socket
import struct
import time
import unittest

from scpi_bench import ServerTestCase, errors, numbers, read_line, wait_until

BENCH = """
[bench]
speed = 1
boards = 1
modules = 0

[board 1]
input3 = 0.25
input4 = -1.5 + sine 0.4 1000
input5 = 0.75 + sine 1.2 2500
input6 = -0.125
input7 = 12
input8 = 0
"""

# Records of 0.1 s at 100 kHz over single-ended inputs.
SET_UP = "*RST;:VOLT:MODE SING;:SAMP:RATE 100 kHz;:APER 0.1;:VOLT:METH SUM"


class Readings(ServerTestCase):
    BENCH = BENCH

    def setUp(self):
        self.scope = self.server.open()
        self.scope.write(SET_UP)

    def test_known_inputs_in_channel_list_order(self):
        dc = numbers(self.scope.query("MEAS:VOLT:DC? (@6,3,4)"))
        self.assertEqual(len(dc), 3)
        for got, want in zip(dc, [-0.125, 0.25, -1.5]):
            self.assertAlmostEqual(got, want, delta=2e-3)
        ac = numbers(self.scope.query("MEAS:VOLT:AC? 1.9,(@4)"))
        self.assertAlmostEqual(ac[0], 0.4 / math.sqrt(2), delta=3e-3)
        self.assertEqual(self.scope.query("CONF? (@4)"), '"VOLT:AC +2.00000000E+00"')
        self.scope.write("VOLT:AC:TYPE PEAK")
        acdc = numbers(self.scope.query("MEAS:VOLT:ACDC? (@5)"))
        self.assertAlmostEqual(acdc[0], 1.2, delta=1e-2)
        self.assertAlmostEqual(acdc[1], 0.75, delta=3e-3)
        frequency = numbers(self.scope.query("MEAS:FREQ? (@5,4)"))
        self.assertAlmostEqual(frequency[0], 2500, delta=2.5)
        self.assertAlmostEqual(frequency[1], 1000, delta=1.0)
        self.assertEqual(self.scope.query("VOLT:METH?"), "FFT")
        self.assertEqual(errors(self.scope), [])

    def test_the_reset_state_measures_every_input(self):
        self.scope.write("*RST")
        readings = numbers(self.scope.query("MEAS:VOLT:DC? (@1:32)"))
        self.assertEqual(len(readings), 32)
        for channel, want in [(3, 0.25), (4, -1.5), (6, -0.125)]:
            self.assertAlmostEqual(readings[channel - 1], want, delta=2e-3)
        self.assertEqual(readings[6], 9.9e37)  # 12 V is over the 10 V range
        # READ? in the reset state: one DC value per input of the scan list, all 32.
        self.scope.write("*RST")
        self.assertEqual(len(numbers(self.scope.query("READ?"))), 32)
        self.scope.write("*RST;:SOUR1:VOLT 2;VOLT DEF")
        self.assertEqual(self.scope.query("SOUR1:VOLT?"), "+0.00000000E+00")
        self.assertEqual(errors(self.scope), [])

    def test_the_aperture_is_the_records(self):
        # 32 inputs at 500 kHz: 15625 frames/s; the spectrum method takes a power of two of them.
        self.scope.write("*RST;:VOLT:METH FFT;:APER 2.1")
        self.assertAlmostEqual(float(self.scope.query("APER?")), 65536 / 15625, delta=1e-9)
        # A time the set-up cannot make is refused at once, with an ASCII message, and changes nothing.
        self.scope.write("APER 0.001")
        error = self.scope.query("SYST:ERR?")
        self.assertTrue(error.startswith('-221,"Settings conflict;APERture 0.001 s: records of 32 channels'), error)
        self.assertAlmostEqual(float(self.scope.query("APER?")), 65536 / 15625, delta=1e-9)
        self.assertEqual(len(numbers(self.scope.query("READ?"))), 32)
        self.assertEqual(errors(self.scope), [])

    def test_over_range_and_no_signal_readings(self):
        readings = numbers(self.scope.query("MEAS:VOLT:DC? (@7,3)"))
        self.assertEqual(readings[0], 9.9e37)
        self.assertAlmostEqual(readings[1], 0.25, delta=1e-3)
        # An input at 0 V has no AC for the spectrum method; neither ends the measurement.
        self.scope.write("VOLT:METH FFT;:CONF:VOLT:AC (@8,4,7);:TRIG:COUN 3;:INIT")
        self.assertEqual(self.scope.query("*OPC?"), "1")
        self.assertEqual(self.scope.query("DATA:POIN?"), "9")
        last = numbers(self.scope.query("FETC?"))
        self.assertEqual(len(last), 9)
        self.assertEqual(last[0], 9.91e37)
        self.assertAlmostEqual(last[1], 0.4 / math.sqrt(2), delta=3e-3)
        self.assertEqual(last[2], 9.9e37)
        self.assertEqual(errors(self.scope), [])

    def test_configure_then_read_and_fetch(self):
        self.scope.write("CONF:VOLT:DC 0.5,(@3,6);:VOLT:RANG 2,(@6)")
        self.assertEqual(self.scope.query("ROUT:SCAN?;:VOLT:RANG? (@3,6)"), "(@3,6);+5.00000000E-01,+2.00000000E+00")
        read = numbers(self.scope.query("READ?"))
        self.assertAlmostEqual(read[0], 0.25, delta=1e-3)
        self.assertEqual(numbers(self.scope.query("FETC?")), read)
        self.assertAlmostEqual(float(self.scope.query("SAMP:RATE?")), 100e3, delta=1e-6)

    def test_trigger_count_and_the_memory_in_batches(self):
        self.scope.write("CONF:VOLT:DC (@3,6);:TRIG:COUN 5;:INIT")
        self.assertEqual(self.scope.query("*OPC?"), "1")
        self.assertEqual(self.scope.query("DATA:POIN?"), "10")
        # FETCh? gives every reading of the INITiate in scan order, tagged when asked.
        fetched = numbers(self.scope.query("FETC?"))
        self.assertEqual(len(fetched), 10)
        for index, value in enumerate(fetched):
            self.assertAlmostEqual(value, [0.25, -0.125][index % 2], delta=1e-3)
        tagged = self.scope.query("FORM:READ:CHAN ON;TIME ON;:DATA:LAST?").split(",")
        self.assertEqual(tagged[1], "6")
        self.assertRegex(tagged[2], r'^"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"$')
        self.scope.write("FORM:READ:CHAN OFF;TIME OFF")
        self.assertEqual(self.scope.query("CALC:AVER:COUN?"), "5,5")
        mean = numbers(self.scope.query("CALC:AVER:AVER?"))
        self.assertAlmostEqual(mean[0], 0.25, delta=1e-3)
        self.assertAlmostEqual(mean[1], -0.125, delta=1e-3)
        batch = numbers(self.scope.query("DATA:REM? 4"))
        self.assertEqual(len(batch), 4)
        for index, value in enumerate(batch):
            self.assertAlmostEqual(value, [0.25, -0.125][index % 2], delta=1e-3)
        self.assertEqual(self.scope.query("DATA:POIN?"), "6")
        self.scope.write("DATA:REM? 7")
        self.assertEqual(errors(self.scope), [-222])
        # Endless: fetched in batches while it runs, then aborted.
        self.scope.write("TRIG:COUN INF;:INIT")
        taken = []
        deadline = time.monotonic() + 30
        while len(taken) < 6 and time.monotonic() < deadline:
            points = int(self.scope.query("DATA:POIN?"))
            if points >= 2:
                taken += numbers(self.scope.query("DATA:REM? %d" % (points - points % 2)))
            else:
                time.sleep(0.05)
        self.assertGreaterEqual(len(taken), 6)
        self.assertEqual(self.scope.query("*IDN?"), "Z210,P-210,21040517,1.5")
        self.scope.write("INIT")
        self.assertEqual(errors(self.scope), [-213])
        self.scope.write("ABOR")
        self.assertEqual(self.scope.query("*OPC?"), "1")
        for index, value in enumerate(taken):
            self.assertAlmostEqual(value, [0.25, -0.125][index % 2], delta=1e-3)

    def test_a_client_leaving_mid_measurement_affects_no_other(self):
        leaving = self.server.connect()
        leaving.sendall(b"APER 5;:READ?\n")
        other = self.server.open()
        self.assertEqual(other.query("*IDN?"), "Z210,P-210,21040517,1.5")
        # Cut off (a reset): a client that only stops sending still gets its answer.
        leaving.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        leaving.close()
        self.server.wait_for_log("отключился, не дождавшись ответа")
        started = time.monotonic()
        self.assertEqual(other.query("*OPC?"), "1")  # the end of the measurement it left
        self.assertLess(time.monotonic() - started, 4.0)  # its 5 s record was aborted
        value = numbers(other.query("APER 0.1;:MEAS:VOLT:DC? (@3)"))
        self.assertAlmostEqual(value[0], 0.25, delta=1e-3)
        self.assertEqual(errors(other), [])

    def test_a_new_line_interrupts_a_waiting_query(self):
        connection = self.server.connect()
        connection.sendall(b"APER 5;:READ?\n")
        connection.sendall(b"*IDN?\n")
        self.assertEqual(read_line(connection), "Z210,P-210,21040517,1.5")
        connection.sendall(b"SYST:ERR?\n")
        self.assertEqual(read_line(connection), '-410,"Query INTERRUPTED;a new line arrived before the response"')
        connection.close()


class ScansAndStatus(ServerTestCase):
    BENCH = BENCH

    def setUp(self):
        self.scope = self.server.open()
        self.scope.write(SET_UP)

    def test_autorange_picks_the_smallest_range_without_overload(self):
        self.scope.write("CONF:VOLT:DC AUTO,(@3,4,6,7)")
        readings = numbers(self.scope.query("READ?"))
        for got, want in zip(readings, [0.25, -1.5, -0.125]):
            self.assertAlmostEqual(got, want, delta=2e-3)
        self.assertEqual(readings[3], 9.9e37)  # 12 V: over even the 10 V range
        # -1.5 V with a 0.4 V sine peaks at 1.9 V: above 0.9 of 2 V.
        self.assertEqual(numbers(self.scope.query("VOLT:RANG? (@3,4,6,7)")), [0.5, 5.0, 0.2, 10.0])
        self.assertEqual(self.scope.query("VOLT:RANG:AUTO? (@3,4)"), "1,1")
        self.assertEqual(len(numbers(self.scope.query("MEAS:VOLT:DC? AUTO,(@6)"))), 1)
        self.assertEqual(errors(self.scope), [])

    def test_timed_scans_are_spaced_by_the_timer(self):
        self.scope.write("ROUT:SCAN (@3,6);:TRIG:SOUR TIM;TIM 0.3;COUN 3;:SAMP:COUN 2;:FORM:READ:TIME ON;:INIT")
        self.assertEqual(self.scope.query("*OPC?"), "1")
        self.assertEqual(self.scope.query("DATA:POIN?"), "12")
        fields = self.scope.query("FETC?").split(",")
        values = [float(value) for value in fields[0::2]]
        for index, value in enumerate(values):
            self.assertAlmostEqual(value, [0.25, -0.125][index % 2], delta=1e-3)
        times = [datetime.datetime.strptime(stamp.strip('"'), "%Y-%m-%dT%H:%M:%S.%fZ") for stamp in fields[1::2]]
        # The first record of each trigger at least a timer's period after the one before.
        starts = [times[0], times[4], times[8]]
        for earlier, later in zip(starts, starts[1:]):
            self.assertGreaterEqual((later - earlier).total_seconds(), 0.29)
        self.assertEqual(errors(self.scope), [])

    def test_bus_triggers_and_the_operation_register(self):
        self.scope.write("ROUT:SCAN (@3);:TRIG:SOUR BUS;COUN 2;:INIT")
        self.assertEqual(self.scope.query("STAT:OPER:COND?"), "48")  # measuring, waiting for trigger
        for _ in range(2):
            wait_until(lambda: self.scope.query("STAT:OPER:COND?") == "48", "waiting for *TRG")
            self.scope.write("*TRG")
        self.assertEqual(self.scope.query("*OPC?"), "1")
        self.assertEqual(len(numbers(self.scope.query("FETC?"))), 2)
        self.assertEqual(self.scope.query("STAT:OPER:COND?;:STAT:OPER?"), "0;48")
        self.scope.write("*TRG")
        self.scope.write("READ?")
        self.assertEqual(errors(self.scope), [-211, -214])

    def test_status_registers_feed_the_status_byte(self):
        self.assertEqual(self.scope.query("*RST;:STAT:PRES;*CLS;:SYST:ERR?"), '0,"No error"')
        self.scope.write("STAT:QUES:ENAB 1;:STAT:OPER:ENAB 16;*SRE 136")
        self.assertEqual(self.scope.query("*STB?"), "0")
        self.assertEqual(numbers(self.scope.query("MEAS:VOLT:DC? (@7)")), [9.9e37])
        self.assertEqual(self.scope.query("*STB?"), "200")  # QUES and OPER summaries, MSS
        self.assertEqual(self.scope.query("STAT:QUES:COND?;:STAT:QUES?;:STAT:QUES?"), "1;1;0")
        self.assertEqual(self.scope.query("*STB?"), "192")
        self.scope.write("*CLS")
        self.assertEqual(self.scope.query("*STB?;:STAT:OPER?"), "0;0")
        self.assertEqual(errors(self.scope), [])


if __name__ == "__main__":
    unittest.main()
