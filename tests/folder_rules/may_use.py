"""The "May use:" statement of a folder's README.md, read as a Rule (the grammar is in
folder_rules.py's header)."""
import re

PREFIX = "May use:"
ENTRY = re.compile(r"`([^`\s]+)`")


class Rule:
    """What the files a README governs may include besides their own."""

    def __init__(self, readme, line, everything=False, folders=(), files=()):
        self.readme = readme  # repository path of the README.md
        self.line = line  # its line that starts the statement
        self.everything = everything
        self.folders = tuple(folders)  # each ends in "/"
        self.files = tuple(files)

    def allows(self, path):
        return self.everything or path in self.files or path.startswith(self.folders)

    def entries(self):
        return self.folders + self.files


class RuleError(Exception):
    pass


def statement(text, readme):
    """The statement's text between "May use:" and its period, and its line number; None when the
    README has none."""
    lines = text.splitlines()
    starts = [n for n, line in enumerate(lines) if line.startswith(PREFIX)]
    if not starts:
        return None
    if len(starts) > 1:
        raise RuleError("%s: %d lines start with %r; a README holds one statement at most"
                        % (readme, len(starts), PREFIX))
    first = starts[0]
    body = [lines[first][len(PREFIX):]]
    for line in lines[first + 1:]:
        if not line.strip():
            break
        body.append(line)
    joined = " ".join(body)
    # The period that ends the statement is the first one outside backticks.
    outside = re.sub(r"`[^`]*`", lambda m: "x" * len(m.group()), joined)
    end = outside.find(".")
    if end < 0:
        raise RuleError("%s:%d: the May use statement has no closing period" % (readme, first + 1))
    return joined[:end].strip(), first + 1


def parse(text, readme):
    """The Rule of a README's text, or None when it has no May use statement."""
    found = statement(text, readme)
    if found is None:
        return None
    body, line = found
    if body in ("nothing", "everything"):
        return Rule(readme, line, everything=(body == "everything"))
    folders, files = [], []
    for item in body.split(","):
        match = ENTRY.fullmatch(item.strip())
        path = match.group(1) if match else ""
        if not match or path.startswith("/") or ".." in path.split("/"):
            raise RuleError("%s:%d: %r is no backticked path from the repository root, nor the "
                            "one word nothing or everything" % (readme, line, item.strip()))
        (folders if path.endswith("/") else files).append(path)
    return Rule(readme, line, folders=folders, files=files)
