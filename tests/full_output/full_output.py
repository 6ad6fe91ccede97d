"""Every program's standard output on /dev/full: a message on the standard error naming the
program and a non-zero exit code, never silence and never a run that goes on without output.

Arguments: NAME=PATH pairs of the built programs."""
import os
import subprocess
import sys
import unittest

PROGRAMS = dict(argument.split("=", 1) for argument in sys.argv[1:])
PATIENCE = 60  # seconds: the guard of a run that would go on


class FullOutput(unittest.TestCase):
    def test_each_program_says_so_and_fails(self):
        rows = [
            ("Z210_Scpi", ["--help"]), ("Z210_Scpi", ["--version"]),
            ("Z210_Clock", []), ("Z210_Clock", ["--help"]), ("Z210_Clock", ["--version"]),
            ("Z210_Measure", ["--help"]), ("Z210_Measure", ["--version"]), ("Z210_Measure", ["--records", "1"]),
            ("Z210_Metr", ["--help"]), ("Z210_Metr", ["--version"]),
        ]
        env = {k: v for k, v in os.environ.items() if k not in ("Z210_SIM_CONFIG", "Z210_API_LIBRARY")}
        for name, args in rows:
            with self.subTest(program=name, args=args), open("/dev/full", "wb") as full:
                result = subprocess.run([PROGRAMS[name], *args], stdin=subprocess.DEVNULL, stdout=full,
                                        stderr=subprocess.PIPE, timeout=PATIENCE, env=env)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(name + ": не могу", result.stderr.decode("utf-8"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
