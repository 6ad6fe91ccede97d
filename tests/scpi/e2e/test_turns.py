"""Several pyvisa clients at once on the bench with DAC 1 looped back to input 1: each client's
line runs as a unit (its own level measured, never the other's), SYSTem:LOCK keeps a sequence of
lines together, and a client that switches the outputs gets its turn while two others measure."""
import threading
import unittest

from scpi_bench import ServerTestCase, errors, numbers, wait_until

BENCH = """
[bench]
speed = 1
boards = 1
modules = 0

[board 1]
input1 = dac1
input3 = 0.25
"""

SET_UP = "*RST;:VOLT:MODE SING;:SAMP:RATE 100 kHz;:APER 0.02;:VOLT:METH SUM"


def in_threads(work, count):
    """Runs work(index) in `count` threads; the first failure is raised."""
    failures = []

    def run(index):
        try:
            work(index)
        except Exception as failure:  # handed to the test's thread
            failures.append(failure)

    threads = [threading.Thread(target=run, args=(index,)) for index in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(120)
    if failures:
        raise failures[0]


class Turns(ServerTestCase):
    BENCH = BENCH

    def setUp(self):
        self.server.open().write(SET_UP)

    def test_each_client_measures_its_own_level(self):
        levels = [1.5, -2.0]
        clients = [self.server.open() for _ in levels]
        readings = [[] for _ in levels]

        def measure(index):
            for _ in range(12):
                line = "SOUR1:VOLT %g;:OUTP1 ON;:VOLT:MODE SING;:MEAS:VOLT:DC? (@1)" % levels[index]
                readings[index].append(numbers(clients[index].query(line))[0])

        in_threads(measure, len(levels))
        for level, got in zip(levels, readings):
            self.assertEqual(len(got), 12)
            for value in got:
                self.assertAlmostEqual(value, level, delta=5e-3)
        for client in clients:
            self.assertEqual(errors(client), [])
        clients[0].write("OUTP1 OFF")

    def test_a_client_switching_the_outputs_gets_its_turn(self):
        measuring = [self.server.open() for _ in range(2)]
        setter = self.server.open()
        done = threading.Event()

        def measure(index):
            while not done.is_set():
                self.assertAlmostEqual(numbers(measuring[index].query("MEAS:VOLT:DC? (@3)"))[0], 0.25, delta=5e-3)

        def switch(_):
            try:
                for level in (0.5, 1.0, 1.5):
                    self.assertEqual(setter.query("SOUR1:VOLT %g;:OUTP1 ON;:OUTP1?" % level), "1")
                    self.assertEqual(errors(setter), [])
            finally:
                done.set()

        threads = [threading.Thread(target=lambda i=i: measure(i)) for i in range(2)]
        for thread in threads:
            thread.start()
        in_threads(switch, 1)
        for thread in threads:
            thread.join(60)
        for client in measuring:
            self.assertEqual(errors(client), [])
        setter.write("OUTP1 OFF")

    def test_the_lock_keeps_a_sequence_of_lines_together(self):
        holder, other = self.server.open(), self.server.open()
        self.assertEqual(holder.query("SYST:LOCK:REQ?"), "1")
        self.assertEqual(other.query("SYST:LOCK:REQ?"), "0")
        other.write("SOUR1:VOLT -1;:OUTP1 ON")  # waits for the lock
        holder.write("SOUR1:VOLT 2;:OUTP1 ON")
        self.assertAlmostEqual(numbers(holder.query("MEAS:VOLT:DC? (@1)"))[0], 2.0, delta=5e-3)
        self.assertAlmostEqual(numbers(holder.query("MEAS:VOLT:DC? (@1)"))[0], 2.0, delta=5e-3)
        holder.write("SYST:LOCK:REL")
        self.assertEqual(other.query("*OPC?"), "1")
        self.assertAlmostEqual(numbers(holder.query("MEAS:VOLT:DC? (@1)"))[0], -1.0, delta=5e-3)
        # A lock whose holder leaves is free.
        self.assertEqual(other.query("SYST:LOCK:REQ?"), "1")
        other.close()
        self.server._resources.remove(other)
        wait_until(lambda: holder.query("SYST:LOCK:REQ?") == "1", "the lock freed by the client that left")
        holder.write("SYST:LOCK:REL;:OUTP1 OFF")
        self.assertEqual(errors(holder), [])


if __name__ == "__main__":
    unittest.main()
