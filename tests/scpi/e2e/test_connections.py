"""Connections as plain clients make them: a client that half-closes after its lines (as
`printf '*IDN?\\n' | nc -q1 HOST 5025` does) gets their answers, a client that closes and
reconnects at once is taken although 4 are connected, a silent client is let go after the idle
limit, the port is taken before the device is opened, a non-loopback address is warned about, and
a full standard output is an error."""
import os
import socket
import subprocess
import tempfile
import unittest

from scpi_bench import PATIENCE, PROGRAM, ScpiServer, ServerTestCase, read_line

IDENTITY = "Z210,P-210,21040517,1.5"

OPEN_FAILS = """
[bench]
boards = 1
modules = 0

[fault open]
operation = P210_Open
call = 1
action = fail
code = -5
"""


def half_closed(port, data):
    """Sends the bytes, half-closes, and reads until the server closes."""
    connection = socket.create_connection(("127.0.0.1", port), timeout=PATIENCE)
    connection.sendall(data)
    connection.shutdown(socket.SHUT_WR)
    received = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        received += chunk
    connection.close()
    return received.decode("utf-8")


def without_bench_config():
    return {k: v for k, v in os.environ.items() if k != "Z210_SIM_CONFIG"}


class Connections(ServerTestCase):

    def test_a_client_that_half_closes_gets_its_answers(self):
        for _ in range(30):
            self.assertEqual(half_closed(self.server.port, b"*IDN?\n"), IDENTITY + "\n")
        for _ in range(10):
            answer = half_closed(self.server.port, b"VOLT:MODE SING;:APER 0.01\nMEAS:VOLT:DC? (@3)\n")
            self.assertRegex(answer, r"^[-+]\d\.\d{8}E[-+]\d\d\n$")

    def test_a_client_that_closes_and_reconnects_is_taken_at_the_limit(self):
        others = [self.server.connect() for _ in range(3)]
        for other in others:
            other.sendall(b"*IDN?\n")
            self.assertEqual(read_line(other), IDENTITY)
        for _ in range(50):
            client = self.server.connect()
            client.sendall(b"*IDN?\n")
            self.assertEqual(read_line(client), IDENTITY)
            client.close()
        for other in others:
            other.close()
        self.assertNotIn("отказано", self.server.log())


class IdleLimit(unittest.TestCase):
    def test_a_silent_client_is_let_go_and_its_slot_taken(self):
        with ScpiServer(args=["--idle", "1"]) as server:
            silent = [server.connect() for _ in range(4)]
            for client in silent:
                self.assertEqual(client.recv(100), b"")  # closed by the server, a second later
            server.wait_for_log("отключён: молчал 1 с")
            fresh = server.connect()
            fresh.sendall(b"*IDN?\n")
            self.assertEqual(read_line(fresh), IDENTITY)
            for client in silent + [fresh]:
                client.close()
            self.assertEqual(server.stop(), 0)


class Lifetime(unittest.TestCase):
    def run_server(self, args, bench=None, stdout=subprocess.DEVNULL):
        with tempfile.TemporaryDirectory() as folder:
            env = without_bench_config()
            if bench:
                path = os.path.join(folder, "bench.ini")
                with open(path, "w", encoding="utf-8") as file:
                    file.write(bench)
                env["Z210_SIM_CONFIG"] = path
            return subprocess.run([PROGRAM, *args], stdin=subprocess.DEVNULL, stdout=stdout,
                                  stderr=subprocess.PIPE, timeout=PATIENCE, env=env)

    def test_the_port_is_taken_before_the_device_is_opened(self):
        # The device fails to open: with a free port that is what the server says ...
        free = self.run_server(["--port", "0"], OPEN_FAILS)
        self.assertEqual(free.returncode, 1)
        self.assertIn("P210_Open", free.stderr.decode())
        # ... with the port in use it says that alone, and never reaches the device.
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            busy = self.run_server(["--port", str(port)], OPEN_FAILS)
        log = busy.stderr.decode()
        self.assertEqual(busy.returncode, 1)
        self.assertIn("не могу принимать соединения на 127.0.0.1:%d: порт занят другой программой" % port, log)
        self.assertNotIn("P210_Open", log)
        self.assertNotRegex(log, r"[A-Za-z]{3,} [a-z]{3,} [a-z]{3,}")  # no English sentence in it

    def test_a_non_loopback_address_is_warned_about(self):
        for address, warned in (("0.0.0.0", True), ("127.0.0.1", False)):
            with ScpiServer(args=["--listen", address]) as server:
                self.assertEqual(server.open().query("*IDN?"), IDENTITY)
            self.assertEqual("внимание: принимает соединения не только с этого компьютера" in server.final_log,
                             warned, address)

    def test_a_full_standard_output_is_an_error(self):
        for args in (["--help"], ["--version"]):
            with open("/dev/full", "wb") as full:
                result = self.run_server(args, stdout=full)
            self.assertEqual(result.returncode, 1, args)
            self.assertIn("Z210_Scpi: не могу", result.stderr.decode(), args)


if __name__ == "__main__":
    unittest.main()
