"""The DAC looped back through SOURce and OUTPut to inputs 1 and 2 of the simulated bench: a level,
a sine with its frequency, the outputs at 0 V when off, the generator panel's limits, and the
outputs playing on between measurements."""
import math
import unittest

from scpi_bench import ServerTestCase, errors, numbers

BENCH = """
[bench]
speed = 1
boards = 1
modules = 0

[board 1]
input1 = dac1
input2 = dac2
"""


class Outputs(ServerTestCase):
    BENCH = BENCH

    def setUp(self):
        self.scope = self.server.open()
        self.scope.write("*RST;:VOLT:MODE SING;:SAMP:RATE 100 kHz;:APER 0.2;:VOLT:METH FFT")

    def test_a_level_and_a_sine_loop_back(self):
        self.scope.write("SOUR1:FUNC DC;VOLT 1.25;:SOUR2:FUNC SIN;FREQ 1 kHz;VOLT 0.5;VOLT:OFFS -0.2")
        self.scope.write("OUTP1 ON;:OUTP2 ON")
        self.assertEqual(self.scope.query("OUTP1?;:OUTP2?"), "1;1")
        dc = numbers(self.scope.query("MEAS:VOLT:DC? (@1,2)"))
        self.assertAlmostEqual(dc[0], 1.25, delta=5e-3)
        self.assertAlmostEqual(dc[1], -0.2, delta=5e-3)
        ac = numbers(self.scope.query("MEAS:VOLT:AC? (@2)"))
        self.assertAlmostEqual(ac[0], 0.5, delta=5e-3)  # RMS, as the amplitude type says
        frequency = numbers(self.scope.query("MEAS:FREQ? (@2)"))
        self.assertAlmostEqual(frequency[0], 1000, delta=1.0)
        # The AC type changes how the multimeter reads, not what the generator plays.
        self.scope.write("VOLT:AC:TYPE PEAK")
        self.assertAlmostEqual(numbers(self.scope.query("MEAS:VOLT:AC? (@2)"))[0], 0.5 * math.sqrt(2), delta=5e-3)
        self.assertEqual(self.scope.query("SOUR2:VOLT?"), "+5.00000000E-01")
        # The generator's own unit: the same sine written peak to peak, then 1 V peak to peak.
        self.assertEqual(self.scope.query("SOUR2:VOLT:UNIT VPP;:SOUR2:VOLT?"), "+1.41421356E+00")
        self.scope.write("SOUR2:VOLT 1")
        self.assertAlmostEqual(numbers(self.scope.query("MEAS:VOLT:AC? (@2)"))[0], 0.5, delta=5e-3)
        self.assertAlmostEqual(float(self.scope.query("SOUR:RATE?")), 1e6, delta=1)
        self.assertEqual(errors(self.scope), [])

    def test_outputs_off_are_at_zero_volts(self):
        self.scope.write("SOUR1:VOLT 2.5;:SOUR2:VOLT -3;:OUTP1 ON;:OUTP2 ON")
        self.assertEqual(self.scope.query("*OPC?"), "1")
        self.scope.write("OUTP2 OFF")
        dc = numbers(self.scope.query("MEAS:VOLT:DC? (@1,2)"))
        self.assertAlmostEqual(dc[0], 2.5, delta=5e-3)
        self.assertAlmostEqual(dc[1], 0.0, delta=5e-3)
        self.scope.write("*RST;:VOLT:MODE SING;:APER 0.1")
        dc = numbers(self.scope.query("MEAS:VOLT:DC? (@1,2)"))
        self.assertAlmostEqual(dc[0], 0.0, delta=5e-3)
        self.assertEqual(self.scope.query("OUTP1?"), "0")

    def test_the_panel_limits(self):
        self.scope.write("SOUR1:VOLT 5.5")
        self.scope.write("SOUR1:FUNC SIN;FREQ 1 kHz;VOLT 4")
        self.scope.write("SOUR1:FREQ 401 kHz")
        self.assertEqual(errors(self.scope), [-222, -222, -222])
        self.assertEqual(self.scope.query("SOUR1:VOLT? MAX"), "+3.53553391E+00")


if __name__ == "__main__":
    unittest.main()
