"""Device failures through SCPI: an injected failure of a receive is -240 naming the operation and
its code and the next measurement works; an unplugged device is -241 while *IDN? and SYSTem:ERRor?
still answer; an output that fails to start is reported by the line that switched it on, before the
line goes on, and is off."""
import unittest

from scpi_bench import ScpiServer, errors, numbers

SET_UP = "VOLT:MODE SING;:SAMP:RATE 100 kHz;:APER 0.1;:VOLT:METH SUM;:CONF:VOLT:DC (@3)"

FAILING_RECEIVE = """
[bench]
speed = 1
boards = 1
modules = 0

[board 1]
input3 = 0.5

[fault receive]
operation = Z210_Recv
call = 2
action = fail
code = -14
"""

UNPLUGGED = """
[bench]
speed = 1
boards = 1
modules = 0

[fault unplug]
operation = Z210_Recv
call = 2
action = vanish
"""


def output_fault(operation, call):
    """A bench with DAC 1 looped back to input 1 and `operation` failing on its call-th call (0: every
    call)."""
    return """
[bench]
speed = 1
boards = 1
modules = 0

[board 1]
input1 = dac1

[fault f]
operation = %s
action = fail
call = %d
code = -14
""" % (operation, call)


def measure_once(server):
    """A client that has measured one record, its error left in the queue."""
    scope = server.open()
    scope.write(SET_UP)
    scope.write("INIT")
    assert scope.query("*OPC?") == "1"
    return scope


class Faults(unittest.TestCase):
    def test_an_injected_failure_then_the_next_measurement(self):
        with ScpiServer(FAILING_RECEIVE) as server:
            scope = measure_once(server)
            error = scope.query("SYST:ERR?")
            self.assertEqual(error, '-240,"Hardware error;measurement: Z210_Recv failed (-14)"')
            self.assertEqual(errors(scope), [])
            self.assertAlmostEqual(numbers(scope.query("READ?"))[0], 0.5, delta=1e-3)
            self.assertEqual(server.stop(), 0)

    def test_an_unplugged_device(self):
        with ScpiServer(UNPLUGGED) as server:
            scope = measure_once(server)
            self.assertTrue(scope.query("SYST:ERR?").startswith('-241,"Hardware missing;'))
            self.assertEqual(scope.query("*IDN?"), "Z210,P-210,21040517,1.5")
            scope.write("INIT;*WAI")
            scope.write("SOUR1:VOLT 1;:OUTP1 ON")
            self.assertEqual(errors(scope), [-241, -241])
            self.assertEqual(scope.query("OUTP1?"), "0")
            self.assertEqual(server.stop(), 0)

    def test_an_output_that_fails_to_start(self):
        # (operation, call, measurements before): the failure, in order, in the line that asked.
        cases = [("Z210_Send", 1, 0, "generator: Z210_Send failed (-14)"),
                 ("Z210_Send", 0, 0, "generator: Z210_Send failed (-14)"),
                 ("Z210_StreamsStart", 2, 1, "outputs: Z210_StreamsStart failed (-14)")]
        for operation, call, before, info in cases:
            with self.subTest(operation=operation, call=call), ScpiServer(output_fault(operation, call)) as server:
                scope = server.open()
                scope.write("VOLT:MODE SING;:SAMP:RATE 100 kHz;:APER 0.1;:VOLT:METH SUM")
                for _ in range(before):
                    numbers(scope.query("MEAS:VOLT:DC? (@1)"))
                self.assertEqual(scope.query("SOUR1:VOLT 1.5;:OUTP1 ON;*OPC?;:SYST:ERR?;:OUTP1?"),
                                 '1;-240,"Hardware error;%s";0' % info)
                self.assertAlmostEqual(numbers(scope.query("MEAS:VOLT:DC? (@1)"))[0], 0.0, delta=5e-3)
                self.assertEqual(errors(scope), [])
                if call != 0:
                    scope.write("OUTP1 ON")
                    self.assertAlmostEqual(numbers(scope.query("MEAS:VOLT:DC? (@1)"))[0], 1.5, delta=5e-3)
                    self.assertEqual(scope.query("OUTP1?"), "1")
                self.assertEqual(server.stop(), 0)


if __name__ == "__main__":
    unittest.main()
