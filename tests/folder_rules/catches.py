"""FolderRulesCatches: folder_rules.py on small trees made for it, one per case, each with the exit
code it must give and a text its output must hold (the finding, or the clean summary).

The base tree: a/ may use b/shared.h and the generated b/version.h, b/ nothing; a/main.cpp uses
both (and a system header). Each case replaces or adds files.
"""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "folder_rules.py")

BASE = {
    "a/README.md": "# a/\n\nMay use: `b/shared.h`,\n`b/version.h`. Prose may name `b/hidden.h`.\n",
    "b/README.md": "May use: nothing.\n",
    "b/shared.h": "",
    "b/hidden.h": "",
    "b/version.h.in": "",
    "a/main.cpp": '#include <vector>\n#include "b/shared.h"\n#include "version.h"\n',
}

FORBIDDEN = '#include "hidden.h"\n'

CASES = [
    ("allowed includes pass", {}, 0, "0 problems"),
    ("a bare name the rule does not list", {"a/main.cpp": FORBIDDEN}, 1,
     'a/main.cpp:1: #include "hidden.h" (b/hidden.h): a/README.md does not allow it'),
    ("a sub-folder without README follows its parent",
     {"a/sub/x.cpp": '\n#include "b/hidden.h"\n'}, 1,
     'a/sub/x.cpp:2: #include "b/hidden.h" (b/hidden.h): a/README.md does not allow it'),
    ("nothing allows no other folder", {"a/api.h": "", "b/x.cpp": '#include "a/api.h"\n'}, 1,
     'b/x.cpp:1: #include "a/api.h" (a/api.h): b/README.md does not allow it'),
    ("everything is not checked",
     {"a/api.h": "", "b/x.cpp": '#include "a/api.h"\n', "b/README.md": "May use: everything.\n"}, 0,
     "0 problems"),
    ("a shared name resolves to the own folder",
     {"a/twin.h": "", "b/twin.h": "", "a/sub/x.cpp": '#include "twin.h"\n'}, 0, "0 problems"),
    ("a shared name outside the own folder is ambiguous",
     {"b/twin.h": "", "c/twin.h": "", "c/README.md": "May use: everything.\n",
      "a/main.cpp": '#include "twin.h"\n'}, 1,
     'a/main.cpp:1: #include "twin.h" is ambiguous: b/twin.h, c/twin.h'),
    ("a header not in the tree", {"a/main.cpp": '#include "missing.h"\n'}, 1,
     'a/main.cpp:1: #include "missing.h" names no header in the tree'),
    ("an entry that is no path", {"b/README.md": "May use: Qt.\n"}, 1,
     "b/README.md:1: 'Qt' is no backticked path"),
    ("an entry that names nothing", {"a/README.md": "May use: `b/gone.h`.\n"}, 1,
     "a/README.md:1: `b/gone.h` names nothing in the tree"),
    ("a README without statement", {"b/README.md": "# b/\n"}, 1,
     "b/README.md: no valid May use statement rules 2 sources"),
]


def run_case(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in dict(BASE, **files).items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, universal_newlines=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    for name, files, code, expected in CASES:
        got_code, output = run_case(files)
        ok = got_code == code and expected in output
        print("%s: %s" % ("ok" if ok else "FAILED", name))
        if ok:
            print("  " + next(line for line in output.splitlines() if expected in line))
        else:
            failed += 1
            print("  expected exit code %d and %r; got %d and:\n%s"
                  % (code, expected, got_code, output))
    print("%d of %d cases failed" % (failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
