"""FolderRules: every `#include "..."` of a folder's sources (.h, .cpp) must be allowed by the
"May use:" statement of the README.md that governs the folder.

Usage: folder_rules.py REPOSITORY_ROOT

A README.md governs its folder and the sub-folders without a README.md of their own. Its
statement is "May use:" at the start of a line, then either `nothing` or `everything`, or
backticked paths from the repository root separated by commas, up to the first period outside
backticks (wrapping over lines as it needs); a path ending in "/" is that folder and everything
under it, any other names one file. Prose may follow the period. A folder may always include its
own files; `everything` means its files are not checked. Includes in angle brackets (system, Qt,
libraries) are outside the rule.

A quoted include is resolved as the compiler would: the including file's folder, then the
repository root, then the header of that name anywhere in the tree (the include directories of
the build). A name several headers share resolves to the one in the including file's own folder
(under the same README.md) if there is exactly one, and is reported as ambiguous otherwise. A
header generated from a NAME.h.in template counts as NAME.h in the template's folder.

Every finding is printed as FILE:LINE with the include; the exit code is 1 when there is one.
"""
import os
import re
import sys

import may_use
from source_tree import Tree

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def includes(path):
    """(line number, quoted name) of each quoted include of a source file."""
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def read_rules(tree, problems):
    """The Rule of each folder with a README.md (None where it has no May use statement)."""
    rules = {}
    for folder in sorted(tree.readme_folders):
        readme = tree.readme(folder)
        with open(tree.root + "/" + readme, encoding="utf-8") as text:
            try:
                rules[folder] = may_use.parse(text.read(), readme)
            except may_use.RuleError as error:
                problems.append(str(error))
                rules[folder] = None
                continue
        rule = rules[folder]
        for entry in rule.entries() if rule else ():
            if not tree.exists(entry):
                problems.append("%s:%d: `%s` names nothing in the tree"
                                % (readme, rule.line, entry))
    return rules


def target_of(tree, name, source, folder):
    """The header an include names, or the text of the problem when it names none or several."""
    candidates = tree.resolve(name, source)
    if len(candidates) > 1:
        own = [path for path in candidates if tree.governing(path) == folder]
        if len(own) == 1:
            return own[0], None
        return None, "is ambiguous: %s; not exactly one of them is ruled by %s" % (
            ", ".join(candidates), tree.readme(folder))
    if not candidates:
        return None, "names no header in the tree"
    return candidates[0], None


def check(root):
    tree = Tree(root)
    problems = []
    rules = read_rules(tree, problems)
    checked = 0
    unruled = {}  # folder -> its sources, where no README.md or no valid statement rules them
    for source in tree.sources:
        folder = tree.governing(source)
        rule = rules.get(folder)
        if rule is None:
            unruled.setdefault(folder, []).append(source)
            continue
        if rule.everything:
            continue
        for number, name in includes(tree.root + "/" + source):
            checked += 1
            target, problem = target_of(tree, name, source, folder)
            if target and tree.governing(target) != folder and not rule.allows(target):
                problem = "(%s): %s does not allow it" % (target, rule.readme)
            if problem:
                problems.append('%s:%d: #include "%s" %s' % (source, number, name, problem))
    for folder, sources in unruled.items():
        where = "no README.md" if folder is None else tree.readme(folder)
        problems.append("%s: no valid May use statement rules %d sources, such as %s"
                        % (where, len(sources), sources[0]))
    return problems, checked


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    problems, checked = check(os.path.abspath(argv[1]))
    for problem in problems:
        print(problem)
    print("%d quoted includes checked, %d problems" % (checked, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
