"""The VXI-11 channel end to end: the server registers its core channel with the system's rpcbind,
and pyvisa-py (`TCPIP0::127.0.0.1::inst0::INSTR`) and `lxi scpi` find it there as lab scripts do.
Both clients ask the portmapper on port 111, so the suite needs rpcbind: when none runs, it starts
one (as root) and stops it at the end; without rpcbind and without the right to start it, it fails."""
import os
import shutil
import signal
import socket
import struct
import subprocess
import unittest

import pyvisa

from scpi_bench import PATIENCE, ScpiServer, errors, numbers, read_line, wait_until

BENCH = """
[bench]
speed = 1
boards = 1
modules = 0

[board 1]
input3 = 0.25
"""

CORE_PROGRAM = "395183"  # 0x0607AF, the VXI-11 core channel
RPCBIND_PROGRAM = next((path for path in ("/usr/sbin/rpcbind", "/sbin/rpcbind") if os.path.exists(path)), "rpcbind")


def portmapper_answers():
    try:
        socket.create_connection(("127.0.0.1", 111), timeout=2).close()
        return True
    except OSError:
        return False


def record(xid, program, version, procedure, arguments=b""):
    """An ONC RPC call with no credentials, framed as one last fragment."""
    body = struct.pack(">6I4I", xid, 0, 2, program, version, procedure, 0, 0, 0, 0) + arguments
    return struct.pack(">I", 0x80000000 | len(body)) + body


def reply(connection):
    """One reply record's words after the header: (reply status, accept status, rest)."""
    data = b""
    while len(data) < 4 or len(data) < 4 + (struct.unpack(">I", data[:4])[0] & 0x7FFFFFFF):
        chunk = connection.recv(65536)
        if not chunk:
            raise AssertionError("connection closed after %r" % data)
        data += chunk
    status = struct.unpack(">I", data[12:16])[0]
    return status, struct.unpack(">I", data[24:28])[0] if status == 0 else None, data[28:]


def registered_ports():
    """The ports rpcinfo lists for the VXI-11 core channel over TCP."""
    listing = subprocess.run(["rpcinfo", "-p", "127.0.0.1"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=PATIENCE, check=False).stdout.decode("utf-8", "replace")
    return [int(fields[3]) for fields in (line.split() for line in listing.splitlines())
            if len(fields) >= 4 and fields[0] == CORE_PROGRAM and fields[2] == "tcp"]


class Rpcbind:
    """The system's rpcbind, started here (and stopped again) when none runs."""

    def __init__(self):
        self.process = None
        if portmapper_answers():
            return
        if os.geteuid() != 0 or shutil.which(RPCBIND_PROGRAM) is None:
            raise AssertionError("no rpcbind on port 111 and no way to start one "
                                 "(scripts/install-deps.sh installs it; it needs root to run)")
        self.process = subprocess.Popen([RPCBIND_PROGRAM, "-f"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        wait_until(lambda: portmapper_answers() or self.process.poll() is not None, "rpcbind on port 111")
        if self.process.poll() is not None:
            raise AssertionError("rpcbind ended with code %d" % self.process.returncode)

    def stop(self):
        if self.process is not None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=PATIENCE)


RPCBIND = None


def setUpModule():
    global RPCBIND
    RPCBIND = Rpcbind()


def tearDownModule():
    RPCBIND.stop()


class Vxi11(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ScpiServer(BENCH, vxi11=True)

    @classmethod
    def tearDownClass(cls):
        code = cls.server.stop()
        assert code == 0, "exit code %d: %s" % (code, cls.server.final_log)
        assert cls.server.vxi11_port not in registered_ports(), "the registration outlived the server"

    def tearDown(self):
        self.server.close_clients()

    def test_the_portmapper_names_this_servers_port(self):
        self.assertIn("VXI-11 зарегистрирован в rpcbind", self.server.log())
        self.assertEqual(registered_ports(), [self.server.vxi11_port])

    def test_identity_measurement_and_errors_as_over_the_raw_socket(self):
        instr = self.server.open_instr()
        raw = self.server.open()
        self.assertEqual(instr.query("*IDN?"), raw.query("*IDN?") + "\n")
        instr.write("*RST;:APER 0.02")
        reading = numbers(instr.query("MEAS:VOLT:DC? (@3)"))
        self.assertEqual(len(reading), 1)
        self.assertAlmostEqual(reading[0], 0.25, delta=0.01)
        self.assertEqual(instr.query("SYST:ERR?"), '0,"No error"\n')
        instr.write("SOUR1:VOLT 99")
        instr.write("BOGUS")
        self.assertEqual(errors(instr), [-222, -113])
        self.assertEqual(errors(raw), [])  # each link has its own error queue

    def test_a_response_read_in_pieces(self):
        instr = self.server.open_instr()
        instr.write("*IDN?")
        identity = instr.read_bytes(5) + instr.read_raw()
        self.assertEqual(identity.decode("ascii"), self.server.open().query("*IDN?") + "\n")

    def test_the_lock_excludes_a_raw_client_and_a_link_both_ways(self):
        instr = self.server.open_instr(timeout_ms=2000)
        raw = self.server.open()
        self.assertEqual(raw.query("SYST:LOCK:REQ?"), "1")
        with self.assertRaises(pyvisa.VisaIOError) as refused:
            instr.lock_excl(timeout=0)
        self.assertEqual(refused.exception.error_code, pyvisa.constants.StatusCode.error_resource_locked)
        raw.write("SYST:LOCK:REL")
        self.assertEqual(errors(raw), [])  # the release has run: pyvisa-py asks without the waitlock flag
        instr.lock_excl(timeout=1000)
        self.assertEqual(raw.query("SYST:LOCK:REQ?"), "0")
        self.assertEqual(instr.query("*IDN?").strip(), raw.query("*IDN?"))  # touching only itself runs
        instr.unlock()
        self.assertEqual(raw.query("SYST:LOCK:REQ?"), "1")
        raw.write("SYST:LOCK:REL")
        self.assertEqual(errors(raw), [])

    def test_a_line_of_a_raw_client_waits_for_the_links_lock(self):
        instr = self.server.open_instr()
        instr.lock_excl(timeout=1000)
        connection = self.server.connect()
        connection.sendall(b"SOUR1:VOLT 1.5;:SOUR1:VOLT?\n")
        instr.write("SOUR1:VOLT 0.5")
        self.assertAlmostEqual(float(instr.query("SOUR1:VOLT?")), 0.5)
        instr.unlock()
        self.assertAlmostEqual(float(read_line(connection)), 1.5)
        connection.close()

    def test_links_and_raw_clients_share_the_client_limit(self):
        links = [self.server.open_instr() for _ in range(3)]
        raw = self.server.connect()
        raw.sendall(b"*IDN?\n")
        self.assertTrue(read_line(raw).startswith("Z210,"))
        with self.assertRaisesRegex(Exception, "link: 9"):  # out of resources
            self.server.open_instr()
        refused = self.server.connect()
        self.assertEqual(refused.recv(100), b"")  # a fifth client is refused
        refused.close()
        raw.close()
        wait_until(lambda: "отключился" in self.server.log().split("отказано")[-1], "the raw client gone")
        links.append(self.server.open_instr())
        self.assertTrue(links[-1].query("*IDN?").startswith("Z210,"))

    def test_hostile_records_get_rpc_answers_or_a_closed_connection(self):
        connection = socket.create_connection(("127.0.0.1", self.server.vxi11_port), timeout=PATIENCE)
        cases = [
            ("another program", record(1, 100003, 3, 0), 1),
            ("another version", record(2, 0x0607AF, 9, 0), 2),
            ("an unknown procedure", record(3, 0x0607AF, 1, 77), 3),
            ("create_link cut short", record(4, 0x0607AF, 1, 10, b"\0\0\0\1"), 4),
        ]
        for what, call, stat in cases:
            connection.sendall(call)
            self.assertEqual(reply(connection)[:2], (0, stat), what)
        args = struct.pack(">5Ii", 0, 100, 60000, 0, 0, 0)
        connection.sendall(record(6, 0x0607AF, 1, 12, args))  # device_read of no link: error 4 at once
        self.assertEqual(struct.unpack(">i", reply(connection)[2][:4])[0], 4)
        connection.sendall(b"\xff\xff\xff\xff")  # a fragment of 2 GiB announced
        self.assertEqual(connection.recv(100), b"")
        connection.close()
        not_a_call = socket.create_connection(("127.0.0.1", self.server.vxi11_port), timeout=PATIENCE)
        not_a_call.sendall(struct.pack(">I", 0x80000008) + b"garbage!")
        self.assertEqual(not_a_call.recv(100), b"")
        not_a_call.close()
        for cut in (b"\x80\0", record(5, 0x0607AF, 1, 0)[:20]):
            truncated = socket.create_connection(("127.0.0.1", self.server.vxi11_port), timeout=PATIENCE)
            truncated.sendall(cut)
            truncated.close()
        self.assertTrue(self.server.open_instr().query("*IDN?").startswith("Z210,"))

    def test_calls_piled_up_behind_a_waiting_read_close_the_connection(self):
        instr = self.server.open_instr()
        link = socket.create_connection(("127.0.0.1", self.server.vxi11_port), timeout=PATIENCE)
        link.sendall(record(1, 0x0607AF, 1, 10, struct.pack(">iII", 0, 0, 0) + struct.pack(">I", 5) + b"inst0\0\0\0"))
        error, lid = struct.unpack(">iI", reply(link)[2][:8])
        self.assertEqual(error, 0)
        link.sendall(record(2, 0x0607AF, 1, 12, struct.pack(">5Ii", lid, 100, 60000, 0, 0, 0)))  # waits a minute
        link.sendall(b"".join(record(3 + n, 0x0607AF, 1, 0) for n in range(65)))
        self.assertEqual(link.recv(100), b"")
        link.close()
        self.server.wait_for_log("вызовов ждут очереди, соединение закрыто")
        self.assertTrue(instr.query("*IDN?").startswith("Z210,"))

    def test_lxi_asks_the_identity(self):
        done = subprocess.run(["lxi", "scpi", "-a", "127.0.0.1", "*IDN?"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=PATIENCE, check=False)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(done.stdout.decode("ascii").strip(), self.server.open().query("*IDN?"))
        wait_until(lambda: "отключился (VXI-11" in self.server.log(), "lxi's link destroyed")

    def test_clear_and_status_byte(self):
        instr = self.server.open_instr()
        instr.write("*ESE 1;*OPC;*IDN?")
        self.assertEqual(instr.read_stb() & 0x30, 0x30)  # ESB and MAV: a response waits
        instr.clear()
        self.assertEqual(instr.read_stb() & 0x10, 0)
        self.assertTrue(instr.query("*IDN?").startswith("Z210,"))


class Lifetime(unittest.TestCase):
    """Servers one after the other: what one leaves in rpcbind, and the idle limit."""

    def test_the_entry_of_a_killed_server_is_replaced(self):
        killed = ScpiServer(BENCH, vxi11=True)
        killed.process.kill()
        self.assertEqual(killed.stop(), -signal.SIGKILL)
        self.assertEqual(registered_ports(), [killed.vxi11_port])  # left behind
        with ScpiServer(BENCH, vxi11=True) as server:
            self.assertIn("VXI-11 зарегистрирован в rpcbind", server.log())
            self.assertEqual(registered_ports(), [server.vxi11_port])
            done = subprocess.run(["lxi", "scpi", "-a", "127.0.0.1", "*IDN?"], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=PATIENCE, check=False)
            self.assertTrue(done.stdout.startswith(b"Z210,"), done.stdout)
        self.assertEqual(registered_ports(), [])

    def test_a_silent_connection_is_closed_after_the_idle_limit(self):
        with ScpiServer(BENCH, args=["--idle", "1"], vxi11=True) as server:
            silent = socket.create_connection(("127.0.0.1", server.vxi11_port), timeout=PATIENCE)
            self.assertEqual(silent.recv(100), b"")
            server.wait_for_log("VXI-11: соединение закрыто: молчало 1 с")
            silent.close()
            self.assertTrue(server.open_instr().query("*IDN?").startswith("Z210,"))


if __name__ == "__main__":
    unittest.main()
