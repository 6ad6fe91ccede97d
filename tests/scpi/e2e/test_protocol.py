"""Z210_Scpi as a client sees it: identity, errors and their queue per connection, garbage and
overlong lines, the fifth client, an unterminated query, the stop by SIGTERM, and the README's
pyvisa example."""
import contextlib
import io
import os
import random
import re
import socket
import subprocess
import unittest

from scpi_bench import PROGRAM, ScpiServer, ServerTestCase, errors, read_line

README = os.path.join(os.path.dirname(__file__), "..", "..", "..", "scpi", "README.md")


class Protocol(ServerTestCase):

    def test_identity_and_status(self):
        scope = self.server.open()
        self.assertEqual(scope.query("*IDN?"), "Z210,P-210,21040517,1.5")
        self.assertEqual(scope.query("SYST:ERR?"), '0,"No error"')
        self.assertEqual(scope.query("SYST:VERS?"), "1999.0")
        self.assertEqual(scope.query("*TST?"), "0")
        self.assertEqual(scope.query("*OPC?"), "1")
        self.assertEqual(scope.query("*IDN?;:SYST:ERR:COUN?"), "Z210,P-210,21040517,1.5;0")

    def test_errors_by_row(self):
        rows = [
            ("FOO:BAR 1", [-113]),
            ("SOUR3:VOLT 1", [-114]),
            ("VOLT::MODE DIFF", [-102]),
            ("*IDN? 1", [-108]),
            ("VOLT:MODE", [-109]),
            ("VOLT:MODE 'DIFF'", [-104]),
            ("APER 1 V", [-131]),
            ("APER 1E999", [-222]),
            ("APER 100", [-222]),
            ("VOLT:MODE UP", [-224]),
            ("VOLT:MODE DIFF", [-221]),
            ("ABCDEFGHIJKLM", [-112]),
            ("VOLT:MODE ABCDEFGHIJKLM", [-144]),
            ("*IDN? #11x", [-108]),
            ("*IDN? #12\r\n", [-108]),
            ("*ESE 10V", [-138]),
            ("*ESE 1E400", [-222]),
            ("*ESE 255.4", []),
            ("*ESE 1 E 1", []),
            ("ROUT:SCAN (@99999999999999999999)", [-222]),
            ("SOUR:VOLT 6", [-222]),
            ("FETC?", [-230]),
            ("APER 20;FOO;APER 30", [-222, -113]),
        ]
        scope = self.server.open()
        scope.write("*RST")
        for line, codes in rows:
            scope.write(line)
            self.assertEqual(errors(scope), codes, line)
        scope.write("ROUT:SCAN (@99999999999999999999)")
        self.assertEqual(scope.query("SYST:ERR?"), '-222,"Data out of range;channel 99999999999999999999"')
        self.assertEqual(scope.query("*ESE 1 E 1;*ESE?"), "10")
        for _ in range(25):
            scope.write("FOO")
        self.assertEqual(errors(scope), [-113] * 19 + [-350])

    def test_every_connection_has_its_own_queue(self):
        first, second = self.server.open(), self.server.open()
        first.write("FOO")
        self.assertEqual(second.query("SYST:ERR?"), '0,"No error"')
        self.assertEqual(first.query("SYST:ERR?"), '-113,"Undefined header"')

    def test_garbage_and_overlong_lines_leave_the_server_answering(self):
        connection = self.server.connect()
        noise = random.Random(23)
        connection.sendall(b"\xff\xfe*IDN?\n")
        connection.sendall(bytes(noise.randrange(256) for _ in range(4096)) + b"\n")
        connection.sendall(b"*CLS\n")
        connection.sendall(b"\xc0\xaf\n" + b"A" * 70000 + b"\n")
        connection.sendall(b"SYST:ERR?;ERR?\n")
        self.assertEqual(read_line(connection), '-102,"Syntax error;not UTF-8";-363,"Input buffer overrun;line longer than 65536 bytes"')
        connection.sendall(b"*IDN?\r\n")
        self.assertEqual(read_line(connection), "Z210,P-210,21040517,1.5")
        connection.close()
        self.assertEqual(self.server.open().query("*IDN?"), "Z210,P-210,21040517,1.5")

    def test_a_fifth_client_is_refused(self):
        clients = [self.server.connect() for _ in range(4)]
        for client in clients:
            client.sendall(b"*IDN?\n")
            self.assertEqual(read_line(client), "Z210,P-210,21040517,1.5")
        fifth = self.server.connect()
        fifth.settimeout(30)
        try:
            self.assertEqual(fifth.recv(100), b"")
        except ConnectionResetError:
            pass
        self.server.wait_for_log("отказано 127.0.0.1:")
        for client in clients:
            client.close()
        fifth.close()

    def test_a_query_without_its_line_feed_is_not_run(self):
        connection = self.server.connect()
        connection.sendall(b"*IDN?")
        connection.shutdown(socket.SHUT_WR)
        connection.settimeout(30)
        try:
            self.assertEqual(connection.recv(100), b"")
        except ConnectionResetError:
            pass
        connection.close()
        self.server.wait_for_log('-420,"Query UNTERMINATED;no line feed" в "*IDN?"')

    def test_the_readme_example_works(self):
        with open(README, encoding="utf-8") as file:
            text = file.read()
        example = re.search(r"```python\n(.*?)```", text, re.S).group(1)
        self.assertIn("5025", example)
        output = {}
        buffer = io.StringIO()
        with contextlib.redirect_stdout(buffer):
            exec(example.replace("5025", str(self.server.port)), output)
        printed = buffer.getvalue()
        self.assertIn("Z210,P-210,21040517,1.5", printed)
        self.assertIn('0,"No error"', printed)


class Stopping(unittest.TestCase):
    def test_sigterm_ends_with_the_device_closed_and_exit_zero(self):
        server = ScpiServer()
        scope = server.open()
        scope.write("SOUR:VOLT 1;:OUTP ON;:TRIG:COUN INF;:INIT")
        self.assertEqual(scope.query("OUTP?"), "1")
        self.assertEqual(server.stop(), 0)
        self.assertIn("сигнал 15: остановка", server.final_log)
        self.assertIn("устройство закрыто, выходы выключены", server.final_log)

    def test_bad_command_lines(self):
        rows = [(["--port", "x"], 2), (["--listen", "nowhere"], 2), (["--settings", "/nonexistent.ini"], 2),
                (["--device", "99"], 2), (["--help"], 0), (["--version"], 0)]
        for args, code in rows:
            result = subprocess.run([PROGRAM, *args], stdin=subprocess.DEVNULL, capture_output=True, timeout=30,
                                    env={k: v for k, v in os.environ.items() if k != "Z210_SIM_CONFIG"})
            self.assertEqual(result.returncode, code, args)
        version = subprocess.run([PROGRAM, "--version"], capture_output=True, timeout=30)
        self.assertRegex(version.stdout.decode(), r"^Z210_Scpi \d+\.\d+\.\d+\n$")


if __name__ == "__main__":
    unittest.main()
