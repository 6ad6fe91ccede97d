"""Device failures through SCPI: an injected failure of a receive is -240 with the library's text
and the next measurement works; an unplugged device is -241 while *IDN? and SYSTem:ERRor? still
answer."""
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
            self.assertTrue(error.startswith('-240,"Hardware error;измерение: '), error)
            self.assertIn("Z210_Recv", error)
            self.assertIn("(-14)", error)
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


if __name__ == "__main__":
    unittest.main()
